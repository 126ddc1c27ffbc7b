#pragma once
// The inventory closing: a new stock period from the current stock.

#include "runtime/datetime.h"

namespace purchasing {

void cierreInventario();

// The closing itself: every kardex row deleted, then every part's stock
// made its opening stock with its "EXISTENCIA INICIAL" row dated `date`;
// all of it or (on a failure, reported) nothing. True when done.
bool RunInventoryClosing(rt::DayNumber date);

}  // namespace purchasing
