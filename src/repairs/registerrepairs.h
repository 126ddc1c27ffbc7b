#pragma once
// The repair area's procedures by name.

namespace repairs {

// Registers every procedure of the area under its name (the menus, the
// toolbar and UI scripts call them so).
void RegisterRepairProcedures();

}  // namespace repairs
