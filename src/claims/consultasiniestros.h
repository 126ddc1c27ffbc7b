#pragma once
// The claims queries: the claims a filter selects, in one list, or under the
// vehicle, claim type or driver chosen in a list beside them with the sums
// of their amounts.

#include <string>

namespace claims {

// `order`: "Fecha", "Unidad", "Chofer" or "Tipo" sort the list by that
// column (any other name: by date); the tab reads "Por " + the order. Only
// "Ver" opens the form.
void BrowseConsultaSiniestros(std::string order, std::string filter);
// The detail filter is over siniestros, the master filter over unidades,
// tipoSiniestro or choferes. "Ver" shows the selected claim; the keys and the
// popup add, change and delete under the claims option's rights.
void consultaSiniestrosUnidad(std::string detail, std::string master);
void consultaSiniestrosTipo(std::string detail, std::string master);
void consultaSiniestrosChoder(std::string detail, std::string master);

}  // namespace claims
