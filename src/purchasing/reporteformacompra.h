#pragma once
// The printout of one purchase from its print lines (datoscom).

namespace purchasing {

// Prints the purchase in the compras buffer.
void reporteFormaCompra();

}  // namespace purchasing
