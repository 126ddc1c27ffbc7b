/*
 * Asks for dates, purchase orders, creditors and a sort order, then shows, reports or exports the
 * purchases that match. The window's fields live in LOC; criteria() copies them into a plain
 * structure, and PurchaseFilter turns that into the filter text used by Review, Report and Export
 * alike. The sort order chosen decides which query or report runs. Folio entries are checked here
 * in TakeAccepted, while creditor codes are handed to the base class with their own check and
 * lookup.
 */
#include "purchasing/filtrocompras.h"

#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "people/selectcompania.h"
#include "purchasing/consultacompras.h"
#include "purchasing/reportecompras.h"
#include "purchasing/selectordencompra.h"
#include "shell/filterwindow.h"
#include "shell/windowparts.h"

namespace purchasing {

namespace {

using dict::COM;
using dict::COMP;
using shell::appendCondition;
using shell::chosen;
using shell::codeCondition;

// The option that owns the purchases.
constexpr int kOption = 26;

}  // namespace

// Joins up to three conditions in a fixed order: date, purchase order, creditor. The text names
// fields of the purchases only, so it can be used without the creditors' table.
std::string PurchaseFilter(const FiltroComprasCriteria& c) {
  std::string f =
      shell::dateCondition("comp:Fecha", c.fechas, c.fechaInicial, c.fechaFinal, c.fechaEspecifica);
  // Each further condition starts with a blank: two follow each " and ".
  // One order's is written with no blank before its "=".
  appendCondition(f, shell::numberCondition(
                         {" comp:OrdenCompra >=", "comp:OrdenCompra <=", " comp:OrdenCompra="},
                         c.ordenes, c.ordenInicial, c.ordenFinal, c.ordenEspecifica));
  appendCondition(f, codeCondition(" comp:Acreedor", {c.acreedores, shell::kEspecifico},
                                   c.acreedorInicial, c.acreedorFinal, c.acreedorEspecifico));
  return f;
}

// Builds the filter for the upper list of the query by creditor, from the same creditor criteria
// as PurchaseFilter but on the companies' own code. This condition starts the text, so its field
// name has no leading blank.
std::string PurchaseCreditorFilter(const FiltroComprasCriteria& c) {
  const std::string creditors =
      codeCondition("com:Codigo", {c.acreedores, shell::kEspecifico}, c.acreedorInicial,
                    c.acreedorFinal, c.acreedorEspecifico);
  // The type condition is present in both cases. With no creditor condition the result is com:TIPO
  // = 'ACREEDOR' alone; otherwise it follows the code condition after " and ".
  return creditors.empty() ? "com:TIPO = 'ACREEDOR'" : creditors + " and com:TIPO = 'ACREEDOR'";
}

namespace {

// The values behind the window's controls, one record per window object. The first three hold the
// criterion chosen in each drop list, the last the sort order, and the rest the limits or the
// single value of a criterion.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::CStringField FECHAS{this, "FECHAS", 20};
  rt::CStringField ORDENES{this, "ORDENES", 20};
  rt::CStringField ACREEDORES{this, "ACREEDORES", 20};
  rt::DateField FECHAINICIAL{this, "FECHAINICIAL"};
  rt::DateField FECHAFINAL{this, "FECHAFINAL"};
  rt::DateField FECHAESPECIFICA{this, "FECHAESPECIFICA"};
  rt::LongField ORDENINICIAL{this, "ORDENINICIAL"};
  rt::LongField ORDENFINAL{this, "ORDENFINAL"};
  rt::LongField ORDENESPECIFICA{this, "ORDENESPECIFICA"};
  rt::CStringField ACREEDORINICIAL{this, "ACREEDORINICIAL", 11};
  rt::CStringField ACREEDORFINAL{this, "ACREEDORFINAL", 11};
  rt::CStringField ACREEDORESPECIFICO{this, "ACREEDORESPECIFICO", 11};
  // Holds one of the texts offered by "?LOC:ORDEN". Review, Report and Export compare it
  // literally, so a changed caption must be changed in each of them and in the flat query's
  // orders.
  rt::CStringField ORDEN{this, "ORDEN", 20};
};

// The orders' folios, each with its lookup.
shell::CriterionGroups orderGroups() {
  // The three lookup names must match those in orders_, and the range and specific groups those
  // given to AddCriterion in Setup; a mismatch would leave a button or group without its handling.
  shell::CriterionGroups g;
  g.tab = "?Tab1";
  g.range = "?RANGOORDENES";
  g.rangeCaption = "Órdenes de compra:";
  g.first = {"Folio inicial:", "Folio inicial del rango", "?LOOKUPORDEN"};
  g.last = {"Folio final:", "Folio final del rango", "?LOOKUPORDEN:2"};
  g.specific = "?ORDENESPECIFICA";
  g.specificCaption = "Orden específica:";
  g.one = {"Folio:", "Folio específico", "?LOOKUPORDEN:3"};
  g.buttonTip = "Buscar";
  g.picture = "@n_10";
  return g;
}

// Called from both declaration and Setup, so the controls created and the criterion that governs
// them come from the same names.
shell::CriterionGroups creditorGroups() {
  return shell::codeGroups("?Tab1", "?RANGOACREEDORES", "Acreedores:", "?ACREEDORESPECIFICO",
                           "Acreedor:", "Buscar", 1);
}

rt::WindowDecl declaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "filtroCompras";
  d.caption = "Consulta de compras";
  d.controls = {
      rt::sheet("?Sheet1"),
      rt::tab("?Tab1", "Filtro").in("?Sheet1"),
      rt::dropList("?LOC:FECHAS", "&Fechas:", LOC.FECHAS)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValues)
          .withTip("Fechas a consultar"),
      rt::dropList("?LOC:ORDENES", "O. Compra:", LOC.ORDENES)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValues)
          .withTip("Órdenes de compra a consultar"),
      rt::dropList("?LOC:ACREEDORES", "&Acreedores:", LOC.ACREEDORES)
          .in("?Tab1")
          .withPicture("@s10")
          .withFrom(shell::kCriterionValuesMasculine),
  };
  // Adds the entries for range and specific value of each criterion. The other code addresses them
  // by "?LOC:" and the field's name, as in "?LOC:ORDENINICIAL".
  shell::add(d.controls, shell::criterionGroups(shell::dateGroups(), LOC.FECHAINICIAL,
                                                LOC.FECHAFINAL, LOC.FECHAESPECIFICA));
  shell::add(d.controls, shell::criterionGroups(orderGroups(), LOC.ORDENINICIAL, LOC.ORDENFINAL,
                                                LOC.ORDENESPECIFICA));
  shell::add(d.controls, shell::criterionGroups(creditorGroups(), LOC.ACREEDORINICIAL,
                                                LOC.ACREEDORFINAL, LOC.ACREEDORESPECIFICO));
  shell::add(d.controls, {
                             rt::dropList("?LOC:ORDEN", "&Orden:", LOC.ORDEN)
                                 .in("?Tab1")
                                 .withPicture("@s19")
                                 .withFrom("Fecha|Orden de compra|Acreedor")
                                 .withTip("Campo para ordenar la consulta"),
                             rt::button("?VER", "R&evisar"),
                             rt::button("?REPORTE", "&Reporte").beside(),
                             rt::button("?EXCEL", "E&xcel").beside(),
                             rt::button("?CANCEL", "&Volver").beside(),
                         });
  return d;
}

// The creditors' lookup (kind 5).
bool lookUpCreditor(std::string& code) { return people::EligeCompania(5, code); }

// Listed as the first base of Filtro so that LOC is built before FilterWindow receives a
// declaration bound to its fields.
struct Locals {
  LocRecord LOC;
};

class Filtro : private Locals, public shell::FilterWindow {
 public:
  Filtro() : FilterWindow("filtroCompras", declaration(LOC), kOption) {}

  // A folio entry left with a folio of no order opens the lookup: a
  // choice replaces it, a cancel keeps it and the focus on it. Its button
  // opens the lookup on the entry's folio. 0 is not looked up. Opened to
  // view, the window opens no lookup: each answers cancelled.
  int TakeAccepted() override {
    const int f = field();
    // Each folio field has an entry and a button; the loop finds which of the three pairs, if any,
    // the accepted control belongs to.
    for (const OrderEntry& e : orders_) {
      if (f == control(e.entry)) {
        // Moves the typed folio into the field before it is read on the next line.
        Update();
        std::int32_t folio = e.value->get();
        // Leaves the loop, not the method: 0 or the folio of an existing order goes on to the base
        // class like any other control.
        if (folio == 0 || OrdenCompraExiste(folio)) break;
        // The lookup works on a local copy, so only a choice reaches the field. If 57 is typed and
        // has no order, choosing 60 stores 60, while cancelling keeps 57 and returns the focus to
        // the entry.
        if (lookUpOrder(folio))
          *e.value = folio;
        else
          window().select(f);
        window().display();
        return cl::LevelBenign;
      }
      if (f == control(e.button)) {
        Update();
        std::int32_t folio = e.value->get();
        // Unlike the entry, the button opens the lookup whatever the folio, 0 included, and a
        // cancel does not move the focus.
        if (lookUpOrder(folio)) *e.value = folio;
        window().display();
        return cl::LevelBenign;
      }
    }
    // Reached by the other controls and by folios that need no lookup, so the base still handles
    // the drop lists, creditor codes and buttons.
    return FilterWindow::TakeAccepted();
  }

 protected:
  void Setup() override {
    // The creditors serve the code check, the purchases the export and the orders the folio
    // lookup.
    for (rt::TableDef* t : {&dict::companias, &dict::compras, &dict::ordComParent})
      OpenTable(cl::relate(*t), true);
    // The starting values are set before the criteria are registered and the window is displayed.
    // The creditors take the masculine form because their drop list is filled from
    // kCriterionValuesMasculine.
    LOC.FECHAS = shell::kTodas;
    LOC.ORDENES = shell::kTodas;
    LOC.ACREEDORES = shell::kTodos;
    LOC.ORDEN = "Fecha";
    AddDateCriterion("?LOC:FECHAS", LOC.FECHAS, shell::dateGroups(), LOC.FECHAINICIAL,
                     LOC.FECHAFINAL, LOC.FECHAESPECIFICA);
    // Registered without a check or lookup of its own, since TakeAccepted handles the folios.
    AddCriterion("?LOC:ORDENES", LOC.ORDENES, "?RANGOORDENES", "?ORDENESPECIFICA");
    // The lambda reads request each time it is called and answers false when viewing, so the
    // lookup does not open then.
    AddCodeCriterion(
        "?LOC:ACREEDORES", LOC.ACREEDORES, creditorGroups(), LOC.ACREEDORINICIAL, LOC.ACREEDORFINAL,
        LOC.ACREEDORESPECIFICO, people::CompaniaExiste,
        [this](std::string& code) { return request != cl::ViewRecord && lookUpCreditor(code); });
    rt::Window& w = window();
    shell::WhiteEntries(w);
    firstField = control("?LOC:FECHAS");
    w.display();
  }

  // Date and purchase order share the flat list, which receives the order name as it stands. The
  // query by creditor needs a second filter for its upper list. An order that matches none of the
  // three opens nothing.
  void Review() override {
    const FiltroComprasCriteria c = criteria();
    const std::string f = PurchaseFilter(c);
    if (chosen(c.orden, "Fecha") || chosen(c.orden, "Orden de compra"))
      BrowseConsultaCompras(c.orden, f);
    else if (chosen(c.orden, "Acreedor"))
      consultaCompraAcreedor(f, PurchaseCreditorFilter(c));
  }

  // Each sort order has a report of its own, so only the filter is passed.
  void Report() override {
    const FiltroComprasCriteria c = criteria();
    const std::string f = PurchaseFilter(c);
    if (chosen(c.orden, "Fecha"))
      ReporteComprasFecha(f);
    else if (chosen(c.orden, "Orden de compra"))
      ReporteComprasOrden(f);
    else if (chosen(c.orden, "Acreedor"))
      ReporteComprasAcreedor(f);
  }

  void Export() override;

 private:
  struct OrderEntry {
    const char* entry;
    const char* button;
    rt::LongField* value;
  };
  // Initialised after both bases, so the pointers refer to fields of LOC that already exist.
  const OrderEntry orders_[3] = {{"?LOC:ORDENINICIAL", "?LOOKUPORDEN", &LOC.ORDENINICIAL},
                                 {"?LOC:ORDENFINAL", "?LOOKUPORDEN:2", &LOC.ORDENFINAL},
                                 {"?LOC:ORDENESPECIFICA", "?LOOKUPORDEN:3", &LOC.ORDENESPECIFICA}};

  bool lookUpOrder(std::int32_t& folio) const {
    // The request is tested first, so in view mode the lookup is not even called and the caller
    // sees a cancel.
    return request != cl::ViewRecord && EligeOrdenCompra(folio);
  }

  // Takes a copy of the fields, so one action works from one set of values from start to end.
  FiltroComprasCriteria criteria() const {
    FiltroComprasCriteria c;
    c.fechas = LOC.FECHAS.get();
    c.ordenes = LOC.ORDENES.get();
    c.acreedores = LOC.ACREEDORES.get();
    c.orden = LOC.ORDEN.get();
    c.fechaInicial = LOC.FECHAINICIAL;
    c.fechaFinal = LOC.FECHAFINAL;
    c.fechaEspecifica = LOC.FECHAESPECIFICA;
    c.ordenInicial = LOC.ORDENINICIAL.get();
    c.ordenFinal = LOC.ORDENFINAL.get();
    c.ordenEspecifica = LOC.ORDENESPECIFICA.get();
    c.acreedorInicial = LOC.ACREEDORINICIAL.get();
    c.acreedorFinal = LOC.ACREEDORFINAL.get();
    c.acreedorEspecifico = LOC.ACREEDORESPECIFICO.get();
    return c;
  }
};

// The sheet "compras.xls": one row per purchase that passes the filter, in
// the chosen order, with its creditor's name.
void Filtro::Export() {
  const FiltroComprasCriteria c = criteria();
  // The join finds each purchase's creditor by code and supplies COM.NOMBRE for the third cell.
  shell::SheetView source{cl::access(dict::compras),
                          {{&cl::access(dict::companias), &COM.KeyCodigo, &COMP.ACREEDOR}}};
  // Translates the chosen text into a sort field: "Orden de compra" becomes "comp:OrdenCompra".
  // All three choices are sorted here, since the sheet has no creditor level.
  source.order = shell::orderField(c.orden, {{"Fecha", "comp:Fecha"},
                                             {"Orden de compra", "comp:OrdenCompra"},
                                             {"Acreedor", "comp:Acreedor"}});
  source.filter = PurchaseFilter(c);
  using XW = shell::XlsWriter;
  using SC = shell::SheetCell;
  const XW::Align L = XW::AlignLeft, R = XW::AlignRight;
  shell::SheetLayout layout;
  layout.fileName = "compras.xls";
  layout.title = "Compras";
  layout.headerRow = 4;
  layout.skipEmptyCells = true;
  // The ten headings stand in the same order as the ten cells filled below; a column added or
  // moved must change in both lists. Only the first element names std::pair, and the other braces
  // take the type deduced from it.
  for (auto [heading, align] : {std::pair{"Fecha", R},
                                {"Orden de compra", R},
                                {"Acreedor", L},
                                {"Refacciones", R},
                                {"Llantas", R},
                                {"% Impuestos", R},
                                {"Subtotal", R},
                                {"Descuento", R},
                                {"Impuestos", R},
                                {"Total", R}})
    layout.columns.push_back({heading, align, align});
  layout.widths = [](XW& x) { x.SetColumnWidth(1, 10, 25); };
  // Reads the purchase and its joined creditor from the COMP and COM records, so it relies on both
  // holding the row being exported.
  shell::ExportView(source, layout, [](std::vector<SC>& cells) {
    // The sheet's number cells take a double, so decimals are converted here and not before.
    auto number = [](const rt::Decimal& d) { return SC::ofNumber(d.toDouble()); };
    cells = {SC::ofDate(COMP.FECHA),       SC::ofNumber(COMP.ORDENCOMPRA.get()),
             SC::ofText(COM.NOMBRE.get()), number(COMP.SUMAREFACCIONES),
             number(COMP.SUMALLANTAS),     number(COMP.PORCIMPUESTOS),
             number(COMP.SUBTOTAL),        number(COMP.DESCUENTO),
             number(COMP.IMPUESTOS),       number(COMP.TOTAL)};
  });
}

}  // namespace

// Runs the window until it closes; the queries and reports are started from inside it, and its own
// result is stored last.
void filtroCompras() {
  Filtro w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
