#pragma once
// The tyre-stock reports: the tyres a filter selects, by serial or grouped
// by size, brand, vehicle, location or type with the cost and the number
// of tyres of each group and of the report; and grouped by model or by
// status with a cost subtotal per group and a total.

#include <string>

namespace tyres {

void ReporteInvLlantasSerie(std::string filter);
void ReporteInvLlantasMedidas(std::string filter);
void ReporteInvLlantasMarcas(std::string filter);
void ReporteInvLlantasUnidad(std::string filter);
void ReporteInvLlantasUbica(std::string filter);
void ReporteInvLlantasTipos(std::string filter);
void reporteLlantasModelo(std::string filter);
void reporteLlantasEstatus(std::string filter);

}  // namespace tyres
