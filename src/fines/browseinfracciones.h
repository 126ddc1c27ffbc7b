#pragma once
// The fines list and the printout of one fine.

namespace fines {

// Every fine by its number: Agregar, Editar (or a double click) and Borrar
// run the fine form; Imprimir prints the selected fine.
void BrowseInfracciones();

// Prints the fine whose INF:ID is in the buffer; ResponseCode 1 when
// printed, 2 when cancelled or there is no such fine.
void reportFormaInfraccion();

}  // namespace fines
