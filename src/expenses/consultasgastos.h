#pragma once
// The expense queries: the flat list in a chosen order and the two-level
// lists under the expense types, the creditors and the vehicles, each with
// the total of the expenses listed; each opens the expense form to view,
// add, change or delete.

#include <string>

namespace expenses {

// The expenses that pass `filter`, sorted by the column of `orden`
// ("Fecha", "Unidad", "Acreedor", "Tipo"; another name: by number), the
// tab reading "Por " + `orden`.
void BrowseConsultaGastosD(std::string orden, std::string filter);

// The rows of `master` (the code-list rows, the companies, the vehicles)
// with the expenses of the selected one that pass `detail`.
void consultaGDtipo(std::string detail, std::string master);
void consultaGDAcreedor(std::string detail, std::string master);
void consultaGDunidad(std::string detail, std::string master);

}  // namespace expenses
