#pragma once
// The attention dashboard's filters, built once from the working date: the
// services, programmed repairs, policies and licences falling due within 31
// days (past ones included) and the trips of the working date.

#include <string>

#include "runtime/datetime.h"

namespace shell {

struct DashboardFilters {
  std::string viajes;
  std::string programas;
  std::string polizas;
  std::string licencias;
  std::string servicios;
};

// d is the working date as a day number.
DashboardFilters BuildDashboardFilters(rt::DayNumber d);

// The clause that adds the recurring trips of d's weekday.
std::string WeekdayClause(rt::DayNumber d);

}  // namespace shell
