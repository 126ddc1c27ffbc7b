#include "repairs/registerrepairs.h"

#include "classlib/procframe.h"
#include "repairs/browsereparaciones.h"
#include "repairs/filtroreparaciones.h"
#include "repairs/lineasreparacion.h"
#include "repairs/updatereparaciones.h"

namespace repairs {

void RegisterRepairProcedures() {
  cl::RegisterProcedure("BrowseReparaciones", BrowseReparaciones);
  cl::RegisterProcedure("UpdateReparaciones", UpdateReparaciones);
  cl::RegisterProcedure("filtroReparaciones", filtroReparaciones);
  cl::RegisterProcedure("UpdateRefaccionReparacion", UpdateRefaccionReparacion);
  cl::RegisterProcedure("UpdateParteAutoReparacion", UpdateParteAutoReparacion);
  cl::RegisterProcedure("UpdateServiciosReparacion", UpdateServiciosReparacion);
  cl::RegisterProcedure("UpdateLlantasReparacion", UpdateLlantasReparacion);
  cl::RegisterProcedure("UpdateManoObraReparacion", UpdateManoObraReparacion);
}

}  // namespace repairs
