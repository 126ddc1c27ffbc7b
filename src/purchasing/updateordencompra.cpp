/*
 * Edits one purchase order: its header in the OCO buffer and two line lists, spare parts and
 * tyres, tied to it by its folio. The lists add their amounts into the two sums of a local LOC
 * record; TotalsFromSums copies these into the header, and ComputeOrderTotals derives subtotal,
 * taxes and total from there. A new tax rate goes through the same calculation without touching
 * the lists. LOC must exist before the form that sums into it, and the order of the lists in
 * documentSettings must match the List enum.
 */
#include "purchasing/updateordencompra.h"

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "purchasing/documentform.h"
#include "purchasing/lineasordencompra.h"
#include "shell/documentform.h"

namespace purchasing {

// The taxes read the stored subtotal and the total reads both, so the order of the lines counts.
// Sums of 1000.00 and 500.00 give a subtotal of 1500.00; at 16 percent the taxes are 240.00 and
// the total 1740.00. It works on the record it is given and displays nothing.
void ComputeOrderTotals(dict::OrdComParentRecord& o) {
  o.SUBTOTAL = o.SUMAREFACCIONES.get() + o.SUMALLANTAS.get();
  o.IMPUESTOS = TaxOf(o.SUBTOTAL.get(), o.PORCIMPUESTOS.get());
  o.TOTAL = o.SUBTOTAL.get() + o.IMPUESTOS.get();
}

namespace {

using dict::CHT;
using dict::COM;
using dict::LLO;
using dict::OCO;
using dict::ORR;
using dict::PERS;
using dict::REF;

// Each line list's sum.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField SUMAREFACCIONES{this, "SUMAREFACCIONES", 11, 2};
  rt::DecimalField SUMALLANTAS{this, "SUMALLANTAS", 11, 2};
};

cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// A line list with its buttons under it, kept together in a group.
std::vector<rt::ControlDecl> lineList(const char* id, const char* label, const char* tip,
                                      const char* suffix, const char* insertTip,
                                      const char* changeTip, const char* deleteTip) {
  // The control names are built from the suffix: Refaccion gives ?GroupRefaccion,
  // ?InsertRefaccion, ?ChangeRefaccion and ?DeleteRefaccion. formSettings spells out the
  // spare-part button names and documentSettings repeats the suffix, so a renamed suffix has to be
  // changed there as well.
  const std::string s = suffix;
  const std::string g = "?Group" + s;
  rt::ControlDecl l = rt::list(id).in(g).immediate().withTip(tip);
  l.prompt = label;
  return {rt::group(g, "").in("?Tab:1"), l,
          rt::button("?Insert" + s, "&Agregar").in(g).withTip(insertTip),
          rt::button("?Change" + s, "&Cambiar").in(g).beside().withTip(changeTip),
          rt::button("?Delete" + s, "&Eliminar").in(g).beside().withTip(deleteTip)};
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "updateOrdenCompra";
  d.caption = "Form ordencom";
  rt::ControlDecl folio = rt::staticText("?OCO:FOLIO", "", "@n_10", OCO.FOLIO).in("?Tab:1");
  folio.prompt = "Folio:";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Orden de compra").in("?Tab:1"),
      folio,
      rt::entry("?OCO:FECHA", "&Fecha:", "@d6", OCO.FECHA)
          .in("?Tab:1")
          .withTip("Fecha de expedición"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::group("?GROUPACREEDOR", "Acreedor:").in("?Tab:1"),
      rt::dropCombo("?OCO:ACREEDOR", "&Código:", "@s10", OCO.ACREEDOR)
          .in("?GROUPACREEDOR")
          .withTip("Código del acreedor"),
      rt::entry("?COM:NOMBRE", "Nombre:", "@s60", COM.NOMBRE)
          .in("?GROUPACREEDOR")
          .readOnly()
          .skip()
          .withTip("Nombre del acreedor"),
      rt::group("?GROUPSOLICITA", "Solicita:").in("?Tab:1"),
      rt::dropCombo("?OCO:SOLICITA", "Có&digo:", "@n_3", OCO.SOLICITA)
          .in("?GROUPSOLICITA")
          .withTip("Código de la persona solicitante"),
      rt::entry("?PERS:NOMBRE", "Nombre:", "@s40", PERS.NOMBRE)
          .in("?GROUPSOLICITA")
          .readOnly()
          .skip()
          .withTip("Nombre de la persona"),
      rt::dropCombo("?OCO:ESTATUS", "&Estatus:", "@s40", OCO.ESTATUS)
          .in("?Tab:1")
          .withTip("Estado de la orden de compra"),
      rt::textBox("?OCO:NOTAS", "&Notas:", OCO.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
  };
  auto add = [&d](std::vector<rt::ControlDecl> controls) {
    for (rt::ControlDecl& c : controls) d.controls.push_back(std::move(c));
  };
  add(lineList("?ListRefacciones", "Refacciones:", "Refacciones solicitadas", "Refaccion",
               "Agregar refacción", "Modificar refacción", "Eliminar refacción"));
  add(lineList("?ListLlantas", "Llantas:", "Llantas de la orden de compra", "Llanta",
               "Agregar llanta a la orden", "Modificar llanta", "Eliminar llanta de la orden"));
  d.controls.push_back(rt::group("?GROUPTOTALES", "").in("?Tab:1"));
  struct Amount {
    const char* id;
    const char* prompt;
    const char* picture;
    rt::Field& field;
    const char* tip;
  };
  // These three differ only in name, field and tip, so one loop declares them all read-only and
  // skipped. An empty tip means that none is set.
  for (const Amount& a :
       {Amount{"?OCO:SUMAREFACCIONES", "Suma refacciones:", "@n-14.2", OCO.SUMAREFACCIONES, ""},
        Amount{"?OCO:SUMALLANTAS", "Suma llantas:", "@n-14.2", OCO.SUMALLANTAS, ""},
        Amount{"?OCO:SUBTOTAL", "Subtotal:", "@n-14.2", OCO.SUBTOTAL,
               "Subtotal antes de impuestos"}}) {
    rt::ControlDecl c = rt::entry(a.id, a.prompt, a.picture, a.field).in("?GROUPTOTALES");
    c.readOnly().skip();
    if (*a.tip) c.withTip(a.tip);
    d.controls.push_back(c);
  }
  // The rate is the one figure of the group that can be typed; TakeAccepted recalculates the
  // totals once it is accepted.
  d.controls.push_back(rt::entry("?OCO:PORCIMPUESTOS", "% &Impuestos:", "@n-7.2", OCO.PORCIMPUESTOS)
                           .in("?GROUPTOTALES")
                           .withTip("Porcentaje de impuestos"));
  d.controls.push_back(rt::entry("?OCO:IMPUESTOS", "Impuestos:", "@n-14.2", OCO.IMPUESTOS)
                           .in("?GROUPTOTALES")
                           .readOnly()
                           .skip()
                           .withTip("Importe de impuestos"));
  d.controls.push_back(rt::entry("?OCO:TOTAL", "Total:", "@n-14.2", OCO.TOTAL)
                           .in("?GROUPTOTALES")
                           .readOnly()
                           .skip()
                           .withTip("Importe total"));
  d.controls.push_back(rt::button("?OK", "Aceptar").defaultButton());
  d.controls.push_back(rt::button("?CANCEL", "Ignorar"));
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyControls = {"?OCO:FOLIO",           "?OCO:FECHA",       "?OCO:ACREEDOR",
                       "?OCO:SOLICITA",        "?OCO:ESTATUS",     "?OCO:NOTAS",
                       "?OCO:SUMAREFACCIONES", "?OCO:SUMALLANTAS", "?OCO:SUBTOTAL",
                       "?OCO:PORCIMPUESTOS",   "?OCO:IMPUESTOS",   "?OCO:TOTAL"};
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?OCO:FECHA",       "?OCO:ACREEDOR", "?COM:NOMBRE",
                    "?OCO:SOLICITA",    "?PERS:NOMBRE",  "?OCO:SUMAREFACCIONES",
                    "?OCO:SUMALLANTAS", "?OCO:SUBTOTAL", "?OCO:PORCIMPUESTOS",
                    "?OCO:IMPUESTOS",   "?OCO:TOTAL"};
  s.viewDisabled = {"?CALENDAR", "?OCO:ESTATUS"};
  // Enter presses the spare-part list's buttons; on the tyre list's it
  // moves on.
  s.enterButtons = {"?InsertRefaccion", "?ChangeRefaccion", "?DeleteRefaccion"};
  s.firstField = "?Titulo";
  return s;
}

// The order's lists.
shell::DocumentSettings documentSettings(LocRecord& LOC) {
  // The settings hold addresses of fields in LOC, so that record has to live as long as the form.
  // Each list is given its table, the key that finds the order's lines, the amount to add up with
  // the sum that receives it, and the form that edits one line.
  shell::DocumentSettings s;
  s.link = &OCO.FOLIO;
  s.lines = {
      {"?ListRefacciones",
       "Refaccion",
       &dict::ordComChild,
       &ORR.KeyOrden,
       {&ORR.IMPORTE, &LOC.SUMAREFACCIONES},
       linked::UpdateRefaccionOrden,
       "Código|@s16|orr:Refaccion|Descripción|@s40|ref:Descripcion|Cantidad|@n13.2|"
       "orr:Cantidad|Costo|@n13.2|orr:PrecioUnitario|Importe|@n13.2|orr:Importe|"},
      {"?ListLlantas",
       "Llanta",
       &dict::llantasOC,
       &LLO.KeyOrden,
       {&LLO.IMPORTE, &LOC.SUMALLANTAS},
       linked::UpdateLlantaOrden,
       "Marca|@s40|llo:Marca|Medida|@s40|llo:Medida|Tipo|@s40|llo:Tipo|Cantidad|@n10|"
       "llo:Cantidad|Costo|@n10.2|llo:Costo|Importe|@n10.2|llo:Importe|"},
  };
  return s;
}

// Indexes into the lines of documentSettings: 0 is the spare parts, 1 the tyres. A list added or
// moved there needs the same change here, or setupLines would give one list the columns of the
// other.
enum List { kRefacciones, kLlantas };

// Built before the form, whose lists sum into it.
struct Locals {
  LocRecord LOC;
};

// C++ builds base classes in the order they are listed, so Locals comes first: LOC is complete
// when documentSettings(LOC) takes the addresses of its fields. With the bases the other way
// round, the form would be handed addresses within a record not yet constructed. A plain member
// would come too late as well.
class OrdenForm : private Locals, public shell::DocumentForm {
 public:
  OrdenForm()
      : DocumentForm("updateOrdenCompra", declaration(), cl::access(dict::ordComParent), history(),
                     formSettings(), documentSettings(LOC)) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::chtablas), true);
    OpenTable(cl::relate(dict::companias), true);
    OpenTable(cl::relate(dict::llantasOC), true);
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::personas), false);
    OpenTable(cl::relate(dict::refacciones), false);
    OpenTable(cl::relate(dict::ordComParent), true);
    SetPrimary(cl::relate(dict::ordComParent));
    return cl::LevelBenign;
  }

  // A new order: the working date and the tax rate of the defaults.
  void PrimeDefaults() override { ReadDefaults(OCO.FECHA, OCO.PORCIMPUESTOS); }

  void SetupControls() override {
    AddCalendar("?CALENDAR", OCO.FECHA, "?OCO:FECHA");

    // Each box takes its first row when the order's value is in none.
    acreedor_.Init(*this, control("?OCO:ACREEDOR"), OCO.ACREEDOR, cl::access(dict::companias));
    acreedor_.AddSortOrder(COM.KeyCodigo);
    // The companies table also serves other purposes, so the box is limited to the rows of type
    // ACREEDOR.
    acreedor_.SetFilter("com:tipo = 'ACREEDOR'");
    acreedor_.AddField(COM.CODIGO, "Código", "@s10", 44);
    acreedor_.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
    acreedor_.AddUpdateField(COM.CODIGO, OCO.ACREEDOR);
    acreedor_.defaultFill = true;

    solicita_.Init(*this, control("?OCO:SOLICITA"), OCO.SOLICITA, cl::access(dict::personas));
    solicita_.AddSortOrder(PERS.KeyId);
    solicita_.AddField(PERS.ID, "Id", "@n3", 20);
    solicita_.AddField(PERS.NOMBRE, "Nombre", "@s40", 160);
    solicita_.AddUpdateField(PERS.ID, OCO.SOLICITA);
    solicita_.defaultFill = true;

    // The statuses in the code table's record order.
    SetupCodeListBox(estatus_, *this, control("?OCO:ESTATUS"), OCO.ESTATUS, dict::chtablas,
                     CHT.KeyId, CHT.CONCEPTO, "cht:tipo = 3200", "Estatus", true);

    setupLines();
    // The totals are calculated at opening too, from the sums and the rate the header already
    // holds.
    totals();
  }

  int TakeAccepted() override {
    // The accepted field is noted before the base class runs, so the test below does not depend on
    // what that call leaves selected. If the base class returns anything but LevelBenign, the
    // totals stay as they were.
    const int c = field();
    int rv = FormWindow::TakeAccepted();
    if (rv == cl::LevelBenign && c == control("?OCO:PORCIMPUESTOS")) totals();
    return rv;
  }

  // The creditor's name; the totals follow the sums and the rate.
  void Reset(bool force) override {
    // The name has to be in COM before the base class resets the window. A creditor that is not
    // found clears COM, so no earlier name remains.
    if (!AcceptAll()) {
      COM.CODIGO = OCO.ACREEDOR.get();
      cl::access(dict::companias).FetchOrClear(COM.KeyCodigo);
    }
    FormWindow::Reset(force);
    // Done after the base class, so the totals follow whatever the reset changed. OK's pass over
    // the controls skips both this and the name.
    if (!AcceptAll()) totals();
  }

 private:
  void setupLines() {
    SetupLines();
    shell::LineList& refacciones = lines(kRefacciones);
    // Of the part, a line stores the code, so the description is read from the catalogue through a
    // join.
    refacciones.AddJoin(cl::access(dict::refacciones), REF.KeyCodigo, ORR.REFACCION);
    refacciones.AddField(ORR.REFACCION, {"Código", 67, "@s16", 'L', 2, true, "Refacción"});
    refacciones.AddField(REF.DESCRIPCION, {"Descripción", 164, "@s40", 'L', 2, true, "Refacción"});
    refacciones.AddField(ORR.CANTIDAD, {"Cantidad", 52, "@n13.2", 'R', 2});
    refacciones.AddField(ORR.PRECIOUNITARIO, {"Costo", 54, "@n13.2", 'R', 2});
    refacciones.AddField(ORR.IMPORTE, {"Importe", 52, "@n13.2", 'R', 2});
    // Added without a column: the values travel with the row but are not shown. ORDEN ties the
    // line to its order, ID identifies it and REF.CODIGO is the key of the joined part.
    refacciones.AddField(ORR.ID);
    refacciones.AddField(ORR.ORDEN);
    refacciones.AddField(REF.CODIGO);

    shell::LineList& llantas = lines(kLlantas);
    // The tyre lines carry brand, size and type themselves, so this list needs no join.
    llantas.AddField(LLO.MARCA, {"Marca", 86, "@s40", 'L', 2, true, "Llanta"});
    llantas.AddField(LLO.MEDIDA, {"Medida", 86, "@s40", 'L', 2, true, "Llanta"});
    llantas.AddField(LLO.TIPO, {"Tipo", 86, "@s40", 'L', 2, true, "Llanta"});
    llantas.AddField(LLO.CANTIDAD, {"Cantidad", 44, "@n10", 'R', 2});
    llantas.AddField(LLO.COSTO, {"Costo", 44, "@n10.2", 'R', 2});
    llantas.AddField(LLO.IMPORTE, {"Importe", 44, "@n10.2", 'R', 2});
    llantas.AddField(LLO.ID);
    llantas.AddField(LLO.FOLIOORDEN);
  }

  // The lists' sums into the header, and the totals from them.
  void TotalsFromSums() override {
    // ComputeOrderTotals reads the header's sums, not LOC, so both copies come first. List sums of
    // 350.00 and 1200.00 give a subtotal of 1550.00. Nothing is displayed here, unlike in
    // totals().
    OCO.SUMAREFACCIONES = LOC.SUMAREFACCIONES.get();
    OCO.SUMALLANTAS = LOC.SUMALLANTAS.get();
    ComputeOrderTotals(OCO);
  }

  void totals() {
    // Uses the sums already in the header, so a new rate does not add the lists up again.
    ComputeOrderTotals(OCO);
    window().display();
  }

  cl::FileDropCombo acreedor_, solicita_;
  CodeListBox estatus_;
};

}  // namespace

void updateOrdenCompra() {
  OrdenForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
