#pragma once
// The grouped expense reports: by vehicle, by expense type and by creditor
// with a sum per group, by date without groups, each closing with the sum
// of every expense printed.

#include <string>

namespace expenses {

// Each prints the expenses that pass `filter` (empty: every expense).
void ReporteGastosUnidad(std::string filter);
void ReporteGastosTipo(std::string filter);
void ReporteGastosFecha(std::string filter);
void ReporteGastosAcreedor(std::string filter);

}  // namespace expenses
