#pragma once
// The stock posting of a new repair's spare parts.

namespace repairs {

// Takes every spare-part line of the repair in the buffer out of stock, in
// the order of its lines: the part's issued quantity and stock, and one
// kardex row "REPARACION <folio>" per line, dated with the repair. A code
// that is not in the catalogue posts nothing. Runs inside the caller's
// transaction, which holds refacciones and kardex; false when a posting
// failed (reported) or a line's quantity is not above zero (said so), and
// the caller then rolls everything back.
bool AfectaInventario();

}  // namespace repairs
