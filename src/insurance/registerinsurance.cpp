/*
 * Gives the insurance procedures the names under which they can be started by text instead of by a
 * direct call. The single function here has to run before the first such start. Each entry pairs a
 * text with a function, and the compiler does not compare the two: renaming a function leaves its
 * text as it was, and a mistyped text still compiles. Two of the queries also carry a pair of
 * texts as parameters.
 */
#include "insurance/registerinsurance.h"

#include "classlib/procframe.h"
#include "insurance/consultas.h"
#include "insurance/filtros.h"
#include "insurance/pagoimpuestos.h"
#include "insurance/pagoseguros.h"
#include "insurance/polizas.h"
#include "insurance/reportes.h"

namespace insurance {

// UpdatePolizasAskingVehicle has no entry here; code that wants the form to ask for a vehicle
// calls it directly.
void RegisterInsuranceProcedures() {
  cl::RegisterProcedure("browsePagoSeguros", browsePagoSeguros);
  cl::RegisterProcedure("UpdatepagoSeguros", UpdatepagoSeguros);
  cl::RegisterProcedure("reporteFormaPS", reporteFormaPS);
  cl::RegisterProcedure("browsePagoImpuestos", browsePagoImpuestos);
  cl::RegisterProcedure("UpdatepagoImpuestos", UpdatepagoImpuestos);
  cl::RegisterProcedure("reporteFormaPI", reporteFormaPI);
  cl::RegisterProcedure("UpdatePolizas", UpdatePolizas);
  cl::RegisterProcedure("UpdateCoberturas", UpdateCoberturas);
  cl::RegisterProcedure("filtroPagoSeguros", filtroPagoSeguros);
  cl::RegisterProcedure("filtroPagoImpuestos", filtroPagoImpuestos);
  cl::RegisterProcedure("filtroPolizas", filtroPolizas);
  // The queries and reports by name open over every record; the insurer
  // query keeps to the insurers.
  cl::RegisterProcedure("consultaPagoSeguroFecha", consultaPagoSeguroFecha);
  cl::RegisterProcedure("consultaPagosImpustosFecha", consultaPagosImpustosFecha);
  // The place in the pair matters: Vencimiento goes first, while the insurer query below gives its
  // filter as the second text.
  cl::RegisterProcedure("BrowseConsultaPolizas", BrowseConsultaPolizas, {"Vencimiento", ""});
  cl::RegisterProcedure("consultaPagoSeguroUnidad", consultaPagoSeguroUnidad);
  cl::RegisterProcedure("consultaPagosImpuestosUnidad", consultaPagosImpuestosUnidad);
  cl::RegisterProcedure("consultaPolizasUnidad", consultaPolizasUnidad);
  // The same condition as the insurer combo's filter in the policy form; a change to that kind has
  // to be made here too.
  cl::RegisterProcedure("consultaPolizasAseguradora", consultaPolizasAseguradora,
                        {"", "ASE:Tipo = 'ASEGURADORA'"});
  cl::RegisterProcedure("reportePagosSegurosUnidad", reportePagosSegurosUnidad);
  cl::RegisterProcedure("reportePagosSegurosFecha", reportePagosSegurosFecha);
  cl::RegisterProcedure("reportePagosImpuestosUnidad", reportePagosImpuestosUnidad);
  cl::RegisterProcedure("reportePagosImpuestosFecha", reportePagosImpuestosFecha);
  cl::RegisterProcedure("ReportePolizasAseguradora", ReportePolizasAseguradora);
  cl::RegisterProcedure("ReportePolizasVencimiento", ReportePolizasVencimiento);
  cl::RegisterProcedure("ReportePolizasUnidades", ReportePolizasUnidades);
}

}  // namespace insurance
