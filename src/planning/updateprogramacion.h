#pragma once
// The repair programme form (a vehicle, a date, who asked, and the repairs
// planned) and the form of one planned repair, opened from its list.

namespace planning {

// Requests 1, 2, 3 (asks and deletes the programme with its lines, no
// window) and 6, over the programme in the prorep buffer.
void UpdateProgramacionReparaciones();
// One line of the programme in the prorep buffer: requests 1, 2 and 3.
void UpdateDetallesProgramacionReparaciones();

}  // namespace planning
