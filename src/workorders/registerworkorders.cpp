#include "workorders/registerworkorders.h"

#include "classlib/procframe.h"
#include "workorders/browseot.h"
#include "workorders/lineasot.h"
#include "workorders/reporteformaot.h"
#include "workorders/updateot.h"

namespace workorders {

void RegisterWorkOrderProcedures() {
  cl::RegisterProcedure("browseOT", browseOT);
  cl::RegisterProcedure("updateOT", updateOT);
  cl::RegisterProcedure("updateRefaccionesOT", updateRefaccionesOT);
  cl::RegisterProcedure("UpdatePartesOT", UpdatePartesOT);
  cl::RegisterProcedure("UpdateLlantasOrden", UpdateLlantasOrden);
  cl::RegisterProcedure("UpdateManoObraOrden", UpdateManoObraOrden);
  cl::RegisterProcedure("UpdateServiciosOrden", UpdateServiciosOrden);
  // By name, the printout is of the order last written to datosot and names
  // nobody after "Para:".
  cl::RegisterProcedure("reporteFormaOT", [] { reporteFormaOT({}); });
}

}  // namespace workorders
