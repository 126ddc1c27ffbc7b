#pragma once

namespace expenses {

// Registers the expense and cost-summary procedures by name.
void RegisterExpenseProcedures();

}  // namespace expenses
