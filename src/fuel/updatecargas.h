#pragma once
// The fuel-load form.

namespace fuel {

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the load in
// the cargas buffer; ResponseCode 1 when the load was saved or deleted.
void UpdateCargas();

// Saves the new load in the cargas buffer together with its posting, in one
// transaction: the vehicle of CAR:UNIDAD moves from the previous reading as
// the form read it (CAR:KILOMETRAJE_ANTERIOR) to the current one, and the
// load is inserted over its placeholder. A failure writes nothing and is
// reported; NotStarted: not even read (the transaction could not begin).
enum class LoadPosting { Saved, NotStarted, Refused };
LoadPosting PostNewLoad();

}  // namespace fuel
