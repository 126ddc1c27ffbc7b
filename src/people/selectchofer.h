#pragma once
// The driver lookup.

namespace people {

// Lets the user choose a driver. The caller puts a code in CHO:CODIGO and
// sets RequestCode 4; ResponseCode 1 leaves the chosen driver's code, name
// and id in the choferes buffer, 2 leaves it as it was.
void SelectChofer();

}  // namespace people
