#pragma once
// The maintenance-planning area's procedures, registered by name for the
// menus, the dashboard, the lists and UI scripts.

namespace planning {

void RegisterPlanningProcedures();

}  // namespace planning
