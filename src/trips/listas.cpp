/*
 * Runs the two windows where trips are looked up, added, changed and deleted: the calendar of
 * scheduled trips and the register of trips made. Each joins a window declaration to list settings
 * by control ids, so an id changed in one must be changed in the other. SetupBrowse builds the
 * list of trips, and WindowReady ties a second list, of stops, to the trip selected there.
 * browseCV and BrowseViajes run the windows and leave the result in cl::ResponseCode.
 */
#include "trips/listas.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/followinglist.h"
#include "shell/listwindow.h"
#include "trips/calendario.h"
#include "trips/reporteformaviaje.h"
#include "trips/updatecalviajes.h"
#include "trips/updateviajes.h"

namespace trips {

namespace {

using dict::CHO;
using dict::CVI;
using dict::UNI;
using dict::VIA;
using dict::VIP;

// --- The trip calendar -------------------------------------------------------------

rt::WindowDecl calendarDeclaration() {
  rt::WindowDecl d;
  d.procedure = "browseCV";
  d.caption = "Calendario de viajes";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip("Calendario de viajes"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?VIEW:2", "&Ver").withTip("Consultar registro"),
      rt::button("?INSERT:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?CHANGE:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?DELETE:3", "&Borrar").beside().withTip("Borrar registro"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por fecha").in("?CURRENTTAB"),
  };
  // The details go into the "Por fecha" tab under the list id "?LIST", which WindowReady hands to
  // the stop-over list, so the id must be the same in both places.
  for (rt::ControlDecl& c : TripDetails("?TAB:2", false, "?LIST"))
    d.controls.push_back(std::move(c));
  d.controls.push_back(rt::button("?CLOSE", "Cerrar").withTip("Cierra la ventana"));
  return d;
}

shell::ListSettings calendarSettings() {
  shell::ListSettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.viewButton = "?VIEW:2";
  s.insertButton = "?INSERT:3";
  s.changeButton = "?CHANGE:3";
  s.deleteButton = "?DELETE:3";
  s.closeButton = "?CLOSE";
  s.findDescriptor = kTripListFind;
  s.noMatchIcon = rt::MessageIcon::Information;
  // Only the stop-over list sorts by its headers.
  s.sortHeader = false;
  s.form = Updatecalviajes;
  return s;
}

class Calendario : public shell::ListWindow {
 public:
  Calendario()
      : ListWindow("browseCV", calendarDeclaration(), cl::relate(dict::calviajes),
                   calendarSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    dates_.Add(b, CVI.keyFecha, CVI.FECHA);
    SetupTripList(b, {});
  }

  // The stop-over list takes the trip list as its source, so the list set up in SetupBrowse must
  // exist by now.
  void WindowReady() override { stopOvers_.Init(*this, "?LIST", browse(), control("?CLOSE")); }

 private:
  DateOrder dates_;
  StopOverList stopOvers_;
};

// --- The trips made ------------------------------------------------------------------

rt::WindowDecl madeDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseViajes";
  d.caption = "Registro de viajes";
  d.dialog = false;
  // "?Print" and "?Close" stand outside both tabs, so they stay in reach while either the trips or
  // the stops are shown.
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por fecha").in("?CurrentTab"),
      rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Viajes registrados"),
      rt::staticText("?String1", "Control - F: Buscar").in("?Tab:1"),
      rt::button("?View", "&Ver").in("?Tab:1").withTip("Consultar datos del viaje"),
      rt::button("?Insert", "&Agregar").in("?Tab:1").beside().withTip("Agregar nuevo viaje"),
      rt::button("?Change", "&Cambiar").in("?Tab:1").beside().withTip("Modificar datos del viaje"),
      rt::button("?Delete", "&Eliminar").in("?Tab:1").beside().withTip("Elimina el viaje señalado"),
      rt::tab("?Tab:2", "Escalas").in("?CurrentTab"),
      rt::list("?Browse:2").in("?Tab:2").immediate().withTip("Escalas realizadas"),
      rt::button("?Print", "&Imprimir").withTip("Imprime los datos del viaje"),
      rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings madeSettings() {
  shell::ListSettings s;
  s.list = "?Browse:1";
  // Both tabs show the trips in date order.
  s.sheet = "";
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.closeButton = "?Close";
  // Goes in threes of heading, picture and field, each ended by a bar: "Hora|@t1|via:Hora|" offers
  // via:Hora under the heading Hora with the picture @t1. The UNI and CHO fields come from the
  // tables joined in SetupBrowse.
  s.findDescriptor =
      "Inicio|@d6|via:Inicio|Hora|@t1|via:Hora|Código|@s10|via:Unidad|Descripción|@s40|"
      "UNI:Descripcion|Código|@s10|via:Chofer|Nombre|@s40|CHO:Nombre|Origen|@s40|via:Origen|";
  s.noMatchIcon = rt::MessageIcon::Information;
  s.form = UpdateViajes;
  return s;
}

class Realizados : public shell::ListWindow {
 public:
  Realizados()
      : ListWindow("BrowseViajes", madeDeclaration(), cl::relate(dict::viajes), madeSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The joins bring in the driver and vehicle of each trip, so that the row can show their names
    // beside the codes.
    b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, VIA.CHOFER);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, VIA.UNIDAD);
    dates_.Add(b, VIA.keyFecha, VIA.INICIO);
    b.AddField(VIA.INICIO, {"Inicio", 46, "@d6", 'R', 2});
    b.AddField(VIA.HORA, {"Hora", 25, "@t1", 'R', 2});
    b.AddField(VIA.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 166, "@s40", 'L', 2, true, "Unidad"});
    b.AddField(VIA.CHOFER, {"Código", 44, "@s10", 'L', 2, true, "Chofer"});
    b.AddField(CHO.NOMBRE, {"Nombre", 165, "@s40", 'L', 2, true, "Chofer"});
    b.AddField(VIA.ORIGEN, {"Origen", 80, "@s40", 'L', 2});
    // The fields from here on have no column but travel with the row: VIA.ID is what the stop list
    // follows, and UNI.MEDICION is the unit shown beside each stop's distance.
    b.AddField(VIA.ID);
    b.AddField(CHO.CODIGO);
    b.AddField(UNI.CODIGO);
    b.AddField(UNI.MEDICION);
  }

  // The stops' table is not joined to the trip list, so it is opened here for stops_.
  int OpenTables() override { return OpenTable(cl::relate(dict::viaparadas), false); }

  // The stops of the selected trip, each with its vehicle's distance unit;
  // "Imprimir" prints the trip of the stops shown.
  void WindowReady() override {
    // The number 2 must equal printProcedure below; it ties the print button to reporteFormaViaje.
    AddProcedure(2, reporteFormaViaje);
    AddItem(stopsHeader_);
    shell::FollowingList& b = stops_;
    b.Init(*this, control("?Browse:2"), &cl::relate(dict::viaparadas));
    b.closeButton = control("?Close");
    b.printControl = control("?Print");
    b.printProcedure = 2;
    b.PrepareListControl(false, false);
    b.oddBackground = cl::kStripeColour;
    b.findDescriptor =
        "Fecha|@d6|vip:Fecha|Hora|@t1|vip:Hora|Lugar|@s40|vip:Lugar|Recorrido|@n-14.2|"
        "vip:Kilometraje|";
    b.noMatchIcon = rt::MessageIcon::Information;
    // The order runs over KeyViaje, the same key Follow uses to match VIP.VIAJE with the VIA.ID of
    // the selected trip, so both calls must name one key.
    b.AddSortOrder(nullptr, &VIP.KeyViaje);
    b.Follow(browse(), VIA.ID, VIP.KeyViaje);
    stopsLocator_.Init(0, VIP.VIAJE);
    b.AddLocator(&stopsLocator_);
    b.AddField(VIP.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(VIP.HORA, {"Hora", 25, "@t1", 'L', 2});
    b.AddField(VIP.LUGAR, {"Lugar", 165, "@s40", 'L', 2});
    b.AddField(VIP.KILOMETRAJE, {"Recorrido", 56, "@n-14.2", 'R', 2, true, {}, 'C'});
    // The selected trip's unit, which its row left in the buffer.
    b.AddField(UNI.MEDICION, {"", 54, "@s10", 'L', 1});
    b.AddField(VIP.ID);
    b.AddField(VIP.VIAJE);
    rt::Window& w = window();
    // White here and kStripeColour for the odd rows above give the list its stripes.
    w.setProp(b.listControl(), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
    w.setProp(b.listControl(), "VCR", rt::Value(1));
    // Comes after the AddField calls, so that the header sorter finds the columns in place.
    stopsHeader_.Init(b);
  }

 private:
  DateOrder dates_;
  cl::SortHeader stopsHeader_;
  // Declared before stops_, which is given its address: members are destroyed in reverse order, so
  // the locator outlives the list.
  cl::StepLocator stopsLocator_;
  shell::FollowingList stops_{cl::access(dict::viaparadas)};
};

}  // namespace

void browseCV() {
  Calendario w;
  cl::ResponseCode = w.Run();
}

void BrowseViajes() {
  Realizados w;
  cl::ResponseCode = w.Run();
}

}  // namespace trips
