#pragma once
// The repair-programme filter window and the filter texts it builds.

#include <string>

#include "runtime/datetime.h"

namespace planning {

// The window's choices.
struct FiltroProgramacionCriteria {
  std::string fechas = "Todas";  // "Todas", "Rango" or "Específica"
  std::string unidades = "Todas";
  rt::DayNumber fecha1 = 0, fecha2 = 0, fechaE = 0;
  std::string unidad1, unidad2, unidadE;
  long persona = 0;  // 0: any requester
  std::string orden = "Fecha";
};

// The filter over prorep: date, vehicle and requester, joined by " and ";
// empty when nothing is restricted. Vehicle codes are quoted blank-padded
// to their field's ten characters.
std::string ArmaFiltroProgramas(const FiltroProgramacionCriteria& c);
// The master list's filter of the query by vehicle (unidades) or by
// requester (personas), by the order.
std::string ArmaFiltroListaProgramas(const FiltroProgramacionCriteria& c);

// Turns the user's choices into a filter and, by the order, opens a query,
// a report, or writes "reparacionesprogramadas.xls".
void filtroProgramacionReparacion();

}  // namespace planning
