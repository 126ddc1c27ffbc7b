#pragma once
// The list of the scheduled services, by service code.

namespace planning {

void BrowseServiciosProgramados();

}  // namespace planning
