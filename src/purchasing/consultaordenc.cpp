/*
 * Shows purchase orders in three queries: one flat list, and two-level lists by status or by
 * creditor with a total, the notes and the requester. The flat query has its own window class,
 * while the two-level ones share OrderQuery and a common window, and differ by a TwoLevelMember
 * constant. That constant supplies the name, upper table, keys, find texts and column functions.
 * Each entry point runs its window to the end and leaves the result in cl::ResponseCode.
 */
#include "purchasing/consultaordenc.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "purchasing/updateordencompra.h"
#include "runtime/message.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"

namespace purchasing {

namespace {

using dict::COM;
using dict::EOC;
using dict::OCO;
using dict::PERS;

// The option that owns the purchase orders.
constexpr int kOption = 25;

// --- The flat query --------------------------------------------------------------

rt::WindowDecl flatDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseConsultaOrdenC";
  d.caption = "Consulta de órdenes de compra";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:1", "Por &1) Keyid").in("?CURRENTTAB"),
      rt::list("?BROWSE:1").in("?TAB:1").immediate().withTip("Ordenes de compra registradas"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::button("?VIEW:2", "&Ver"),
      rt::button("?INSERT:3", "&Agregar").beside().hidden(),
      rt::button("?CHANGE:3", "&Cambiar").beside().hidden(),
      rt::button("?DELETE:3", "&Borrar").beside().hidden(),
      rt::button("?CLOSE", "Cerrar").beside(),
  };
  return d;
}

shell::FlatQuerySettings flatSettings() {
  shell::FlatQuerySettings s;
  // List, sheet and close button are named here too, each spelled as in flatDeclaration; the names
  // must be kept in step.
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.viewButton = "?VIEW:2";
  s.insertButton = "?INSERT:3";
  s.changeButton = "?CHANGE:3";
  s.deleteButton = "?DELETE:3";
  s.closeButton = "?CLOSE";
  s.tab = "?TAB:1";
  // The left-hand texts are the order names a caller passes to BrowseConsultaOrdenC; the
  // right-hand ones are the fields they sort by.
  s.orders = {{"Fecha", "oco:Fecha"}, {"Acreedor", "oco:acreedor"}, {"Estatus", "oco:estatus"}};
  s.findDescriptor =
      "Folio|@n_10|oco:Folio|Fecha|@d6|oco:Fecha|Código|@s10|oco:Acreedor|Nombre|@s60|com:Nombre|"
      "Estatus|@s9|oco:Estatus|Total|@n-14.2|oco:Total|";
  s.form = updateOrdenCompra;
  s.option = kOption;
  return s;
}

class PorOrden : public shell::FlatQuery {
 public:
  // The base takes the filter first and the order last, the reverse of this constructor; both are
  // strings, so the compiler would not notice a swap.
  PorOrden(std::string order, std::string filter)
      : FlatQuery("BrowseConsultaOrdenC", flatDeclaration(), cl::relate(dict::ordComParent),
                  flatSettings(), std::move(filter), std::move(order)) {}

 protected:
  // Opened for the join in SetupBrowse, which takes the creditor's name from this table.
  int OpenTables() override { return UseTable(cl::access(dict::companias)); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, OCO.ACREEDOR);
    step_.Init();
    b.AddSortOrder(&step_, &OCO.Keyid);
    locator_.Init(0, OCO.ID);
    b.AddLocator(&locator_);
    b.AddField(OCO.FOLIO, {"Folio", 46, "@n_10", 'R', 2});
    b.AddField(OCO.FECHA, {"Fecha", 49, "@d6", 'R', 2});
    b.AddField(OCO.ACREEDOR, {"Código", 44, "@s10", 'L', 2, true, "Acreedor"});
    b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Acreedor"});
    b.AddField(OCO.ESTATUS, {"Estatus", 44, "@s9", 'L', 2});
    b.AddField(OCO.TOTAL, {"Total", 56, "@n-14.2", 'R', 2});
    // The order's ID and the creditor's code are carried without a column layout, behind the six
    // visible columns.
    b.AddField(OCO.ID);
    b.AddField(COM.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- The two-level queries ---------------------------------------------------------

struct LocRecord : rt::Record {
  // Holds the total shown below the lists; the window's declaration and its sums both refer to
  // this one field.
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTALIMPORTE{this, "TOTALIMPORTE", 15, 2};
};

struct Locals {
  LocRecord LOC;
};

// What the two share: the orders below with their total, notes and form.
shell::TwoLevelWindow twoLevelWindow(LocRecord& LOC) {
  // Holds only what both queries have in common. The tab's caption is blank here, and neither the
  // upper table nor the keys are set, because those come from the TwoLevelMember constant.
  shell::TwoLevelWindow w;
  w.decl.caption = "Ordenes de compra";
  w.decl.dialog = false;
  w.decl.controls = {
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:1", "").in("?CURRENTTAB"),
      rt::list("?BROWSE:1").in("?TAB:1").immediate(),
      rt::list("?LIST").in("?TAB:1").immediate().withTip("Ordenes de compra"),
      rt::entry("?PERS:NOMBRE", "Nombre:", "@s40", PERS.NOMBRE)
          .in("?TAB:1")
          .readOnly()
          .skip()
          .withTip("Nombre de la persona"),
      rt::entry("?LOC:TOTALIMPORTE", "Total:", "@n-17.2", LOC.TOTALIMPORTE)
          .in("?TAB:1")
          .readOnly()
          .skip(),
      rt::textBox("?OCO:NOTAS", "Notas:", OCO.NOTAS).in("?TAB:1").readOnly(),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::button("?VIEW", "&Ver"),
      rt::button("?INSERT", "&Insert").beside().hidden(),
      rt::button("?CHANGE", "&Change").beside().hidden(),
      rt::button("?DELETE", "&Delete").beside().hidden(),
      rt::button("?CLOSE", "Cerrar").beside(),
  };
  w.tab = "?TAB:1";
  shell::TwoLevelSettings& s = w.settings;
  s.upperList = "?BROWSE:1";
  s.lowerList = "?LIST";
  s.closeButton = "?CLOSE";
  s.viewButton = "?VIEW";
  s.insertButton = "?INSERT";
  s.changeButton = "?CHANGE";
  s.deleteButton = "?DELETE";
  s.upperSortHeader = true;
  s.lowerTable = &dict::ordComParent;
  s.sortHeader = true;
  // Adds up the listed orders' TOTAL into the field behind "?LOC:TOTALIMPORTE". The pointer refers
  // to the caller's LOC, which must outlive the window.
  s.sums = {{&OCO.TOTAL, &LOC.TOTALIMPORTE}};
  // The requesters' table has to be open because orderColumns joins it in both queries.
  s.tables = {&dict::personas};
  s.form = updateOrdenCompra;
  s.option = kOption;
  s.actionKeys = true;
  return w;
}

// The orders' columns, the requester's or the status beside their dates.
void orderColumns(shell::ListBrowse& b, bool byCreditor) {
  // Joined in both cases: by status the requester's name is a column, by creditor it feeds the
  // "?PERS:NOMBRE" entry.
  b.AddJoin(cl::access(dict::personas), PERS.KeyId, OCO.SOLICITA);
  b.AddField(OCO.FOLIO, {"Folio", 46, "@n_10", 'R', 2});
  b.AddField(OCO.FECHA, {"Fecha", 49, "@d6", 'R', 2});
  if (byCreditor)
    b.AddField(OCO.ESTATUS, {"Estatus", 100, "@s40", 'L', 2});
  else
    b.AddField(PERS.NOMBRE, {"Solicita", 120, "@s40", 'L', 2});
  b.AddField(OCO.SUMAREFACCIONES, {"Refacciones", 56, "@n-14.2", 'R', 2});
  b.AddField(OCO.SUMALLANTAS, {"Llantas", 56, "@n-14.2", 'R', 2});
  b.AddField(OCO.IMPUESTOS, {"Impuestos", 56, "@n-14.2", 'R', 2});
  b.AddField(OCO.TOTAL, {"Total", 56, "@n-14.2", 'R', 2});
  b.AddField(OCO.SOLICITA);
  // Carried without a column so that the notes box can follow the selected order.
  b.AddField(OCO.NOTAS);
  b.AddField(OCO.ID);
  // Carries the field that links the order to its upper row. The cast gives both branches the
  // common type rt::Field&, which the conditional operator needs when the two fields differ in
  // class.
  b.AddField(byCreditor ? static_cast<rt::Field&>(OCO.ACREEDOR) : OCO.ESTATUS);
  b.AddField(PERS.ID);
  // By status the name was already added as a column above, so it is added here only for the other
  // query.
  if (byCreditor) b.AddField(PERS.NOMBRE);
}

// Orders are tied to a status by its text: CONCEPTO is the upper link and KeyEstatus the lower
// key. The name entry is listed in .without because here the requester has a column of its own.
const shell::TwoLevelMember kEstatus{
    .name = "consultaOcEstatus",
    .tab = "Por estatus",
    .upperTip = "Estatus de orden de compra",
    .upper = &dict::estatusOC,
    .upperKey = &EOC.KeyConcepto,
    .upperLink = &EOC.CONCEPTO,
    .lowerKey = &OCO.KeyEstatus,
    .upperFind = "Estatus|@s40|eoc:Concepto|",
    .lowerFind =
        "Folio|@n_10|oco:Folio|Fecha|@d6|oco:Fecha|Solicita|@s40|pers:Nombre|Refacciones|@n-14.2|"
        "oco:SumaRefacciones|Llantas|@n-14.2|oco:SumaLlantas|Impuestos|@n-14.2|oco:Impuestos|"
        "Total|@n-14.2|oco:Total|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(EOC.CONCEPTO, {"Estatus", 160, "@s40", 'L', 2});
        },
    .lowerColumns = [](shell::ListBrowse& b) { orderColumns(b, false); },
    .without = {"?PERS:NOMBRE"}};

// showFilters recognises the query by creditor by the address of this constant, so this object
// itself must be passed along; a copy with equal contents would not match.
const shell::TwoLevelMember kAcreedor{
    .name = "consultaOcAcreedor",
    .tab = "Por acreedor",
    .upperTip = "Acreedores registrados",
    .upper = &dict::companias,
    .upperKey = &COM.KeyCodigo,
    .upperLink = &COM.CODIGO,
    .lowerKey = &OCO.KeyAcreedor,
    .upperFind = "Código|@s10|com:Codigo|Nombre|@s60|com:Nombre|",
    .lowerFind =
        "Folio|@n_10|oco:Folio|Fecha|@d6|oco:Fecha|Estatus|@s40|oco:Estatus|Refacciones|@n-14.2|"
        "oco:SumaRefacciones|Llantas|@n-14.2|oco:SumaLlantas|Impuestos|@n-14.2|oco:Impuestos|"
        "Total|@n-14.2|oco:Total|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(COM.CODIGO, {"Código", 45, "@s10", 'L', 2});
          b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2});
          b.AddField(COM.ID);
        },
    .lowerColumns = [](shell::ListBrowse& b) { orderColumns(b, true); }};

// A lower list without rows shows no order's notes or requester; the query
// by creditor shows the two filters it was given whenever its upper list
// takes its order.
class OrderQuery : public shell::TwoLevelTableOf<LocRecord> {
 public:
  // The base is initialised first and gets both strings as they are; only afterwards are they
  // moved into the members that showFilters reads.
  OrderQuery(const shell::TwoLevelMember& m, std::string detail, std::string master)
      : TwoLevelTableOf(m, twoLevelWindow, detail, master),
        detail_(std::move(detail)),
        master_(std::move(master)) {}

  int TakeEvent() override {
    const rt::Event& e = event();
    // Checked before the base handles the click, so the filters appear before the new order is
    // applied.
    if (e.event == rt::EventHeaderPressed && e.control == upper().listControl()) showFilters();
    // The base goes first because it may reload the lower list or close the window; the row count
    // below is meaningful only afterwards, and is not read once the window is killed.
    const int rc = TwoLevelQuery::TakeEvent();
    // The blank test keeps an empty list from redrawing the window on every event: after the first
    // clearing there is nothing left to clear, so display is skipped.
    if (!killed() && lower().Records() == 0 && (!OCO.NOTAS.isBlank() || !PERS.NOMBRE.isBlank())) {
      OCO.NOTAS.clear();
      PERS.NOMBRE.clear();
      window().display();
    }
    return rc;
  }

 protected:
  void WindowReady() override { showFilters(); }

 private:
  // Shows the upper list's filter first and the orders' filter second. The query by status returns
  // at once.
  void showFilters() {
    if (&member() != &kAcreedor) return;
    rt::message(master_, "");
    rt::message(detail_, "");
  }

  std::string detail_;
  std::string master_;
};

// Serves both two-level queries. The trace comes first, while the strings still hold their text.
void twoLevel(const shell::TwoLevelMember& m, std::string detail, std::string master) {
  cl::TraceCall(m.name, detail, master);
  OrderQuery w(m, std::move(detail), std::move(master));
  cl::ResponseCode = w.Run();
}

}  // namespace

void BrowseConsultaOrdenC(std::string order, std::string filter) {
  cl::TraceCall("BrowseConsultaOrdenC", order, filter);
  PorOrden w(std::move(order), std::move(filter));
  cl::ResponseCode = w.Run();
}

void consultaOcEstatus(std::string filter, std::string statuses) {
  twoLevel(kEstatus, std::move(filter), std::move(statuses));
}

// The parameters keep the order used throughout: the orders' own filter first, then the one for
// the upper list.
void consultaOcAcreedor(std::string filter, std::string creditors) {
  twoLevel(kAcreedor, std::move(filter), std::move(creditors));
}

}  // namespace purchasing
