#pragma once
// The vehicle lookup.

#include <string>

namespace vehicles {

// Lets the user choose a vehicle by code. The caller puts the typed code in
// UNI:CODIGO and sets RequestCode 4; ResponseCode 1 leaves the chosen
// vehicle's whole record in the unidades buffer, 2 leaves the buffer as it
// was.
void SelectUnidad();

// For the code entries of filter windows: whether a vehicle has the code
// (the unidades table open), and the lookup opened on the code, which gives
// the chosen vehicle's code (false, code unchanged, when cancelled).
bool UnidadExiste(const std::string& code);
bool EligeUnidad(std::string& code);

}  // namespace vehicles
