#pragma once
// The work-order filter window and the filter texts it builds.

#include <string>

#include "runtime/datetime.h"

namespace workorders {

// The choices of the filter window.
struct FiltroOTCriteria {
  std::string fechas = "Todas";  // "Todas", "Rango" or "Específica"
  std::string unidades = "Todas";
  rt::DayNumber fecha1 = 0, fecha2 = 0, fechaE = 0;
  std::string unidad1, unidad2, unidadE;
  std::string estatus;
  std::string orden = "Fecha";  // "Fecha", "Unidad" or "Estatus"
};

// The filter over otparent: dates as day numbers, codes and the status
// quoted at their full widths with their quotes doubled, conditions joined
// by " and "; empty when nothing is chosen.
std::string workOrderFilter(const FiltroOTCriteria& c);
// The filter of the vehicle list of the query by vehicle (empty: every
// vehicle).
std::string vehicleListFilter(const FiltroOTCriteria& c);
// The filter of the status list of the query by status (never empty: it
// keeps to the work-order status code list).
std::string statusListFilter(const FiltroOTCriteria& c);

// The window "Consulta de órdenes de trabajo": the orders chosen by date,
// vehicle and status, shown in a query, printed in a report or written to
// "ordenestrabajo.xls".
void filtroOT();

}  // namespace workorders
