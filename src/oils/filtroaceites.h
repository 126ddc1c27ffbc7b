#pragma once
// The oil filter window and the filter texts it builds.

#include <string>

#include "runtime/datetime.h"

namespace oils {

// The window's choices.
struct FiltroAceitesCriteria {
  std::string fechas = "Todas";  // "Todas", "Rango" or "Específica"
  std::string unidades = "Todas";
  rt::DayNumber fecha1 = 0, fecha2 = 0, fechaE = 0;
  std::string unidad1, unidad2, unidadE;
  std::string aceite;  // a spare part's code; blank: every oil
  std::string orden = "Fecha";
};

// The filter over aceites: dates, vehicles and the oil, joined by " and ";
// empty when nothing is restricted. Codes are quoted blank-padded to their
// fields' widths.
std::string loadFilter(const FiltroAceitesCriteria& c);
// The upper list's filter of the query by vehicle (unidades) and by oil
// (refacciones).
std::string vehicleMasterFilter(const FiltroAceitesCriteria& c);
std::string oilMasterFilter(const FiltroAceitesCriteria& c);

// Turns the user's choices into a filter and, by the order, opens a query,
// a report, or writes "aceites.xls".
void filtroAceites();

}  // namespace oils
