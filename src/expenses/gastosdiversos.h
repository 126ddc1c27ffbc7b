#pragma once
// The miscellaneous expenses: their list by date, the form of one expense
// and its printout.

namespace expenses {

// Every expense by date with its vehicle and creditor; the form adds,
// changes, deletes or shows one, the printout prints the selected one.
void BrowseGastosDiversos();

// Adds (RequestCode 1), changes (2), deletes (3) or shows (6) the expense in
// the gasdiv buffer; the names beside the vehicle and creditor codes follow
// the codes. ResponseCode 1 when it saved or deleted the expense.
void Updategasdiv();

// Prints the expense whose number the gasdiv buffer holds, its vehicle and
// creditor by name; ResponseCode 1 when printed.
void reporteFormaGD();

}  // namespace expenses
