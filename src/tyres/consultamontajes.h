#pragma once
// The mounting queries: the mountings a filter selects by date or by type,
// or under the vehicle chosen in an upper list, with the total of their
// labour.

#include <string>

namespace tyres {

// The two flat queries add and show mountings through the mounting form
// (under the rights of the mountings' option).
void consultaMDfecha(std::string filter);
void consultaMDtipo(std::string filter);
// The detail filter is over montajes, the master filter over unidades.
void consultaMDUnidad(std::string detail, std::string master);

}  // namespace tyres
