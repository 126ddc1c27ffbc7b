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

enum class Grouping { Vehicle, Origin, Driver };

struct Member {
  const char* name;
  const char* tab;
  const char* upperTip;
  rt::TableDef* upper;
  rt::Key* upperKey;
  rt::Field* upperLink;
  rt::Key* lowerKey;
  Grouping grouping;
  const char* upperFind;
  const char* lowerFind;
};

const char* const kTripsOfOneFind =
    "Fecha|@d6|cvi:Fecha|Hora|@t1|cvi:Hora|Origen|@s40|cvi:Origen|Destino|@s40|cvi:Destino|Fecha|"
    "@d6|cvi:FechaLlegada|Hora|@t1|cvi:HoraLlegada|Distancia|@n-14.2|cvi:Distancia|";

const Member kUnidad{"consultaVPUnidad",
                     "Por unidad",
                     "Unidades registradas",
                     &dict::unidades,
                     &UNI.KeyCodigo,
                     &UNI.CODIGO,
                     &CVI.keyUnidad,
                     Grouping::Vehicle,
                     "Código|@s10|UNI:Codigo|Descripción|@s30|UNI:Descripcion|",
                     kTripsOfOneFind};
const Member kOrigen{
    "consultaVPOrigen",
    "Por origen",
    "Ciudades registradas",
    &dict::ciudades,
    &CIU.KeyNombre,
    &CIU.NOMBRE,
    &CVI.keyOrigen,
    Grouping::Origin,
    "Ciudad|@s40|CIU:Nombre|",
    "Fecha|@d6|cvi:Fecha|Hora|@t1|cvi:Hora|Código|@s10|cvi:Unidad|Descripción|@s30|"
    "UNI:Descripcion|Destino|@s40|cvi:Destino|Fecha|@d6|cvi:FechaLlegada|Hora|@t1|"
    "cvi:HoraLlegada|Distancia|@n-14.2|cvi:Distancia|"};
const Member kChofer{
    "consultaVPChofer", "Por chofer",     "Choferes registrados",
    &dict::choferes,    &CHO.KeyCodigo,   &CHO.CODIGO,
    &CVI.keyChofer,     Grouping::Driver, "Código|@s10|CHO:Codigo|Nombre|@s30|CHO:Nombre|",
    kTripsOfOneFind};

rt::WindowDecl groupedDeclaration(const Member& m) {
  rt::WindowDecl d;
  d.procedure = m.name;
  d.caption = "Calendario de viajes";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", m.tab).in("?CurrentTab"),
      rt::list("?Upper").in("?Tab:1").immediate().withTip(m.upperTip),
      rt::list("?Lower").in("?Tab:1").beside().immediate().withTip("Calendario de viajes"),
  };
  addAll(d.controls, TripDetails("?Tab:1", m.grouping == Grouping::Driver, "?LIST"));
  addAll(d.controls,
         {
             rt::staticText("?String1", "Control - F: Buscar"),
             rt::button("?Insert", "&Agregar").hidden().withTip("Agregar registro"),
             rt::button("?Change", "&Cambiar").beside().hidden().withTip("Modificar registro"),
             rt::button("?Delete", "&Borrar").beside().hidden().withTip("Borrar registro"),
             rt::button("?View", "&Ver").withTip("Consultar registro"),
             rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
         });
  return d;
}

shell::TwoLevelSettings groupedSettings(const Member& m) {
  shell::TwoLevelSettings s;
  s.viewButton = "?View";
  s.changeButton = "?Change";
  s.upperTable = m.upper;
  s.upperKey = m.upperKey;
  s.upperLink = m.upperLink;
  s.upperFind = m.upperFind;
  s.lowerTable = &dict::calviajes;
  s.lowerKey = m.lowerKey;
  s.lowerFind = m.lowerFind;
  s.tables = {&dict::copilotos, &dict::choferes, &dict::unidades};
  s.form = Updatecalviajes;
  s.option = kOption;
  return s;
}

class Agrupada : public shell::TwoLevelQuery {
 public:
  Agrupada(const Member& m, std::string filter, std::string master)
      : TwoLevelQuery(m.name, groupedDeclaration(m), groupedSettings(m), std::move(filter),
                      std::move(master)),
        m_(m) {}

 protected:
  void SetupUpper(shell::ListBrowse& b) override {
    switch (m_.grouping) {
      case Grouping::Vehicle:
        b.AddField(UNI.CODIGO, {"Código", 46, "@s10", 'L', 2});
        b.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2});
        b.AddField(UNI.ID);
        break;
      case Grouping::Origin:
        b.AddField(CIU.NOMBRE, {"Ciudad", 160, "@s40", 'L', 2});
        b.AddField(CIU.ID);
        break;
      case Grouping::Driver:
        b.AddField(CHO.CODIGO, {"Código", 45, "@s10", 'L', 2});
        b.AddField(CHO.NOMBRE, {"Nombre", 120, "@s30", 'L', 2});
        b.AddField(CHO.ID);
        break;
    }
  }

  void SetupLower(shell::ListBrowse& b) override {
    const bool byOrigin = m_.grouping == Grouping::Origin;
    SetupTripList(b, {byOrigin, !byOrigin, 43, 120});
  }

  void WindowReady() override { stopOvers_.Init(*this, "?LIST", lower(), control("?Close")); }

  // The trip list follows the master row outside the window's reset; the
  // stop-overs follow the trip list then.
  int TakeEvent() override {
    int rc = TwoLevelQuery::TakeEvent();
    if (!killed()) stopOvers_.list().Refollow();
    return rc;
  }

 private:
  const Member& m_;
  StopOverList stopOvers_;
};

void grouped(const Member& m, std::string filter, std::string master) {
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
