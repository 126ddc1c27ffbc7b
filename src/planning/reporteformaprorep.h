#pragma once
// The printout of the repair programme of the line in the deprorep buffer:
// its date, vehicle and requester over its lines.

namespace planning {

void reporteFormaProrep();

}  // namespace planning
