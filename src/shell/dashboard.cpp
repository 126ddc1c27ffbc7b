/*
 * Writes the dashboard's conditions as text around one day number and the day 31 later, adding the
 * weekday's recurring trips.
 */
#include "shell/dashboard.h"

namespace shell {

std::string WeekdayClause(rt::DayNumber d) {
  // Indexed from Dom to Sab, so rt::weekday() must give 0 for Sunday up to 6 for Saturday. Each
  // clause opens with " or" to follow a finished condition.
  static const char* const kClauses[] = {
      " or cvi:Dom  or cvi:rDom", " or cvi:Lun or cvi:rLun", " or cvi:Mar or cvi:rMar",
      " or cvi:Mie or cvi:rMie",  " or cvi:Jue or cvi:rJue", " or cvi:Vie or cvi:rVie",
      " or cvi:Sab or cvi:rSab",
  };
  return kClauses[rt::weekday(d)];
}

DashboardFilters BuildDashboardFilters(rt::DayNumber d) {
  const std::string day = std::to_string(d);
  // Widened before the sum, so a late day cannot overflow: 80000 gives 80031.
  const std::string limit = std::to_string(static_cast<long long>(d) + 31);
  DashboardFilters f;
  f.viajes = "cvi:Fecha = " + day + " or cvi:FechaRegreso = " + day + WeekdayClause(d);
  f.programas = "pre:Fecha <= " + day + " or pre:Fecha <= " + limit;
  f.polizas = "POL:Vence <= " + day + " or POL:Vence <= " + limit;
  f.licencias = "CHO:Vencimiento <= " + day + " or CHO:Vencimiento <= " + limit;
  // A scheduling group that is off keeps its last next values: it warns of
  // nothing.
  f.servicios = "SER:ProgramarTiempo and (SER:ProximaFecha <= " + day +
                " or SER:ProximaFecha <= " + limit +
                ") or SER:ProgramarDistancia and (SER:ProximaDistancia <=  UNI:Kilometraje or "
                "SER:ProximaDistancia - SER:DistanciaAnticipacion <= UNI:Kilometraje)";
  return f;
}

}  // namespace shell
