// The queries of trips made: by order, and beside their vehicle, origin
// city or driver.

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/flatquery.h"
#include "shell/twolevelquery.h"
#include "trips/calendario.h"
#include "trips/consultas.h"
#include "trips/updateviajes.h"

namespace trips {

namespace {

using dict::CHO;
using dict::CIU;
using dict::UNI;
using dict::VIA;

// The option that owns the trips made.
constexpr int kOption = 18;

// --- By order --------------------------------------------------------------------

rt::WindowDecl orderDeclaration() {
  // The control names declared here are the ones orderSettings refers to as text, so renaming one
  // means changing both functions.
  rt::WindowDecl d;
  d.procedure = "BrowseConsultaViajes";
  d.caption = "Viajes";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Viajes"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?View:2", "&Ver").withTip("Consultar registro"),
      // Insert, change and delete are hidden: a double click changes a trip.
      rt::button("?Insert:3", "&Agregar").beside().hidden().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").beside().hidden().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Borrar").beside().hidden().withTip("Borrar registro"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por &1) KeyId").in("?CurrentTab"),
      rt::button("?Close", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

// Tells FlatQuery which declared control plays which part, which form opens a trip and which
// columns the list can be sorted by.
shell::FlatQuerySettings orderSettings() {
  shell::FlatQuerySettings s;
  s.list = "?Browse:1";
  s.viewButton = "?View:2";
  // This button is hidden but still has to be declared, since changing a trip goes through it.
  s.changeButton = "?Change:3";
  s.closeButton = "?Close";
  s.actionKeys = s.editViaPopup = false;
  // Heading, picture and field for each searchable column; these are the visible columns of
  // SetupBrowse in the same order, and the two should change together.
  s.findDescriptor =
      "Inicio|@d6|via:Inicio|Hora|@t1|via:Hora|Unidad|@s10|via:Unidad|Descripción|@s30|"
      "UNI:Descripcion|Chofer|@s10|via:Chofer|Nombre|@s30|CHO:Nombre|Origen|@s40|via:Origen|"
      "Fin|@d6|via:Fin|";
  s.noMatchIcon = rt::MessageIcon::Information;
  s.form = UpdateViajes;
  s.option = kOption;
  s.tab = "?Tab:1";
  // Pairs each order name a caller may pass with the field it sorts by. "Fecha" stands for the
  // start of the trip, via:Inicio, not its end.
  s.orders = {{"Fecha", "via:Inicio"},
              {"Unidad", "via:Unidad"},
              {"Chofer", "via:Chofer"},
              {"Origen", "via:origen"}};
  return s;
}

// Fills in the two steps FlatQuery leaves to its queries: opening the joined tables and setting up
// the list. The trips table itself goes to the base class through the constructor.
class PorOrden : public shell::FlatQuery {
 public:
  PorOrden(std::string orden, std::string filter)
      : FlatQuery("BrowseConsultaViajes", orderDeclaration(), cl::relate(dict::viajes),
                  orderSettings(), std::move(filter), std::move(orden)) {}

 protected:
  int OpenTables() override {
    // If the drivers cannot be opened, the vehicles are not tried and the result is fatal;
    // otherwise the vehicles' own result is passed on.
    if (UseTable(cl::access(dict::choferes)) != cl::LevelBenign) return cl::LevelFatal;
    return UseTable(cl::access(dict::unidades));
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // Drivers and vehicles are joined by the codes stored in the trip, which gives the list their
    // name and description next to the codes.
    b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, VIA.CHOFER);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, VIA.UNIDAD);
    // Sets the list's order by start date, with the scroll step and the locator working on that
    // same date.
    dates_.Add(b, VIA.keyFecha, VIA.INICIO);
    b.AddField(VIA.INICIO, {"Inicio", 47, "@d6", 'R', 2});
    b.AddField(VIA.HORA, {"Hora", 25, "@t1", 'L', 2});
    b.AddField(VIA.UNIDAD, {"Unidad", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(VIA.CHOFER, {"Chofer", 44, "@s10", 'L', 2, true, "Chofer"});
    b.AddField(CHO.NOMBRE, {"Nombre", 125, "@s30", 'L', 2, true, "Chofer"});
    b.AddField(VIA.ORIGEN, {"Origen", 160, "@s40", 'L', 2});
    b.AddField(VIA.FIN, {"Fin", 47, "@d6", 'R', 2});
    // From here on the fields have no column: the trip's id and the codes of the joined records,
    // kept with the row but not shown.
    b.AddField(VIA.ID);
    b.AddField(CHO.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  // A member rather than a local of SetupBrowse, because the list keeps using the step and locator
  // inside it after that function returns.
  DateOrder dates_;
};

// --- Beside the vehicle, the origin or the driver ------------------------------------

enum class Grouping { Vehicle, Origin, Driver };

// What the three share: the trips beside the upper list.
shell::TwoLevelWindow groupedWindow() {
  // Returns a new description on each call, so one query's window shares nothing with another's.
  // What differs between the three comes from their TwoLevelMember.
  shell::TwoLevelWindow w;
  w.decl.caption = "Viajes";
  w.decl.dialog = false;
  // The tab has no text and the upper list no tip, because each member brings its own in .tab and
  // .upperTip.
  w.decl.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "").in("?CurrentTab"),
      rt::list("?Upper").in("?Tab:1").immediate(),
      rt::list("?Lower")
          .in("?Tab:1")
          .beside()
          .immediate()
          .withTip("Viajes realizados")
          .withMsg("Viajes realizados"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?Close", "Cerrar").withTip("Cierra la ventana").withMsg("Cierra la ventana"),
  };
  w.tab = "?Tab:1";
  w.tipsAsMessages = true;
  // The lower list is over the trips in all three queries; only the key that links it to the upper
  // list changes.
  w.settings.lowerTable = &dict::viajes;
  w.settings.sortHeader = true;
  return w;
}

// The trips' columns: the driver's name beside the vehicle's trips, the
// vehicle's beside the others.
void tripColumns(shell::ListBrowse& b, Grouping grouping) {
  // One join is enough, as the upper list already names the vehicle or driver chosen. By vehicle
  // the trips need the driver's name; by driver or by origin they show the vehicle.
  const bool byVehicle = grouping == Grouping::Vehicle;
  if (byVehicle)
    b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, VIA.CHOFER);
  else
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, VIA.UNIDAD);
  b.AddField(VIA.INICIO, {"Inicio", 47, "@d6", 'R', 2});
  b.AddField(VIA.HORA, {"Hora", 24, "@t1", 'R', 2});
  b.AddField(VIA.FIN, {"Fin", 47, "@d6", 'R', 2, true, {}, 'C'});
  // The column must come from the table joined above, so this choice and the join have to stay on
  // the same condition.
  if (byVehicle)
    b.AddField(CHO.NOMBRE, {"Chofer", 125, "@s30", 'L', 2});
  else
    b.AddField(UNI.DESCRIPCION, {"Unidad", 126, "@s30", 'L', 2});
  b.AddField(VIA.ORIGEN, {"Origen", byVehicle ? 160 : 165, "@s40", 'L', 2});
  b.AddField(VIA.DESTINO, {"Destino", 160, "@s40", 'L', 2});
  b.AddField(VIA.ID);
  // Adds the hidden fields: the code of the joined record and the trip field that holds the upper
  // row's code. By origin that second field is missing here because VIA.ORIGEN is already a
  // visible column. A new grouping needs its own case.
  switch (grouping) {
    case Grouping::Vehicle:
      b.AddField(VIA.UNIDAD);
      b.AddField(CHO.CODIGO);
      break;
    case Grouping::Origin:
      b.AddField(UNI.CODIGO);
      break;
    case Grouping::Driver:
      b.AddField(VIA.CHOFER);
      b.AddField(UNI.CODIGO);
      break;
  }
}

// For trips beside a vehicle: the fourth column searches the driver's name, as tripColumns shows
// it there.
const char* const kTripsByVehicleFind =
    "Inicio|@d6|via:Inicio|Hora|@t1|via:Hora|Fin|@d6|via:Fin|Chofer|@s30|CHO:Nombre|Origen|@s40|"
    "via:Origen|Destino|@s40|via:Destino|";
// Shared by the origin and driver queries, where the fourth column is the vehicle's description.
const char* const kTripsFind =
    "Inicio|@d6|via:Inicio|Hora|@t1|via:Hora|Fin|@d6|via:Fin|Unidad|@s30|UNI:Descripcion|Origen|"
    "@s40|via:Origen|Destino|@s40|via:Destino|";

// The upper row's UNI.CODIGO is looked up in VIA.keyUnidad, so selecting vehicle U01 lists the
// trips made with U01. Drivers are named in .tables because tripColumns joins them for this
// grouping; the upper and lower tables are given separately.
const shell::TwoLevelMember kUnidad{
    .name = "consultaViajesUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &VIA.keyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind = kTripsByVehicleFind,
    .upperColumns = shell::vehicleColumns(45, 80),
    .lowerColumns = [](shell::ListBrowse& b) { tripColumns(b, Grouping::Vehicle); },
    .tables = {&dict::choferes}};

// Cities are linked by name, not by id: the trip holds its origin as text, so CIU.NOMBRE is what
// has to match in VIA.keyOrigen.
const shell::TwoLevelMember kOrigen{
    .name = "consultaViajesOrigen",
    .tab = "Por origen",
    .upperTip = "Ciudades registradas",
    .upper = &dict::ciudades,
    .upperKey = &CIU.KeyNombre,
    .upperLink = &CIU.NOMBRE,
    .lowerKey = &VIA.keyOrigen,
    .upperFind = "Nombre|@s40|CIU:Nombre|",
    .lowerFind = kTripsFind,
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(CIU.NOMBRE, {"Nombre", 160, "@s40", 'L', 2});
          // Hidden, and not part of the link to the trips.
          b.AddField(CIU.ID);
        },
    .lowerColumns = [](shell::ListBrowse& b) { tripColumns(b, Grouping::Origin); },
    .tables = {&dict::unidades}};

// Linked by the driver's code through VIA.keyChofer. The grouping passed to tripColumns, the find
// text and .tables depend on each other: all three stand here for trips that show their vehicle,
// so changing one means checking the others.
const shell::TwoLevelMember kChofer{
    .name = "consultaViajesChoder",
    .tab = "Por chofer",
    .upperTip = "Choferes registrados",
    .upper = &dict::choferes,
    .upperKey = &CHO.KeyCodigo,
    .upperLink = &CHO.CODIGO,
    .lowerKey = &VIA.keyChofer,
    .upperFind = shell::kDriverFind,
    .lowerFind = kTripsFind,
    .upperColumns = shell::driverColumns(45, 120),
    .lowerColumns = [](shell::ListBrowse& b) { tripColumns(b, Grouping::Driver); },
    .tables = {&dict::unidades}};

// The one way into the two-level window for the three queries below. `filter` limits the trips in
// the lower list and `master` the rows of the upper one; swapping them would apply each condition
// to the wrong table.
void grouped(const shell::TwoLevelMember& m, std::string filter, std::string master) {
  shell::RunTwoLevel(m, groupedWindow(), std::move(filter), std::move(master));
}

}  // namespace

void BrowseConsultaViajes(std::string orden, std::string filter) {
  // Has to come before the next line, which moves both texts away and leaves nothing dependable to
  // trace.
  cl::TraceCall("BrowseConsultaViajes", orden, filter);
  PorOrden w(std::move(orden), std::move(filter));
  // The function returns nothing, so the outcome of the window reaches the caller through this
  // shared variable.
  cl::ResponseCode = w.Run();
}

// With both texts empty, the upper list shows every vehicle and the lower one every trip of the
// vehicle selected.
void consultaViajesUnidad(std::string filter, std::string master) {
  grouped(kUnidad, std::move(filter), std::move(master));
}

void consultaViajesOrigen(std::string filter, std::string master) {
  grouped(kOrigen, std::move(filter), std::move(master));
}

// The member's .name repeats this function's name letter for letter, so a renaming has to cover
// both as well as the header.
void consultaViajesChoder(std::string filter, std::string master) {
  grouped(kChofer, std::move(filter), std::move(master));
}

}  // namespace trips
