/*
 * Stores a worked-out amount and redraws before testing for overflow, so the screen already shows
 * it behind the message.
 */
#include "shell/amounts.h"

#include "runtime/message.h"

namespace shell {

bool SetAmount(rt::Window& w, int control, rt::DecimalField& amount, const rt::Decimal& value) {
  amount = value;
  w.display();
  if (!amount.isOverflow()) return true;
  rt::message(kAmountTooLarge, "Importe");
  if (control) w.select(control);
  return false;
}

}  // namespace shell
