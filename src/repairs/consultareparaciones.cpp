/*
 * Shows the recorded repairs in five views: one flat list by date and four two-level ones by
 * vehicle, workshop, type and status. The flat view is a window class of its own, ConsultaFecha,
 * with buttons that open the repair form. The other four are only descriptions, TwoLevelMember
 * constants that pair an upper table with the key that finds its repairs, and run() hands them to
 * RunTwoLevel with a shared window builder. Every view adds up REP.TOTAL into a LOC record and
 * shows it as its total.
 */
#include "repairs/consultareparaciones.h"

#include <functional>

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "repairs/updatereparaciones.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"

namespace repairs {

namespace {

using dict::COM;
using dict::ESE;
using dict::REP;
using dict::TIP4;
using dict::UNI;

// The option that owns the repairs.
constexpr int kOption = 12;

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL{this, "TOTAL", 15, 2};
};

// Wraps the record so that it can be a base class of ConsultaFecha and be built before the window
// that refers to it.
struct Locals {
  LocRecord LOC;
};

// --- By date -----------------------------------------------------------------------

rt::WindowDecl flatDeclaration(LocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = "BrowseConsultaReparaciones";
  d.caption = "Reparaciones realizadas";
  d.dialog = false;
  d.controls = {
      rt::staticText("?String1", "Control F: Buscar"),
      rt::list("?Browse:1").immediate().withTip("Reparaciones registradas"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por fecha").in("?CurrentTab"),
      rt::entry("?LOC:TOTAL", "Total:", "@n-17.2", LOC.TOTAL).readOnly().skip().withTip("Total"),
      rt::button("?View:3", "&Ver"),
      rt::button("?Insert:4", "&Agregar").beside(),
      rt::button("?Change:4", "&Cambiar").beside(),
      rt::button("?Delete:4", "&Borrar").beside(),
      rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::FlatQuerySettings flatSettings(LocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.viewButton = "?View:3";
  s.insertButton = "?Insert:4";
  s.changeButton = "?Change:4";
  s.deleteButton = "?Delete:4";
  // Heading, picture and field in turn, in the same order as the columns of SetupBrowse. The
  // heading Código occurs twice, once for the vehicle and once for the workshop, so the field name
  // tells them apart.
  s.findDescriptor =
      "Fecha|@d6|rep:Fecha|Folio|@n_10|rep:Folio|Orden|@n_10|rep:Orden|Código|@s10|rep:Unidad|"
      "Descripción|@s30|UNI:Descripcion|Código|@s10|rep:Empresa|Nombre|@s60|com:Nombre|Tipo|@s40|"
      "rep:Tipo|Estatus|@s40|rep:Estatus|Total|@n14.2|rep:Total|";
  s.forceOpen = false;
  s.sortHeader = false;
  s.form = UpdateReparaciones;
  // Pairs the field to add up with the field that receives the sum; ?LOC:TOTAL displays the
  // latter.
  s.sums = {{&REP.TOTAL, &LOC.TOTAL}};
  s.option = kOption;
  return s;
}

// Locals stands first among the bases, and bases are built in that order. flatDeclaration and
// flatSettings both take references into LOC, which must be constructed by then.
class ConsultaFecha : private Locals, public shell::FlatQuery {
 public:
  explicit ConsultaFecha(std::string filter)
      : FlatQuery("BrowseConsultaReparaciones", flatDeclaration(LOC),
                  cl::relate(dict::reparaciones), flatSettings(LOC), std::move(filter)) {}

 protected:
  int OpenTables() override {
    if (UseTable(cl::access(dict::companias)) != cl::LevelBenign) return cl::LevelFatal;
    return UseTable(cl::access(dict::unidades));
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // Both joins are there for text: the workshop's name and the vehicle's description, which this
    // list takes from the joined rows by the codes in the repair.
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, REP.EMPRESA);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, REP.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &REP.KeyFecha);
    locator_.Init(0, REP.FECHA);
    b.AddLocator(&locator_);
    b.AddField(REP.FECHA, {"Fecha", 48, "@d6", 'R', 2});
    b.AddField(REP.FOLIO, {"Folio", 46, "@n_10", 'R', 2});
    b.AddField(REP.ORDEN, {"Orden", 46, "@n_10", 'R', 2});
    b.AddField(REP.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(REP.EMPRESA, {"Código", 40, "@s10", 'L', 2, true, "Taller"});
    b.AddField(COM.NOMBRE, {"Nombre", 198, "@s60", 'L', 2, true, "Taller"});
    b.AddField(REP.TIPO, {"Tipo", 106, "@s40", 'L', 2});
    b.AddField(REP.ESTATUS, {"Estatus", 106, "@s40", 'L', 2});
    b.AddField(REP.TOTAL, {"Total", 56, "@n14.2", 'R', 2});
    // Codes of the joined rows, kept with the row but given no column.
    b.AddField(COM.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- Two levels ---------------------------------------------------------------------

// What the members share: both lists in the tab and the total.
shell::TwoLevelWindow twoLevelWindow(LocRecord& LOC) {
  // The tab is declared with an empty text because each member brings its own in .tab, along with
  // its .name; w.tab says which control is meant. The total entry is bound to the LOC passed in,
  // so that record has to live as long as the window.
  shell::TwoLevelWindow w;
  w.decl.caption = "Reparaciones";
  w.decl.dialog = false;
  w.decl.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "").in("?CurrentTab"),
      rt::list("?Upper").in("?Tab:1").immediate(),
      rt::list("?Lower").in("?Tab:1").beside().immediate(),
      rt::entry("?LOC:TOTAL", "Total:", "@n-17.2", LOC.TOTAL)
          .in("?Tab:1")
          .readOnly()
          .skip()
          .withTip("Total"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  w.tab = "?Tab:1";
  // The lower list is the repairs in all four views; what changes is the upper table and the key
  // between the two.
  w.settings.lowerTable = &dict::reparaciones;
  w.settings.sums = {{&REP.TOTAL, &LOC.TOTAL}};
  return w;
}

// The repairs' vehicles (the "Unidad" column).
void joinVehicle(shell::ListBrowse& b) {
  // The join needs the vehicles table, so a member whose lower list uses it names unidades in
  // .tables. kByVehicle does without the join: its upper list already is the vehicles.
  b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, REP.UNIDAD);
}

// The first three columns of every member's repairs.
void folioOrderDate(shell::ListBrowse& b) {
  b.AddField(REP.FOLIO, {"Folio", 47, "@n_10", 'R', 2});
  b.AddField(REP.ORDEN, {"Orden", 47, "@n_10", 'R', 2});
  b.AddField(REP.FECHA, {"Fecha", 47, "@d6", 'R', 2, true, {}, 'C'});
}

// The repairs with their vehicle, description and status (type and status
// members).
void withVehicleAndStatus(shell::ListBrowse& b) {
  joinVehicle(b);
  folioOrderDate(b);
  b.AddField(UNI.DESCRIPCION, {"Unidad", 124, "@s30", 'L', 2});
  b.AddField(REP.DESCRIPCION, {"Descripción", 159, "@s60", 'L', 2});
  b.AddField(REP.ESTATUS, {"Estatus", 119, "@s40", 'L', 2});
  b.AddField(REP.TOTAL, {"Total", 56, "@n14.2", 'R', 2});
  b.AddField(REP.UNIDAD);
}

// Shared by the type and status members. Its entries follow the visible columns of
// withVehicleAndStatus one for one, from Folio to Total, so the two change together.
const char* const kWithVehicleFind =
    "Folio|@n_10|rep:Folio|Orden|@n_10|rep:Orden|Fecha|@d6|rep:Fecha|Unidad|@s30|UNI:Descripcion|"
    "Descripción|@s60|rep:Descripcion|Estatus|@s40|rep:Estatus|Total|@n14.2|rep:Total|";

// The selected row's upperLink value is looked up through lowerKey: a vehicle with code A1 shows
// the repairs whose UNIDAD is A1. The dotted names are C++20 designated initialisers, which have
// to keep the order in which TwoLevelMember declares its fields.
const shell::TwoLevelMember kByVehicle{
    .name = "consultaReparacionesUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &REP.KeyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind =
        "Folio|@n_10|rep:Folio|Orden|@n_10|rep:Orden|Fecha|@d6|rep:Fecha|Descripción|@s60|"
        "rep:Descripcion|Estatus|@s40|rep:Estatus|Total|@n14.2|rep:Total|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(UNI.CODIGO, {"Código", 45, "@s10", 'L', 2});
          b.AddField(UNI.DESCRIPCION, {"Descripción", 80, "@s30", 'L', 2});
        },
    .lowerColumns =
        [](shell::ListBrowse& b) {
          folioOrderDate(b);
          b.AddField(REP.DESCRIPCION, {"Descripción", 243, "@s60", 'L', 2});
          b.AddField(REP.ESTATUS, {"Estatus", 162, "@s40", 'L', 2});
          b.AddField(REP.TOTAL, {"Total", 56, "@n14.2", 'R', 2});
        },
    .lowerTip = "Reparaciones de la unidad"};

// Repairs are matched through REP.KeyEmpresa to the company's code. The status has no column here,
// and lowerFind leaves it out to match.
const shell::TwoLevelMember kByWorkshop{
    .name = "consultaReparacionesTaller",
    .tab = "Por taller",
    .upperTip = "Unidades registradas",
    .upper = &dict::companias,
    .upperKey = &COM.KeyCodigo,
    .upperLink = &COM.CODIGO,
    .lowerKey = &REP.KeyEmpresa,
    .upperFind = "Código|@s10|com:Codigo|Nombre|@s60|com:Nombre|",
    .lowerFind =
        "Folio|@n_10|rep:Folio|Orden|@n_10|rep:Orden|Fecha|@d6|rep:Fecha|Unidad|@s30|"
        "UNI:Descripcion|Descripción|@s60|rep:Descripcion|Total|@n14.2|rep:Total|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(COM.CODIGO, {"Código", 45, "@s10", 'L', 2});
          b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2});
        },
    .lowerColumns =
        [](shell::ListBrowse& b) {
          joinVehicle(b);
          folioOrderDate(b);
          b.AddField(UNI.DESCRIPCION, {"Unidad", 159, "@s30", 'L', 2});
          b.AddField(REP.DESCRIPCION, {"Descripción", 243, "@s60", 'L', 2});
          b.AddField(REP.TOTAL, {"Total", 56, "@n14.2", 'R', 2});
          b.AddField(REP.UNIDAD);
        },
    .tables = {&dict::unidades},
    .lowerTip = "Reparaciones del taller"};

// Type and repair are linked by the type's text, not by a number: the CONCEPTO of the upper row is
// what REP.KeyTipo is searched for.
const shell::TwoLevelMember kByType{.name = "consultaReparacionesTipo",
                                    .tab = "Por tipo",
                                    .upperTip = "Tipos de reparación",
                                    .upper = &dict::TipoReparacion,
                                    .upperKey = &TIP4.KeyConcepto,
                                    .upperLink = &TIP4.CONCEPTO,
                                    .lowerKey = &REP.KeyTipo,
                                    .upperFind = "Tipo|@s40|TIP4:Concepto|",
                                    .lowerFind = kWithVehicleFind,
                                    .upperColumns =
                                        [](shell::ListBrowse& b) {
                                          b.AddField(TIP4.CONCEPTO, {"Tipo", 160, "@s40", 'L', 2});
                                        },
                                    .lowerColumns = withVehicleAndStatus,
                                    .tables = {&dict::unidades},
                                    .lowerTip = "Reparaciones por tipo"};

// Works like kByType, with the status text as the link. The lower columns and their search string
// are shared with it, so a change to withVehicleAndStatus shows in both views.
const shell::TwoLevelMember kByStatus{
    .name = "consultaReparacionesEstatus",
    .tab = "Por estatus",
    .upperTip = "Estatus de reparaciones",
    .upper = &dict::EstatusReparacion,
    .upperKey = &ESE.KeyConcepto,
    .upperLink = &ESE.CONCEPTO,
    .lowerKey = &REP.KeyEstatus,
    .upperFind = "Estatus|@s40|ese:Concepto|",
    .lowerFind = kWithVehicleFind,
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(ESE.CONCEPTO, {"Estatus", 160, "@s40", 'L', 2});
        },
    .lowerColumns = withVehicleAndStatus,
    .tables = {&dict::unidades},
    .lowerTip = "Reparaciones por estatus"};

// twoLevelWindow is passed as a function, not called, because it needs a LocRecord to build the
// window with. The strings go on in the order detail, master; both have the same type, so the
// compiler would not notice a swap.
void run(const shell::TwoLevelMember& m, std::string detail, std::string master) {
  shell::RunTwoLevel<LocRecord>(m, twoLevelWindow, std::move(detail), std::move(master));
}

}  // namespace

void BrowseConsultaReparaciones(std::string orden, std::string filtro) {
  // Traced before filtro is moved into the window, after which its text can no longer be relied
  // on. orden goes no further than this trace; the list keeps to its date order.
  cl::TraceCall("BrowseConsultaReparaciones", orden, filtro);
  ConsultaFecha w(std::move(filtro));
  cl::ResponseCode = w.Run();
}

// This and the three functions after it differ in the member alone; the arguments pass straight
// through to run().
void consultaReparacionesUnidad(std::string detail, std::string master) {
  run(kByVehicle, std::move(detail), std::move(master));
}

void consultaReparacionesTaller(std::string detail, std::string master) {
  run(kByWorkshop, std::move(detail), std::move(master));
}

void consultaReparacionesTipo(std::string detail, std::string master) {
  run(kByType, std::move(detail), std::move(master));
}

void consultaReparacionesEstatus(std::string detail, std::string master) {
  run(kByStatus, std::move(detail), std::move(master));
}

}  // namespace repairs
