#include "vehicles/registervehicles.h"

#include "classlib/procframe.h"
#include "vehicles/browseunidades.h"
#include "vehicles/selectunidad.h"
#include "vehicles/updateunidades.h"

namespace vehicles {

void RegisterVehicleProcedures() {
  cl::RegisterProcedure("BrowseUnidades", BrowseUnidades);
  cl::RegisterProcedure("UpdateUnidades", UpdateUnidades);
  cl::RegisterProcedure("SelectUnidad", SelectUnidad);
  // By name, a photo is the vehicle's.
  cl::RegisterProcedure("UpdateFotos", [] { UpdateFotos("u"); });
  cl::RegisterProcedure("UpdateAccesoriosUnidad", UpdateAccesoriosUnidad);
  cl::RegisterProcedure("UpdateLlantasUnidad", UpdateLlantasUnidad);
  cl::RegisterProcedure("UpdateCamposDefinidosUnidad", UpdateCamposDefinidosUnidad);
  cl::RegisterProcedure("UpdateDocumentosUnidad", UpdateDocumentosUnidad);
}

}  // namespace vehicles
