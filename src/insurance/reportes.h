#pragma once
// The insurance reports: the payments or policies a filter selects, by date
// or grouped by vehicle, insurer or expiry date; the payment reports with
// their total (the tax payments by vehicle also with subtotals).

#include <string>

namespace insurance {

void reportePagosSegurosUnidad(std::string filter);
void reportePagosSegurosFecha(std::string filter);
void reportePagosImpuestosUnidad(std::string filter);
void reportePagosImpuestosFecha(std::string filter);
void ReportePolizasAseguradora(std::string filter);
void ReportePolizasVencimiento(std::string filter);
void ReportePolizasUnidades(std::string filter);

}  // namespace insurance
