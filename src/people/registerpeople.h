#pragma once
// Registers by name the windows of companies, staff, drivers, spare parts,
// services, vehicle parts, code lists and cities, so that menus, the
// dashboard and UI scripts call them with a request code (cl::CallProcedure).

namespace people {

void RegisterPeopleProcedures();

}  // namespace people
