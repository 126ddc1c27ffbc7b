#pragma once
// The logbook entry form.

namespace logbook {

// Adds (RequestCode 1), changes (2), deletes (3, after asking) or shows (6)
// the entry in the bitacora buffer. ResponseCode 1 when the request was
// completed.
void UpdateBitacora();

}  // namespace logbook
