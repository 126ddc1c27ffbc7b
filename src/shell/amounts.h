#pragma once
// Amounts worked out from what a form's entries hold.

#include "classlib/formfamily.h"
#include "runtime/decimal.h"
#include "runtime/field.h"
#include "runtime/window.h"

namespace shell {

// What an amount that does not fit its field shows.
inline constexpr const char* kAmountTooLarge = cl::kAmountTooLarge;

// `value` into `amount`. A value that does not fit says so, gives `control`
// the focus back and returns false; the amount then holds the overflow
// value, so that no record is written with it.
bool SetAmount(rt::Window& w, int control, rt::DecimalField& amount, const rt::Decimal& value);

}  // namespace shell
