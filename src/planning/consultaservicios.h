#pragma once
// The queries of the scheduled services that pass a filter: by date (one
// list, sorted by the order it is given) and beside each vehicle or each
// service type.

#include <string>

namespace planning {

void BrowseConsultaServicios(std::string order, std::string filter);
// (detail filter over servicios, master filter over unidades)
void consultaServiciosUnidad(std::string detail, std::string master);
// (detail filter over servicios, master filter over TipoServicio)
void consultaServiciosTipo(std::string detail, std::string master);

}  // namespace planning
