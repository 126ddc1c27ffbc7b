#pragma once
// The purchase reports: by date, by purchase order and grouped by creditor,
// over the purchases that pass a filter text.

#include <string>

namespace purchasing {

void ReporteComprasFecha(std::string filter);
// Purchases without a purchase order are not in this one (its key leaves
// them out).
void ReporteComprasOrden(std::string filter);
void ReporteComprasAcreedor(std::string filter);

}  // namespace purchasing
