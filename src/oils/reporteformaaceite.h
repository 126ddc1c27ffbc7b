#pragma once
// The printout of one oil load.

namespace oils {

// Prints the load whose number the aceites buffer holds; ResponseCode 1
// when it was printed, 2 when cancelled or not found.
void reporteFormaAceite();

}  // namespace oils
