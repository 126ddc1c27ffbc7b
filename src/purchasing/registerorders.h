#pragma once

namespace purchasing {

// Registers the purchase orders' procedures by name (menus, the test
// driver, UI scripts).
void RegisterPurchaseOrderProcedures();

}  // namespace purchasing
