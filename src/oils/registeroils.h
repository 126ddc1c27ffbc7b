#pragma once
// The oil area's procedures, registered by name for the menus, the lists
// and UI scripts.

namespace oils {

void RegisterOilProcedures();

}  // namespace oils
