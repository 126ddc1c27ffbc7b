#pragma once
// The lists of the trips: the trip calendar and the trips made.

namespace trips {

// "Calendario de viajes": every scheduled trip by departure date with the
// selected trip's details and stop-overs; adds, changes, deletes and views
// trips through their form.
void browseCV();

// "Registro de viajes": every trip made by start date and, on its second
// tab, the stops of the selected trip, which "Imprimir" prints.
void BrowseViajes();

}  // namespace trips
