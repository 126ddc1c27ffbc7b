#pragma once
// The expense filter window and the filter texts it builds.

#include <string>

#include "shell/filterwindow.h"

namespace expenses {

using shell::CodeChoice;
using shell::DateChoice;

struct GastosCriteria {
  DateChoice fechas;
  CodeChoice unidades;
  CodeChoice acreedores{"Todos", {}, {}, {}};
  std::string tipo;  // blank: every type
  std::string orden = "Fecha";
};

// The filter over gasdiv: the date condition first, then the vehicle, the
// creditor and the type conditions, each after " and " and beginning with a
// blank; codes and the type as typed, their quotes doubled.
std::string gastosFilter(const GastosCriteria& c);
// The upper lists' filters of the queries by vehicle, by creditor (always
// the companies of the kind "ACREEDOR") and by type (always list 3300).
std::string gastosVehicleMaster(const CodeChoice& unidades);
std::string gastosCreditorMaster(const CodeChoice& acreedores);
std::string gastosTypeMaster(const std::string& tipo);

// The window: by the order it opens a query or a report, or writes
// "gastosDiversos.xls".
void filtroGastos();

}  // namespace expenses
