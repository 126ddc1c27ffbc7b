#pragma once
// The form of one trip made, and the form of one of its stops.

namespace trips {

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the trip in
// the viajes buffer; ResponseCode 1 when it was saved or deleted.
void UpdateViajes();

// The stop in the viaparadas buffer, of the trip in the viajes buffer. A
// place that is no city yet opens the city form to add it.
void UpdateEscalas();

}  // namespace trips
