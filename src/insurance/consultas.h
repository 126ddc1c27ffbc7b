#pragma once
// The insurance queries: the payments or policies a filter selects, in one
// list by date (or, for policies, in an order chosen by name), or under the
// vehicle or the insurer chosen in an upper list, with the total of their
// amounts.

#include <string>

namespace insurance {

// The payments by date with their total.
void consultaPagoSeguroFecha(std::string filter);
void consultaPagosImpustosFecha(std::string filter);
// The policies sorted by the column of the order name ("Vencimiento",
// "Unidad", "Aseguradora"), viewed, added, changed and deleted through the
// policy form with the rights of the vehicles' option.
void BrowseConsultaPolizas(std::string orden, std::string filter);

// The detail filter is over the lower list (the payments or policies), the
// master filter over the upper list (unidades, or the insurers).
void consultaPagoSeguroUnidad(std::string detail, std::string master);
void consultaPagosImpuestosUnidad(std::string detail, std::string master);
void consultaPolizasUnidad(std::string detail, std::string master);
void consultaPolizasAseguradora(std::string detail, std::string master);

}  // namespace insurance
