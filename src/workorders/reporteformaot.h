#pragma once
// The printout of one work order.

#include <string>

namespace workorders {

// Prints the print lines of datosot under the header of their work order,
// with `realiza` (who does the work) after "Para:", and the order's totals
// and the signature block at the foot of every page.
void reporteFormaOT(std::string realiza);

}  // namespace workorders
