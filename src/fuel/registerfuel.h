#pragma once
// Registers by name the fuel windows, so that menus, the dashboard and UI
// scripts call them with a request code (cl::CallProcedure).

namespace fuel {

// BrowseCargasGasolina, UpdateCargas, reporteFormaCarga, BrowseActKilom,
// the filter windows filtroCargas and filtroRendimiento and their queries
// (empty filters).
void RegisterFuelProcedures();

}  // namespace fuel
