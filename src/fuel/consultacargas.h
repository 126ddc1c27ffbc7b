#pragma once
// The fuel-load and efficiency queries by vehicle, station and fuel: an
// upper list of the grouping records that pass the master filter and a
// lower list of the loads of its current row that pass the detail filter,
// with their sums (fuel loads) or their stored efficiency alone.

#include <string>

namespace fuel {

// Each registered under its name (empty filters).
void consultaCargasUnidad(std::string detail, std::string master);
void consultaCargasEstacion(std::string detail, std::string master);
void consultaCargasCombustible(std::string detail, std::string master);
void consultaRendimientoUnidad(std::string detail, std::string master);
void consultaRendimientoEstacion(std::string detail, std::string master);
void consultaRendimientoCombustible(std::string detail, std::string master);

}  // namespace fuel
