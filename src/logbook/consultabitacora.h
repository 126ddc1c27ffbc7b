#pragma once
// The logbook queries: the entries a filter selects, in one list, or under
// the vehicle or the driver chosen in a list beside them.

#include <string>

namespace logbook {

// `order`: "Fecha", "Unidad" or "Chofer" sort the list by that column (any
// other name: by entry number); the tab reads "Por " + the order. The form
// shows ("Ver") or changes (a double click) the selected entry.
void BrowseConsultaBitacora(std::string order, std::string filter);
// The detail filter is over bitacora, the master filter over unidades or
// choferes. They only show.
void consultaBitacoraUnidad(std::string detail, std::string master);
void consultaBitacoraChofer(std::string detail, std::string master);

}  // namespace logbook
