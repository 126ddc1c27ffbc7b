#pragma once
// The oil queries: the loads a filter selects, by date, or under the
// vehicle or the oil chosen in an upper list, with the total of their
// amounts.

#include <string>

namespace oils {

void consultaAYLfecha(std::string filter);
// The detail filter is over aceites, the master filter over the upper
// list's table (unidades, refacciones).
void consultaAYLUnidad(std::string detail, std::string master);
void consultaAYLaceite(std::string detail, std::string master);

}  // namespace oils
