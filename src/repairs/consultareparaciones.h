#pragma once
// The repair queries: the repairs done by date, and the repairs of each
// vehicle, workshop, type or status.

#include <string>

namespace repairs {

// The window "Reparaciones realizadas": the repairs that pass the filter,
// by date, with the sum of their totals; the repair form views, adds,
// changes and deletes them (with the user's rights on the repairs option).
// The order name is not used: the list is always by date.
void BrowseConsultaReparaciones(std::string orden, std::string filtro);

// The two-level queries: a list of vehicles, companies, repair types or
// statuses (limited by `master`) beside the repairs of the selected row
// that pass `detail`, with the sum of their totals. They only read.
void consultaReparacionesUnidad(std::string detail, std::string master);
void consultaReparacionesTaller(std::string detail, std::string master);
void consultaReparacionesTipo(std::string detail, std::string master);
void consultaReparacionesEstatus(std::string detail, std::string master);

}  // namespace repairs
