#pragma once
// The claims filter window and the filter texts it builds.

#include <string>

#include "shell/registerfilter.h"

namespace claims {

// The window's choices; the order is "Fecha", "Unidad", "Chofer" or "Tipo".
struct FiltroSiniestrosCriteria : shell::RegisterCriteria {
  std::string tipo;  // a claim type's text; blank: every type
};

// The filter over siniestros: dates as day numbers, codes and the type
// quoted with their quotes doubled, conditions joined by " and "; empty when
// nothing is restricted.
std::string detailFilter(const FiltroSiniestrosCriteria& c);
// The upper list's filter of the query by vehicle (unidades), by driver
// (choferes) and by type (tipoSiniestro, never empty).
std::string vehicleMasterFilter(const FiltroSiniestrosCriteria& c);
std::string driverMasterFilter(const FiltroSiniestrosCriteria& c);
std::string typeMasterFilter(const FiltroSiniestrosCriteria& c);

// The window "Consulta de siniestros": the claims chosen by date, vehicle,
// driver and type, shown in a query, printed in a report or written to
// "siniestros.xls" in the chosen order.
void filtroSiniestros();

}  // namespace claims
