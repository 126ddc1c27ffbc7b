#pragma once
// The printout of one purchase order.

namespace purchasing {

// Prints the order of the ordComParent buffer from the print lines that
// datosoc holds for its folio: the order block with its creditor's
// address, the lines, and the notes, stored totals and requester at the
// foot of the last page. ResponseCode 1 when it ran to its end; 2 when
// cancelled or when the order has no print line.
void reporteFormaOC();

}  // namespace purchasing
