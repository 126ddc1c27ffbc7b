#pragma once
// The purchase-order form.

#include "dictionary/purchasing.h"

namespace purchasing {

// One purchase order of the ordComParent buffer with its spare-part and
// tyre lines and its totals (RequestCode 1, 2, 3 or 6; an insert primes
// the order when the caller did not). The header totals are stored
// whenever a line form changed the lines.
void updateOrdenCompra();

// The order's subtotal (its two line sums), its taxes at its rate and its
// total, each rounded to 2 places.
void ComputeOrderTotals(dict::OrdComParentRecord& order);

}  // namespace purchasing
