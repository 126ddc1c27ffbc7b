#pragma once
// The tyre lookup.

#include <string>

namespace tyres {

// The tyres in store, by serial: every tyre but those whose location is
// "Unidad" (in any case) on a vehicle that exists. "Elegir" leaves the
// chosen tyre in the llantas buffer with ResponseCode 1, "Volver" answers 2.
void ElijaLlanta();
// The same lookup over the tyres mounted on the vehicle `unidad`.
void ElijaLlantaMontada(const std::string& unidad);

}  // namespace tyres
