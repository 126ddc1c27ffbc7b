/*
 * Ties procedure names to the functions of the expense windows, queries and reports, so that they
 * can be started by name. Some entries also carry the filter texts their function is started with.
 */
#include "expenses/registerexpenses.h"

#include "classlib/procframe.h"
#include "expenses/consultaresumen.h"
#include "expenses/consultasgastos.h"
#include "expenses/filtrogastos.h"
#include "expenses/gastosdiversos.h"
#include "expenses/reportesgastos.h"
#include "expenses/resumen.h"

namespace expenses {

void RegisterExpenseProcedures() {
  cl::RegisterProcedure("BrowseGastosDiversos", BrowseGastosDiversos);
  cl::RegisterProcedure("Updategasdiv", Updategasdiv);
  cl::RegisterProcedure("reporteFormaGD", reporteFormaGD);
  cl::RegisterProcedure("filtroGastos", filtroGastos);
  // The queries and reports by name open over every expense; the type and
  // creditor queries keep to the types and the creditors.
  cl::RegisterProcedure("BrowseConsultaGastosD", BrowseConsultaGastosD, {"Fecha", ""});
  // The number 3300 is the list that the form's type combo is filtered by, there under the prefix
  // cht; both have to name the same list.
  cl::RegisterProcedure("consultaGDtipo", consultaGDtipo, {"", "TGA:TIPO = 3300"});
  // The same kind of company that the form's creditor combo offers.
  cl::RegisterProcedure("consultaGDAcreedor", consultaGDAcreedor, {"", "COM:TIPO = 'ACREEDOR'"});
  cl::RegisterProcedure("consultaGDunidad", consultaGDunidad);
  cl::RegisterProcedure("ReporteGastosUnidad", ReporteGastosUnidad);
  cl::RegisterProcedure("ReporteGastosTipo", ReporteGastosTipo);
  cl::RegisterProcedure("ReporteGastosFecha", ReporteGastosFecha);
  cl::RegisterProcedure("ReporteGastosAcreedor", ReporteGastosAcreedor);
  cl::RegisterProcedure("filtroResumen", filtroResumen);
  cl::RegisterProcedure("consultaGeneralGastos", consultaGeneralGastos);
  cl::RegisterProcedure("reporteGeneralGastos", reporteGeneralGastos);
}

}  // namespace expenses
