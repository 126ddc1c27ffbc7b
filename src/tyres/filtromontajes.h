#pragma once
// The mounting filter window and the filter texts it builds.

#include <string>

#include "runtime/datetime.h"

namespace tyres {

// The window's choices.
struct FiltroMontajesCriteria {
  std::string fechas = "Todas";  // "Todas", "Rango" or "Específica"
  std::string unidades = "Todas";
  rt::DayNumber fecha1 = 0, fecha2 = 0, fechaE = 0;
  std::string unidad1, unidad2, unidadE;
  std::string tipo;  // "Montaje", "Desmontaje"; blank: both
  std::string orden = "Fecha";
};

// The filter over montajes: dates, vehicles and the type, joined by
// " and "; empty when nothing is restricted. Codes and the type are quoted
// blank-padded to their widths.
std::string mountingFilter(const FiltroMontajesCriteria& c);
// The upper list's filter of the query by vehicle (unidades).
std::string mountingVehicleFilter(const FiltroMontajesCriteria& c);

// Turns the user's choices into a filter and, by the order, opens a query,
// a report, or writes "montajes.xls".
void filtroMontajes();

}  // namespace tyres
