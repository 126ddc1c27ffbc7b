/*
 * Ties text names to the fines' list, form, filter window, queries and reports, so that code
 * holding a name alone can start one of them.
 */
#include "fines/registerfines.h"

#include "classlib/procframe.h"
#include "fines/browseinfracciones.h"
#include "fines/consultainfracciones.h"
#include "fines/filtroinfracciones.h"
#include "fines/reporteinfracciones.h"
#include "fines/updateinfracciones.h"

namespace fines {

// Has to run before a fines procedure is started by name. The names are strings the compiler
// doesn't check: renaming a function leaves its old name here, and callers must go on using that
// one.
void RegisterFineProcedures() {
  cl::RegisterProcedure("BrowseInfracciones", BrowseInfracciones);
  cl::RegisterProcedure("UpdateInfracciones", UpdateInfracciones);
  cl::RegisterProcedure("reportFormaInfraccion", reportFormaInfraccion);
  cl::RegisterProcedure("filtroInfracciones", filtroInfracciones);
  // The queries and reports take the filter window's texts.
  cl::RegisterProcedure("BrowseConsultaInfracciones", BrowseConsultaInfracciones);
  cl::RegisterProcedure("consultaInfraccionesPagadas", consultaInfraccionesPagadas);
  cl::RegisterProcedure("consultaInfraccionesUnidad", consultaInfraccionesUnidad);
  cl::RegisterProcedure("consultaInfraccionesMotivo", consultaInfraccionesMotivo);
  cl::RegisterProcedure("consultaInfraccionesChofer", consultaInfraccionesChofer);
  // The five reports each take one text, the filter, while UpdateInfracciones takes none, so
  // RegisterProcedure is handed functions of differing signatures.
  cl::RegisterProcedure("ReporteInfraccionesFecha", ReporteInfraccionesFecha);
  cl::RegisterProcedure("ReporteInfraccionesChofer", ReporteInfraccionesChofer);
  cl::RegisterProcedure("ReporteInfraccionesUnidad", ReporteInfraccionesUnidad);
  cl::RegisterProcedure("ReporteInfraccionesPagadas", ReporteInfraccionesPagadas);
  cl::RegisterProcedure("ReporteInfraccionesMotivo", ReporteInfraccionesMotivo);
}

}  // namespace fines
