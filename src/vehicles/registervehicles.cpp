#include "vehicles/registervehicles.h"

#include "classlib/procframe.h"
#include "vehicles/browseunidades.h"
#include "vehicles/selectunidad.h"
#include "vehicles/updateunidades.h"

namespace vehicles {

namespace {
// By name, the photos of the owner named ("u" vehicles, "c" drivers); the
// vehicle's unless one is named.
void updateFotosByName(std::string owner) { UpdateFotos(owner.empty() ? "u" : owner); }
}  // namespace

void RegisterVehicleProcedures() {
  cl::RegisterProcedure("BrowseUnidades", BrowseUnidades);
  cl::RegisterProcedure("UpdateUnidades", UpdateUnidades);
  cl::RegisterProcedure("SelectUnidad", SelectUnidad);
  cl::RegisterProcedure("UpdateFotos", updateFotosByName);
  cl::RegisterProcedure("UpdateAccesoriosUnidad", UpdateAccesoriosUnidad);
  cl::RegisterProcedure("UpdateLlantasUnidad", UpdateLlantasUnidad);
  cl::RegisterProcedure("UpdateCamposDefinidosUnidad", UpdateCamposDefinidosUnidad);
  cl::RegisterProcedure("UpdateDocumentosUnidad", UpdateDocumentosUnidad);
}

}  // namespace vehicles
