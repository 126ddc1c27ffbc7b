#pragma once
// The printout of one trip made with its stops.

namespace trips {

// Prints the trip of the stop in the viaparadas buffer with all its stops;
// ResponseCode 1 when it ran to its end, 2 when cancelled or empty.
void reporteFormaViaje();

}  // namespace trips
