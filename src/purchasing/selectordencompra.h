#pragma once
// The lookup of purchase orders by folio.

#include <cstdint>

namespace purchasing {

// Opened with request 4: a chosen order is left in the ordComParent
// buffer (response 1); closed without a choice, response 2.
void SelectOrdenCompra();

// Whether an order has that folio.
bool OrdenCompraExiste(std::int32_t folio);
// Opens the lookup on `folio`; true with the chosen order's folio in it.
bool EligeOrdenCompra(std::int32_t& folio);

}  // namespace purchasing
