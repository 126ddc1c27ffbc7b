/*
 * Ties the repair area's windows, reports and line forms to text names, so that code holding a
 * name instead of a function can start them. RegisterRepairProcedures() makes one call per
 * procedure and runs none of them, so it has to be called before the first start by name. The
 * names repeat the functions' own spelling, small first letters included.
 */
#include "repairs/registerrepairs.h"

#include "classlib/procframe.h"
#include "repairs/browsereparaciones.h"
#include "repairs/consultareparaciones.h"
#include "repairs/filtroreparaciones.h"
#include "repairs/lineasreparacion.h"
#include "repairs/reporteformarp.h"
#include "repairs/reportereparaciones.h"
#include "repairs/updatereparaciones.h"

namespace repairs {

void RegisterRepairProcedures() {
  cl::RegisterProcedure("BrowseReparaciones", BrowseReparaciones);
  cl::RegisterProcedure("UpdateReparaciones", UpdateReparaciones);
  cl::RegisterProcedure("filtroReparaciones", filtroReparaciones);
  // The queries, reports and printout take their texts from their callers;
  // by name they open with empty ones.
  cl::RegisterProcedure("BrowseConsultaReparaciones", BrowseConsultaReparaciones);
  cl::RegisterProcedure("consultaReparacionesUnidad", consultaReparacionesUnidad);
  cl::RegisterProcedure("consultaReparacionesTaller", consultaReparacionesTaller);
  cl::RegisterProcedure("consultaReparacionesTipo", consultaReparacionesTipo);
  cl::RegisterProcedure("consultaReparacionesEstatus", consultaReparacionesEstatus);
  cl::RegisterProcedure("ReporteReparacionesFecha", ReporteReparacionesFecha);
  cl::RegisterProcedure("ReporteReparacionesUnidad", ReporteReparacionesUnidad);
  cl::RegisterProcedure("ReporteReparacionesTaller", ReporteReparacionesTaller);
  cl::RegisterProcedure("ReporteReparacionesTipo", ReporteReparacionesTipo);
  cl::RegisterProcedure("ReporteReparacionesEstatus", ReporteReparacionesEstatus);
  cl::RegisterProcedure("reporteFormaRp", reporteFormaRp);
  // These are the forms without a parameter. Inside this namespace the plain names mean repairs::,
  // not the versions in repairs::linked, which need the open repair form as an argument and are
  // handed over in that form's settings instead.
  cl::RegisterProcedure("UpdateRefaccionReparacion", UpdateRefaccionReparacion);
  cl::RegisterProcedure("UpdateParteAutoReparacion", UpdateParteAutoReparacion);
  cl::RegisterProcedure("UpdateServiciosReparacion", UpdateServiciosReparacion);
  cl::RegisterProcedure("UpdateLlantasReparacion", UpdateLlantasReparacion);
  cl::RegisterProcedure("UpdateManoObraReparacion", UpdateManoObraReparacion);
}

}  // namespace repairs
