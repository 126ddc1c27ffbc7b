#pragma once
// The oil-load form.

namespace oils {

// Adds (RequestCode 1) or shows (6) the load in the aceites buffer; a change
// (2) or a delete (3) is refused with a notice. A new load posts its
// quantity out of the oil's spare-part stock with one kardex row, in the
// same transaction as the load. ResponseCode 1 when a load was saved.
void Updateaceites();

}  // namespace oils
