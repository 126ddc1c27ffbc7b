/*
 * Enters the fuel module's procedures in the class library's registry, each under its own name as
 * text. A caller that has only the name can then start the procedure.
 */
#include "fuel/registerfuel.h"

#include "classlib/procframe.h"
#include "fuel/browseactkilom.h"
#include "fuel/browsecargasgasolina.h"
#include "fuel/browseconsultacargas.h"
#include "fuel/consultacargas.h"
#include "fuel/filtrocargas.h"
#include "fuel/reportecargas.h"
#include "fuel/reporteformacarga.h"
#include "fuel/reporterendimiento.h"
#include "fuel/updatecargas.h"

namespace fuel {

// Has to run before any of these names is looked up. The names are plain strings, so a function
// renamed without its string still compiles and stays registered under the old name.
void RegisterFuelProcedures() {
  cl::RegisterProcedure("BrowseCargasGasolina", BrowseCargasGasolina);
  cl::RegisterProcedure("UpdateCargas", UpdateCargas);
  cl::RegisterProcedure("reporteFormaCarga", reporteFormaCarga);
  cl::RegisterProcedure("BrowseActKilom", BrowseActKilom);
  cl::RegisterProcedure("filtroCargas", filtroCargas);
  cl::RegisterProcedure("filtroRendimiento", filtroRendimiento);
  // The queries and reports take the filter window's texts.
  cl::RegisterProcedure("BrowseConsultaCargas", BrowseConsultaCargas);
  // The two-level queries take a detail and a master filter; started by name, both are empty.
  cl::RegisterProcedure("consultaCargasUnidad", consultaCargasUnidad);
  cl::RegisterProcedure("consultaCargasEstacion", consultaCargasEstacion);
  cl::RegisterProcedure("consultaCargasCombustible", consultaCargasCombustible);
  // The efficiency queries have the same parameters as their fuel-load counterparts above.
  cl::RegisterProcedure("BrowseConsultaRendimiento", BrowseConsultaRendimiento);
  cl::RegisterProcedure("consultaRendimientoUnidad", consultaRendimientoUnidad);
  cl::RegisterProcedure("consultaRendimientoEstacion", consultaRendimientoEstacion);
  cl::RegisterProcedure("consultaRendimientoCombustible", consultaRendimientoCombustible);
  // The reports take a single filter, unlike the queries.
  cl::RegisterProcedure("ReporteCargasFecha", ReporteCargasFecha);
  cl::RegisterProcedure("ReporteCargasUnidad", ReporteCargasUnidad);
  cl::RegisterProcedure("ReporteCargasEstacion", ReporteCargasEstacion);
  cl::RegisterProcedure("ReporteCargasCombustible", ReporteCargasCombustible);
  cl::RegisterProcedure("ReporteRendimientoFecha", ReporteRendimientoFecha);
  cl::RegisterProcedure("ReporteRendimientoUnidad", ReporteRendimientoUnidad);
  cl::RegisterProcedure("ReporteRendimientoEstacion", ReporteRendimientoEstacion);
  cl::RegisterProcedure("ReporteRendimientoCombustible", ReporteRendimientoCombustible);
}

}  // namespace fuel
