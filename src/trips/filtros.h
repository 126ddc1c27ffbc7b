#pragma once
// The filter windows of scheduled trips and of trips made, and the filter
// texts they build.

#include <string>

#include "runtime/datetime.h"

namespace trips {

// A window's choices.
struct FiltroViajesCriteria {
  std::string fechas = "Todas";  // "Todas", "Rango" (trips made only) or "Específica"
  std::string unidades = "Todas";
  std::string choferes = "Todos";
  rt::DayNumber fechaInicial = 0, fechaFinal = 0, fechaEspecifica = 0;
  std::string unidadInicial, unidadFinal, unidadEspecifica;
  std::string choferInicial, choferFinal, choferEspecifico;
  std::string origen;  // a city's name; blank: every origin
  std::string orden = "Fecha";
};

// The filter over calviajes. A specific date takes the trips that leave or
// return that day and the weekly trips of its weekday; vehicles, drivers
// and the origin are joined to it by " and " (the date's conditions in
// parentheses then, so that the others hold for all of them). Empty when
// nothing is restricted. Typed texts have their quotes doubled.
std::string ArmaFiltroVP(const FiltroViajesCriteria& c);
// The filter over viajes: a start date or a range of them, vehicles,
// drivers and the origin.
std::string ArmaFiltroViajes(const FiltroViajesCriteria& c);
// The filter over the upper list of the query of the chosen order
// (unidades, choferes or ciudades); empty for any other order.
std::string ArmaFiltroMaestro(const FiltroViajesCriteria& c);

// "Consulta de viajes programados": reviews, prints or writes
// "calendarioviajes.xls".
void filtroVP();
// "Consulta de viajes realizados": the same for trips made, "viajes.xls".
void filtroViajes();

}  // namespace trips
