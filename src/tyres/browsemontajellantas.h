#pragma once
// The list of tyre mountings and dismountings.

namespace tyres {

// The mountings by vehicle; the mounting form adds or shows one, and the
// printout prints the selected one.
void BrowseMontajeLlantas();

}  // namespace tyres
