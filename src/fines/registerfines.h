#pragma once
// The fines' procedures, registered by name for the menus, the lists and
// UI scripts.

namespace fines {

void RegisterFineProcedures();

}  // namespace fines
