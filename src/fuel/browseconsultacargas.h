#pragma once
// The fuel-load and efficiency queries by date.

#include <string>

namespace fuel {

// The loads that pass `filter` (empty: every load), first sorted by the
// column the order names ("Fecha", "Unidad", "Estación", "Combustible"),
// with the sums of their quantities and amounts; the fuel-load form runs
// from its buttons when the user has the right on the loads' option.
// Registered as "BrowseConsultaCargas" (an empty order and filter).
void BrowseConsultaCargas(std::string orden, std::string filter);

// The loads that pass `filter` with their stored efficiency, first sorted
// as above, without sums; the form's actions also by popup and the keys
// Insert, Ctrl+Enter, Delete and Shift+Enter, under the same rights.
// Registered as "BrowseConsultaRendimiento".
void BrowseConsultaRendimiento(std::string orden, std::string filter);

}  // namespace fuel
