#pragma once
// The purchase-order queries: the orders that pass a filter text in one
// list sorted by an order name, or under the creditors or the statuses
// that pass a second filter, with the total of the orders listed.

#include <string>

namespace purchasing {

// `order`: "Fecha", "Acreedor" or "Estatus" sorts the list by that column;
// any other leaves it in entry order.
void BrowseConsultaOrdenC(std::string order, std::string filter);
void consultaOcEstatus(std::string filter, std::string statuses);
// Shows the two filters it was given before the lists open.
void consultaOcAcreedor(std::string filter, std::string creditors);

}  // namespace purchasing
