#pragma once
// The tyre-exit list.

namespace tyres {

// The exits by date with who authorised them; the exit form adds one (and
// refuses changes and deletes), and the printout prints the selected one.
void browseSalidaLlantas();

}  // namespace tyres
