/*
 * Runs the two forms that edit one line of a purchase: a spare part or a tyre. The part line has
 * no class of its own here: refaccion() describes its table, fields and controls, and RunPartLine
 * does the work from that description. The tyre line is a class derived from LineForm, with three
 * boxes filled from code lists. Both tie the line to its purchase through the folio, and both can
 * be opened alone or from a purchase form, which is then passed along.
 */
#include "purchasing/lineascompras.h"

#include <string>
#include <vector>

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/purchasing.h"
#include "purchasing/documentform.h"
#include "shell/documentform.h"

namespace purchasing {

namespace {

using dict::CHT;
using dict::COCH;
using dict::COMP;
using dict::LLC;
using dict::MED;
using dict::REF;
using dict::TIP1;

// Must come first in the list of controls: the lines that follow place themselves in the "?Tab:1"
// created here.
std::vector<rt::ControlDecl> frame(const char* title) {
  return {rt::sheet("?CurrentTab"), rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
          rt::staticText("?Titulo", title).in("?Tab:1")};
}

// Called last by both declarations, so the two buttons come after the fields. They are given no
// parent and so stay outside the tab.
void closing(rt::WindowDecl& d) {
  d.controls.push_back(rt::button("?OK", "Aceptar"));
  d.controls.push_back(rt::button("?CANCEL", "Ignorar").beside());
}

// --- Spare part --------------------------------------------------------------------

rt::WindowDecl refaccionDeclaration() {
  // The controls are bound straight to the shared records COCH and REF, not to copies. The
  // description comes from the parts record and, like the amount, is read-only and skipped, so the
  // user types only the code, the quantity and the cost.
  rt::WindowDecl d;
  d.procedure = "UpdateRefaccionCompra";
  d.id = "P38$QUICKWINDOW";
  d.caption = "Form ComprasChild";
  d.controls = frame("Refacción comprada");
  d.controls.insert(
      d.controls.end(),
      {rt::group("?Grupo", "Refacción:").in("?Tab:1"),
       rt::entry("?COCH:REFACCION", "&Código:", "@s16", COCH.REFACCION)
           .in("?Grupo")
           .withTip("Código de refacción"),
       rt::button("?BuscarRefaccion", "...").in("?Grupo").beside().withTip("Buscar refacción"),
       rt::entry("?REF:DESCRIPCION", "Descripción:", "@s40", REF.DESCRIPCION)
           .in("?Grupo")
           .readOnly()
           .skip()
           .withTip("Descripción de la refacción"),
       rt::spin("?COCH:CANTIDAD", "C&antidad:", "@n13.2", COCH.CANTIDAD)
           .in("?Tab:1")
           .withRange(0, 999999, "1")
           .positive()
           .withTip("Cantidad solicitada"),
       rt::entry("?COCH:PRECIOUNITARIO", "C&osto:", "@n13.2", COCH.PRECIOUNITARIO)
           .in("?Tab:1")
           .withTip("Precio unitario"),
       rt::entry("?COCH:IMPORTE", "Importe:", "@n13.2", COCH.IMPORTE)
           .in("?Tab:1")
           .readOnly()
           .skip()
           .withTip("Importe total")});
  closing(d);
  return d;
}

// The history holds only fields of the line itself; the description is left out because it belongs
// to the part. With the lock set to Listed, the controls to lock for viewing are the ones named
// here, so a new control needs its own entry.
cl::FormSettings refaccionSettings() {
  cl::FormSettings s;
  s.historyControls = {"?COCH:REFACCION", "?COCH:CANTIDAD", "?COCH:PRECIOUNITARIO",
                       "?COCH:IMPORTE"};
  s.focusColour = false;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?COCH:REFACCION", "?REF:DESCRIPCION", "?COCH:PRECIOUNITARIO", "?COCH:IMPORTE"};
  s.viewDisabled = {"?BuscarRefaccion"};
  s.whiteControls = {"?COCH:REFACCION", "?REF:DESCRIPCION", "?COCH:PRECIOUNITARIO",
                     "?COCH:IMPORTE"};
  return s;
}

const PartLineMember& refaccion() {
  static const PartLineMember m{"UpdateRefaccionCompra",
                                &dict::comprasChild,
                                refaccionDeclaration,
                                refaccionSettings(),
                                &COCH.REFACCION,
                                &COCH.CANTIDAD,
                                &COCH.PRECIOUNITARIO,
                                &COCH.IMPORTE,
                                "?COCH:REFACCION",
                                "?BuscarRefaccion",
                                "?COCH:CANTIDAD",
                                "?COCH:PRECIOUNITARIO",
                                &COMP.FOLIO,
                                &COCH.COMPRA,
                                true,
                                &COCH.KeyCompra};
  return m;
}

// --- Tyre --------------------------------------------------------------------------

cl::HistoryRecord& llantaHistory() {
  // Static, so the history outlasts each form: a LlantaForm is destroyed after its run, and the
  // next one receives this same record.
  static cl::HistoryRecord h;
  return h;
}

// The brand, size and type are drop boxes whose lists are attached later by SetupControls, which
// finds them by the names given here.
rt::WindowDecl llantaDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateLlantasCompra";
  d.id = "P102$QUICKWINDOW";
  d.caption = "Form LlantasCompra";
  d.controls = frame("Llanta comprada");
  d.controls.insert(d.controls.end(), {rt::entry("?LLC:SERIE", "&Serie:", "@n_10", LLC.SERIE)
                                           .in("?Tab:1")
                                           .withTip("Numero de serie"),
                                       rt::dropCombo("?LLC:MARCA", "&Marca:", "@s40", LLC.MARCA)
                                           .in("?Tab:1")
                                           .withTip("Marca de la llanta"),
                                       rt::dropCombo("?LLC:MEDIDA", "Medida:", "@s40", LLC.MEDIDA)
                                           .in("?Tab:1")
                                           .withTip("Tamaño de la llanta"),
                                       rt::dropCombo("?LLC:TIPO", "&Tipo:", "@s40", LLC.TIPO)
                                           .in("?Tab:1")
                                           .withTip("Tipo de llanta"),
                                       rt::entry("?LLC:COSTO", "&Costo:", "@n10.2", LLC.COSTO)
                                           .in("?Tab:1")
                                           .withTip("Costo unitario")});
  closing(d);
  return d;
}

// For viewing, the two entries become read-only while the three drop boxes are disabled.
cl::FormSettings llantaSettings() {
  cl::FormSettings s;
  s.historyControls = {"?LLC:SERIE", "?LLC:MARCA", "?LLC:MEDIDA", "?LLC:TIPO", "?LLC:COSTO"};
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?LLC:SERIE", "?LLC:COSTO"};
  s.viewDisabled = {"?LLC:MARCA", "?LLC:MEDIDA", "?LLC:TIPO"};
  return s;
}

// Hands LineForm the pair LLC.COMPRA and COMP.FOLIO, the line's link to its purchase. The purchase
// pointer is null when the form is opened alone.
class LlantaForm : public shell::LineForm {
 public:
  explicit LlantaForm(shell::DocumentForm* purchase)
      : LineForm("UpdateLlantasCompra", llantaDeclaration(), cl::access(dict::llantasCompra),
                 llantaHistory(), llantaSettings(), LLC.COMPRA, COMP.FOLIO, purchase) {}

 protected:
  // Besides the tyre lines, opens one table for each code box. The tyre lines' table is opened
  // before it is made the primary one, the table whose record the form edits.
  int OpenTables() override {
    OpenTable(cl::relate(dict::MedidaLlanta), false);
    OpenTable(cl::relate(dict::TiposLlantas), false);
    OpenTable(cl::relate(dict::chtablas), true);
    OpenTable(cl::relate(dict::llantasCompra), true);
    SetPrimary(cl::relate(dict::llantasCompra));
    return cl::LevelBenign;
  }

  // A text no longer in its code list is emptied by its box.
  void SetupControls() override {
    // The flag is set before the boxes are set up below. Each box reads a different table with its
    // own type, 1800, 2000 or 2200, so filling one list does not move the position of another.
    for (CodeListBox* box : {&marca_, &medida_, &tipo_}) box->striped = true;
    SetupCodeListBox(marca_, *this, control("?LLC:MARCA"), LLC.MARCA, dict::chtablas,
                     CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 1800", "Marca", false);
    SetupCodeListBox(medida_, *this, control("?LLC:MEDIDA"), LLC.MEDIDA, dict::MedidaLlanta,
                     MED.KeyConcepto, MED.CONCEPTO, "med:tipo = 2000", "Medida", false);
    SetupCodeListBox(tipo_, *this, control("?LLC:TIPO"), LLC.TIPO, dict::TiposLlantas,
                     TIP1.KeyConcepto, TIP1.CONCEPTO, "tip1:tipo = 2200", "Tipo", false);
  }

 private:
  // Members, because the window goes on using the boxes after SetupControls has returned.
  CodeListBox marca_, medida_, tipo_;
};

// Shared by both ways of opening the tyre form; only the pointer differs.
void runLlanta(shell::DocumentForm* purchase) {
  LlantaForm w(purchase);
  cl::ResponseCode = w.Run();
}

}  // namespace

// Opened alone, the line has no purchase form to work with, hence the null pointer.
void UpdateRefaccionCompra() { RunPartLine(refaccion(), nullptr); }
void UpdateLlantasCompra() { runLlanta(nullptr); }

namespace linked {
// Same names as above, told apart by the namespace. The purchase form is taken by reference, so a
// linked call cannot come without one, and it must stay alive until the line form closes.
void UpdateRefaccionCompra(shell::DocumentForm& purchase) { RunPartLine(refaccion(), &purchase); }
void UpdateLlantasCompra(shell::DocumentForm& purchase) { runLlanta(&purchase); }
}  // namespace linked

}  // namespace purchasing
