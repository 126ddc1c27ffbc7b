#pragma once
// The logbook list.

namespace logbook {

// The entries by date with their vehicle and driver, found by any column,
// the selected entry's note beside them; the form adds, changes, deletes or
// shows an entry, and the printout prints the selected one.
void BrowseBitacora();

}  // namespace logbook
