#pragma once
// The printout of one fuel load.

namespace fuel {

// Prints the load whose folio is in the cargas buffer (the list sets
// RequestCode 5 first). ResponseCode: 1 when it ran to its end; 2 after
// "Cancelar", when the load no longer exists, or when the printout was
// already open. Registered by name as "reporteFormaCarga".
void reporteFormaCarga();

}  // namespace fuel
