#pragma once
// The trip area's procedures, registered by name for the menus, the
// dashboard, the lists and UI scripts.

namespace trips {

void RegisterTripProcedures();

}  // namespace trips
