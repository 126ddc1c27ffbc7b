#pragma once
// The printout of one tyre exit.

namespace tyres {

// Prints the exit whose id the salLantas buffer holds; ResponseCode 1 when
// it was printed, 2 when cancelled or not found.
void reporteSalLlanta();

}  // namespace tyres
