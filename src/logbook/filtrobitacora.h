#pragma once
// The logbook filter window and the filter texts it builds.

#include <string>

#include "shell/registerfilter.h"

namespace logbook {

// The window's choices; the order is "Fecha", "Unidad" or "Chofer".
using FiltroBitacoraCriteria = shell::RegisterCriteria;

// The filter over bitacora: dates as day numbers, codes quoted with their
// quotes doubled, conditions joined by " and "; empty when nothing is
// restricted.
std::string detailFilter(const FiltroBitacoraCriteria& c);
// The upper list's filter of the query by vehicle (unidades) and by driver
// (choferes).
std::string vehicleMasterFilter(const FiltroBitacoraCriteria& c);
std::string driverMasterFilter(const FiltroBitacoraCriteria& c);

// The window "Consulta de bitácora": the entries chosen by date, vehicle and
// driver, shown in a query, printed in a report or written to
// "bitacora.xls" in the chosen order.
void filtroBitacora();

}  // namespace logbook
