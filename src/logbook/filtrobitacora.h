#pragma once
// The logbook filter window and the filter texts it builds.

#include <string>

#include "runtime/datetime.h"

namespace logbook {

// The window's choices.
struct FiltroBitacoraCriteria {
  std::string fechas = "Todas";  // "Todas", "Rango" or "Específica"
  std::string unidades = "Todas";
  std::string choferes = "Todos";  // "Todos", "Rango" or "Específico"
  rt::DayNumber fechaInicial = 0, fechaFinal = 0, fechaEspecifica = 0;
  std::string unidadInicial, unidadFinal, unidadEspecifica;
  std::string choferInicial, choferFinal, choferEspecifico;
  std::string orden = "Fecha";  // "Fecha", "Unidad" or "Chofer"
};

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
