#pragma once
// The copy of a work order into a new repair.

#include <vector>

namespace cl {
class FileManager;
}

namespace repairs {

// Finds the work order whose folio REP:ORDEN holds and copies its vehicle,
// person, workshop, description and tax rate into the repair in the
// buffer. False, changing nothing, when there is no such work order.
bool BuscaOrden();

// Copies every line of the five kinds of the work order BuscaOrden found
// into the repair's line tables (linked by REP:FOLIO), inside the caller's
// transaction over them (TablasDeLineas()). The work order is only read.
// False when a line could not be written (reported) or the repair's save
// could not take a spare-part line out of its part's stock, beside the
// repair's other lines of the part (said): nothing of the copy may then
// be kept.
bool CopiaOrden();

// The repair's line tables, which CopiaOrden writes.
std::vector<cl::FileManager*> TablasDeLineas();

}  // namespace repairs
