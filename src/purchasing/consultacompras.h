#pragma once
// The purchase queries: the purchases that pass a filter text in one list
// sorted by an order name, or under the creditors that pass a second
// filter, with the total of the purchases listed.

#include <string>

namespace purchasing {

// `order`: "Fecha" or "Orden de compra" sorts the list by that column; any
// other leaves it in entry order.
void BrowseConsultaCompras(std::string order, std::string filter);
void consultaCompraAcreedor(std::string filter, std::string creditors);

}  // namespace purchasing
