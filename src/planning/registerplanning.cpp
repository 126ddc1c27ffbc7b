#include "planning/registerplanning.h"

#include "classlib/procframe.h"
#include "planning/browseprogramacion.h"
#include "planning/browseservicios.h"
#include "planning/reporteformaprorep.h"
#include "planning/reporteformasp.h"
#include "planning/updateprogramacion.h"
#include "planning/updateservicios.h"

namespace planning {

void RegisterPlanningProcedures() {
  cl::RegisterProcedure("BrowseServiciosProgramados", BrowseServiciosProgramados);
  cl::RegisterProcedure("UpdateServicios", UpdateServicios);
  cl::RegisterProcedure("reporteFormaSP", reporteFormaSP);
  cl::RegisterProcedure("BrowseProgramacionReparaciones", BrowseProgramacionReparaciones);
  cl::RegisterProcedure("UpdateProgramacionReparaciones", UpdateProgramacionReparaciones);
  cl::RegisterProcedure("UpdateDetallesProgramacionReparaciones",
                        UpdateDetallesProgramacionReparaciones);
  cl::RegisterProcedure("reporteFormaProrep", reporteFormaProrep);
}

}  // namespace planning
