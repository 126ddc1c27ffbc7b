/*
 * Builds and runs the windows that edit a purchase order's lines, one for a spare part and one for
 * tyres. The part line is described here as a set of fields, control names and settings that
 * RunPartLine works from, while the tyre line is a form class that fills three list boxes and
 * recalculates the amount. Both work on global record buffers and tie the line to the folio in
 * OCO, so the order must be in that buffer before either opens. Each has two entry points: one
 * passes a null order, the other the order form.
 */
#include "purchasing/lineasordencompra.h"

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/purchasing.h"
#include "purchasing/documentform.h"
#include "runtime/message.h"
#include "shell/amounts.h"
#include "shell/documentform.h"

namespace purchasing {

namespace {

using dict::CHT;
using dict::LLO;
using dict::MED;
using dict::OCO;
using dict::ORR;
using dict::REF;
using dict::TIP1;

// Wraps a line's own fields in the frame both windows share: a sheet with one tab, the title, and
// the two buttons after the fields. The fields come by value so that they can be moved into the
// window.
rt::WindowDecl lineDeclaration(const char* procedure, const char* caption, const char* title,
                               std::vector<rt::ControlDecl> fields) {
  rt::WindowDecl d;
  d.procedure = procedure;
  d.caption = caption;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", title).in("?Tab:1"),
  };
  for (rt::ControlDecl& c : fields) {
    // A field that names no parent goes on the tab; one that does keeps it. ?ORR:CANTIDAD lands in
    // ?Tab:1 this way, while ?ORR:REFACCION stays in ?GROUP1.
    if (c.parent.empty()) c.in("?Tab:1");
    d.controls.push_back(std::move(c));
  }
  d.controls.push_back(rt::button("?OK", "Aceptar").defaultButton());
  d.controls.push_back(rt::button("?CANCEL", "Ignorar"));
  return d;
}

// --- Spare-part line ------------------------------------------------------------

rt::WindowDecl refaccionDeclaration() {
  return lineDeclaration(
      "UpdateRefaccionOrden", "Form OrdComChild", "Refacción de la orden de compra",
      {rt::group("?GROUP1", "Refacción").in("?Tab:1"),
       rt::entry("?ORR:REFACCION", "&Código:", "@s16", ORR.REFACCION)
           .in("?GROUP1")
           .withTip("Código de refacción"),
       rt::button("?LOOKUP", "...").in("?GROUP1").beside().withTip("Buscar refacción"),
       rt::entry("?REF:DESCRIPCION", "Descripción:", "@s40", REF.DESCRIPCION)
           .in("?GROUP1")
           .readOnly()
           .skip()
           .withTip("Descripción de la refacción"),
       rt::spin("?ORR:CANTIDAD", "Ca&ntidad:", "@n13.2", ORR.CANTIDAD)
           .withRange(0, 99999999)
           .positive()
           .withTip("Cantidad solicitada"),
       rt::entry("?ORR:PRECIOUNITARIO", "Co&sto:", "@n13.2", ORR.PRECIOUNITARIO)
           .withTip("Precio unitario"),
       rt::entry("?ORR:IMPORTE", "Importe:", "@n13.2", ORR.IMPORTE)
           .readOnly()
           .skip()
           .withTip("Importe total")});
}

// The texts here must match the control names in refaccionDeclaration. The description is missing
// from the history controls because it shows a field of REF, not of the line.
cl::FormSettings refaccionSettings() {
  cl::FormSettings s;
  s.historyControls = {"?ORR:REFACCION", "?ORR:CANTIDAD", "?ORR:PRECIOUNITARIO", "?ORR:IMPORTE"};
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?ORR:REFACCION", "?REF:DESCRIPCION", "?ORR:CANTIDAD", "?ORR:PRECIOUNITARIO",
                    "?ORR:IMPORTE"};
  s.viewDisabled = {"?LOOKUP"};
  s.whiteControls = {"?ORR:REFACCION", "?REF:DESCRIPCION", "?ORR:PRECIOUNITARIO", "?ORR:IMPORTE"};
  s.firstField = "?Titulo";
  return s;
}

// Built on the first call and kept, so the reference stays valid. The window is handed over as a
// function, not as a built declaration, and the last two entries pair the order's folio with the
// line field that refers to it.
const PartLineMember& refaccion() {
  static const PartLineMember m{"UpdateRefaccionOrden",
                                &dict::ordComChild,
                                refaccionDeclaration,
                                refaccionSettings(),
                                &ORR.REFACCION,
                                &ORR.CANTIDAD,
                                &ORR.PRECIOUNITARIO,
                                &ORR.IMPORTE,
                                "?ORR:REFACCION",
                                "?LOOKUP",
                                "?ORR:CANTIDAD",
                                "?ORR:PRECIOUNITARIO",
                                &OCO.FOLIO,
                                &ORR.ORDEN};
  return m;
}

// --- Tyre line --------------------------------------------------------------------

rt::WindowDecl llantaDeclaration() {
  return lineDeclaration(
      "UpdateLlantaOrden", "Form LlantasOC", "Llanta de la orden de compra",
      {rt::dropCombo("?LLO:MARCA", "&Marca:", "@s40", LLO.MARCA).withTip("Marca de la llanta"),
       rt::dropCombo("?LLO:MEDIDA", "M&edida:", "@s40", LLO.MEDIDA).withTip("Medida de la llanta"),
       rt::dropCombo("?LLO:TIPO", "&Tipo:", "@s40", LLO.TIPO).withTip("Tipo de llanta"),
       rt::spin("?LLO:CANTIDAD", "&Cantidad:", "@n10", LLO.CANTIDAD)
           .withRange(0, 99999)
           .positive()
           .withTip("Cantidad de llantas ordenadas"),
       rt::entry("?LLO:COSTO", "&Costo:", "@n10.2", LLO.COSTO).withTip("Costo unitario"),
       rt::entry("?LLO:IMPORTE", "Importe:", "@n10.2", LLO.IMPORTE).readOnly().skip()});
}

cl::FormSettings llantaSettings() {
  cl::FormSettings s;
  s.historyControls = {"?LLO:MARCA",    "?LLO:MEDIDA", "?LLO:TIPO",
                       "?LLO:CANTIDAD", "?LLO:COSTO",  "?LLO:IMPORTE"};
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  // For viewing, the size and type combos are disabled, while the brand, cost and amount are made
  // read-only.
  s.viewReadOnly = {"?LLO:MARCA", "?LLO:COSTO", "?LLO:IMPORTE"};
  s.viewDisabled = {"?LLO:MEDIDA", "?LLO:TIPO"};
  s.whiteControls = {"?LLO:MARCA", "?LLO:MEDIDA", "?LLO:TIPO", "?LLO:COSTO", "?LLO:IMPORTE"};
  s.firstField = "?Titulo";
  return s;
}

// Static because each LlantaForm ends with its run; a record kept inside the form would be lost
// before the next line is entered.
cl::HistoryRecord& llantaHistory() {
  static cl::HistoryRecord h;
  return h;
}

// The tyre line's window. The amount is worked out when the controls are set up, when quantity or
// cost is accepted, and while the spin box moves; all three go through amount(). A null order
// means that no order form is running it.
class LlantaForm : public shell::LineForm {
 public:
  explicit LlantaForm(shell::DocumentForm* order)
      : LineForm("UpdateLlantaOrden", llantaDeclaration(), cl::access(dict::llantasOC),
                 llantaHistory(), llantaSettings(), LLO.FOLIOORDEN, OCO.FOLIO, order) {}

 protected:
  // The three list tables are opened along with the line's own, since the combos filled in
  // SetupControls draw on them.
  int OpenTables() override {
    OpenTable(cl::relate(dict::MedidaLlanta), false);
    OpenTable(cl::relate(dict::TiposLlantas), false);
    OpenTable(cl::relate(dict::chtablas), true);
    OpenTable(cl::relate(dict::llantasOC), true);
    SetPrimary(cl::relate(dict::llantasOC));
    return cl::LevelBenign;
  }

  // A brand no longer listed is cleared; a size or type no longer listed
  // takes the first of its list.
  void SetupControls() override {
    SetupCodeListBox(marca_, *this, control("?LLO:MARCA"), LLO.MARCA, dict::chtablas,
                     CHT.KeyConcepto, CHT.CONCEPTO, "cht:Tipo = 1800", "Marca", false);
    SetupCodeListBox(medida_, *this, control("?LLO:MEDIDA"), LLO.MEDIDA, dict::MedidaLlanta,
                     MED.KeyConcepto, MED.CONCEPTO, "med:tipo = 2000", "Medida", true);
    SetupCodeListBox(tipo_, *this, control("?LLO:TIPO"), LLO.TIPO, dict::TiposLlantas,
                     TIP1.KeyConcepto, TIP1.CONCEPTO, "tip1:tipo = 2200", "Tipo", true);
    amount();
  }

  // The base class goes first, and anything but a benign result from it is passed on untouched.
  // After that only quantity and cost matter, as the amount depends on nothing else.
  int TakeAccepted() override {
    int rv = FormWindow::TakeAccepted();
    const int c = field();
    if (rv != cl::LevelBenign || (c != control("?LLO:CANTIDAD") && c != control("?LLO:COSTO")))
      return rv;
    // 4 tyres at 1,250.00 give 5,000.00 and pass; 200 at 600.00 would give 120,000.00, so the user
    // is told and put back on the field just accepted.
    if (amount()) return cl::LevelBenign;
    // The amount holds at most 99,999.99.
    rt::message(shell::kAmountTooLarge, "Importe");
    window().select(c);
    return cl::LevelNotify;
  }

  // The spin box's arrows step the amount.
  int TakeFieldEvent() override {
    // Acceptance is left out because TakeAccepted handles it, message included.
    if (field() == control("?LLO:CANTIDAD") && event().event != rt::EventAccepted &&
        event().event != rt::EventRejected && request != cl::ViewRecord) {
      // Brings the number on screen into LLO.CANTIDAD first; without this the amount would be
      // worked out from the previous quantity.
      window().update(field());
      amount();
    }
    return FormWindow::TakeFieldEvent();
  }

 private:
  // Returns false when the product does not fit the amount field.
  bool amount() {
    // A line opened for viewing keeps the amount it was stored with.
    if (request == cl::ViewRecord) return true;
    bool fits = SetLineAmount(LLO.IMPORTE, LLO.CANTIDAD.get(), LLO.COSTO.get());
    window().display();
    return fits;
  }

  // Members, so that the list boxes last as long as the window they serve.
  CodeListBox marca_, medida_, tipo_;
};

// The form lives only for this call; its outcome is left in the global ResponseCode for the caller
// to read.
void runLlanta(shell::DocumentForm* order) {
  LlantaForm w(order);
  cl::ResponseCode = w.Run();
}

}  // namespace

void UpdateRefaccionOrden() { RunPartLine(refaccion(), nullptr); }
void UpdateLlantaOrden() { runLlanta(nullptr); }

namespace linked {
void UpdateRefaccionOrden(shell::DocumentForm& order) { RunPartLine(refaccion(), &order); }
void UpdateLlantaOrden(shell::DocumentForm& order) { runLlanta(&order); }
}  // namespace linked

}  // namespace purchasing
