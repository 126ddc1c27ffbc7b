// The queries of scheduled trips: by order, and beside their vehicle,
// origin city or driver; each with the selected trip's details.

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
#include "trips/updatecalviajes.h"

namespace trips {

namespace {

using dict::CHO;
using dict::CIU;
using dict::CVI;
using dict::UNI;

// The option that owns the trip calendar.
constexpr int kOption = 17;

void addAll(std::vector<rt::ControlDecl>& to, std::vector<rt::ControlDecl> more) {
  for (rt::ControlDecl& c : more) to.push_back(std::move(c));
}

// --- By order --------------------------------------------------------------------

rt::WindowDecl orderDeclaration() {
  rt::WindowDecl d;
  d.procedure = "consultaVP";
  d.caption = "Calendario de viajes";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip("Calendario de viajes"),
      rt::staticText("?String1", "Control - F: Buscar"),
      // Insert, change and delete are hidden: a double click changes a trip.
      rt::button("?INSERT:3", "&Agregar").hidden().withTip("Agregar registro"),
      rt::button("?CHANGE:3", "&Cambiar").beside().hidden().withTip("Modificar registro"),
      rt::button("?DELETE:3", "&Borrar").beside().hidden().withTip("Borrar registro"),
      rt::sheet("?CurrentTab"),
      rt::tab("?TAB:2", "Por fecha").in("?CurrentTab"),
  };
  addAll(d.controls, TripDetails("?TAB:2", false, "?LIST"));
  d.controls.push_back(rt::button("?VIEW:2", "&Ver").withTip("Consultar registro"));
  d.controls.push_back(rt::button("?CLOSE", "Cerrar").beside().withTip("Cierra la ventana"));
  return d;
}

shell::FlatQuerySettings orderSettings() {
  shell::FlatQuerySettings s;
  s.list = "?BROWSE:1";
  s.viewButton = "?VIEW:2";
  s.changeButton = "?CHANGE:3";
  s.closeButton = "?CLOSE";
  s.actionKeys = s.editViaPopup = false;
  s.findDescriptor = kTripListFind;
  s.noMatchIcon = rt::MessageIcon::Information;
  s.form = Updatecalviajes;
  s.option = kOption;
  s.tab = "?TAB:2";
  // "Chofer" names no column of the list: the key's order stays.
  s.orders = {{"Fecha", "cvi:Fecha"},
              {"Unidad", "cvi:Unidad"},
              {"Origen", "cvi:Origen"},
              {"Chofer", "cvi:Chofer"}};
  return s;
}

class PorOrden : public shell::FlatQuery {
 public:
  PorOrden(std::string orden, std::string filter)
      : FlatQuery("consultaVP", orderDeclaration(), cl::relate(dict::calviajes), orderSettings(),
                  std::move(filter), std::move(orden)) {}

 protected:
  int OpenTables() override {
    for (rt::TableDef* t : {&dict::copilotos, &dict::choferes, &dict::unidades})
      if (UseTable(cl::access(*t)) != cl::LevelBenign) return cl::LevelFatal;
    return cl::LevelBenign;
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    dates_.Add(b, CVI.keyFecha, CVI.FECHA);
    SetupTripList(b, {});
  }

  void WindowReady() override { stopOvers_.Init(*this, "?LIST", browse(), control("?CLOSE")); }

 private:
  DateOrder dates_;
  StopOverList stopOvers_;
};

// --- Beside the vehicle, the origin or the driver ------------------------------------

// What the three share: the trips beside the upper list with the selected
// trip's details and stop-overs, and the trip's form. The details name the
// driver, or the vehicle in the query by driver.
shell::TwoLevelWindow groupedWindow() {
  shell::TwoLevelWindow w;
  w.decl.caption = "Calendario de viajes";
  w.decl.dialog = false;
  w.decl.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "").in("?CurrentTab"),
      rt::list("?Upper").in("?Tab:1").immediate(),
      rt::list("?Lower").in("?Tab:1").beside().immediate().withTip("Calendario de viajes"),
  };
  std::vector<rt::ControlDecl> details = TripDetails("?Tab:1", true, "?LIST");
  for (const rt::ControlDecl& driver : TripDetails("?Tab:1", false, "?LIST"))
    if (driver.id == "?CHO:NOMBRE") details.insert(details.begin() + 2, driver);
  addAll(w.decl.controls, details);
  addAll(w.decl.controls,
         {
             rt::staticText("?String1", "Control - F: Buscar"),
             rt::button("?Insert", "&Agregar").hidden().withTip("Agregar registro"),
             rt::button("?Change", "&Cambiar").beside().hidden().withTip("Modificar registro"),
             rt::button("?Delete", "&Borrar").beside().hidden().withTip("Borrar registro"),
             rt::button("?View", "&Ver").withTip("Consultar registro"),
             rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
         });
  w.tab = "?Tab:1";
  shell::TwoLevelSettings& s = w.settings;
  s.viewButton = "?View";
  s.changeButton = "?Change";
  s.lowerTable = &dict::calviajes;
  s.tables = {&dict::copilotos, &dict::choferes, &dict::unidades};
  s.form = Updatecalviajes;
  s.option = kOption;
  // View by its button and change by a double click only: no keys, no popup.
  s.actionKeys = false;
  return w;
}

// The trips' columns: by origin the vehicle and not the origin, otherwise
// the origin and not the vehicle.
void tripColumns(shell::ListBrowse& b, bool byOrigin) {
  SetupTripList(b, {byOrigin, !byOrigin, 43, 120});
}

const char* const kTripsOfOneFind =
    "Fecha|@d6|cvi:Fecha|Hora|@t1|cvi:Hora|Origen|@s40|cvi:Origen|Destino|@s40|cvi:Destino|Fecha|"
    "@d6|cvi:FechaLlegada|Hora|@t1|cvi:HoraLlegada|Distancia|@n-14.2|cvi:Distancia|";

const shell::TwoLevelMember kUnidad{
    .name = "consultaVPUnidad",
    .tab = "Por unidad",
    .upperTip = "Unidades registradas",
    .upper = &dict::unidades,
    .upperKey = &UNI.KeyCodigo,
    .upperLink = &UNI.CODIGO,
    .lowerKey = &CVI.keyUnidad,
    .upperFind = shell::kVehicleFind,
    .lowerFind = kTripsOfOneFind,
    .upperColumns = shell::vehicleColumns(46, 120),
    .lowerColumns = [](shell::ListBrowse& b) { tripColumns(b, false); },
    .without = {"?UNI:DESCRIPCION"}};

const shell::TwoLevelMember kOrigen{
    .name = "consultaVPOrigen",
    .tab = "Por origen",
    .upperTip = "Ciudades registradas",
    .upper = &dict::ciudades,
    .upperKey = &CIU.KeyNombre,
    .upperLink = &CIU.NOMBRE,
    .lowerKey = &CVI.keyOrigen,
    .upperFind = "Ciudad|@s40|CIU:Nombre|",
    .lowerFind =
        "Fecha|@d6|cvi:Fecha|Hora|@t1|cvi:Hora|Código|@s10|cvi:Unidad|Descripción|@s30|"
        "UNI:Descripcion|Destino|@s40|cvi:Destino|Fecha|@d6|cvi:FechaLlegada|Hora|@t1|"
        "cvi:HoraLlegada|Distancia|@n-14.2|cvi:Distancia|",
    .upperColumns =
        [](shell::ListBrowse& b) {
          b.AddField(CIU.NOMBRE, {"Ciudad", 160, "@s40", 'L', 2});
          b.AddField(CIU.ID);
        },
    .lowerColumns = [](shell::ListBrowse& b) { tripColumns(b, true); },
    .without = {"?UNI:DESCRIPCION"}};

const shell::TwoLevelMember kChofer{
    .name = "consultaVPChofer",
    .tab = "Por chofer",
    .upperTip = "Choferes registrados",
    .upper = &dict::choferes,
    .upperKey = &CHO.KeyCodigo,
    .upperLink = &CHO.CODIGO,
    .lowerKey = &CVI.keyChofer,
    .upperFind = shell::kDriverFind,
    .lowerFind = kTripsOfOneFind,
    .upperColumns = shell::driverColumns(45, 120),
    .lowerColumns = [](shell::ListBrowse& b) { tripColumns(b, false); },
    .without = {"?CHO:NOMBRE"}};

// The stop-overs of the selected trip under the lists.
class Agrupada : public shell::TwoLevelTable {
 public:
  Agrupada(const shell::TwoLevelMember& m, std::string filter, std::string master)
      : TwoLevelTable(m, groupedWindow(), std::move(filter), std::move(master)) {}

 protected:
  void WindowReady() override { stopOvers_.Init(*this, "?LIST", lower(), control("?Close")); }

  // The trip list follows the master row outside the window's reset; the
  // stop-overs follow the trip list then.
  int TakeEvent() override {
    int rc = TwoLevelQuery::TakeEvent();
    if (!killed()) stopOvers_.list().Refollow();
    return rc;
  }

 private:
  StopOverList stopOvers_;
};

void grouped(const shell::TwoLevelMember& m, std::string filter, std::string master) {
  cl::TraceCall(m.name, filter, master);
  Agrupada w(m, std::move(filter), std::move(master));
  cl::ResponseCode = w.Run();
}

}  // namespace

void consultaVP(std::string orden, std::string filter) {
  cl::TraceCall("consultaVP", orden, filter);
  PorOrden w(std::move(orden), std::move(filter));
  cl::ResponseCode = w.Run();
}

void consultaVPUnidad(std::string filter, std::string master) {
  grouped(kUnidad, std::move(filter), std::move(master));
}

void consultaVPOrigen(std::string filter, std::string master) {
  grouped(kOrigen, std::move(filter), std::move(master));
}

void consultaVPChofer(std::string filter, std::string master) {
  grouped(kChofer, std::move(filter), std::move(master));
}

}  // namespace trips
