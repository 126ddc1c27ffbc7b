#pragma once
// The printout of one repair.

#include <string>

namespace repairs {

// Prints the repair whose lines the print-line table holds, with the name
// of who did it after "Realiza:".
void reporteFormaRp(std::string realiza);

}  // namespace repairs
