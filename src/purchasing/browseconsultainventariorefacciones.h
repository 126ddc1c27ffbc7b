#pragma once
// The spare parts' stock on screen: every part in code order with its cost,
// its four stock figures and its stock value at cost, and the sum of the
// values under the list; and the same for the parts that pass a filter.

#include <string>

#include "runtime/decimal.h"

namespace purchasing {

// A part's stock value: its stock times its cost, rounded to cents.
rt::Decimal StockValue(const rt::Decimal& stock, const rt::Decimal& cost);

void BrowseConsultaInventarioRefacciones();
// `filter`: a condition over the part's fields (empty: every part).
void ConsultaInvRef(std::string filter);

}  // namespace purchasing
