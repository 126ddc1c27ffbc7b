#pragma once
// The reports of scheduled trips (grouped by vehicle, origin and driver, or
// a plain list by date) and of trips made (plain lists in four orders).
// Each prints the trips that pass the filter (empty: every trip) and leaves
// ResponseCode 1 when it ran to its end, 2 when cancelled or empty.

#include <string>

namespace trips {

void ReporteVpFecha(std::string filter);
void ReporteVpUnidad(std::string filter);
void ReporteVpOrigen(std::string filter);
void ReporteVpChofer(std::string filter);

void ReporteViajesFecha(std::string filter);
void ReporteViajesUnidad(std::string filter);
void ReporteViajesOrigen(std::string filter);
void ReporteViajesChofer(std::string filter);

}  // namespace trips
