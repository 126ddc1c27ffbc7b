#pragma once
// The fine form.

namespace fines {

// Adds (RequestCode 1), changes (2), deletes (3, after asking) or shows (6)
// the fine in the infracciones buffer; ResponseCode 1 when the request was
// completed.
void UpdateInfracciones();

}  // namespace fines
