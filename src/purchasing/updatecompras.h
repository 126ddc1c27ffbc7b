#pragma once
// The purchase form: a new purchase entered (or imported from a purchase
// order) and posted once, or a stored one viewed.

namespace purchasing {

void UpdateCompras();

// The purchase's subtotal, taxes (on the amount after the discount) and
// total from the two sums, the discount and the rate in the compras buffer.
void ComputePurchaseTotals();

}  // namespace purchasing
