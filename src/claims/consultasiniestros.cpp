/*
 * Offers the claims for consultation in two kinds of window. BrowseConsultaSiniestros opens
 * ByDate, one flat list that the caller can order and filter. The other three show a list of
 * vehicles, types or drivers above the claims of the selected one; they share twoLevelWindow for
 * the window and its totals and frame for the common columns, while byVehicle, byType and byDriver
 * supply only what differs. All of them use the form UpdateSiniestros and the same option number.
 */
#include "claims/consultasiniestros.h"

#include "claims/updatesiniestros.h"
#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/flatquery.h"
#include "shell/registerquery.h"

namespace claims {

namespace {

using dict::CHO;
using dict::COM;
using dict::SIN;
using dict::TSI;
using dict::UNI;

// The option that owns the claims.
constexpr int kOption = 22;

// --- By date (any order) -----------------------------------------------------

rt::WindowDecl flatDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseConsultaSiniestros";
  d.id = "P39$QUICKWINDOW";
  d.caption = "Siniestros";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por fecha").in("?CURRENTTAB"),
      rt::list("?BROWSE:1").in("?TAB:2").immediate().withTip("Siniestros registrados"),
      rt::staticText("?STRING1", "Control F: Buscar"),
      rt::button("?VIEW:2", "&Ver").withTip("Consultar registro"),
      rt::button("?DELETE:3", "&Borrar").beside().hidden().withTip("Borrar registro"),
      rt::button("?CLOSE", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

// The ids here must match those in flatDeclaration, where the delete button is named but hidden.
shell::FlatQuerySettings flatSettings() {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.viewButton = "?VIEW:2";
  s.deleteButton = "?DELETE:3";
  s.closeButton = "?CLOSE";
  // Read in threes: heading, display picture, field. The insurer's code and name come last, as
  // they do in the list's columns.
  s.findDescriptor =
      "Id|@n_10|sin:Id|Fecha|@d6|sin:Fecha|Hora|@t1|sin:Hora|Código|@s10|sin:Unidad|Descripción|"
      "@s30|UNI:Descripcion|Cóigo|@s10|sin:Chofer|Nombre|@s30|CHO:Nombre|Lugar|@s60|sin:Lugar|"
      "Tipo|@s40|sin:Tipo|Código|@s10|sin:Aseguradora|Nombre|@s60|com:Nombre|";
  s.evenBackground = cl::kWhite;
  // "Ver" is the only way to the form.
  s.actionKeys = false;
  s.editViaPopup = false;
  s.form = UpdateSiniestros;
  s.option = kOption;
  s.tab = "?TAB:2";
  // Each pair is the label of an order and the claim field it sorts by.
  s.orders = {{"Fecha", "sin:Fecha"},
              {"Unidad", "sin:Unidad"},
              {"Chofer", "sin:Chofer"},
              {"Tipo", "sin:tipo"}};
  return s;
}

class ByDate : public shell::FlatQuery {
 public:
  // Takes the order first, as BrowseConsultaSiniestros does, but FlatQuery wants the filter first.
  // Both are strings, so the compiler would not notice if they were swapped.
  ByDate(std::string order, std::string filter)
      : FlatQuery("BrowseConsultaSiniestros", flatDeclaration(), cl::relate(dict::siniestros),
                  flatSettings(), std::move(filter), std::move(order)) {}

 protected:
  // The claim stores codes alone; the three joins bring in the insurer, driver and vehicle whose
  // names fill the columns.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, SIN.ASEGURADORA);
    b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, SIN.CHOFER);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, SIN.UNIDAD);
    step_.Init();
    // Dates are held as day numbers, so the same long-integer step that serves a numeric key
    // serves the date key, and the locator searches by date.
    b.AddSortOrder(&step_, &SIN.keyFecha);
    locator_.Init(0, SIN.FECHA);
    b.AddLocator(&locator_);
    b.AddField(SIN.ID, {"Id", 43, "@n_10", 'R', 2});
    b.AddField(SIN.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(SIN.HORA, {"Hora", 24, "@t1", 'R', 2});
    b.AddField(SIN.UNIDAD, {"Código", 45, "@s10", 'L', 2, true, "Uniad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 124, "@s30", 'L', 2, true, "Uniad"});
    b.AddField(SIN.CHOFER, {"Cóigo", 44, "@s10", 'L', 2, true, "Chofer"});
    b.AddField(CHO.NOMBRE, {"Nombre", 125, "@s30", 'L', 2, true, "Chofer"});
    b.AddField(SIN.LUGAR, {"Lugar", 80, "@s60", 'L', 2});
    b.AddField(SIN.TIPO, {"Tipo", 80, "@s40", 'L', 2});
    b.AddField(SIN.ASEGURADORA, {"Código", 45, "@s10", 'L', 2, true, "Aseguradora"});
    b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Aseguradora"});
    // The codes on the joined side are added without a column; the list already shows the claim's
    // own copies of them.
    b.AddField(COM.CODIGO);
    b.AddField(CHO.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

// --- By vehicle, type and driver ------------------------------------------------

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  // These three fields receive the totals of the claims listed below the selected row;
  // twoLevelWindow pairs each with its source field and shows it in a read-only entry.
  rt::DecimalField TOTALDANOS{this, "TOTALDANOS", 15, 2};
  rt::DecimalField TOTALCUBIERTO{this, "TOTALCUBIERTO", 15, 2};
  rt::DecimalField TOTALDEDUCIBLE{this, "TOTALDEDUCIBLE", 15, 2};
};

// Declared ahead because twoLevelWindow passes it on before its definition.
void frame(const shell::TwoLevelMember& m, shell::ListBrowse& b);

// Builds the part of the window that the three two-level queries share. The entries and the sums
// refer to the fields of LOC, so that record must outlive the window; run leaves its creation to
// RunTwoLevel by naming the type.
shell::TwoLevelWindow twoLevelWindow(LocRecord& LOC) {
  shell::TwoLevelWindow w = shell::RegisterWindow(
      "Siniestros", "Siniestros registrados", dict::siniestros,
      {
          rt::entry("?LOC:TOTALDANOS", "Totales:", "@n-17.2", LOC.TOTALDANOS)
              .in("?TAB:2")
              .readOnly()
              .skip()
              .withTip("Total daños"),
          rt::entry("?LOC:TOTALCUBIERTO", "", "@n-17.2", LOC.TOTALCUBIERTO)
              .in("?TAB:2")
              .beside()
              .readOnly()
              .skip()
              .withTip("Total cubierto"),
          rt::entry("?LOC:TOTALDEDUCIBLE", "", "@n-17.2", LOC.TOTALDEDUCIBLE)
              .in("?TAB:2")
              .beside()
              .readOnly()
              .skip()
              .withTip("Total deducible"),
          rt::entry("?COM:NOMBRE", "Aseguradora:", "@s60", COM.NOMBRE)
              .in("?TAB:2")
              .readOnly()
              .skip()
              .withTip("Nombre de la compañía"),
          rt::textBox("?SIN:DESCRIPCION", "Descripción:", SIN.DESCRIPCION)
              .in("?TAB:2")
              .readOnly()
              .withTip("Descripción del siniestro"),
          rt::staticText("?STRING1", "Control - F: Buscar"),
          rt::button("?VIEW", "&Ver").withTip("Consultar datos del siniestro"),
          rt::button("?INSERT", "&Insert").beside().hidden(),
          rt::button("?CHANGE", "&Change").beside().hidden(),
          rt::button("?DELETE", "&Delete").beside().hidden(),
          rt::button("?CLOSE", "Cerrar").beside().withTip("Cierra la ventana"),
      },
      frame);
  shell::TwoLevelSettings& s = w.settings;
  // Insert, change and delete are named for the settings although their buttons are declared
  // hidden; "Ver" is the visible way to the form.
  s.viewButton = "?VIEW";
  s.insertButton = "?INSERT";
  s.changeButton = "?CHANGE";
  s.deleteButton = "?DELETE";
  // Each pair is a source field and its total. With two listed claims of 100.00 and 50.50 in
  // MONTODANOS, TOTALDANOS shows 150.50.
  s.sums = {{&SIN.MONTODANOS, &LOC.TOTALDANOS},
            {&SIN.MONTOCUBIERTO, &LOC.TOTALCUBIERTO},
            {&SIN.MONTODEDUCIBLE, &LOC.TOTALDEDUCIBLE}};
  s.form = UpdateSiniestros;
  s.option = kOption;
  // The opposite of the flat list, which turns the action keys off.
  s.actionKeys = true;
  return w;
}

// The detail list's columns around the member's.
void frame(const shell::TwoLevelMember& m, shell::ListBrowse& b) {
  // Date and time come first, then whatever the member adds, then place and amounts, so the three
  // windows differ only in the middle columns.
  b.AddField(SIN.FECHA, {"Fecha", 47, "@d6", 'R', 2, true, {}, 'C'});
  b.AddField(SIN.HORA, {"Hora", 25, "@t1", 'R', 2});
  m.lowerColumns(b);
  b.AddField(SIN.LUGAR, {"Lugar", 164, "@s60", 'L', 2});
  b.AddField(SIN.MONTODANOS, {"Daños", 44, "@n-13.2", 'R', 2});
  b.AddField(SIN.MONTOCUBIERTO, {"Cubierto", 44, "@n-13.2", 'R', 2});
  b.AddField(SIN.MONTODEDUCIBLE, {"Deducible", 44, "@n-13.2", 'R', 2});
  b.AddField(SIN.DESCRIPCION);
  // Feeds the insurer entry under the list. It has a value only if the insurer is joined, so the
  // lowerColumns of each member must call joinInsurer.
  b.AddField(COM.NOMBRE);
  b.AddField(SIN.ID);
  m.lowerHidden(b);
}

// Kept apart because all three members need it, to match the claim's ASEGURADORA with the
// insurer's code.
void joinInsurer(shell::ListBrowse& b) {
  b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, SIN.ASEGURADORA);
}

// Appended to the members' own find strings, which therefore have to end in "|" or the last field
// and "Lugar" would run together.
constexpr const char* kAmountsFind =
    "Lugar|@s60|sin:Lugar|Daños|@n-13.2|sin:MontoDanos|Cubierto|@n-13.2|sin:MontoCubierto|"
    "Deducible|@n-13.2|sin:MontoDeducible|";

// Vehicles above, their claims below, matched from the vehicle's CODIGO through the claim key
// keyUnidad. Both statics are built on the first call, the find string first, because the member
// keeps a bare pointer into it; the string must not change afterwards.
const shell::TwoLevelMember& byVehicle() {
  static const std::string find =
      std::string(
          "Fecha|@d6|sin:Fecha|Hora|@t1|sin:Hora|Chofer|@s30|CHO:Nombre|Tipo|@s40|"
          "sin:Tipo|") +
      kAmountsFind;
  static const shell::TwoLevelMember m{
      .name = "consultaSiniestrosUnidad",
      .tab = "Por unidad",
      .upperTip = "Unidades registradas",
      .upper = &dict::unidades,
      .upperKey = &UNI.KeyCodigo,
      .upperLink = &UNI.CODIGO,
      .lowerKey = &SIN.keyUnidad,
      .upperFind = shell::kVehicleFind,
      .lowerFind = find.c_str(),
      .upperColumns = shell::vehicleColumns(45, 120),
      .lowerColumns =
          [](shell::ListBrowse& b) {
            // Only the driver and the insurer are joined: the vehicle is the selected upper row
            // and needs no column here.
            b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, SIN.CHOFER);
            joinInsurer(b);
            b.AddField(CHO.NOMBRE, {"Chofer", 120, "@s30", 'L', 2});
            b.AddField(SIN.TIPO, {"Tipo", 113, "@s40", 'L', 2});
          },
      .lowerHidden =
          [](shell::ListBrowse& b) {
            // The claim's own vehicle code has no column but is added because it links the claim
            // to the upper list; the other two are the codes the joins match on.
            b.AddField(SIN.UNIDAD);
            b.AddField(CHO.CODIGO);
            b.AddField(COM.CODIGO);
          },
      .tables = {&dict::choferes, &dict::companias}};
  return m;
}

// Works like byVehicle, but the link is the text of the type, CONCEPTO, and not a code. Claims are
// found by that text through keyTipo, so a claim whose type is worded differently does not appear
// under it.
const shell::TwoLevelMember& byType() {
  static const std::string find =
      std::string(
          "Fecha|@d6|sin:Fecha|Hora|@t1|sin:Hora|Chofer|@s30|CHO:Nombre|Unidad|@s30|"
          "UNI:Descripcion|") +
      kAmountsFind;
  static const shell::TwoLevelMember m{
      .name = "consultaSiniestrosTipo",
      .tab = "Por tipo",
      .upperTip = "Tipos de siniestros",
      .upper = &dict::tipoSiniestro,
      .upperKey = &TSI.KeyConcepto,
      .upperLink = &TSI.CONCEPTO,
      .lowerKey = &SIN.keyTipo,
      .upperFind = "Tipo de siniestro|@s40|tsi:Concepto|",
      .lowerFind = find.c_str(),
      .upperColumns =
          [](shell::ListBrowse& b) {
            b.AddField(TSI.CONCEPTO, {"Tipo de siniestro", 160, "@s40", 'L', 2});
          },
      .lowerColumns =
          [](shell::ListBrowse& b) {
            // Neither vehicle nor driver is fixed by the upper row here, so both are joined and
            // both get a column.
            b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, SIN.UNIDAD);
            b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, SIN.CHOFER);
            joinInsurer(b);
            b.AddField(CHO.NOMBRE, {"Chofer", 120, "@s30", 'L', 2});
            b.AddField(UNI.DESCRIPCION, {"Unidad", 120, "@s30", 'L', 2});
          },
      .lowerHidden =
          [](shell::ListBrowse& b) {
            b.AddField(SIN.TIPO);
            b.AddField(UNI.CODIGO);
            b.AddField(CHO.CODIGO);
            b.AddField(COM.CODIGO);
          },
      .tables = {&dict::unidades, &dict::choferes, &dict::companias}};
  return m;
}

// The mirror of byVehicle: the driver is the upper row, so the vehicle is joined and shown in the
// driver's place.
const shell::TwoLevelMember& byDriver() {
  static const std::string find =
      std::string(
          "Fecha|@d6|sin:Fecha|Hora|@t1|sin:Hora|Unidad|@s30|UNI:Descripcion|Tipo|@s40|"
          "sin:Tipo|") +
      kAmountsFind;
  static const shell::TwoLevelMember m{
      .name = "consultaSiniestrosChoder",
      .tab = "Por chofer",
      .upperTip = "Choferes registrados",
      .upper = &dict::choferes,
      .upperKey = &CHO.KeyCodigo,
      .upperLink = &CHO.CODIGO,
      .lowerKey = &SIN.keyChofer,
      .upperFind = shell::kDriverFind,
      .lowerFind = find.c_str(),
      .upperColumns = shell::driverColumns(45, 120),
      .lowerColumns =
          [](shell::ListBrowse& b) {
            joinInsurer(b);
            b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, SIN.UNIDAD);
            b.AddField(UNI.DESCRIPCION, {"Unidad", 126, "@s30", 'L', 2});
            b.AddField(SIN.TIPO, {"Tipo", 113, "@s40", 'L', 2});
          },
      .lowerHidden =
          [](shell::ListBrowse& b) {
            // The claim's driver code is the link to the upper list, as UNIDAD is in byVehicle.
            b.AddField(SIN.CHOFER);
            b.AddField(COM.CODIGO);
            b.AddField(UNI.CODIGO);
          },
      .tables = {&dict::companias, &dict::unidades}};
  return m;
}

// Runs a member in a two-level window with a LocRecord for its totals. The detail string goes
// before the master string, here and in the callers; both are plain strings, so a swap would
// compile.
void run(const shell::TwoLevelMember& m, std::string detail, std::string master) {
  shell::RunTwoLevel<LocRecord>(m, twoLevelWindow, std::move(detail), std::move(master));
}

}  // namespace

void BrowseConsultaSiniestros(std::string order, std::string filter) {
  // Has to come before the next line, which moves both strings away and leaves nothing dependable
  // to trace.
  cl::TraceCall("BrowseConsultaSiniestros", order, filter);
  ByDate w(std::move(order), std::move(filter));
  cl::ResponseCode = w.Run();
}

// The two strings are passed on unread; the member alone makes this the query by vehicle.
void consultaSiniestrosUnidad(std::string detail, std::string master) {
  run(byVehicle(), std::move(detail), std::move(master));
}

void consultaSiniestrosTipo(std::string detail, std::string master) {
  run(byType(), std::move(detail), std::move(master));
}

// The spelling of this name is repeated in the member's .name, so the two should be changed
// together.
void consultaSiniestrosChoder(std::string detail, std::string master) {
  run(byDriver(), std::move(detail), std::move(master));
}

}  // namespace claims
