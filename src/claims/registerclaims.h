#pragma once
// The claims' procedures, registered by name for the menus, the lists and
// UI scripts.

namespace claims {

void RegisterClaimProcedures();

}  // namespace claims
