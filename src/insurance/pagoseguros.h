#pragma once
// The insurance payments: their list, the form of one payment and its
// printout.

namespace insurance {

// Every payment by date, found by any column; the form adds, changes,
// deletes or shows one, the printout prints the selected one.
void browsePagoSeguros();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the payment in
// the pagoSeguros buffer; the policy list offers the policies of the chosen
// vehicle. ResponseCode 1 when it saved or deleted the payment.
void UpdatepagoSeguros();

// Prints the payment whose number the pagoSeguros buffer holds, with the
// insurer of the first policy of its number; ResponseCode 1 when printed.
void reporteFormaPS();

}  // namespace insurance
