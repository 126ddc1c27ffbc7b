#pragma once
// The grouped efficiency reports: the full-tank loads that pass a filter,
// grouped by date, vehicle, station or fuel, each group in date order, with
// each load's odometer reading and stored efficiency, sums of quantity and
// amount per group and a closing band with the report's totals.

#include <string>

namespace fuel {

// Each takes the filter text of the efficiency filter window.
// ResponseCode: 1 when the report ran to its end; 2 after "Cancelar", when
// no load passed the filter, or when the report was already open.
void ReporteRendimientoFecha(std::string filter);
void ReporteRendimientoUnidad(std::string filter);
void ReporteRendimientoEstacion(std::string filter);
void ReporteRendimientoCombustible(std::string filter);

}  // namespace fuel
