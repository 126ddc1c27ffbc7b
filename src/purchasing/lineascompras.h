#pragma once
// The line forms of a purchase: a spare part and a tyre.

namespace purchasing {

// A spare-part line (comprasChild) of the purchase in the compras buffer.
void UpdateRefaccionCompra();
// A tyre line (llantasCompra).
void UpdateLlantasCompra();

}  // namespace purchasing
