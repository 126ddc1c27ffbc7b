#pragma once
// Registers by name the vehicle windows, so that menus, the dashboard and UI
// scripts call them with a request code (cl::CallProcedure).

namespace vehicles {

// BrowseUnidades, UpdateUnidades, SelectUnidad, UpdateFotos (a vehicle's
// photo), UpdateAccesoriosUnidad, UpdateLlantasUnidad,
// UpdateCamposDefinidosUnidad and UpdateDocumentosUnidad.
void RegisterVehicleProcedures();

}  // namespace vehicles
