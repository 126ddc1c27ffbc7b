#pragma once
// The purchase filter window and the filter texts it builds.

#include <cstdint>
#include <string>

#include "runtime/datetime.h"

namespace purchasing {

// The window's choices.
struct FiltroComprasCriteria {
  std::string fechas = "Todas";      // "Todas", "Rango", "Específica"
  std::string ordenes = "Todas";     // the same, over purchase-order folios
  std::string acreedores = "Todos";  // "Todos", "Rango", "Específico"
  std::string orden = "Fecha";       // "Fecha", "Orden de compra", "Acreedor"
  rt::DayNumber fechaInicial = 0, fechaFinal = 0, fechaEspecifica = 0;
  std::int32_t ordenInicial = 0, ordenFinal = 0, ordenEspecifica = 0;
  std::string acreedorInicial, acreedorFinal, acreedorEspecifico;
};

// The purchases' filter: dates as day numbers, folios as numbers, creditor
// codes quoted (their quotes doubled), joined by " and "; empty when
// nothing is restricted.
std::string PurchaseFilter(const FiltroComprasCriteria& c);
// The upper list's filter of the query by creditor: the creditors chosen.
std::string PurchaseCreditorFilter(const FiltroComprasCriteria& c);

// Selects purchases by date, purchase order and creditor and opens their
// query, their report or the sheet "compras.xls".
void filtroCompras();

}  // namespace purchasing
