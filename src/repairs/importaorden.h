#pragma once
// The copy of a work order into a new repair.

namespace repairs {

// Copies the work order whose folio REP:ORDEN holds into the repair in the
// buffer: its vehicle, person, workshop, description and tax rate into the
// buffer, and every line of its five kinds into the repair's line tables
// (linked by REP:FOLIO), written together. The work order is only read.
// False, copying nothing, when there is no such work order.
bool CopiaOrden();

}  // namespace repairs
