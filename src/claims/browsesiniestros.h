#pragma once
// The claims list.

namespace claims {

// The claims by number with their vehicle, driver, type and place, found by
// any column, the selected claim's description beside them; the form adds,
// changes, deletes or shows a claim, and the printout prints the selected
// one.
void BrowseSiniestros();

}  // namespace claims
