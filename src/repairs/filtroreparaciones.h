#pragma once
// The repair filter window and the filter texts it builds.

#include <string>

#include "runtime/datetime.h"

namespace repairs {

// The choices of the filter window.
struct FiltroReparacionesCriteria {
  std::string fechas = "Todas";  // "Todas", "Rango" or "Específica"
  std::string unidades = "Todas";
  std::string talleres = "Todos";  // "Todos", "Rango" or "Específico"
  rt::DayNumber fechaInicial = 0, fechaFinal = 0, fechaEspecifica = 0;
  std::string unidadInicial, unidadFinal, unidadEspecifica;
  std::string tallerInicial, tallerFinal, tallerEspecifico;
  std::string tipo, estatus;
  std::string orden = "Fecha";  // "Fecha", "Unidad", "Taller", "Tipo" or "Estatus"
};

// The filter over reparaciones: date, vehicle, workshop, type and status,
// joined by " and "; codes and texts quoted as typed, their quotes doubled.
std::string ArmaFiltro(const FiltroReparacionesCriteria& c);
// The filter of the master list of the two-level query of the order
// (vehicles, companies, repair types or statuses); empty for any other.
std::string ArmaFiltroLista(const FiltroReparacionesCriteria& c);

// The window "Consulta de reparaciones": the repairs chosen by date,
// vehicle, workshop, type and status, shown in a query, printed in a report
// or written to "reparaciones.xls".
void filtroReparaciones();

}  // namespace repairs
