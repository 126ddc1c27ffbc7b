/*
 * Shows purchases in two browse windows, one flat and one that lists them under their creditors,
 * each with a total field. Each entry point traces its arguments, builds the window object on the
 * stack, runs it and leaves the result in cl::ResponseCode. The object hands its declaration and
 * settings to a shell base class, whose overridden hooks then open tables and add columns.
 * Controls are tied together by name, so a declaration and its settings must agree.
 */
#include "purchasing/consultacompras.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "purchasing/updatecompras.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"

namespace purchasing {

namespace {

using dict::COM;
using dict::COMP;

// The option that owns the purchases.
constexpr int kOption = 26;

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL{this, "TOTAL", 15, 2};
};

// A base class and not a member: bases are built in the order they are listed, so LOC exists
// before the shell base receives a declaration and settings that refer to LOC.TOTAL. As a member
// it would be built after that base.
struct Locals {
  LocRecord LOC;
};

// --- The flat query --------------------------------------------------------------

rt::WindowDecl flatDeclaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "BrowseConsultaCompras";
  d.caption = "Compras";
  d.dialog = false;
  // flatSettings looks up the buttons and the tab by these names, so a renamed control must change
  // in both functions. The three editing buttons start hidden.
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por folio").in("?CurrentTab"),
      rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Compras registradas"),
      rt::entry("?LOC:TOTAL", "Total:", "@n-17.2", LOC.TOTAL)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Total"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?View:2", "&Ver"),
      rt::button("?Insert:3", "&Agregar").beside().hidden(),
      rt::button("?Change:3", "&Cambiar").beside().hidden(),
      rt::button("?Delete:3", "&Borrar").beside().hidden(),
      rt::button("?Close", "Cerrar").beside(),
  };
  return d;
}

shell::FlatQuerySettings flatSettings(LocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.tab = "?Tab:1";
  // Each pair maps an order name, compared as text with what the caller passes, to the field that
  // sorts the list.
  s.orders = {{"Fecha", "comp:Fecha"}, {"Orden de compra", "comp:OrdenCompra"}};
  // Triples of caption, picture and field, each part closed by a bar. The two literals are joined
  // by the compiler, so the "Código" triple runs across the break.
  s.findDescriptor =
      "Folio|@n_10|comp:Folio|O. Compra|@n_10|comp:OrdenCompra|Fecha|@d6|comp:Fecha|Código|@s10|"
      "comp:Acreedor|Nombre|@s60|com:Nombre|Total|@n-14.2|comp:Total|";
  s.form = UpdateCompras;
  s.option = kOption;
  // Keeps the address of LOC.TOTAL, so the record must live as long as the window that uses these
  // settings.
  s.sums = {{&COMP.TOTAL, &LOC.TOTAL}};
  return s;
}

class PorFecha : private Locals, public shell::FlatQuery {
 public:
  // FlatQuery takes the filter before the order, the reverse of this constructor. Both are
  // strings, so a swap would still compile.
  PorFecha(std::string order, std::string filter)
      : FlatQuery("BrowseConsultaCompras", flatDeclaration(LOC), cl::relate(dict::compras),
                  flatSettings(LOC), std::move(filter), std::move(order)) {}

 protected:
  int OpenTables() override { return UseTable(cl::access(dict::companias)); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // Finds the creditor whose code equals the purchase's ACREEDOR; the "Nombre" column depends on
    // this join, and the join on OpenTables having opened the table.
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, COMP.ACREEDOR);
    // The step and the locator are initialised before their addresses are handed to the browse,
    // and are members so that they live as long as it does.
    step_.Init();
    b.AddSortOrder(&step_, &COMP.Keyid);
    locator_.Init(0, COMP.ID);
    b.AddLocator(&locator_);
    b.AddField(COMP.FOLIO, {"Folio", 44, "@n_10", 'R', 2});
    b.AddField(COMP.ORDENCOMPRA, {"O. Compra", 48, "@n_10", 'R', 2});
    b.AddField(COMP.FECHA, {"Fecha", 48, "@d6", 'R', 2});
    b.AddField(COMP.ACREEDOR, {"Código", 44, "@s10", 'L', 2, true, "Acreedor"});
    b.AddField(COM.NOMBRE, {"Nombre", 246, "@s60", 'L', 2, true, "Acreedor"});
    b.AddField(COMP.TOTAL, {"Total", 56, "@n-14.2", 'R', 2});
    // These last two have no column layout: they travel with the row as its identifier and the
    // join's key.
    b.AddField(COMP.ID);
    b.AddField(COM.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- The query by creditor -------------------------------------------------------

rt::WindowDecl creditorDeclaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "consultaCompraAcreedor";
  d.caption = "Compras";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por acreedor").in("?CurrentTab"),
      rt::list("?Upper").in("?Tab:1").immediate().withTip("Acreedores registrados"),
      rt::list("?Lower").in("?Tab:1").immediate().withTip("Compras"),
      rt::entry("?LOC:TOTAL", "Total:", "@n-17.2", LOC.TOTAL)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Total"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?View", "&Ver"),
      rt::button("?Insert", "&Insert").beside().hidden(),
      rt::button("?Change", "&Change").beside().hidden(),
      rt::button("?Delete", "&Delete").beside().hidden(),
      rt::button("?Close", "Cerrar").beside(),
  };
  return d;
}

shell::TwoLevelSettings creditorSettings(LocRecord& LOC) {
  shell::TwoLevelSettings s;
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.upperTable = &dict::companias;
  // The upper key and link are the creditor's code and the lower key is the purchases' key by
  // creditor; together they tie a purchase to the creditor above it.
  s.upperKey = &COM.KeyCodigo;
  s.upperLink = &COM.CODIGO;
  s.upperFind = "Código|@s10|com:Codigo|Nombre|@s60|com:Nombre|";
  s.upperSortHeader = true;
  s.lowerTable = &dict::compras;
  s.lowerKey = &COMP.KeyAcreedor;
  s.lowerFind =
      "Folio|@n_10|comp:Folio|Orden Compra|@n_10|comp:OrdenCompra|Fecha|@d6|comp:Fecha|Sub "
      "total|@n-14.2|comp:SubTotal|Descuento|@n-14.2|comp:Descuento|Impuestos|@n-14.2|"
      "comp:Impuestos|Total|@n-14.2|comp:Total|";
  s.sortHeader = true;
  s.sums = {{&COMP.TOTAL, &LOC.TOTAL}};
  s.form = UpdateCompras;
  s.option = kOption;
  s.actionKeys = true;
  return s;
}

class PorAcreedor : private Locals, public shell::TwoLevelQuery {
 public:
  // The detail filter applies to the purchases and the master filter to the creditors.
  PorAcreedor(std::string detail, std::string master)
      : TwoLevelQuery("consultaCompraAcreedor", creditorDeclaration(LOC), creditorSettings(LOC),
                      std::move(detail), std::move(master)) {}

 protected:
  void SetupUpper(shell::ListBrowse& b) override {
    b.AddField(COM.CODIGO, {"Código", 44, "@s10", 'L', 2});
    b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2});
    b.AddField(COM.ID);
  }

  void SetupLower(shell::ListBrowse& b) override {
    b.AddField(COMP.FOLIO, {"Folio", 40, "@n_10", 'R', 2});
    b.AddField(COMP.ORDENCOMPRA, {"Orden Compra", 51, "@n_10", 'R', 2});
    b.AddField(COMP.FECHA, {"Fecha", 40, "@d6", 'R', 2});
    b.AddField(COMP.SUBTOTAL, {"Sub total", 56, "@n-14.2", 'R', 2});
    b.AddField(COMP.DESCUENTO, {"Descuento", 56, "@n-14.2", 'R', 2});
    b.AddField(COMP.IMPUESTOS, {"Impuestos", 56, "@n-14.2", 'R', 2});
    b.AddField(COMP.TOTAL, {"Total", 56, "@n-14.2", 'R', 2});
    b.AddField(COMP.ID);
    // The linking field gets no column, since the creditor already stands in the upper list.
    b.AddField(COMP.ACREEDOR);
  }
};

}  // namespace

void BrowseConsultaCompras(std::string order, std::string filter) {
  // Traced before the next line moves the strings away.
  cl::TraceCall("BrowseConsultaCompras", order, filter);
  PorFecha w(std::move(order), std::move(filter));
  cl::ResponseCode = w.Run();
}

void consultaCompraAcreedor(std::string filter, std::string creditors) {
  cl::TraceCall("consultaCompraAcreedor", filter, creditors);
  PorAcreedor w(std::move(filter), std::move(creditors));
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
