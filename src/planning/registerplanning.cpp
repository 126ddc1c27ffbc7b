/*
 * Fills the procedure registry with the planning area's windows, forms, printouts, queries and
 * reports. Each function is paired with a string spelled like its identifier, and some entries
 * also carry texts to be used as arguments. Nothing is opened here, so the call has to come before
 * one of these names is looked up.
 */
#include "planning/registerplanning.h"

#include "classlib/procframe.h"
#include "planning/browseprogramacion.h"
#include "planning/browseservicios.h"
#include "planning/consultaprogramas.h"
#include "planning/consultaservicios.h"
#include "planning/filtroprogramacion.h"
#include "planning/filtroservicios.h"
#include "planning/reporteformaprorep.h"
#include "planning/reporteformasp.h"
#include "planning/reporteprogramas.h"
#include "planning/reporteservicios.h"
#include "planning/updateprogramacion.h"
#include "planning/updateservicios.h"

namespace planning {

void RegisterPlanningProcedures() {
  cl::RegisterProcedure("BrowseServiciosProgramados", BrowseServiciosProgramados);
  cl::RegisterProcedure("UpdateServicios", UpdateServicios);
  // The printout takes its service code from the SER buffer, so a caller by name must have the
  // wanted servicios record loaded first.
  cl::RegisterProcedure("reporteFormaSP", reporteFormaSP);
  cl::RegisterProcedure("BrowseProgramacionReparaciones", BrowseProgramacionReparaciones);
  cl::RegisterProcedure("UpdateProgramacionReparaciones", UpdateProgramacionReparaciones);
  // Also attached directly to the programme form's list. By either way in, the line is linked to
  // the programme whose ID is in the PRE buffer at that moment.
  cl::RegisterProcedure("UpdateDetallesProgramacionReparaciones",
                        UpdateDetallesProgramacionReparaciones);
  // Reads DPR.REPARACION, so a line of the wanted programme has to be in the deprorep buffer.
  cl::RegisterProcedure("reporteFormaProrep", reporteFormaProrep);
  cl::RegisterProcedure("filtroServiciosPendientes", filtroServiciosPendientes);
  cl::RegisterProcedure("filtroProgramacionReparacion", filtroProgramacionReparacion);
  // The queries and reports take the filter windows' texts; by name they open
  // over every service or programme.
  cl::RegisterProcedure("BrowseConsultaServicios", BrowseConsultaServicios, {"Fecha"});
  cl::RegisterProcedure("consultaServiciosUnidad", consultaServiciosUnidad);
  // Two texts are given here, so their order in the list matters; the second is a condition on
  // tis:Tipo.
  cl::RegisterProcedure("consultaServiciosTipo", consultaServiciosTipo, {"", " tis:Tipo = 1700"});
  cl::RegisterProcedure("ReporteServiciosUnidad", ReporteServiciosUnidad);
  cl::RegisterProcedure("ReporteServiciosTipo", ReporteServiciosTipo);
  cl::RegisterProcedure("ReporteServiciosFecha", ReporteServiciosFecha);
  cl::RegisterProcedure("consultaRPfecha", consultaRPfecha);
  cl::RegisterProcedure("consultaRPUnidad", consultaRPUnidad);
  cl::RegisterProcedure("consultaRPsolicita", consultaRPsolicita);
  cl::RegisterProcedure("reporteRPunidad", reporteRPunidad);
  cl::RegisterProcedure("reporteRPsolicita", reporteRPsolicita);
  cl::RegisterProcedure("reporteRPfecha", reporteRPfecha);
}

}  // namespace planning
