#pragma once
// The insurance and tax payment area's procedures, registered by name for
// the menus, the windows that call them by name and UI scripts.

namespace insurance {

void RegisterInsuranceProcedures();

}  // namespace insurance
