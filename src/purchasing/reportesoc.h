#pragma once
// The purchase-order reports: the orders that pass a filter text, one line
// each with its total, by date, by creditor or by status, with a sum per
// group and the report's total.

#include <string>

namespace purchasing {

void ReporteOCFecha(std::string filter);
void ReporteOCAcreedor(std::string filter);
// Orders with a blank status are not read (oco:KeyEstatus leaves them out).
void ReporteOCestatus(std::string filter);

}  // namespace purchasing
