#pragma once
// The purchase-order list and the print lines of one order.

namespace purchasing {

// Every purchase order by folio with its creditor, requester, status and
// total; its buttons open the order form and print the selected order.
void BrowseOrdenesCompra();

// Empties the print-line table datosoc and fills it with the lines of the
// order of that folio: its spare parts, then its tyres, each in the order
// of its key. A line whose part is gone prints with its stored code.
void FillOrderPrintLines(long folio);

}  // namespace purchasing
