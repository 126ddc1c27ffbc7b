#pragma once
// The printout of one tyre mounting.

namespace tyres {

// Prints the mounting whose id the montajes buffer holds; ResponseCode 1
// when it was printed, 2 when cancelled or not found.
void reporteFormaMontaje();

}  // namespace tyres
