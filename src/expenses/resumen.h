#pragma once
// The cost summary: the window that chooses a period and the vehicles, the
// rebuild of gralgastos (one row per chosen vehicle with the period's sums
// of nine cost areas) and the filter texts it reads the areas through.

#include <string>

#include "shell/filterwindow.h"

namespace expenses {

struct ResumenCriteria {
  shell::DateChoice fechas;
  shell::CodeChoice unidades;
};

// The filter over one cost area by its prefix ("rep", "car", ... "gdi"):
// the date condition, then " and " and the vehicle condition; vehicle codes
// padded to 10 characters, their quotes doubled.
std::string resumenAreaFilter(const std::string& prefix, const ResumenCriteria& c);
// The filter over unidades of the vehicles that get a row.
std::string resumenVehicleFilter(const ResumenCriteria& c);

// Empties gralgastos and writes a row for every chosen vehicle with the
// sums of its records of the period in the nine areas, in one transaction;
// a record of a vehicle without a row counts nowhere. Each area is summed
// by vehicle in one statement. 0, or the level of the failure (reported;
// the table is left as it was).
int RebuildResumen(const ResumenCriteria& c);

// The window: each result button rebuilds the summary, then opens the
// query, the report or writes "resumengastos.xls", holding the lock file
// "mq000027.lck" in the working folder from the rebuild to the end of the
// result; while another station holds it, nothing is rebuilt.
void filtroResumen();

}  // namespace expenses
