#pragma once
// The fuel-load list.

namespace fuel {

// Lists every fuel load by folio with its vehicle and station, runs the
// fuel-load form and the load's printout from its buttons; ResponseCode 2
// when it closes.
void BrowseCargasGasolina();

}  // namespace fuel
