#pragma once
// Posting a movement of a spare part's stock: the part's counters and stock
// in refacciones and one row of its ledger (kardex), written together.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/datetime.h"
#include "runtime/decimal.h"

namespace stock {

struct StockMovement {
  enum class Direction { Entry, Exit };

  std::string part;  // REF:CODIGO
  Direction direction = Direction::Exit;
  rt::Decimal quantity;
  rt::Decimal cost;                   // KAR:COSTO, the unit cost
  std::optional<rt::Decimal> amount;  // KAR:IMPORTE; unset: quantity x cost
  rt::DayNumber date = 0;             // KAR:FECHA
  std::string concepto;               // KAR:CONCEPTO (its first 40 characters)
};

enum class Posting {
  Posted,      // stock and counters written, kardex row added
  NoSuchPart,  // the code is blank or not in the catalogue: nothing written, nothing shown
  Failed       // a write failed and was reported; nothing of this movement is left
};

// Posts one movement. An entry adds the quantity to REF:ENTRADAS and to
// REF:EXISTENCIA, an exit to REF:SALIDAS and takes it from REF:EXISTENCIA;
// the stock is not checked and may fall below zero. The kardex row carries
// the stock after the movement.
//
// The part is read inside a transaction over refacciones and kardex, so
// that a posting at another station in the meantime is counted, not lost:
// within the caller's transaction (which must hold both tables; the posting
// is then a savepoint of it and the caller's rollback undoes it too), or in
// a transaction of its own when the caller has none. The REF and KAR buffers
// are left holding the part and the row as written.
Posting PostStock(const StockMovement& movement);

// The direction of a movement by its type text: exactly "ENTRADA" (case
// counts, trailing blanks do not) is an entry, any other text an exit.
StockMovement::Direction DirectionOf(std::string_view type);

// Starts a new stock period for the part in the REF buffer: its stock
// becomes its opening stock (REF:INICIAL), its entries and exits 0, and one
// kardex row "EXISTENCIA INICIAL" dated `date` records it (also for a stock
// of 0 or below). Within the caller's transaction over refacciones and
// kardex; false when a write failed (it was reported).
bool PostOpeningBalance(rt::DayNumber date);

}  // namespace stock
