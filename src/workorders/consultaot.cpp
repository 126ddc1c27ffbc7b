/*
 * Runs three queries over the work orders, with a running total and the work-order form behind the
 * buttons. The query by date is a single list with its own window class. The queries by vehicle
 * and by status put a parent list above the orders; they share one window layout and differ in a
 * constant that describes their keys, links and columns. Filters arrive as ready-made text from
 * the caller and are passed on to the shell's query classes.
 */
#include "workorders/consultaot.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/codelists.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"
#include "workorders/browseot.h"
#include "workorders/updateot.h"

namespace workorders {

namespace {

using dict::EST2;
using dict::OTP;
using dict::UNI;

// The option that owns the work orders.
constexpr int kOption = 10;

// Holds the sum shown under the list. It is a record field so that a screen control can be bound
// to it and the query can write to it.
struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTAL{this, "TOTAL", 15, 2};
};

// A base class rather than a member of the window: C++ builds bases in the order they are listed,
// so LOC exists before the window base that follows it receives references to it.
struct Locals {
  LocRecord LOC;
};

// Display only: the user cannot type in it and the cursor passes over it.
rt::ControlDecl total(LocRecord& LOC) {
  return rt::entry("?LOC:TOTAL", "Total:", "@n-17.2", LOC.TOTAL).readOnly().skip().withTip("Total");
}

// --- By date -----------------------------------------------------------------------

rt::WindowDecl fechaDeclaration(LocRecord& LOC) {
  // These names are in capitals, unlike those in browseOT, and must match the strings in
  // fechaSettings exactly.
  rt::WindowDecl d;
  d.procedure = "consultaOTFecha";
  d.caption = "Ordenes de trabajo";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip("Ordenes de trabajo"),
      rt::button("?VIEW:2", "&Ver"),
      rt::button("?INSERT:3", "&Agregar").beside(),
      rt::button("?CHANGE:3", "&Cambiar").beside(),
      rt::button("?DELETE:3", "&Eliminar").beside(),
      rt::staticText("?String1", "Control F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?TAB:2", "Por fecha").in("?CurrentTab"),
      total(LOC),
      rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

shell::FlatQuerySettings fechaSettings(LocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.viewButton = "?VIEW:2";
  s.insertButton = "?INSERT:3";
  s.changeButton = "?CHANGE:3";
  s.deleteButton = "?DELETE:3";
  s.closeButton = "?CLOSE";
  s.sortHeader = false;
  s.findDescriptor =
      "Folio|@n_10|otp:Folio|Expedición|@d6|otp:Expedicion|Cóigo|@s10|otp:Unidad|Descripción|"
      "@s40|UNI:Descripcion|Inicio|@d6|otp:Inicio|Recorrido|@n11|otp:Kilometraje|Estatus|@s10|"
      "otp:Estatus|Término|@d6|otp:Termino|Total|@n14.2|otp:Total|";
  s.form = updateOT;
  s.option = kOption;
  // Pairs the field to add up with the field that receives the sum, which is the one bound to
  // ?LOC:TOTAL. Orders of 100.00 and 250.50 in the list show 350.50.
  s.sums = {{&OTP.TOTAL, &LOC.TOTAL}};
  return s;
}

// Locals must stay the first base. The constructor passes LOC to fechaDeclaration and
// fechaSettings, which keep its address, before the FlatQuery base is built.
class PorFecha : private Locals, public shell::FlatQuery {
 public:
  explicit PorFecha(std::string filter)
      : FlatQuery("consultaOTFecha", fechaDeclaration(LOC), cl::relate(dict::otparent),
                  fechaSettings(LOC), std::move(filter)) {}

 protected:
  // One extra table is enough here, so its open result is returned as it is; the join in
  // SetupBrowse depends on it.
  int OpenTables() override { return UseTable(cl::access(dict::unidades)); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, OTP.UNIDAD);
    step_.Init();
    // Sort key and locator both go by issue date, so a typed date is searched in the order the
    // rows are shown.
    b.AddSortOrder(&step_, &OTP.KeyExpedicion);
    locator_.Init(0, OTP.EXPEDICION);
    b.AddLocator(&locator_);
    AddOrderColumns(b, VehicleColumns::CodeAndDescription, "Cóigo");
    b.AddField(UNI.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- By vehicle and by status --------------------------------------------------------

// What the two share: both lists in the tab, the total and the work order's
// form.
shell::TwoLevelWindow twoLevelWindow(LocRecord& LOC) {
  // The tab text and the procedure name are left out on purpose of the shared part: the member
  // constants carry them as `tab` and `name`. LOC is taken by reference and has to outlive the
  // window.
  shell::TwoLevelWindow w;
  w.decl.caption = "Ordenes de trabajo";
  w.decl.dialog = false;
  w.decl.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "").in("?CurrentTab"),
      rt::list("?LISTUNIDADES").in("?Tab:1").immediate(),
      total(LOC).in("?Tab:1"),
      rt::list("?BROWSE:OT").in("?Tab:1").immediate().withTip("Ordenes de trabajo"),
      rt::button("?View", "&Ver").in("?Tab:1"),
      rt::button("?Insert", "&Agregar").in("?Tab:1").beside(),
      rt::button("?Change", "&Cambiar").in("?Tab:1").beside(),
      rt::button("?Delete", "&Borrar").in("?Tab:1").beside(),
      rt::staticText("?String1", "Control F: Buscar").in("?Tab:1"),
      rt::button("?Close", "Volver").withTip("Cierra la ventana"),
  };
  w.tab = "?Tab:1";
  shell::TwoLevelSettings& s = w.settings;
  s.upperList = "?LISTUNIDADES";
  s.lowerList = "?BROWSE:OT";
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  // The lower list is otparent for both queries; the upper table is chosen by the member constant.
  s.lowerTable = &dict::otparent;
  s.sortHeader = true;
  s.sums = {{&OTP.TOTAL, &LOC.TOTAL}};
  s.form = updateOT;
  s.option = kOption;
  return w;
}

// Links a vehicle to its orders: the CODIGO of the selected row is looked for through KeyUnidad.
// Selecting vehicle "A12" lists the orders whose UNIDAD is "A12".
const shell::TwoLevelMember kUnidad{
    .name = "consultaOTUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &OTP.KeyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind =
        "Folio|@n_10|otp:Folio|Expedición|@d6|otp:Expedicion|Inicio|@d6|otp:Inicio|Recorrido|@n11|"
        "otp:Kilometraje|Estatus|@s10|otp:Estatus|Término|@d6|otp:Termino|Total|@n14.2|otp:Total|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(UNI.CODIGO, {"Código", 44, "@s10", 'L', 2});
          b.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2});
        },
    .lowerColumns =
        [](shell::ListBrowse& b) {
          // The selected vehicle already stands in the upper list, so its columns are not repeated
          // for the orders. UNIDAD is still carried, hidden, as the link field.
          AddOrderColumns(b, VehicleColumns::None);
          b.AddField(OTP.UNIDAD);
        }};

// The link is the status text itself, not a number: CONCEPTO of the selected row is matched with
// the orders through KeyEstatus. Orders of different vehicles share a status, so the lower list
// shows the vehicle's description and `tables` adds unidades for the join.
const shell::TwoLevelMember kEstatus{
    .name = "consultaOTEstatus",
    .tab = "Por estatus",
    .upperTip = "Estatus orden de trabajo",
    .upper = &dict::EstatusOrdenTrabajo,
    .upperKey = &EST2.KeyConcepto,
    .upperLink = &EST2.CONCEPTO,
    .lowerKey = &OTP.KeyEstatus,
    .upperFind = "Estatus|@s40|EST2:Concepto|",
    .lowerFind =
        "Folio|@n_10|otp:Folio|Expedición|@d6|otp:Expedicion|Descripción|@s30|UNI:Descripcion|"
        "Inicio|@d6|otp:Inicio|Recorrido|@n11|otp:Kilometraje|Estatus|@s10|otp:Estatus|Término|"
        "@d6|otp:Termino|Total|@n14.2|otp:Total|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(EST2.CONCEPTO, {"Estatus", 160, "@s40", 'L', 2});
          // Carried unseen because the status filter built in filtroOT tests est2:Tipo.
          b.AddField(EST2.TIPO);
        },
    .lowerColumns =
        [](shell::ListBrowse& b) {
          b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, OTP.UNIDAD);
          AddOrderColumns(b, VehicleColumns::Description);
          b.AddField(OTP.UNIDAD);
        },
    .tables = {&dict::unidades}};

}  // namespace

void consultaOTFecha(std::string filter) {
  // Traced before the move below, which may leave `filter` empty.
  cl::TraceCall("consultaOTFecha", filter);
  PorFecha w(std::move(filter));
  cl::ResponseCode = w.Run();
}

void consultaOTUnidad(std::string filter, std::string vehicles) {
  // LocRecord is the type the template needs to match the parameter of twoLevelWindow, which
  // receives the record holding the total.
  shell::RunTwoLevel<LocRecord>(kUnidad, twoLevelWindow, std::move(filter), std::move(vehicles));
}

void consultaOTEstatus(std::string filter, std::string statuses) {
  shell::RunTwoLevel<LocRecord>(kEstatus, twoLevelWindow, std::move(filter), std::move(statuses));
}

}  // namespace workorders
