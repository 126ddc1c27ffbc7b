#pragma once
// The work-order arithmetic: line amounts and the order's header amounts,
// in decimal arithmetic, each result rounded half away from zero to the
// places of the field that receives it.

#include "dictionary/workorders.h"
#include "runtime/decimal.h"
#include "runtime/field.h"

namespace workorders {

// quantity x price into `amount`; false (the amount left as it was) when the
// product does not fit the field.
bool SetLineAmount(rt::DecimalField& amount, const rt::Decimal& quantity, const rt::Decimal& price);

// The order's subtotal (the four line totals), its taxes on subtotal plus
// other charges minus discount at the rate, and its total.
void ComputeHeaderAmounts(dict::OtparentRecord& order);

}  // namespace workorders
