#pragma once

namespace purchasing {

// Registers the purchases, the stock movements and the inventory closing by
// name.
void RegisterPurchaseProcedures();

}  // namespace purchasing
