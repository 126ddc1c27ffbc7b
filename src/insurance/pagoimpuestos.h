#pragma once
// The tax payments: their list, the form of one payment and its printout.

namespace insurance {

// Every tax payment by date, found by any column; the form adds, changes,
// deletes or shows one, the printout prints the selected one.
void browsePagoImpuestos();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the tax
// payment in the pagoImpuestos buffer; the tax types are the texts of code
// list 2750. ResponseCode 1 when it saved or deleted the payment.
void UpdatepagoImpuestos();

// Prints the tax payment whose number the pagoImpuestos buffer holds;
// ResponseCode 1 when printed.
void reporteFormaPI();

}  // namespace insurance
