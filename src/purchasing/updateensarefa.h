#pragma once
// The form of one other entry or exit of a spare part: added (and posted)
// or viewed, never changed or deleted.

namespace purchasing {

void Updateensarefa();

// ENS:IMPORTE = ENS:CANTIDAD x ENS:COSTO, to cents.
void ComputeEntryAmount();

}  // namespace purchasing
