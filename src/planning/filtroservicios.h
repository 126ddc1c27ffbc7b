#pragma once
// The pending-services filter window and the filter texts it builds.

#include <string>

#include "runtime/datetime.h"

namespace planning {

// The window's choices.
struct FiltroServiciosCriteria {
  std::string fechas = "Todas";  // next date: "Todas", "Rango" or "Específica"
  std::string unidades = "Todas";
  rt::DayNumber fechaInicial = 0, fechaFinal = 0, fechaEspecifica = 0;
  std::string unidadInicial, unidadFinal, unidadEspecifica;
  std::string tipo;  // a service type; blank: any
  std::string orden = "Fecha";
};

// The filter over servicios: next date, vehicle and type, joined by " and ";
// empty when nothing is restricted.
std::string ArmaFiltroServicios(const FiltroServiciosCriteria& c);
// The master list's filter of the query by vehicle (unidades) or by type
// (TipoServicio), by the order.
std::string ArmaFiltroListaServicios(const FiltroServiciosCriteria& c);

// Turns the user's choices into a filter and, by the order, opens a query,
// a report, or writes "serviciosPendientes.xls".
void filtroServiciosPendientes();

}  // namespace planning
