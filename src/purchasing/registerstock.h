#pragma once

namespace purchasing {

// Registers the spare-part stock's lists, queries and reports by name
// (menus, the test driver, UI scripts).
void RegisterStockProcedures();

}  // namespace purchasing
