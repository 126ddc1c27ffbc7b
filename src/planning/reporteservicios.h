#pragma once
// The reports of the scheduled services that pass a filter: grouped by
// vehicle, by type or by next date.

#include <string>

namespace planning {

void ReporteServiciosUnidad(std::string filter);
void ReporteServiciosTipo(std::string filter);
void ReporteServiciosFecha(std::string filter);

}  // namespace planning
