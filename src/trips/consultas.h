#pragma once
// The queries of scheduled trips and of trips made: by order (a list of the
// trips that pass the filter, sorted by the order's column) and grouped by
// vehicle, origin city or driver (the grouping rows that pass the master
// filter, and beside them the selected row's trips that pass the filter).
// Empty filters take every row.

#include <string>

namespace trips {

// Scheduled trips; "Ver" views a trip and a double click changes it.
void consultaVP(std::string orden, std::string filter);
void consultaVPUnidad(std::string filter, std::string master);
void consultaVPOrigen(std::string filter, std::string master);
void consultaVPChofer(std::string filter, std::string master);

// Trips made; the query by order views and changes a trip, the grouped
// ones only show them.
void BrowseConsultaViajes(std::string orden, std::string filter);
void consultaViajesUnidad(std::string filter, std::string master);
void consultaViajesOrigen(std::string filter, std::string master);
void consultaViajesChoder(std::string filter, std::string master);

}  // namespace trips
