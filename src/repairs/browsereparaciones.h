#pragma once
// The list of the recorded repairs, and the print lines it writes for the
// printout of one repair.

#include <cstdint>
#include <string>

namespace repairs {

// The window "Reparaciones": every repair by folio, with its form to view,
// add and change (a delete is refused by the form) and the printout of the
// selected repair.
void BrowseReparaciones();

// Empties the print-line table and writes into it the lines of repair
// `folio`: spare parts, vehicle parts, services, tyres and labour, in that
// order. A line whose catalogue row is gone prints its stored code.
void LlenaDatosRp(std::int32_t folio);

// Who did the repair in the buffer: the person's name, else the workshop's,
// else blank.
std::string NombreRealiza();

}  // namespace repairs
