#pragma once
// The list of purchases and the print lines of the purchase it prints.

#include <cstdint>

namespace purchasing {

void BrowseCompras();

// Rewrites datoscom with the print lines of purchase `folio`: its part
// lines (by the part's description, or its stored code when the part is
// gone), then one line per tyre line ("Llanta: " brand and size, one piece
// at its cost).
void FillPurchasePrintLines(std::int32_t folio);

}  // namespace purchasing
