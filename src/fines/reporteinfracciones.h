#pragma once
// The fines reports: the fines a filter selects, one line each, grouped by
// date, driver, vehicle, payment or reason, with the sum of each group's
// amounts and of the whole report.

#include <string>

namespace fines {

void ReporteInfraccionesFecha(std::string filter);
void ReporteInfraccionesChofer(std::string filter);
void ReporteInfraccionesUnidad(std::string filter);
void ReporteInfraccionesPagadas(std::string filter);
void ReporteInfraccionesMotivo(std::string filter);

}  // namespace fines
