#pragma once
// Posting a movement of a spare part's stock: the part's counters and stock
// in refacciones and one row of its ledger (kardex), written together.

#include <optional>
#include <string>
#include <string_view>

#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/tablefile.h"
#include "runtime/value.h"

namespace cl {
class FileManager;
}
namespace rt {
class DecimalField;
class Field;
class Key;
class Window;
}  // namespace rt

namespace stock {

// A document's record that its posting writes or names (its vehicle, part
// or tyre), found by the form when it read it, read again by `key` (the
// buffer holds its value) inside the caller's transaction over `file`.
// When another station deleted it since, says which record is gone ("La
// unidad U01 ...": `what` and `code`) and answers false, as it does after a
// failed read: nothing of the document may then be written.
bool StillStored(cl::FileManager& file, rt::Key& key, std::string_view what, std::string_view code);
// The message StillStored gives for a record found gone.
void ReportGone(std::string_view what, std::string_view code);
// Whether a form found the record of a document's `code`: its buffer's code
// (`read`, cleared when the form's read found none) is that code.
bool Found(std::string_view read, std::string_view code);

struct StockMovement {
  enum class Direction { Entry, Exit };

  std::string part;  // REF:CODIGO
  Direction direction = Direction::Exit;
  rt::Decimal quantity;
  rt::Decimal cost;                   // KAR:COSTO, the unit cost
  std::optional<rt::Decimal> amount;  // KAR:IMPORTE; unset: quantity x cost
  rt::DayNumber date = 0;             // KAR:FECHA
  std::string concepto;               // KAR:CONCEPTO (its first 40 characters)
  // The form found the part: gone since, the movement is refused; otherwise
  // a code of no part posts nothing.
  bool found = false;
};

enum class Posting {
  Posted,      // stock and counters written, kardex row added
  NoSuchPart,  // the code is blank or of no part: nothing written, nothing shown
  Failed       // a part found is gone, or a write failed (reported); nothing of it is left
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

// Whether a movement still fits the part as stored, with `besides` (what
// the same document posts of the part the same way on its other lines):
// the part's counter (REF:ENTRADAS or REF:SALIDAS) and its stock after
// them, and the ledger row's quantity, stock, cost and amount. A blank
// code or a code of no part fits (nothing is posted). The part's buffer is
// left as it was. PostStock checks again when it posts: another station
// may post meanwhile.
bool Fits(const StockMovement& movement, const rt::Decimal& besides = rt::Decimal());

// At the acceptance of a form's entry that makes the movement (its part,
// its direction or its quantity): a movement that does not fit (Fits) is
// refused with shell::kAmountTooLarge and the focus back on `entry`.
// False when refused.
bool TakeMovement(rt::Window& w, int entry, const StockMovement& movement,
                  const rt::Decimal& besides = rt::Decimal());

// What a document's other lines post of a part: the sum of `quantity` over
// the rows of `lines` within key `byDocument` at `document` whose `code`
// is `part` (as keys compare), the row at `except` left out. The lines'
// buffer is left as it was.
rt::Decimal OtherLines(cl::FileManager& lines, const rt::Key& byDocument, const rt::Value& document,
                       const rt::Field& code, std::string_view part,
                       const rt::DecimalField& quantity, rt::Position except);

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
