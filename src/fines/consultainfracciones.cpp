/*
 * Shows the fines selected by a filter in two kinds of window. The flat kind is one list with the
 * sum of the amounts; its two entry points share one class and differ in name, id and caption. The
 * two-level kind puts a list of vehicles, reasons or drivers beside the fines of the chosen one.
 * Each of its variants is a static descriptor whose callbacks add the columns that vary, while
 * twoLevelWindow() and frame() supply the common controls and columns. The filters come ready-made
 * from the caller and are passed on unchanged.
 */
#include "fines/consultainfracciones.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fines/updateinfracciones.h"
#include "shell/flatquery.h"
#include "shell/registerquery.h"

namespace fines {

namespace {

using dict::CHO;
using dict::INF;
using dict::MOI;
using dict::UNI;

// The option that owns the fines.
constexpr int kOption = 21;

// --- By date and by payment -------------------------------------------------------

struct FlatLocRecord : rt::Record {
  FlatLocRecord() : rt::Record("LOC") {}
  rt::DecimalField SUMAS{this, "SUMAS", 15, 2};
  // The payment column shows nothing, whatever the fine holds.
  rt::StringField PAGO{this, "PAGO", 1};
};

// A base class of Flat and not a member: bases are built in the order listed, so LOC exists before
// the FlatQuery arguments bind a control and a sum to it, and it is destroyed after FlatQuery.
struct FlatLocals {
  FlatLocRecord LOC;
};

// What sets the two flat queries apart.
struct FlatMember {
  const char* name;
  const char* id;
  const char* caption;
};

// LOC is taken by reference because the sum entry is bound to its field; a copy would tie the
// entry to a record that ends with this call.
rt::WindowDecl flatDeclaration(const FlatMember& m, FlatLocRecord& LOC) {
  rt::WindowDecl d;
  d.procedure = m.name;
  d.id = m.id;
  d.caption = m.caption;
  d.dialog = false;
  d.controls = {
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por fecha").in("?CURRENTTAB"),
      rt::list("?BROWSE:1").in("?TAB:2").immediate().withTip("Infracciones registradas"),
      rt::entry("?SUMAS", "Sumas:", "@n-17.2", LOC.SUMAS)
          .in("?TAB:2")
          .readOnly()
          .skip()
          .withTip("Suma de importe"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::button("?VIEW:2", "&Ver").withTip("Consultar el registro seleccionado"),
      rt::button("?INSERT:3", "&Agregar").beside().hidden().withTip("Agregar un nuevo registro"),
      rt::button("?CHANGE:3", "&Cambiar")
          .beside()
          .hidden()
          .withTip("Editar el registro seleccionado"),
      rt::button("?DELETE:3", "&Borrar")
          .beside()
          .hidden()
          .withTip("Eliminar el registro seleccionado"),
      rt::button("?CLOSE", "Cerrar").beside().withTip("Volver"),
  };
  return d;
}

// The ids must match those in flatDeclaration(). The insert, change and delete buttons are
// declared hidden there but are still named here.
shell::FlatQuerySettings flatSettings(FlatLocRecord& LOC) {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.viewButton = "?VIEW:2";
  s.insertButton = "?INSERT:3";
  s.changeButton = "?CHANGE:3";
  s.deleteButton = "?DELETE:3";
  s.closeButton = "?CLOSE";
  s.findDescriptor =
      "Id|@n_10|inf:Id|Fecha|@d6|inf:Fecha|Documento|@s10|inf:Documento|Código|@s10|inf:Unidad|"
      "Descripción|@s30|UNI:Descripcion|Código|@s10|inf:Chofer|Nombre|@s30|CHO:Nombre|Lugar|@s60|"
      "inf:Lugar|Agente|@s40|inf:Agente|Motivo|@s40|inf:Motivo|Pago|@s1|inf:Pagada|Importe|@n-14.2|"
      "inf:Importe|";
  s.evenBackground = cl::kWhite;
  // "Ver" and a double click are the only ways to the form.
  s.actionKeys = false;
  s.editViaPopup = false;
  s.form = UpdateInfracciones;
  s.option = kOption;
  s.tab = "?TAB:2";
  s.orders = {{"Fecha", "INF:Fecha"},
              {"Unidad", "INF:Unidad"},
              {"Chofer", "INF:Chofer"},
              {"Motivo", "INF:Motivo"}};
  // Adds up IMPORTE into the field behind ?SUMAS: fines of 1200.00 and 350.50 show 1550.50.
  s.sums = {{&INF.IMPORTE, &LOC.SUMAS}};
  return s;
}

class Flat : private FlatLocals, public shell::FlatQuery {
 public:
  Flat(const FlatMember& m, std::string order, std::string filter)
      : FlatQuery(m.name, flatDeclaration(m, LOC), cl::relate(dict::infracciones),
                  flatSettings(LOC), std::move(filter), std::move(order)) {}

 protected:
  // The date key is the list's own order, with a locator on the same field. The filter and the
  // order name are not handled here: the constructor has already given them to FlatQuery.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, INF.CHOFER);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, INF.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &INF.keyFecha);
    locator_.Init(0, INF.FECHA);
    b.AddLocator(&locator_);
    b.AddField(INF.ID, {"Id", 45, "@n_10", 'R', 2});
    b.AddField(INF.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(INF.DOCUMENTO, {"Documento", 45, "@s10", 'L', 2});
    b.AddField(INF.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(INF.CHOFER, {"Código", 44, "@s10", 'L', 2, true, "Chofer"});
    b.AddField(CHO.NOMBRE, {"Nombre", 124, "@s30", 'L', 2, true, "Chofer"});
    b.AddField(INF.LUGAR, {"Lugar", 105, "@s60", 'L', 2});
    b.AddField(INF.AGENTE, {"Agente", 80, "@s40", 'L', 2});
    b.AddField(INF.MOTIVO, {"Motivo", 86, "@s40", 'L', 2});
    b.AddField(LOC.PAGO, {"Pago", 19, "@s1", 'C', 2, true, {}, 'R'});
    b.AddField(INF.IMPORTE, {"Importe", 64, "@n-14.2", 'R', 2});
    // No column settings: the paid flag and the codes of the joined records belong to the row but
    // are not shown.
    b.AddField(INF.PAGADA);
    b.AddField(CHO.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

const FlatMember kByDate{"BrowseConsultaInfracciones", "P87$QUICKWINDOW",
                         "Consulta de infracciones"};
const FlatMember kByPayment{"consultaInfraccionesPagadas", "P73$QUICKWINDOW",
                            "Consulta de infracciones pagadas"};

void runFlat(const FlatMember& m, std::string order, std::string filter) {
  // Traced first, because the next line moves both strings away.
  cl::TraceCall(m.name, order, filter);
  Flat w(m, std::move(order), std::move(filter));
  cl::ResponseCode = w.Run();
}

// --- By vehicle, reason and driver ------------------------------------------------

struct LocRecord : rt::Record {
  LocRecord() : rt::Record("LOC") {}
  rt::DecimalField TOTALIMPORTE{this, "TOTALIMPORTE", 15, 2};
};

// Declared early because twoLevelWindow() passes it on ahead of its definition.
void frame(const shell::TwoLevelMember& m, shell::ListBrowse& b);

// Builds the window shared by the three members. The controls are bound to the INF buffer and to
// LOC, so LOC must outlive the window; what differs between the members comes from their
// descriptors, which frame() consults for the columns.
shell::TwoLevelWindow twoLevelWindow(LocRecord& LOC) {
  shell::TwoLevelWindow w = shell::RegisterWindow(
      "Infracciones", "Infracciones aplicadas", dict::infracciones,
      {
          rt::entry("?INF:LUGAR", "&Lugar:", "@s60", INF.LUGAR)
              .in("?TAB:2")
              .readOnly()
              .withTip("Lugar de la infracción"),
          rt::entry("?LOC:TOTALIMPORTE", "&Total:", "@n-17.2", LOC.TOTALIMPORTE)
              .in("?TAB:2")
              .beside()
              .readOnly()
              .withTip("Total"),
          rt::textBox("?INF:NOTAS", "Notas:", INF.NOTAS)
              .in("?TAB:2")
              .readOnly()
              .withTip("Notas adicionales"),
          rt::button("?INSERT", "&Insert").hidden(),
          rt::button("?CHANGE", "&Change").beside().hidden(),
          rt::button("?DELETE", "&Delete").beside().hidden(),
          rt::button("?VIEW", "&Ver").beside().withTip("Consultar los datos"),
          rt::button("?CLOSE", "Cerrar").beside().withTip("Cierra la ventana"),
      },
      frame);
  // A reference, so that the assignments below reach the w that is returned.
  shell::TwoLevelSettings& s = w.settings;
  s.viewButton = "?VIEW";
  s.insertButton = "?INSERT";
  s.changeButton = "?CHANGE";
  s.deleteButton = "?DELETE";
  s.sums = {{&INF.IMPORTE, &LOC.TOTALIMPORTE}};
  s.form = UpdateInfracciones;
  s.option = kOption;
  // Unlike in the flat queries, the keys can add, change and delete here, although the buttons for
  // it are hidden.
  s.actionKeys = true;
  return w;
}

// The detail list's columns around the member's.
void frame(const shell::TwoLevelMember& m, shell::ListBrowse& b) {
  b.AddField(INF.FECHA, {"Fecha", 45, "@d6", 'R', 2, true, {}, 'C'});
  // Adds the member's joins as well as its own columns, between the fixed Fecha and Agente.
  m.lowerColumns(b);
  b.AddField(INF.AGENTE, {"Agente", 168, "@s40", 'L', 2});
  b.AddField(INF.IMPORTE, {"Importe", 56, "@n-14.2", 'R', 2});
  // These have no column, but the Notas and Lugar controls of twoLevelWindow() show them for the
  // selected fine.
  b.AddField(INF.NOTAS);
  b.AddField(INF.LUGAR);
  b.AddField(INF.ID);
  m.lowerHidden(b);
}

// A member that calls this or joinVehicle() does so before adding a column of the joined table,
// and names that table in its `tables`.
void joinDriver(shell::ListBrowse& b) {
  b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, INF.CHOFER);
}
void joinVehicle(shell::ListBrowse& b) {
  b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, INF.UNIDAD);
}

// Ends the find text of the three members with the last two visible columns that frame() adds.
constexpr const char* kTailFind = "Agente|@s40|inf:Agente|Importe|@n-14.2|inf:Importe|";

// Vehicles in the master list, the fines of the chosen one in the detail list, matched by
// UNI.CODIGO through INF.keyUnidad. The descriptor is built on the first call and then reused, so
// nothing that varies from call to call, such as a filter, may go into it.
const shell::TwoLevelMember& byVehicle() {
  // Static as well, because m is given a pointer into this string; built before m, it is also
  // destroyed after it. The std::string is needed because a literal and a pointer cannot be added.
  static const std::string find =
      std::string("Fecha|@d6|inf:Fecha|Chofer|@s30|CHO:Nombre|Motivo|@s40|inf:Motivo|") + kTailFind;
  static const shell::TwoLevelMember m{
      .name = "consultaInfraccionesUnidad",
      .tab = "Por unidad",
      .upperTip = "Unidades registradas",
      .upper = &dict::unidades,
      .upperKey = &UNI.KeyCodigo,
      .upperLink = &UNI.CODIGO,
      .lowerKey = &INF.keyUnidad,
      .upperFind = shell::kVehicleFind,
      .lowerFind = find.c_str(),
      .upperColumns = shell::vehicleColumns(45, 80),
      .lowerColumns =
          [](shell::ListBrowse& b) {
            joinDriver(b);
            b.AddField(CHO.NOMBRE, {"Chofer", 125, "@s30", 'L', 2});
            b.AddField(INF.MOTIVO, {"Motivo", 164, "@s40", 'L', 2});
          },
      .lowerHidden =
          [](shell::ListBrowse& b) {
            // The linking field and the joined driver's code get no column; the chosen vehicle can
            // be seen in the master list.
            b.AddField(INF.UNIDAD);
            b.AddField(CHO.CODIGO);
          },
      .tables = {&dict::choferes}};
  return m;
}

// The master list holds reasons, and a fine is matched by the text of MOI.CONCEPTO through
// INF.keyMotivo. Neither vehicle nor driver is fixed by that choice, so the detail list joins and
// shows both.
const shell::TwoLevelMember& byReason() {
  static const std::string find =
      std::string("Fecha|@d6|inf:Fecha|Unidad|@s30|UNI:Descripcion|Chofer|@s30|CHO:Nombre|") +
      kTailFind;
  static const shell::TwoLevelMember m{
      .name = "consultaInfraccionesMotivo",
      .tab = "Por motivo",
      .upperTip = "Motivos de infracciones",
      .upper = &dict::motivoInfraccion,
      .upperKey = &MOI.KeyConcepto,
      .upperLink = &MOI.CONCEPTO,
      .lowerKey = &INF.keyMotivo,
      .upperFind = "Motivos|@s40|moi:Concepto|",
      .lowerFind = find.c_str(),
      .upperColumns =
          [](shell::ListBrowse& b) {
            b.AddField(MOI.CONCEPTO, {"Motivos", 160, "@s40", 'L', 2});
          },
      .lowerColumns =
          [](shell::ListBrowse& b) {
            joinDriver(b);
            joinVehicle(b);
            b.AddField(UNI.DESCRIPCION, {"Unidad", 125, "@s30", 'L', 2});
            b.AddField(CHO.NOMBRE, {"Chofer", 125, "@s30", 'L', 2});
          },
      .lowerHidden =
          [](shell::ListBrowse& b) {
            b.AddField(INF.MOTIVO);
            b.AddField(CHO.CODIGO);
            b.AddField(UNI.CODIGO);
          },
      .tables = {&dict::choferes, &dict::unidades}};
  return m;
}

// The driver is fixed by the master list, so the detail list shows vehicle and reason instead. Its
// columns run Fecha, Unidad, Motivo, Agente, Importe, and the find text must list them in that
// order.
const shell::TwoLevelMember& byDriver() {
  static const std::string find =
      std::string("Fecha|@d6|inf:Fecha|Unidad|@s30|UNI:Descripcion|Motivo|@s40|inf:Motivo|") +
      kTailFind;
  static const shell::TwoLevelMember m{
      .name = "consultaInfraccionesChofer",
      .tab = "Por chofer",
      .upperTip = "Choferes registrados",
      .upper = &dict::choferes,
      .upperKey = &CHO.KeyCodigo,
      .upperLink = &CHO.CODIGO,
      .lowerKey = &INF.keyChofer,
      .upperFind = shell::kDriverFind,
      .lowerFind = find.c_str(),
      .upperColumns = shell::driverColumns(46, 120),
      .lowerColumns =
          [](shell::ListBrowse& b) {
            joinVehicle(b);
            b.AddField(UNI.DESCRIPCION, {"Unidad", 120, "@s30", 'L', 2});
            b.AddField(INF.MOTIVO, {"Motivo", 164, "@s40", 'L', 2});
          },
      .lowerHidden =
          [](shell::ListBrowse& b) {
            b.AddField(INF.CHOFER);
            b.AddField(UNI.CODIGO);
          },
      .tables = {&dict::unidades}};
  return m;
}

// LocRecord is the record type that twoLevelWindow() takes by reference, which is why it is named
// as the template argument.
void run(const shell::TwoLevelMember& m, std::string detail, std::string master) {
  shell::RunTwoLevel<LocRecord>(m, twoLevelWindow, std::move(detail), std::move(master));
}

}  // namespace

void BrowseConsultaInfracciones(std::string order, std::string filter) {
  runFlat(kByDate, std::move(order), std::move(filter));
}

void consultaInfraccionesPagadas(std::string order, std::string filter) {
  runFlat(kByPayment, std::move(order), std::move(filter));
}

// The detail filter comes first here, whereas the flat queries take the order and then the filter.
// All of them are strings, so a swap would still compile.
void consultaInfraccionesUnidad(std::string detail, std::string master) {
  run(byVehicle(), std::move(detail), std::move(master));
}

void consultaInfraccionesMotivo(std::string detail, std::string master) {
  run(byReason(), std::move(detail), std::move(master));
}

void consultaInfraccionesChofer(std::string detail, std::string master) {
  run(byDriver(), std::move(detail), std::move(master));
}

}  // namespace fines
