#pragma once
// The work-order queries.

#include <string>

namespace workorders {

// The orders that pass `filter` (empty: every order) by issue date, with the
// sum of their totals; the work-order form runs from the buttons.
void consultaOTFecha(std::string filter);
// The vehicles that pass `vehicles` above, the orders of the selected one
// that pass `filter` below, with the sum of their totals.
void consultaOTUnidad(std::string filter, std::string vehicles);
// The same over the work-order statuses that pass `statuses`.
void consultaOTEstatus(std::string filter, std::string statuses);

}  // namespace workorders
