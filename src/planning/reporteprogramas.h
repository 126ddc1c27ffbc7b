#pragma once
// The reports of the repair programmes that pass a filter: grouped by
// vehicle, by requester, or in date order.

#include <string>

namespace planning {

void reporteRPunidad(std::string filter);
void reporteRPsolicita(std::string filter);
void reporteRPfecha(std::string filter);

}  // namespace planning
