#pragma once
// The oil-load list.

namespace oils {

// The loads by date, found by any column; the form adds or shows a load,
// and the printout prints the selected one.
void BrowseAceites();

}  // namespace oils
