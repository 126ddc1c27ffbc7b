#pragma once
// The printed stock of the spare parts that pass a filter: one line per
// part in code order with its stock value at cost, and the total.

#include <string>

namespace purchasing {

// `filter`: a condition over the part's fields (empty: every part).
void reporteInvRef(std::string filter);

}  // namespace purchasing
