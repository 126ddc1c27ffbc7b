#pragma once
// The forms of a purchase order's lines: each writes its own line of the
// order held in the ordComParent buffer (RequestCode 1, 2, 3 or 6;
// ResponseCode 1 when the line was stored or deleted).

namespace shell {
class DocumentForm;
}

namespace purchasing {

// A spare part (ordComChild): its code, checked against the catalogue, and
// its amount, quantity x unit cost.
void UpdateRefaccionOrden();
// Tyres (llantasOC) of a brand, size and type: amount = quantity x cost.
void UpdateLlantaOrden();

// The same forms run by the order form: each writes its line with the
// order's totals.
namespace linked {
void UpdateRefaccionOrden(shell::DocumentForm& order);
void UpdateLlantaOrden(shell::DocumentForm& order);
}  // namespace linked

}  // namespace purchasing
