#pragma once
// Booking a new purchase into the stock: its part lines into the parts'
// stock and the kardex, its tyre lines with a new serial into the tyre store.

namespace purchasing {

// Posts the purchase in the compras buffer (its folio, date and creditor):
// every part line raises its part's ENTRADAS and EXISTENCIA by the line's
// quantity with a kardex row "COMPRA <folio>" (a line of no catalogued part
// posts nothing); every tyre line whose serial no tyre has becomes a tyre in
// "BODEGA". The caller's transaction must hold refacciones, kardex and
// llantas; false when a write failed (it was reported) and the caller must
// roll back.
bool PostPurchase();

}  // namespace purchasing
