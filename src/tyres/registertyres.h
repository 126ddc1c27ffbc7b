#pragma once
// The tyre area's procedures, registered by name for the menus, the lists
// and UI scripts.

namespace tyres {

void RegisterTyreProcedures();

}  // namespace tyres
