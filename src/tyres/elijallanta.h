#pragma once
// The tyre lookup.

namespace tyres {

// The tyres whose location is not "Unidad", by serial; "Elegir" leaves the
// chosen tyre in the llantas buffer with ResponseCode 1, "Volver" answers 2.
void ElijaLlanta();

}  // namespace tyres
