#pragma once
// The driver lookup.

#include <string>

namespace people {

// Lets the user choose a driver. The caller puts a code in CHO:CODIGO and
// sets RequestCode 4; ResponseCode 1 leaves the chosen driver's code, name
// and id in the choferes buffer, 2 leaves it as it was.
void SelectChofer();

// For the code entries of filter windows: whether a driver has the code
// (the choferes table open), and the lookup opened on the code, which gives
// the chosen driver's code (false, code unchanged, when cancelled).
bool ChoferExiste(const std::string& code);
bool EligeChofer(std::string& code);

}  // namespace people
