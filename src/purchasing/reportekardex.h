#pragma once
// The printed kardex: every kardex row, grouped by part, with the sums of
// each part's entries, exits and amounts.

namespace purchasing {

void reporteKardex();

}  // namespace purchasing
