#pragma once
// The tyre-stock queries: the tyres a filter selects by serial, or under
// the model, size, brand, status, location, type or vehicle chosen in an
// upper list. They only read: no totals, no forms.

#include <string>

namespace tyres {

void browseConsultaLlantasSerie(std::string filter);
// The detail filter is over llantas, the master filter over the upper
// list's table (a code-list alias, or unidades); a code-list query's master
// filter names its list's type.
void browseConsultaLlantasModelo(std::string detail, std::string master);
void browseConsultaLlantasMedida(std::string detail, std::string master);
void browseConsultaLlantasMarca(std::string detail, std::string master);
void browseConsultaLlantasEstatus(std::string detail, std::string master);
void browseConsultaLlantasUbicacion(std::string detail, std::string master);
void browseConsultaLlantasTipo(std::string detail, std::string master);
void browseConsultaLlantasUnidad(std::string detail, std::string master);

}  // namespace tyres
