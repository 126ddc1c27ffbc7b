#pragma once
// The mounting reports: the mountings a filter selects, by date, or grouped
// by vehicle or by type with their subtotals, and the total of their
// labour.

#include <string>

namespace tyres {

// Who did the work of the mounting in the buffers: the workshop's name for
// "Taller", the staff member's for "Empresa", blank for anything else.
std::string Realiza();

void reporteMDfecha(std::string filter);
void reporteMDunidad(std::string filter);
void reporteMDtipo(std::string filter);

}  // namespace tyres
