#pragma once
// The filter windows of insurance payments, tax payments and policies, and
// the filter texts they build.

#include <string>

#include "shell/filterwindow.h"

namespace insurance {

using shell::CodeChoice;
using shell::DateChoice;

struct PagosCriteria {
  DateChoice fechas;
  CodeChoice unidades;
  std::string orden = "Fecha";
};

struct PolizasCriteria {
  DateChoice vencimientos{"Todos"};
  CodeChoice unidades;
  CodeChoice aseguradoras;
  std::string orden = "Vencimiento";
};

// The filters over pagoSeguros, pagoImpuestos and polizas: the date
// condition first, then each further one after " and ", every code
// condition beginning with a blank; empty when nothing is restricted.
// Vehicle codes enter as typed, insurer codes padded to 10 characters;
// quotes in a code are doubled.
std::string pagoSegurosFilter(const PagosCriteria& c);
std::string pagoImpuestosFilter(const PagosCriteria& c);
std::string polizasFilter(const PolizasCriteria& c);
// The upper list's filter of a query by vehicle (unidades): empty for
// "Todas".
std::string vehicleMasterFilter(const CodeChoice& unidades);
// The upper list's filter of the query by insurer: always limited to the
// companies of the kind "ASEGURADORA".
std::string insurerMasterFilter(const CodeChoice& aseguradoras);

// The windows: by the order they open a query or a report, or write
// "pagoSeguros.xls", "pagoImpuestos.xls" or "polizas.xls".
void filtroPagoSeguros();
void filtroPagoImpuestos();
void filtroPolizas();

}  // namespace insurance
