#pragma once
// The repair reports: the repairs that pass a filter, by date without
// groups, or grouped by vehicle, workshop, type or status, each group with
// the sum of its totals and the report with a grand total.

#include <string>

namespace repairs {

void ReporteReparacionesFecha(std::string filter);
void ReporteReparacionesUnidad(std::string filter);
void ReporteReparacionesTaller(std::string filter);
void ReporteReparacionesTipo(std::string filter);
void ReporteReparacionesEstatus(std::string filter);

}  // namespace repairs
