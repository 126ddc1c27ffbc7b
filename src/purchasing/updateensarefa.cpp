/*
 * Records a manual stock entry or exit of one spare part and posts it to the stock in the same
 * step. The form edits the ENS buffer directly, and the REF buffer holds the part whose
 * description is shown beside the code. Accepting a part, type or quantity tries the movement
 * against the stock; a new cost or quantity recalculates the amount. OK on a new movement ends in
 * CompleteInsert, which posts and inserts inside one transaction and undoes both on failure.
 */
#include "purchasing/updateensarefa.h"

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "dictionary/catalogues.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "people/formparts.h"
#include "shell/users.h"
#include "stock/stockposting.h"

namespace purchasing {

using dict::ENS;

// Rounding is done once, on the full product: 0.75 x 33.35 is 25.0125 and is stored as 25.01. Only
// the buffer changes; showing the new amount is left to the caller.
void ComputeEntryAmount() { ENS.IMPORTE = (ENS.CANTIDAD.get() * ENS.COSTO.get()).rounded(2); }

namespace {

using dict::DEF;
using dict::REF;

// A function-local static, so the record is created on first use and outlives each window; a later
// opening of the form reaches the same record.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "Updateensarefa";
  d.caption = "Form ensarefa";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Otras entradas y salidas de refaccioens").in("?Tab:1"),
      rt::entry("?ENS:FECHA", "&Fecha:", "@d6", ENS.FECHA)
          .in("?Tab:1")
          .withTip("Fecha del movimiento"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::group("?Grupo", "Refacción:").in("?Tab:1"),
      rt::dropCombo("?ENS:REFACCION", "&Código:", "@s16", ENS.REFACCION)
          .in("?Grupo")
          .withTip("Código de la refacción"),
      rt::entry("?REF:DESCRIPCION", "Descripción:", "@s40", REF.DESCRIPCION)
          .in("?Grupo")
          .readOnly()
          .skip()
          .withTip("Descripción de la refacción"),
      rt::entry("?ENS:CONCEPTO", "&Concepto:", "@s41", ENS.CONCEPTO)
          .in("?Tab:1")
          .withTip("Concepto del movimiento"),
      rt::dropList("?ENS:TIPO", "&Tipo:", ENS.TIPO)
          .in("?Tab:1")
          .withPicture("@s8")
          .withFrom("ENTRADA|SALIDA")
          .withTip("Entrada o salida"),
      rt::spin("?ENS:CANTIDAD", "&Cantidad:", "@n-14.2", ENS.CANTIDAD)
          .in("?Tab:1")
          .withRange(0, 999999, "1")
          .positive()
          .withTip("Cantidad de refacciones"),
      rt::entry("?ENS:COSTO", "&Costo:", "@n-14.2", ENS.COSTO)
          .in("?Tab:1")
          .withTip("Costo unitario"),
      // Worked out from the quantity and the cost: shown, never typed.
      rt::entry("?ENS:IMPORTE", "&Importe:", "@n-14.2", ENS.IMPORTE)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Importe total"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Ignorar").beside(),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.insertCaption = "Nuevo registro";
  s.historyControls = {"?ENS:FECHA",    "?ENS:REFACCION", "?ENS:CONCEPTO", "?ENS:TIPO",
                       "?ENS:CANTIDAD", "?ENS:COSTO",     "?ENS:IMPORTE"};
  s.refuseChange = true;
  s.refuseDelete = true;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  // The description belongs to REF, not to the movement, so it is locked here but has no place
  // among the history controls.
  s.viewReadOnly = {"?ENS:FECHA",    "?ENS:REFACCION", "?REF:DESCRIPCION", "?ENS:CONCEPTO",
                    "?ENS:CANTIDAD", "?ENS:COSTO",     "?ENS:IMPORTE"};
  s.viewDisabled = {"?CALENDAR", "?ENS:TIPO"};
  return s;
}

class EnsarefaForm : public cl::FormWindow {
 public:
  EnsarefaForm()
      : FormWindow("Updateensarefa", declaration(), cl::access(dict::ensarefa), history(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::ensarefa), false);
    OpenTable(cl::relate(dict::kardex), true);
    UseTable(cl::access(dict::refacciones));
    SetPrimary(cl::relate(dict::ensarefa));
    return cl::LevelBenign;
  }

  // A new movement is an entry dated with the working date of the
  // defaults row.
  void PrimeDefaults() override {
    ENS.TIPO = "ENTRADA";
    // The row has to be read before the date is taken from it, because DEF holds whatever was last
    // read into it.
    shell::ReadDefaultsRow();
    ENS.FECHA = DEF.FECHAACTUAL.get();
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", ENS.FECHA, "?ENS:FECHA");
    parte_.Init(*this, control("?ENS:REFACCION"), ENS.REFACCION, cl::access(dict::refacciones));
    parte_.AddSortOrder(REF.KeyCodigo);
    parte_.AddField(REF.CODIGO, "Código", "@s16", 68);
    parte_.AddField(REF.DESCRIPCION, "Descripción", "@s40", 160);
    parte_.AddUpdateField(REF.CODIGO, ENS.REFACCION);
  }

  // The cost is worked into the amount before the movement is tried. A movement that does not fit
  // returns at once, so the base class does not handle the field.
  int TakeAccepted() override {
    const int c = field();
    if (c == control("?ENS:COSTO")) amount();
    if (!movementFits(c)) return cl::LevelNotify;
    return FormWindow::TakeAccepted();
  }

  // Every step of the spin arrows moves the amount.
  int TakeFieldEvent() override {
    if (field() == control("?ENS:CANTIDAD") && event().event != rt::EventRejected) amount();
    return FormWindow::TakeFieldEvent();
  }

  void Reset(bool force) override {
    if (!AcceptAll()) part();
    FormWindow::Reset(force);
  }

  // The stock posting and the movement are one transaction: a failure
  // writes neither, and OK again posts once.
  int CompleteInsert() override {
    cl::FileManager& ens = table();
    // All three tables belong to the transaction: the movement goes into ensarefa, and the posting
    // touches the part and its kardex.
    cl::Transaction tx({&ens, &cl::access(dict::refacciones), &cl::access(dict::kardex)});
    if (tx.status() != cl::LevelBenign) return failed(tx);
    stock::StockMovement m = movement();
    m.date = ENS.FECHA.get();
    m.concepto = ENS.CONCEPTO.get();
    // The part box clears a code of no part: one left was found.
    m.found = true;
    // The order matters: the test stops at the first failure, so the row is inserted only after
    // the posting went through, and the commit is tried only after the insert. Any posting outcome
    // other than Failed lets the movement be saved.
    if (stock::PostStock(m) == stock::Posting::Failed || ens.Insert() != cl::LevelBenign ||
        tx.Commit() != cl::LevelBenign)
      return failed(tx);
    Completed();
    return cl::LevelBenign;
  }

 private:
  stock::StockMovement movement() const {
    stock::StockMovement m;
    m.part = ENS.REFACCION.get();
    m.direction = stock::DirectionOf(ENS.TIPO.get());
    m.quantity = ENS.CANTIDAD.get();
    m.cost = ENS.COSTO.get();
    return m;
  }

  // The part, the type and the quantity make the movement: one that the
  // part's stored counters could not take is refused where it is typed.
  // OK's pass checks it once, at the quantity, which comes last.
  bool movementFits(int c) {
    const bool quantity = c == control("?ENS:CANTIDAD");
    // The cost, the date and the other fields pass untested. In OK's pass the part and the type
    // pass too, so a movement that does not fit is reported once instead of three times.
    if (!quantity && (AcceptAll() || (c != control("?ENS:REFACCION") && c != control("?ENS:TIPO"))))
      return true;
    return stock::TakeMovement(window(), c, movement());
  }

  void amount() {
    ComputeEntryAmount();
    window().display();
  }

  void part() {
    REF.CODIGO = ENS.REFACCION.get();
    // A blank code is settled without a lookup. Either way a missing part leaves REF empty, so the
    // description of the previous part does not stay on screen.
    if (ENS.REFACCION.isBlank() ||
        cl::access(dict::refacciones).FetchOrClear(REF.KeyCodigo) != cl::LevelBenign)
      REF.clear();
  }

  // Rollback comes first, so that part() reads the stored row and not the one the failed posting
  // worked on. LevelNotify tells the form that the insert did not complete.
  int failed(cl::Transaction& tx) {
    tx.Rollback();
    part();
    window().display();
    FocusFirstField();
    return cl::LevelNotify;
  }

  people::StripedCombo parte_;
};

}  // namespace

void Updateensarefa() {
  EnsarefaForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
