#pragma once
// The tyre exits by date: the filter window, its query and its report.

#include <string>

#include "runtime/datetime.h"

namespace tyres {

// The filter over salLantas: a range of dates or one date ("Rango",
// "Específica"); empty for any other choice.
std::string exitFilter(const std::string& fechas, rt::DayNumber first, rt::DayNumber last,
                       rt::DayNumber one);

// The window's dates as a filter: "R&evisar" opens the query, "&Reporte"
// the report, "E&xcel" writes "salidasllantas.xls".
void filtroSalLlantas();
// The exits that pass the filter (empty: every exit), by date.
void consultaSalLlantas(std::string filter);
void reporteSalLlantas(std::string filter);

}  // namespace tyres
