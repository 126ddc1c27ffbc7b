#include "workorders/registerworkorders.h"

#include "classlib/procframe.h"
#include "workorders/browseot.h"
#include "workorders/consultaot.h"
#include "workorders/filtroot.h"
#include "workorders/lineasot.h"
#include "workorders/reporteformaot.h"
#include "workorders/reportesot.h"
#include "workorders/updateot.h"

namespace workorders {

void RegisterWorkOrderProcedures() {
  cl::RegisterProcedure("browseOT", browseOT);
  cl::RegisterProcedure("filtroOT", filtroOT);
  cl::RegisterProcedure("updateOT", updateOT);
  cl::RegisterProcedure("updateRefaccionesOT", updateRefaccionesOT);
  cl::RegisterProcedure("UpdatePartesOT", UpdatePartesOT);
  cl::RegisterProcedure("UpdateLlantasOrden", UpdateLlantasOrden);
  cl::RegisterProcedure("UpdateManoObraOrden", UpdateManoObraOrden);
  cl::RegisterProcedure("UpdateServiciosOrden", UpdateServiciosOrden);
  // By name, the printout is of the order last written to datosot and names
  // nobody after "Para:".
  cl::RegisterProcedure("reporteFormaOT", reporteFormaOT);
  // By name, the queries and reports take every order, the query by status
  // every work-order status.
  cl::RegisterProcedure("consultaOTFecha", consultaOTFecha);
  cl::RegisterProcedure("consultaOTUnidad", consultaOTUnidad);
  cl::RegisterProcedure("consultaOTEstatus", consultaOTEstatus, {"", " est2:Tipo = 3100 "});
  cl::RegisterProcedure("reporteOTfecha", reporteOTfecha);
  cl::RegisterProcedure("reporteOTunidad", reporteOTunidad);
  cl::RegisterProcedure("reporteOTestatus", reporteOTestatus);
}

}  // namespace workorders
