#pragma once
// The list of other entries and exits of spare parts and the printout of
// one movement.

namespace purchasing {

void browseESrefacciones();

// Prints the movement whose ENS:ID is in the ensarefa buffer.
void reporteEnSal();

}  // namespace purchasing
