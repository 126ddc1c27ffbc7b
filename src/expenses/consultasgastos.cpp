/*
 * Shows the miscellaneous expenses in two kinds of window, both of which total the amounts listed
 * and open the Updategasdiv form. Flat is a single list whose filter and order come from the
 * caller. The two-level windows list types, creditors or vehicles above and the matching expenses
 * below; one builder, twoLevelWindow, makes what they share, and a TwoLevelMember constant
 * supplies the tables, keys, links and columns that differ. The public functions take ready-made
 * filter texts and pass them on to these windows.
 */
#include "expenses/consultasgastos.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "expenses/gastosdiversos.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"

namespace expenses {

namespace {

using dict::COM;
using dict::GDI;
using dict::TGA;
using dict::UNI;

// The option that owns the expenses.
constexpr int kExpenseOption = 27;

// Holds the sum of GDI.IMPORTE over the listed expenses. Both kinds of window use this type,
// though their entries carry different names: ?LOC:TOTAL and ?LOC:TOTALIMPORTE.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL{this, "TOTAL", 15, 2};
};

// Kept apart so that Flat can have it as a base, built ahead of the window.
struct Locals {
  LocRecord LOC;
};

// Also the name of the one list in the flat query, which has no detail list.
constexpr const char* kMaster = "?Browse:1";
constexpr const char* kDetail = "?Browse:2";

// The form's buttons: "Ver" shown, the other three hidden.
void formButtons(std::vector<rt::ControlDecl>& c, const char* viewTip) {
  // The hidden buttons have to exist, because the settings of both kinds of window refer to
  // insert, change and delete by these control names.
  c.push_back(rt::button("?Insert", "&Insert").hidden());
  c.push_back(rt::button("?Change", "&Change").beside().hidden());
  c.push_back(rt::button("?Delete", "&Delete").beside().hidden());
  c.push_back(rt::button("?View", "&Ver").beside().withTip(viewTip));
}

// --- The flat query ----------------------------------------------------------------

rt::WindowDecl flatDeclaration(LocRecord& LOC) {
  // LOC.TOTAL is bound to the total entry here and is the target of the sum in flatSettings, so
  // both functions must be given the same record.
  rt::WindowDecl d;
  d.procedure = "BrowseConsultaGastosD";
  d.caption = "Gastos diversos";
  d.dialog = false;
  std::vector<rt::ControlDecl>& c = d.controls;
  c.push_back(rt::list(kMaster).immediate().withTip("Gastos diversos"));
  c.push_back(rt::sheet("?CurrentTab"));
  c.push_back(rt::tab("?Tab:1", "Por Id").in("?CurrentTab"));
  c.push_back(
      rt::entry("?LOC:TOTAL", "Total:", "@n-17.2", LOC.TOTAL).readOnly().skip().withTip("Total"));
  formButtons(c, "Consultar registro");
  c.push_back(rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"));
  return d;
}

// The control names here must match those made by flatDeclaration and formButtons; they are plain
// strings, so the compiler won't notice a mismatch.
shell::FlatQuerySettings flatSettings(LocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.list = kMaster;
  s.sheet = "?CurrentTab";
  s.closeButton = "?Close";
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.findDescriptor =
      "Fecha|@d6|gdi:Fecha|Código|@s10|gdi:Unidad|Descripción|@s30|UNI:Descripcion|Código|@s10|"
      "gdi:Acreedor|Nombre|@s60|com:Nombre|Factura|@s10|gdi:Factura|Concepto|@s60|gdi:Concepto|"
      "Tipo|@s40|gdi:Tipo|Importe|@n12.2|gdi:Importe|";
  s.sums = {{&GDI.IMPORTE, &LOC.TOTAL}};
  s.form = Updategasdiv;
  s.option = kExpenseOption;
  s.tab = "?Tab:1";
  // The first text of a pair is the order name a caller passes, the second the field to sort on:
  // "Acreedor" leads to GDI:Acreedor. The filter window offers these same four words, so a renamed
  // one must change there too.
  s.orders = {{"Fecha", "GDI:Fecha"},
              {"Unidad", "GDI:Unidad"},
              {"Acreedor", "GDI:Acreedor"},
              {"Tipo", "GDI:Tipo"}};
  return s;
}

// Locals comes first so that LOC is built before flatDeclaration and flatSettings take the address
// of its field in the constructor.
class Flat : private Locals, public shell::FlatQuery {
 public:
  Flat(std::string orden, std::string filter)
      : FlatQuery("BrowseConsultaGastosD", flatDeclaration(LOC), cl::relate(dict::gasdiv),
                  flatSettings(LOC), std::move(filter), std::move(orden)) {}

 protected:
  // Opens the two tables that SetupBrowse joins. A failure on the companies gives LevelFatal at
  // once; for the vehicles the level is handed back as it came.
  int OpenTables() override {
    if (UseTable(cl::access(dict::companias)) != cl::LevelBenign) return cl::LevelFatal;
    return UseTable(cl::access(dict::unidades));
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // An expense stores the codes of its creditor and vehicle; these joins bring in the name and
    // description for the columns below.
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, GDI.ACREEDOR);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, GDI.UNIDAD);
    step_.Init();
    // Order by expense number, which is also the field the locator searches. It is the order left
    // when the caller's name matches none of the pairs in flatSettings.
    b.AddSortOrder(&step_, &GDI.KeyId);
    locator_.Init(0, GDI.ID);
    b.AddLocator(&locator_);
    b.AddField(GDI.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(GDI.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(GDI.ACREEDOR, {"Código", 44, "@s10", 'L', 2, true, "Acreedor"});
    b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Acreedor"});
    b.AddField(GDI.FACTURA, {"Factura", 44, "@s10", 'L', 2});
    b.AddField(GDI.CONCEPTO, {"Concepto", 80, "@s60", 'L', 2});
    b.AddField(GDI.TIPO, {"Tipo", 80, "@s40", 'L', 2});
    b.AddField(GDI.IMPORTE, {"Importe", 44, "@n12.2", 'R', 2});
    // The number and the two joined codes have no heading or width; they go with the row without
    // being laid out as columns.
    b.AddField(GDI.ID);
    b.AddField(COM.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- The two-level queries -----------------------------------------------------------

// What the members share: the expenses below with their total and form;
// the upper list has no locator, the expenses show in the list's own
// colours.
shell::TwoLevelWindow twoLevelWindow(LocRecord& LOC) {
  // Builds the part that doesn't depend on the member. The tab's text is left blank here because
  // the wording, such as "Por tipo", belongs to the member.
  shell::TwoLevelWindow w;
  w.decl.caption = "Gastos diversos";
  w.decl.dialog = false;
  std::vector<rt::ControlDecl>& c = w.decl.controls;
  c.push_back(rt::list(kMaster).immediate());
  c.push_back(rt::sheet("?CurrentTab"));
  c.push_back(rt::tab("?Tab:1", "").in("?CurrentTab"));
  c.push_back(rt::list(kDetail).immediate().withTip("Gastos diversos"));
  c.push_back(rt::entry("?LOC:TOTALIMPORTE", "Total:", "@n-17.2", LOC.TOTAL)
                  .readOnly()
                  .skip()
                  .withTip("Total"));
  formButtons(c, "Consultar los datos del gasto");
  c.push_back(rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"));
  w.tab = "?Tab:1";
  shell::TwoLevelSettings& s = w.settings;
  s.upperList = kMaster;
  s.lowerList = kDetail;
  s.closeButton = "?Close";
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.upperSortHeader = true;
  s.lowerTable = &dict::gasdiv;
  s.sums = {{&GDI.IMPORTE, &LOC.TOTAL}};
  s.form = Updategasdiv;
  s.option = kExpenseOption;
  s.actionKeys = true;
  // Neither function captures anything: the member arrives as an argument, so the same window code
  // serves all three queries and leaves the columns to the member's own functions.
  w.upper = [](const shell::TwoLevelMember& m, shell::ListBrowse& b) {
    b.AddLocator(nullptr);
    m.upperColumns(b);
  };
  w.lower = [](const shell::TwoLevelMember& m, shell::ListBrowse& b) {
    b.oddBackground = -1;
    b.evenBackground = -1;
    m.lowerColumns(b);
  };
  return w;
}

// Lays out the expenses under a type or a creditor. The link is the expense field that ties a row
// to the upper list, GDI.TIPO or GDI.ACREEDOR; it is added without a heading because it would
// repeat the selected upper row.
void vehicleDescriptionColumns(shell::ListBrowse& b, rt::Field& link) {
  b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, GDI.UNIDAD);
  b.AddField(GDI.FECHA, {"Fecha", 45, "@d6", 'R', 2});
  b.AddField(GDI.CONCEPTO, {"Concepto", 240, "@s60", 'L', 2});
  b.AddField(UNI.DESCRIPCION, {"Unidad", 120, "@s30", 'L', 2});
  b.AddField(GDI.IMPORTE, {"Importe", 40, "@n12.2", 'R', 2});
  b.AddField(GDI.ID);
  b.AddField(link);
  b.AddField(GDI.UNIDAD);
  b.AddField(UNI.CODIGO);
}

// Goes with vehicleDescriptionColumns: the same four fields in the same order. A column changed in
// one should be changed in the other.
constexpr const char* kDescriptionFind =
    "Fecha|@d6|gdi:Fecha|Concepto|@s60|gdi:Concepto|Unidad|@s30|UNI:Descripcion|Importe|@n12.2|"
    "gdi:Importe|";

// The link is the type's text and not a code: TGA.CONCEPTO above is matched through KeyTipo with
// what the expense holds in GDI.TIPO. The vehicles are listed under tables because the lower
// columns join them.
const shell::TwoLevelMember kByType{
    .name = "consultaGDtipo",
    .tab = "Por tipo",
    .upperTip = "Tipos de gastos diversos",
    .upper = &dict::tipoGastos,
    .upperKey = &TGA.KeyConcepto,
    .upperLink = &TGA.CONCEPTO,
    .lowerKey = &GDI.KeyTipo,
    .upperFind = "Tipo de gasto|@s40|tga:Concepto|",
    .lowerFind = kDescriptionFind,
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(TGA.CONCEPTO, {"Tipo de gasto", 160, "@s40", 'L', 2});
        },
    .lowerColumns = [](shell::ListBrowse& b) { vehicleDescriptionColumns(b, GDI.TIPO); },
    .tables = {&dict::unidades}};

// The upper table is companias as a whole; nothing here limits it to creditors. That limit comes
// in the master filter, which gastosCreditorMaster adds for the filter window.
const shell::TwoLevelMember kByCreditor{
    .name = "consultaGDAcreedor",
    .tab = "Por acreedor",
    .upperTip = "Acreedores registrados",
    .upper = &dict::companias,
    .upperKey = &COM.KeyCodigo,
    .upperLink = &COM.CODIGO,
    .lowerKey = &GDI.KeyAcreedor,
    .upperFind = "Código|@s10|com:Codigo|Nombre|@s60|com:Nombre|",
    .lowerFind = kDescriptionFind,
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(COM.CODIGO, {"Código", 44, "@s10", 'L', 2});
          b.AddField(COM.NOMBRE, {"Nombre", 80, "@s60", 'L', 2});
          b.AddField(COM.ID);
        },
    .lowerColumns = [](shell::ListBrowse& b) { vehicleDescriptionColumns(b, GDI.ACREEDOR); },
    .tables = {&dict::unidades}};

// The vehicle is already the upper row, so the lower list shows the creditor's name in place of
// the vehicle's description. It therefore has its own find text and columns, and opens companias
// instead of unidades.
const shell::TwoLevelMember kByVehicle{
    .name = "consultaGDunidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &GDI.KeyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind =
        "Fecha|@d6|gdi:Fecha|Concepto|@s60|gdi:Concepto|Acreedor|@s60|com:Nombre|Importe|@n12.2|"
        "gdi:Importe|",
    .upperColumns = shell::vehicleColumns(45, 120),
    .lowerColumns =
        [](shell::ListBrowse& b) {
          b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, GDI.ACREEDOR);
          b.AddField(GDI.FECHA, {"Fecha", 45, "@d6", 'R', 2});
          b.AddField(GDI.CONCEPTO, {"Concepto", 171, "@s60", 'L', 2});
          b.AddField(COM.NOMBRE, {"Acreedor", 191, "@s60", 'L', 2});
          b.AddField(GDI.IMPORTE, {"Importe", 40, "@n12.2", 'R', 2});
          b.AddField(GDI.ID);
          b.AddField(GDI.UNIDAD);
          b.AddField(GDI.ACREEDOR);
          b.AddField(COM.CODIGO);
        },
    .tables = {&dict::companias}};

// twoLevelWindow is passed uncalled because it needs a LocRecord to bind to, and RunTwoLevel is
// given the type of that record, not an object.
void run(const shell::TwoLevelMember& m, std::string detail, std::string master) {
  shell::RunTwoLevel<LocRecord>(m, twoLevelWindow, std::move(detail), std::move(master));
}

}  // namespace

void BrowseConsultaGastosD(std::string orden, std::string filter) {
  // Must stay ahead of the next line, which moves both strings away and leaves nothing reliable to
  // trace.
  cl::TraceCall("BrowseConsultaGastosD", orden, filter);
  Flat w(std::move(orden), std::move(filter));
  cl::ResponseCode = w.Run();
}

// In this and the two functions below, detail filters the expenses and master the upper rows. Both
// are strings, so swapped arguments would still compile.
void consultaGDtipo(std::string detail, std::string master) {
  run(kByType, std::move(detail), std::move(master));
}

void consultaGDAcreedor(std::string detail, std::string master) {
  run(kByCreditor, std::move(detail), std::move(master));
}

void consultaGDunidad(std::string detail, std::string master) {
  run(kByVehicle, std::move(detail), std::move(master));
}

}  // namespace expenses
