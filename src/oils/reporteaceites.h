#pragma once
// The oil reports: the loads a filter selects, by date, or grouped by
// vehicle or by oil with their subtotals, and the total of their amounts.

#include <string>

namespace oils {

void reporteAYLfecha(std::string filter);
void reporteAYLunidad(std::string filter);
void reporteAYLaceite(std::string filter);

}  // namespace oils
