#pragma once
// The form of one scheduled trip of the trip calendar, and the form of one
// of its stop-overs.

namespace trips {

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the trip in
// the calviajes buffer; ResponseCode 1 when it was saved or deleted.
void Updatecalviajes();

// The stop-over in the escalas buffer, of the trip in the calviajes buffer.
void updateEscalaVP();

}  // namespace trips
