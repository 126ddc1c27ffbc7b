#pragma once
// The purchase-order filter window and the filter texts it builds.

#include <string>

#include "runtime/datetime.h"

namespace purchasing {

// The window's choices.
struct FiltroOrdenCCriteria {
  std::string fechas = "Todas";      // "Todas", "Rango", "Específica"
  std::string acreedores = "Todos";  // "Todos", "Rango", "Específico"
  std::string estatus;               // blank: every status
  std::string orden = "Fecha";       // "Fecha", "Acreedor", "Estatus"
  rt::DayNumber fechaInicial = 0, fechaFinal = 0, fechaEspecifica = 0;
  std::string acreedorInicial, acreedorFinal, acreedorEspecifico;
};

// The orders' filter: dates as day numbers, codes and the status quoted
// (their quotes doubled), joined by " and ".
std::string OrderFilter(const FiltroOrdenCCriteria& c);
// The upper list's filter of the query by creditor, and of the query by
// status.
std::string CreditorMasterFilter(const FiltroOrdenCCriteria& c);
std::string StatusMasterFilter(const FiltroOrdenCCriteria& c);

// Selects purchase orders by date, creditor and status and opens their
// query, their report or the sheet "ordeccompras.xls".
void filtroOrdenC();

}  // namespace purchasing
