#pragma once
// The fines filter window and the filter texts it builds.

#include <string>

#include "shell/registerfilter.h"

namespace fines {

// The window's choices: dates, vehicles, drivers and the order ("Fecha",
// "Unidad", "Chofer", "Motivo" or "Pagadas"), a reason and a payment state.
struct FiltroInfraccionesCriteria : shell::RegisterCriteria {
  std::string motivo;   // a reason's text; blank: every reason
  std::string pagadas;  // "Todas" (or empty), "Pagadas" or "Por pagar"
};

// The filter over infracciones: dates as day numbers, codes and the reason
// quoted with their quotes doubled, the paid flag tested, conditions joined
// by " and "; empty when nothing is restricted.
std::string detailFilter(const FiltroInfraccionesCriteria& c);
// The upper list's filter of the query by reason (motivoInfraccion, never
// empty).
std::string reasonMasterFilter(const FiltroInfraccionesCriteria& c);

// The window "Consulta de infracciones": the fines chosen by date, vehicle,
// driver, reason and payment, shown in a query, printed in a report or
// written to "infracciones.xls" in the chosen order.
void filtroInfracciones();

}  // namespace fines
