#pragma once
// The list of the repair programmes, with the lines of the selected one
// beneath it.

namespace planning {

void BrowseProgramacionReparaciones();

}  // namespace planning
