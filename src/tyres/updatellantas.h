#pragma once
// The tyre form.

namespace tyres {

// Adds (RequestCode 1), changes (2) or shows (6) the tyre in the llantas
// buffer; a delete (3) is refused with a notice, since tyres leave the
// stock through exits. A change keeps the serial. ResponseCode 1 when a
// tyre was saved.
void UpdateLlantas();

}  // namespace tyres
