#pragma once
// The work-order reports: the orders that pass a filter (empty: every
// order) with their eight money columns and their sums.

#include <string>

namespace workorders {

// By issue date, without groups.
void reporteOTfecha(std::string filter);
// Grouped by vehicle, a "Subtotal:" per vehicle and a "Total:".
void reporteOTunidad(std::string filter);
// Grouped by status, likewise.
void reporteOTestatus(std::string filter);

}  // namespace workorders
