#pragma once
// The vehicle lookup.

namespace vehicles {

// Lets the user choose a vehicle by code. The caller puts the typed code in
// UNI:CODIGO and sets RequestCode 4; ResponseCode 1 leaves the chosen
// vehicle's whole record in the unidades buffer, 2 leaves the buffer as it
// was.
void SelectUnidad();

}  // namespace vehicles
