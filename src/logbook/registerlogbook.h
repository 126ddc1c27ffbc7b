#pragma once
// The logbook's procedures, registered by name for the menus, the lists and
// UI scripts.

namespace logbook {

void RegisterLogbookProcedures();

}  // namespace logbook
