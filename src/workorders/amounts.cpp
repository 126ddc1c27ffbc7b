#include "workorders/amounts.h"

namespace workorders {

bool SetLineAmount(rt::DecimalField& amount, const rt::Decimal& quantity,
                   const rt::Decimal& price) {
  return amount.set(quantity * price);
}

void ComputeHeaderAmounts(dict::OtparentRecord& o) {
  o.SUBTOTAL =
      o.TOTALREFACCIONES.get() + o.TOTALMANOOBRA.get() + o.TOTALSERVICIOS.get() + o.LLANTAS.get();
  const rt::Decimal base = o.SUBTOTAL.get() + o.OTROSCARGOS.get() - o.DESCUENTO.get();
  // The rate is a percentage with 2 places: base x rate / 100 is exact in 4.
  if (auto taxes = rt::Decimal::divide(base * o.TASAIMPUESTOS.get(), rt::Decimal(100), 6))
    o.IMPUESTOS = *taxes;
  o.TOTAL = base + o.IMPUESTOS.get();
}

}  // namespace workorders
