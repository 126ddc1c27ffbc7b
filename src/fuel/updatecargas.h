#pragma once
// The fuel-load form.

namespace fuel {

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the load in
// the cargas buffer; ResponseCode 1 when the load was saved or deleted.
void UpdateCargas();

}  // namespace fuel
