/*
 * Writes a part's stock changes and the matching ledger rows, working throughout in the shared REF
 * and KAR record buffers. TakeMovement and Fits test a movement against the field sizes without
 * writing anything, with OtherLines summing what a document's other lines add to it. PostStock
 * then reads the part again inside a transaction, repeats the size checks as it fills the fields,
 * and commits part and ledger row together. PostOpeningBalance instead relies on the part already
 * in REF and on its caller's transaction.
 */
#include "stock/stockposting.h"

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "dictionary/catalogues.h"
#include "dictionary/purchasing.h"
#include "runtime/message.h"
#include "runtime/text.h"
#include "runtime/view.h"
#include "runtime/window.h"
#include "shell/amounts.h"

namespace stock {

namespace {

using dict::KAR;
using dict::REF;

// A quantity or amount that does not fit its field is refused like a
// failed write: a field left as it was would post a wrong stock.
bool put(rt::DecimalField& field, const rt::Decimal& value, cl::FileManager& file) {
  if (field.set(value)) return true;
  cl::errors().throwFile(cl::msg::PutFailed, file.label(),
                         "la cantidad no cabe en " + field.name());
  return false;
}

// Tests a value against the field's digits and places and leaves the field alone, so Fits can try
// a whole movement without touching KAR.
bool fits(const rt::DecimalField& field, const rt::Decimal& value) {
  return value.fits(field.digits(), field.places());
}

// "ab1  " and "AB1" both become "AB1", so OtherLines counts them as one part.
std::string keyForm(std::string_view code) { return rt::toUpper(rt::clipRight(code)); }

}  // namespace

void ReportGone(std::string_view what, std::string_view code) {
  rt::message(std::string(what) + " " + std::string(rt::clipRight(code)) +
                  " no existe (otra estación pudo haberla eliminado). No se guardó nada.",
              "Registro no fue Actualizado", rt::MessageIcon::Exclamation);
}

// A blank code is ruled out first, since a cleared buffer would otherwise equal it and pass for a
// record found. Case counts here, unlike in keyForm.
bool Found(std::string_view read, std::string_view code) {
  return !rt::clipRight(code).empty() && rt::clipRight(read) == rt::clipRight(code);
}

bool StillStored(cl::FileManager& file, rt::Key& key, std::string_view what,
                 std::string_view code) {
  switch (cl::RecheckStored(file, key, {})) {
    case cl::Recheck::Unchanged:
      return true;
    case cl::Recheck::Missing:
      ReportGone(what, code);
      return false;
    default:
      return false;
  }
}

Posting PostStock(const StockMovement& m) {
  cl::FileManager& ref = cl::access(dict::refacciones);
  cl::FileManager& kar = cl::access(dict::kardex);
  // The returns before Commit leave tx uncommitted; that is what takes back a part already updated
  // when its kardex row then fails.
  cl::Transaction tx({&ref, &kar});
  if (tx.status() != cl::LevelBenign) return Posting::Failed;

  REF.CODIGO = m.part;
  if (REF.CODIGO.isBlank()) return Posting::NoSuchPart;
  // A part the form had found and that is now gone is a failure with a message; a code that never
  // matched a part ends quietly as NoSuchPart.
  if (m.found) {
    if (!StillStored(ref, REF.KeyCodigo, "La refacción", m.part)) return Posting::Failed;
  } else if (ref.FetchOrClear(REF.KeyCodigo) != cl::LevelBenign) {
    return Posting::NoSuchPart;
  }
  const bool entry = m.direction == StockMovement::Direction::Entry;
  rt::DecimalField& total = entry ? REF.ENTRADAS : REF.SALIDAS;
  // With a stock of 10, an entry of 3 gives 13 and an exit of 3 gives 7; an exit of 12 gives -2
  // and is still posted. `total` is a reference, so the put below changes the REF counter itself.
  const rt::Decimal stock =
      entry ? REF.EXISTENCIA.get() + m.quantity : REF.EXISTENCIA.get() - m.quantity;
  if (!put(total, total.get() + m.quantity, ref) || !put(REF.EXISTENCIA, stock, ref) ||
      ref.Update() != cl::LevelBenign)
    return Posting::Failed;

  // Cleared so that fields not set below keep nothing from an earlier row.
  KAR.clear();
  KAR.FECHA = m.date;
  KAR.CONCEPTO = m.concepto;
  KAR.REFACCION = m.part;
  const rt::Decimal zero;
  // REF.EXISTENCIA was already changed above, so the row takes the stock after the movement. An
  // amount given wins over the product; without one, 4 at a cost of 2.50 gives 10.00.
  if (!put(KAR.ENTRADA, entry ? m.quantity : zero, kar) ||
      !put(KAR.SALIDA, entry ? zero : m.quantity, kar) ||
      !put(KAR.EXISTENCIA, REF.EXISTENCIA.get(), kar) || !put(KAR.COSTO, m.cost, kar) ||
      !put(KAR.IMPORTE, m.amount ? *m.amount : m.quantity * m.cost, kar) ||
      kar.Insert() != cl::LevelBenign)
    return Posting::Failed;
  return tx.Commit() == cl::LevelBenign ? Posting::Posted : Posting::Failed;
}

bool Fits(const StockMovement& m, const rt::Decimal& besides) {
  if (rt::clipRight(m.part).empty()) return true;
  cl::FileManager& ref = cl::access(dict::refacciones);
  // A table that does not open counts as fitting: this is only an early check, and PostStock fails
  // by itself if it cannot work.
  if (ref.Open() != cl::LevelBenign) return true;
  const cl::FileManager::Snapshot kept = ref.SaveBuffer();
  REF.CODIGO = m.part;
  bool ok = true;
  if (ref.TryFetch(REF.KeyCodigo) == cl::LevelBenign) {
    const bool entry = m.direction == StockMovement::Direction::Entry;
    // Counter and stock are tested with the other lines included, the row's quantity without them,
    // because each line gets its own row. With a counter of 90, a quantity of 5 and 8 besides, the
    // counter is tested at 103 and the row at 5.
    const rt::Decimal moved = m.quantity + besides;
    const rt::DecimalField& total = entry ? REF.ENTRADAS : REF.SALIDAS;
    const rt::Decimal stock = entry ? REF.EXISTENCIA.get() + moved : REF.EXISTENCIA.get() - moved;
    ok = fits(total, total.get() + moved) && fits(REF.EXISTENCIA, stock) &&
         fits(entry ? KAR.ENTRADA : KAR.SALIDA, m.quantity) && fits(KAR.EXISTENCIA, stock) &&
         fits(KAR.COSTO, m.cost) && fits(KAR.IMPORTE, m.amount ? *m.amount : m.quantity * m.cost);
  }
  // The fetch replaced the REF buffer, so the form's own contents go back before the file is
  // closed.
  ref.RestoreBuffer(kept);
  ref.Close();
  return ok;
}

bool TakeMovement(rt::Window& w, int entry, const StockMovement& m, const rt::Decimal& besides) {
  if (Fits(m, besides)) return true;
  rt::message(shell::kAmountTooLarge, "Importe");
  // An `entry` of 0 leaves the focus where it is.
  if (entry) w.select(entry);
  return false;
}

rt::Decimal OtherLines(cl::FileManager& lines, const rt::Key& byDocument, const rt::Value& document,
                       const rt::Field& code, std::string_view part,
                       const rt::DecimalField& quantity, rt::Position except) {
  rt::Decimal sum;
  if (lines.ensureOpen() != cl::LevelBenign || !lines.handle()) return sum;
  const cl::FileManager::Snapshot kept = lines.SaveBuffer();
  const std::string wanted = keyForm(part);
  rt::View view(*lines.handle());
  // The range keeps the view to one document, and `code` and `quantity` are the two fields the
  // loop reads. With lines of 2, 3 and 5 for the part and the 3 at `except`, the sum is 7.
  view.setRangeValue(byDocument, document);
  view.narrow({&code, &quantity});
  view.restart();
  while (view.next())
    if (view.position() != except && keyForm(code.value().toText()) == wanted)
      sum = sum + quantity.get();
  lines.RestoreBuffer(kept);
  return sum;
}

StockMovement::Direction DirectionOf(std::string_view type) {
  return rt::clipRight(type) == "ENTRADA" ? StockMovement::Direction::Entry
                                          : StockMovement::Direction::Exit;
}

bool PostOpeningBalance(rt::DayNumber date) {
  cl::FileManager& ref = cl::access(dict::refacciones);
  cl::FileManager& kar = cl::access(dict::kardex);
  // Taken from REF as the buffer stands, so the part must have been read before. A stock of 12 at
  // a cost of 3 leaves INICIAL 12 and both counters 0, while the ledger row shows ENTRADA 12,
  // EXISTENCIA 12 and IMPORTE 36.
  const rt::Decimal opening = REF.EXISTENCIA.get();
  REF.INICIAL = opening;
  REF.ENTRADAS = rt::Decimal();
  REF.SALIDAS = rt::Decimal();
  // The part is written before the ledger row, so after a later false the caller has to roll back
  // to undo it.
  if (ref.Update() != cl::LevelBenign) return false;
  KAR.clear();
  KAR.FECHA = date;
  KAR.CONCEPTO = "EXISTENCIA INICIAL";
  KAR.REFACCION = REF.CODIGO.get();
  KAR.ENTRADA = opening;
  KAR.EXISTENCIA = opening;
  KAR.COSTO = REF.COSTO.get();
  if (!put(KAR.IMPORTE, opening * REF.COSTO.get(), kar)) return false;
  return kar.Insert() == cl::LevelBenign;
}

}  // namespace stock
