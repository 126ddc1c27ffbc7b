#pragma once
// The fuel-load and efficiency filter windows and the filter texts they
// build.

#include <string>

#include "runtime/datetime.h"

namespace fuel {

// The choices of the filter window.
struct FiltroCargasCriteria {
  std::string fechas = "Todas";  // "Todas", "Rango" or "Específica"
  std::string unidades = "Todas";
  std::string estaciones = "Todas";
  rt::DayNumber fechaInicial = 0, fechaFinal = 0, fechaEspecifica = 0;
  std::string unidadInicial, unidadFinal, unidadEspecifica;
  std::string estacionInicial, estacionFinal, estacionEspecifica;
  std::string combustible;
  std::string orden = "Fecha";  // "Fecha", "Unidad", "Estación" or "Combustible"
};

// The filter over cargas: dates as day numbers, codes and the fuel quoted
// at their widths with their quotes doubled, conditions joined by " and ".
std::string detailFilter(const FiltroCargasCriteria& c);
// The same, ending with the full-tank condition "CAR:TanqueLleno " (never
// empty).
std::string detailFilterRendimiento(const FiltroCargasCriteria& c);
// The filter of the upper list of the query of the order (vehicles,
// stations or fuels); empty for any other order.
std::string masterFilter(const FiltroCargasCriteria& c);

// The window "Consulta de cargas de combustible": the loads chosen by date,
// vehicle, station and fuel, shown in a query, printed in a report or
// written to "cargasCombustible.xls". Registered as "filtroCargas".
void filtroCargas();

// The window "Consulta de rendimiento de combustible": the same choices over
// the full-tank loads only, shown in the efficiency queries and reports or
// written to "rendimientosCombustible.xls". Registered as
// "filtroRendimiento".
void filtroRendimiento();

}  // namespace fuel
