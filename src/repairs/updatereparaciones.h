#pragma once
// The repair form: a repair's header, its five lists of lines and the
// totals that follow from them.

#include "runtime/decimal.h"

namespace repairs {

// The form of one repair (requests 1 insert, 2 change, 6 view; a delete is
// refused). A new repair can be filled from a work order; saving it takes
// its spare parts out of stock.
void UpdateReparaciones();

// The header's amounts from its line totals, discount, extra charge and tax
// rate, each rounded to two places as it is stored.
struct Totales {
  rt::Decimal subtotal, impuestos, total;
};
Totales calculaTotales(const rt::Decimal& refacciones, const rt::Decimal& manoObra,
                       const rt::Decimal& servicios, const rt::Decimal& llantas,
                       const rt::Decimal& descuento, const rt::Decimal& cargoExtra,
                       const rt::Decimal& tasa);

}  // namespace repairs
