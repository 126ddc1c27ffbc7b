/*
 * Runs the entry form of a purchase with its part lines and tyre lines, and keeps the header's
 * amounts in step with them. Line sums gather in a local record, are copied to the COMP buffer and
 * go through one formula, which also runs when the discount or tax rate is edited. A new purchase
 * can take over the lines of a purchase order, once; they are written and checked against stock in
 * a transaction of their own. Saving posts stock, kardex and tyres and inserts the header in a
 * second transaction, so a failed save leaves the header and its postings unwritten.
 */
#include "purchasing/updatecompras.h"

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "classlib/sortheader.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "purchasing/documentform.h"
#include "purchasing/lineascompras.h"
#include "purchasing/postpurchase.h"
#include "shell/documentform.h"
#include "shell/listwindow.h"
#include "stock/stockposting.h"

namespace purchasing {

using dict::COMP;

void ComputePurchaseTotals() {
  COMP.SUBTOTAL = COMP.SUMAREFACCIONES.get() + COMP.SUMALLANTAS.get();
  const rt::Decimal base = COMP.SUBTOTAL.get() - COMP.DESCUENTO.get();
  COMP.IMPUESTOS = TaxOf(base, COMP.PORCIMPUESTOS.get());
  COMP.TOTAL = base + COMP.IMPUESTOS.get();
}

namespace {

using dict::COCH;
using dict::COM;
using dict::LLC;
using dict::LLO;
using dict::OCO;
using dict::ORR;
using dict::REF;

// Holds the sums of the two line lists apart from the purchase row; TotalsFromSums carries them
// over to the header.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField SUMAREFACCIONES{this, "SUMAREFACCIONES", 11, 2};
  rt::DecimalField SUMALLANTAS{this, "SUMALLANTAS", 11, 2};
};

// One record shared by successive openings of the form: being static, it outlives the window that
// is given it.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// The suffix ties a list to its text and buttons: "Llantas" gives ?ListLlantas, ?InsertLlantas,
// ?ChangeLlantas and ?DeleteLlantas. documentSettings repeats the list id and the suffix, so they
// change together.
std::vector<rt::ControlDecl> lineList(const std::string& name, const char* text, const char* tip,
                                      const char* insertTip, const char* changeTip,
                                      const char* deleteTip) {
  return {rt::staticText("?Texto" + name, text).in("?Tab:1"),
          rt::list("?List" + name).in("?Tab:1").immediate().withTip(tip),
          rt::button("?Insert" + name, "&Agregar").in("?Tab:1").withTip(insertTip),
          rt::button("?Change" + name, "&Cambiar").in("?Tab:1").beside().withTip(changeTip),
          rt::button("?Delete" + name, "&Eliminar").in("?Tab:1").beside().withTip(deleteTip)};
}

// The control's id is made from the field's qualified name, while computed() and formSettings()
// spell such ids out; a renamed field has to be changed there as well.
rt::ControlDecl amount(rt::DecimalField& f, const char* prompt, const char* tip,
                       const char* picture = "@n-14.2") {
  return rt::entry("?" + f.qualifiedName(), prompt, picture, f).in("?Tab:1").withTip(tip);
}

// The computed amounts only show what the lines and the formula give.
const std::vector<std::string>& computed() {
  static const std::vector<std::string> ids = {"?COMP:SUMAREFACCIONES", "?COMP:SUMALLANTAS",
                                               "?COMP:SUBTOTAL", "?COMP:IMPUESTOS", "?COMP:TOTAL"};
  return ids;
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateCompras";
  d.id = "P52$QUICKWINDOW";
  d.caption = "Form Compras";
  // Appends to what is already declared, so the order of these calls is the order of the controls
  // in the window.
  auto add = [&d](std::vector<rt::ControlDecl> controls) {
    d.controls.insert(d.controls.end(), controls.begin(), controls.end());
  };
  add({
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Compra").in("?Tab:1"),
      rt::staticText("?FolioPrompt", "Folio:").in("?Tab:1").beside(),
      rt::staticText("?COMP:FOLIO", "", "@n_10", COMP.FOLIO).in("?Tab:1").beside(),
      rt::dropCombo("?COMP:ORDENCOMPRA", "&Orden de compra:", "@n_10", COMP.ORDENCOMPRA)
          .in("?Tab:1")
          .withTip("Folio de la orden de compra"),
      rt::entry("?COMP:FECHA", "&Fecha:", "@d6", COMP.FECHA)
          .in("?Tab:1")
          .beside()
          .withTip("Fecha de compra"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::group("?GrupoAcreedor", "Acreedor:").in("?Tab:1"),
      rt::dropCombo("?COMP:ACREEDOR", "&Código:", "@s10", COMP.ACREEDOR)
          .in("?GrupoAcreedor")
          .withTip("Código del acreedor"),
      rt::entry("?COM:NOMBRE", "Nombre:", "@s60", COM.NOMBRE)
          .in("?GrupoAcreedor")
          .beside()
          .readOnly()
          .skip()
          .withTip("Nombre de la compañía"),
  });
  // The amounts come before the lines, in the window's order.
  add({
      amount(COMP.SUMAREFACCIONES, "Suma refacciones:", "Suma de refacciones"),
      amount(COMP.SUMALLANTAS, "Suma llantas:", "Suma de llantas"),
      amount(COMP.SUBTOTAL, "Subtotal:", "Subtotal antes de impuestos"),
      amount(COMP.DESCUENTO, "Descuento:", "Importe del descuento"),
      amount(COMP.PORCIMPUESTOS, "% Impuestos:", "Porcentaje de impuestos", "@n-7.2"),
      amount(COMP.IMPUESTOS, "Impuestos:", "Importe de impuestos"),
      amount(COMP.TOTAL, "Total:", "Importe total"),
  });
  add(lineList("Refacciones", "Refacciones de la compra:", "Refacciones de la compra",
               "Agregar refacción a la compra", "Modificar la refacción",
               "Eliminar la refacción de la compra"));
  add(lineList("Llantas", "Llantas de la compra:", "Llantas de la compra",
               "Agregar llanta a la compra", "Modificar llanta", "Eliminar llanta de la compra"));
  add({
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Ignorar").beside(),
  });
  // Display only in every request.
  for (rt::ControlDecl& c : d.controls)
    if (std::find(computed().begin(), computed().end(), c.id) != computed().end())
      c.readOnly().skip();
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyControls = {
      "?COMP:ORDENCOMPRA", "?COMP:FECHA",    "?COMP:ACREEDOR",  "?COMP:SUMAREFACCIONES",
      "?COMP:SUMALLANTAS", "?COMP:SUBTOTAL", "?COMP:DESCUENTO", "?COMP:PORCIMPUESTOS",
      "?COMP:IMPUESTOS",   "?COMP:TOTAL"};
  s.enterPressesButtons = false;
  // Postings are made in CompleteInsert alone, and nothing in this form reverses them, so a stored
  // purchase can be neither changed nor deleted here.
  s.refuseChange = true;
  s.refuseDelete = true;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  // The computed amounts need no entry, as declaration() makes them read-only for every request.
  s.viewReadOnly = {"?COMP:FECHA", "?COM:NOMBRE", "?COMP:DESCUENTO", "?COMP:PORCIMPUESTOS"};
  s.viewDisabled = {"?CALENDAR", "?COMP:ORDENCOMPRA", "?COMP:ACREEDOR"};
  return s;
}

// The purchase's lists (lines are entered only while it is new); a tyre
// line counts once, at its cost.
shell::DocumentSettings documentSettings(LocRecord& LOC) {
  shell::DocumentSettings s;
  s.link = &COMP.FOLIO;
  s.linesOnChange = false;
  // The order of the entries is that of the List enum. Each names the line field to add up and the
  // sum that receives it: the amount for parts, the cost for tyres.
  s.lines = {
      {"?ListRefacciones",
       "Refacciones",
       &dict::comprasChild,
       &COCH.KeyCompra,
       {&COCH.IMPORTE, &LOC.SUMAREFACCIONES},
       linked::UpdateRefaccionCompra,
       "Código|@s16|coch:Refaccion|Descripción|@s40|ref:Descripcion|Cantidad|@n14.2|"
       "coch:Cantidad|Costo|@n14.2|coch:PrecioUnitario|Importe|@n14.2|coch:Importe|"},
      {"?ListLlantas",
       "Llantas",
       &dict::llantasCompra,
       &LLC.KeyCompra,
       {&LLC.COSTO, &LOC.SUMALLANTAS},
       linked::UpdateLlantasCompra,
       "Serie|@n_10|llc:Serie|Marca|@s40|llc:Marca|Medida|@s40|llc:Medida|Tipo|@s40|"
       "llc:Tipo|Costo|@n12.2|llc:Costo|"},
  };
  return s;
}

// Positions in the lines of documentSettings; if the two orders differed, setupLists would give
// one list the other's columns.
enum List { kRefacciones, kLlantas };

// Built before the window, which binds its fields.
struct Locals {
  LocRecord LOC;
};

// Locals has to stay the first base: bases are constructed in the order they are listed, and the
// DocumentForm initializer already passes LOC on. As an ordinary member, LOC would not exist yet
// at that point.
class ComprasForm : private Locals, public shell::DocumentForm {
 public:
  ComprasForm()
      : DocumentForm("UpdateCompras", declaration(), cl::access(dict::compras), history(),
                     formSettings(), documentSettings(LOC)) {}

 protected:
  // Besides the purchase and its lines, this opens what other steps rely on: ordComChild and
  // llantasOC are read by copyOrder, while refacciones, kardex and llantas take part in the
  // transaction of CompleteInsert. A table newly used by either step has to be added here.
  int OpenTables() override {
    OpenTable(cl::relate(dict::companias), true);
    OpenTable(cl::relate(dict::ordComParent), false);
    OpenTable(cl::relate(dict::kardex), true);
    OpenTable(cl::relate(dict::llantasOC), true);
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::llantas), false);
    UseTable(cl::access(dict::ordComChild));
    UseTable(cl::access(dict::refacciones));
    OpenTable(cl::relate(dict::compras), true);
    OpenTable(cl::relate(dict::comprasChild), false);
    OpenTable(cl::relate(dict::llantasCompra), false);
    SetPrimary(cl::relate(dict::compras));
    return cl::LevelBenign;
  }

  // A new purchase takes the date and tax rate of the defaults row.
  void PrimeDefaults() override { ReadDefaults(COMP.FECHA, COMP.PORCIMPUESTOS); }

  void SetupControls() override {
    AddCalendar("?CALENDAR", COMP.FECHA, "?COMP:FECHA");
    orden_.unmatched = cl::FileDropCombo::Unmatched::Clear;
    orden_.Init(*this, control("?COMP:ORDENCOMPRA"), COMP.ORDENCOMPRA,
                cl::access(dict::ordComParent));
    orden_.AddSortOrder(OCO.KeyFolio);
    orden_.AddField(OCO.FOLIO, "Folio", "@n_10", 40);
    orden_.AddField(OCO.FECHA, "Fecha", "@d6", 40);
    orden_.AddUpdateField(OCO.FOLIO, COMP.ORDENCOMPRA);

    acreedor_.unmatched = cl::FileDropCombo::Unmatched::Clear;
    acreedor_.Init(*this, control("?COMP:ACREEDOR"), COMP.ACREEDOR, cl::access(dict::companias));
    acreedor_.AddSortOrder(COM.KeyCodigo);
    acreedor_.AddField(COM.CODIGO, "Código", "@s10", 45);
    acreedor_.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
    acreedor_.AddUpdateField(COM.CODIGO, COMP.ACREEDOR);

    setupLists();
  }

  int TakeAccepted() override {
    const int c = field();
    // The order is imported for a new purchase alone. On a refusal the base class does not get the
    // event, so the folio is not treated as accepted.
    if (request == cl::InsertRecord && c == control("?COMP:ORDENCOMPRA") && !ImportPurchaseOrder())
      return cl::LevelNotify;
    // These are the two amounts the user types; the others are read-only and follow from them or
    // from the lines.
    if (c == control("?COMP:DESCUENTO") || c == control("?COMP:PORCIMPUESTOS")) totals();
    return FormWindow::TakeAccepted();
  }

  // The creditor's name.
  void Reset(bool force) override {
    if (!AcceptAll()) {
      // The name control is bound to the COM buffer, so fetching the company is enough to change
      // what it shows. A blank code skips the lookup, and like a code that is not found it clears
      // the buffer; otherwise the previous creditor's name would remain beside the new code.
      COM.CODIGO = COMP.ACREEDOR.get();
      if (COMP.ACREEDOR.isBlank() ||
          cl::access(dict::companias).FetchOrClear(COM.KeyCodigo) != cl::LevelBenign)
        COM.clear();
    }
    FormWindow::Reset(force);
  }

  // The purchase and its postings (stock, kardex, tyres) are written
  // together: a failure leaves none of them, and OK again posts once.
  int CompleteInsert() override {
    cl::FileManager& comp = table();
    // Names the purchase table and the three that the posting writes to. A table that PostPurchase
    // starts writing to must be added, or a rollback would not cover it.
    cl::Transaction tx({&comp, &cl::access(dict::refacciones), &cl::access(dict::kardex),
                        &cl::access(dict::llantas)});
    // The steps run from left to right and the first failure skips the rest: nothing is posted
    // unless the transaction began, and the purchase row is inserted only after its postings
    // succeeded. A failed commit ends in the same rollback.
    if (tx.status() != cl::LevelBenign || !PostPurchase() || comp.Insert() != cl::LevelBenign ||
        tx.Commit() != cl::LevelBenign) {
      tx.Rollback();
      Reset(true);
      FocusFirstField();
      return cl::LevelNotify;
    }
    // Reached after the commit, so the form is not marked complete while the save can still fail.
    Completed();
    return cl::LevelBenign;
  }

 private:
  void setupLists() {
    // The tyre list's header sees the window's events before the list.
    AddItem(llantasHeader_);
    // The lists are set up here before lines() is asked for them below.
    SetupLines();
    shell::LineList& refacciones = lines(kRefacciones);
    // A purchase line stores the part's code but no description; the join brings that in from the
    // parts table.
    refacciones.AddJoin(cl::access(dict::refacciones), REF.KeyCodigo, COCH.REFACCION);
    refacciones.AddField(COCH.REFACCION, {"Código", 67, "@s16", 'L', 2, true, "Refacción"});
    refacciones.AddField(REF.DESCRIPCION, {"Descripción", 164, "@s40", 'L', 2, true, "Refacción"});
    refacciones.AddField(COCH.CANTIDAD, {"Cantidad", 52, "@n14.2", 'R', 2});
    refacciones.AddField(COCH.PRECIOUNITARIO, {"Costo", 54, "@n14.2", 'R', 2});
    refacciones.AddField(COCH.IMPORTE, {"Importe", 52, "@n14.2", 'R', 2});
    // The row's id, its purchase and the joined part's code are added without a column
    // description, so they are not shown.
    refacciones.AddField(COCH.ID);
    refacciones.AddField(COCH.COMPRA);
    refacciones.AddField(REF.CODIGO);

    shell::LineList& llantas = lines(kLlantas);
    llantas.AddField(LLC.SERIE, {"Serie", 45, "@n_10", 'R', 2, true, "Llanta"});
    llantas.AddField(LLC.MARCA, {"Marca", 86, "@s40", 'L', 2, true, "Llanta"});
    llantas.AddField(LLC.MEDIDA, {"Medida", 86, "@s40", 'L', 2, true, "Llanta"});
    llantas.AddField(LLC.TIPO, {"Tipo", 86, "@s40", 'L', 2, true, "Llanta"});
    llantas.AddField(LLC.COSTO, {"Costo", 42, "@n12.2", 'R', 2});
    llantas.AddField(LLC.ID);
    llantas.AddField(LLC.COMPRA);

    // Comes after the last AddField, so that the header is given a list whose columns are
    // complete.
    llantasHeader_.Init(llantas, "UpdateCompras", "Llantas");
  }

  // Copies the lines of the purchase order chosen, once: its creditor, and
  // its part and tyre lines added to those already entered, written with
  // the purchase's totals. A folio of no order copies nothing. An order
  // whose lines would make the purchase's totals too large, or a part's
  // stock, or that cannot be written, is refused: nothing is copied and
  // the focus stays on its folio (false).
  bool ImportPurchaseOrder() {
    // True tells TakeAccepted to carry on with the field; it does not mean that lines were copied.
    if (imported_) return true;
    cl::FileManager& oco = cl::access(dict::ordComParent);
    OCO.FOLIO = COMP.ORDENCOMPRA.get();
    // Folio 0 stands for no order and is not looked up. On this path imported_ stays false, so a
    // real order can still be chosen afterwards.
    if (COMP.ORDENCOMPRA.get() == 0 || oco.FetchOrClear(OCO.KeyFolio) != cl::LevelBenign)
      return true;
    // Both line tables are named because copyOrder inserts into both; the control is where the
    // focus goes on a refusal.
    if (!WriteLines(
            {&cl::access(dict::comprasChild), &cl::access(dict::llantasCompra)},
            [this] { return copyOrder(); }, control("?COMP:ORDENCOMPRA")))
      return false;
    // Set after the lines are written, so a refused order leaves the creditor as it was. OCO still
    // holds the order fetched above, since copyOrder reads through other buffers.
    COMP.ACREEDOR = OCO.ACREEDOR.get();
    // The lines were inserted straight into their tables, so the lists have to be read again to
    // show them.
    for (std::size_t i = 0; i < lineLists(); ++i) {
      lines(i).ResetFromView();
      lines(i).ResetQueue(cl::BrowseManager::Fill::Top);
    }
    // Disabling the field and setting the flag both guard against a second import, which would add
    // the order's lines once more.
    window().disable(control("?COMP:ORDENCOMPRA"));
    imported_ = true;
    // Looks up the name of the creditor just copied from the order.
    Reset(true);
    // copyOrder writes the tyre lines with serial number 0, which the user has to replace.
    rt::message("Registre los números de serie de las llantes antes de guardar la compra");
    return true;
  }

  // The order's lines, read by its folio, written as lines of this purchase
  // inside WriteLines' transaction. False when a line could not be
  // written (reported) or the purchase's save could not enter a part line
  // into its part's stock, beside the purchase's other lines of the part
  // (said).
  bool copyOrder() {
    cl::FileManager& orr = cl::access(dict::ordComChild);
    cl::FileManager& llo = cl::access(dict::llantasOC);
    cl::FileManager& coch = cl::access(dict::comprasChild);
    cl::FileManager& llc = cl::access(dict::llantasCompra);
    const std::int32_t folio = COMP.ORDENCOMPRA.get();
    // Keeps what the stock check needs after the loop has moved on: the movement and the position
    // of the line it came from.
    struct Copied {
      stock::StockMovement movement;
      rt::Position at;
    };
    std::vector<Copied> parts;
    // Clearing the record before setting the folio leaves the rest of the key at its lowest, so
    // reading starts at the order's first line. The loop ends at the first row of another folio or
    // when no row is left.
    ORR.clear();
    ORR.ORDEN = folio;
    orr.SetOrderFrom(ORR.KeyOrden);
    while (orr.TryNext() == cl::LevelBenign && ORR.ORDEN.get() == folio) {
      // Starts from an empty row, so that nothing of the line inserted before, its id included,
      // carries over.
      COCH.clear();
      COCH.COMPRA = COMP.FOLIO.get();
      COCH.REFACCION = ORR.REFACCION.get();
      COCH.CANTIDAD = ORR.CANTIDAD.get();
      COCH.PRECIOUNITARIO = ORR.PRECIOUNITARIO.get();
      COCH.IMPORTE = ORR.IMPORTE.get();
      // Leaves at once; the lines inserted so far are undone by the transaction this runs in.
      if (coch.Insert() != cl::LevelBenign) return false;
      stock::StockMovement m;
      m.part = COCH.REFACCION.get();
      m.direction = stock::StockMovement::Direction::Entry;
      m.quantity = COCH.CANTIDAD.get();
      m.cost = COCH.PRECIOUNITARIO.get();
      // The position is taken after the insert, when the buffer's row is the stored line, and
      // before the next pass clears it.
      parts.push_back({m, coch.position()});
    }
    LLO.clear();
    LLO.FOLIOORDEN = folio;
    llo.SetOrderFrom(LLO.KeyOrden);
    while (llo.TryNext() == cl::LevelBenign && LLO.FOLIOORDEN.get() == folio) {
      LLC.clear();
      LLC.COMPRA = COMP.FOLIO.get();
      // The order supplies no serial number, so the line starts with 0 until the user enters one.
      LLC.SERIE = 0;
      LLC.MARCA = LLO.MARCA.get();
      LLC.MEDIDA = LLO.MEDIDA.get();
      LLC.TIPO = LLO.TIPO.get();
      LLC.CANTIDAD = LLO.CANTIDAD.get();
      LLC.COSTO = LLO.COSTO.get();
      LLC.IMPORTE = LLO.IMPORTE.get();
      if (llc.Insert() != cl::LevelBenign) return false;
    }
    const rt::Value purchase(static_cast<long long>(COMP.FOLIO.get()));
    // Checked after the whole order is written, so that lines of the same part count together.
    // With two lines of one part, for 3 and 5, the first is checked beside the other's 5 and the
    // second beside the other's 3, so both checks consider 8. The line's own position is passed to
    // tell it from the others. Tyre lines are not checked here.
    for (const Copied& p : parts)
      if (!stock::TakeMovement(window(), 0, p.movement,
                               stock::OtherLines(coch, COCH.KeyCompra, purchase, COCH.REFACCION,
                                                 p.movement.part, COCH.CANTIDAD, p.at)))
        return false;
    return true;
  }

  // The header's sums from the lists, then its formula.
  void TotalsFromSums() override {
    COMP.SUMAREFACCIONES = LOC.SUMAREFACCIONES.get();
    COMP.SUMALLANTAS = LOC.SUMALLANTAS.get();
    ComputePurchaseTotals();
  }

  // For edits of the discount or the tax rate: the line sums in the header still hold, so the
  // formula alone is run again and the window redrawn.
  void totals() {
    ComputePurchaseTotals();
    window().display();
  }

  cl::StripedDropCombo orden_, acreedor_;
  cl::SortHeader llantasHeader_;
  // Lasts as long as the window and is set only after a successful import, so a refused order can
  // be tried again.
  bool imported_ = false;
};

}  // namespace

// A new form is built for each call, so the line sums and the import flag start afresh; the caller
// finds the outcome in ResponseCode.
void UpdateCompras() {
  ComprasForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
