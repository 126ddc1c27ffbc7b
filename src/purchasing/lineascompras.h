#pragma once
// The line forms of a purchase: a spare part and a tyre.

namespace shell {
class DocumentForm;
}

namespace purchasing {

// A spare-part line (comprasChild) of the purchase in the compras buffer.
void UpdateRefaccionCompra();
// A tyre line (llantasCompra).
void UpdateLlantasCompra();

// The same forms run by the purchase form: each writes its line with the
// purchase's totals.
namespace linked {
void UpdateRefaccionCompra(shell::DocumentForm& purchase);
void UpdateLlantasCompra(shell::DocumentForm& purchase);
}  // namespace linked

}  // namespace purchasing
