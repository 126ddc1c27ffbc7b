#pragma once
// The fines queries: the fines a filter selects, in one list with the sum
// of their amounts, or under the vehicle, reason or driver chosen in a list
// beside them with the sum of that one's fines.

#include <string>

namespace fines {

// `order`: "Fecha", "Unidad", "Chofer" or "Motivo" sort the list by that
// column (any other name, "Pagadas" too: by date); the tab reads "Por " +
// the order. "Ver" shows the selected fine, a double click changes it.
void BrowseConsultaInfracciones(std::string order, std::string filter);
void consultaInfraccionesPagadas(std::string order, std::string filter);
// The detail filter is over infracciones, the master filter over unidades,
// motivoInfraccion or choferes. "Ver" shows the selected fine; the keys and
// the popup add, change and delete under the fines option's rights.
void consultaInfraccionesUnidad(std::string detail, std::string master);
void consultaInfraccionesMotivo(std::string detail, std::string master);
void consultaInfraccionesChofer(std::string detail, std::string master);

}  // namespace fines
