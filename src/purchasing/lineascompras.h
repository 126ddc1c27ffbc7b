#pragma once
// The line forms of a purchase: a spare part and a tyre.

#include "runtime/decimal.h"

namespace purchasing {

// A spare-part line (comprasChild) of the purchase in the compras buffer.
void UpdateRefaccionCompra();
// A tyre line (llantasCompra).
void UpdateLlantasCompra();

// A line's amount: quantity times unit price, to cents.
rt::Decimal ComputeLineAmount(const rt::Decimal& quantity, const rt::Decimal& price);

}  // namespace purchasing
