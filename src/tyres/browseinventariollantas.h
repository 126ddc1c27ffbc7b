#pragma once
// The tyre stock list.

namespace tyres {

// Every tyre by serial with the vehicle that carries it; the tyre form
// shows, adds and changes a tyre (and refuses to delete one).
void browseInventarioLlantas();

}  // namespace tyres
