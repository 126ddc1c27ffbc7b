#pragma once
// The vehicle list.

namespace vehicles {

// The option of the vehicles in the user's rights.
inline constexpr int kOptionUnidades = 1;

// Lists the vehicles by code and runs the vehicle form from its buttons as
// the user's rights on the vehicles option allow; ResponseCode 2 when it
// closes.
void BrowseUnidades();

}  // namespace vehicles
