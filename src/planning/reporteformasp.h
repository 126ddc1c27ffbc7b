#pragma once
// The printout of the scheduled service in the servicios buffer: every
// service scheduled with its code, one block each.

namespace planning {

void reporteFormaSP();

}  // namespace planning
