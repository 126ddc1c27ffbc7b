#pragma once
// The printout of one logbook entry.

namespace logbook {

// Prints the entry whose BIT:ID the buffer holds, previewed first.
// ResponseCode 1 when it ran to its end, 2 when cancelled or not found.
void reporteFormaBitacora();

}  // namespace logbook
