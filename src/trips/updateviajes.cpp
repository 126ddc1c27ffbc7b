/*
 * Runs the entry forms for a trip made, in viajes, and for one of its stops, in viaparadas. Each
 * form is put together from a window declaration, a settings record and a FormWindow subclass that
 * binds lists, combos and calendars to control ids; the public procedures run them and leave the
 * outcome in cl::ResponseCode. The trip form lists the stops stored under VIA.ID and starts the
 * stop form, which copies that same id into the stop, so VIA must keep the trip while the stop
 * form is open. The stop form can in turn start the city form for a place not yet known.
 */
#include "trips/updateviajes.h"

#include <string>

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "people/ciudades.h"
#include "people/formparts.h"
#include "shell/listwindow.h"
#include "shell/session.h"

namespace trips {

namespace {

using dict::CHO;
using dict::CIU;
using dict::CIU2;
using dict::DEF;
using dict::UNI;
using dict::VIA;
using dict::VIP;

// The procedures the two forms run.
constexpr int kParada = 1;  // the trip form's stops list
// It may equal kParada because each number is registered on, and used by, its own form.
constexpr int kCiudad = 1;  // the stop form's place combo
// The option number given to shell::hasRight before a new city may be added.
constexpr int kOptionCiudades = 5;

cl::HistoryRecord& tripHistory() {
  static cl::HistoryRecord h;
  return h;
}

cl::HistoryRecord& stopHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl tripDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateViajes";
  d.caption = "Registro de viajes";
  // Made ahead of the other controls because its prompt is assigned directly. The braced list
  // below takes a copy, so the prompt has to be set by then.
  rt::ControlDecl stops =
      rt::list("?ListParadas").in("?Tab:1").immediate().withTip("Escalas del viaje");
  stops.prompt = "Escalas:";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Viaje realizado").in("?Tab:1"),
      rt::group("?GroupUnidad", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?VIA:UNIDAD", "&Código:", "@s10", VIA.UNIDAD)
          .in("?GroupUnidad")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GroupUnidad")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::group("?GroupChofer", "Chofer:").in("?Tab:1"),
      rt::dropCombo("?VIA:CHOFER", "Có&digo:", "@s10", VIA.CHOFER)
          .in("?GroupChofer")
          .withTip("Código del chofer"),
      rt::entry("?CHO:NOMBRE", "Nombre:", "@s30", CHO.NOMBRE)
          .in("?GroupChofer")
          .readOnly()
          .skip()
          .withTip("Nombre del chofer"),
      rt::group("?GroupInicio", "Inicio:").in("?Tab:1"),
      rt::entry("?VIA:INICIO", "&Fecha:", "@d6", VIA.INICIO)
          .in("?GroupInicio")
          .withTip("Fecha de partida"),
      rt::button("?CALENDAR", "...").in("?GroupInicio").beside().withTip("Buscar fecha"),
      rt::entry("?VIA:HORA", "H&ora:", "@t1", VIA.HORA)
          .in("?GroupInicio")
          .withTip("Hora de partida"),
      rt::entry("?VIA:KILOMETRAJE", "&Recorrido:", "@n-17.2", VIA.KILOMETRAJE)
          .in("?GroupInicio")
          .withTip("Kilometraje de partida"),
      rt::staticText("?UNI:MEDICION", "", "@s10", UNI.MEDICION).in("?GroupInicio").beside(),
      rt::dropCombo("?VIA:ORIGEN", "&Origen:", "@s40", VIA.ORIGEN)
          .in("?Tab:1")
          .withTip("Ciudad de origen"),
      stops,
      rt::button("?Insert", "&Agregar").in("?Tab:1").withTip("Agregar registro"),
      rt::button("?Change", "&Cambiar").in("?Tab:1").beside().withTip("Modificar registro"),
      rt::button("?Delete", "&Eliminar").in("?Tab:1").beside().withTip("Eliminar registro"),
      rt::button("?OK", "Aceptar").withTip("Aceptar la captura"),
      rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings tripSettings() {
  cl::FormSettings s;
  s.insertCaption = "Nuevo ";
  s.historyKey = rt::KeyCtrlQuote;
  s.historyControls = {"?VIA:UNIDAD", "?VIA:CHOFER",      "?VIA:INICIO",
                       "?VIA:HORA",   "?VIA:KILOMETRAJE", "?VIA:ORIGEN"};
  // Cancel never asks.
  s.cancelAction = cl::action::CancelDiscard;
  s.firstField = "?VIA:UNIDAD";
  // In a view the fields stay open; nothing is saved.
  s.viewLock = cl::FormSettings::ViewLock::None;
  return s;
}

class TripForm : public cl::FormWindow {
 public:
  TripForm()
      : FormWindow("UpdateViajes", tripDeclaration(), cl::access(dict::viajes), tripHistory(),
                   tripSettings()),
        stops_(cl::access(dict::viaparadas)) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::Ciudades2), false);
    OpenTable(cl::relate(dict::choferes), false);
    OpenTable(cl::relate(dict::default_), false);
    OpenTable(cl::relate(dict::viajes), true);
    SetPrimary(cl::relate(dict::viajes));
    return cl::LevelBenign;
  }

  // A new trip starts on the working date of the defaults row.
  void PrimeDefaults() override {
    // Clearing DEF first keeps a date left from an earlier use out of the new trip when no row is
    // found. SetRecordOrder and one TryNext then ask for the first row, and its FECHAACTUAL
    // becomes the start date, which the user may still change.
    cl::FileManager& def = cl::access(dict::default_);
    DEF.clear();
    def.SetRecordOrder();
    def.TryNext();
    VIA.INICIO = DEF.FECHAACTUAL.get();
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", VIA.INICIO, "?VIA:INICIO");

    shell::ListBrowse& b = stops_;
    b.Init(*this, control("?ListParadas"), &cl::relate(dict::viaparadas));
    b.AddSortOrder(nullptr, &VIP.KeyViaje);
    // Ties the list to the trip being edited: with 7 in VIA.ID, just the stops whose VIAJE is 7
    // are shown.
    b.AddRange(VIP.KeyViaje, VIA.ID);
    b.AddField(VIP.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(VIP.HORA, {"Hora", 25, "@t1", 'R', 2});
    b.AddField(VIP.LUGAR, {"Lugar", 205, "@s50", 'L', 2});
    b.AddField(VIP.KILOMETRAJE, {"Recorrido", 40, "@n-14.2", 'R', 2});
    b.AddField(VIP.ID);
    b.AddField(VIP.VIAJE);
    b.oddBackground = cl::kStripeColour;
    b.findDescriptor =
        "Fecha|@d6|vip:Fecha|Hora|@t1|vip:Hora|Lugar|@s50|vip:Lugar|Recorrido|@n-14.2|"
        "vip:Kilometraje|";
    b.PrepareListControl(true, false);
    if (request != cl::ViewRecord) {
      b.insertControl = control("?Insert");
      b.changeControl = control("?Change");
      b.deleteControl = control("?Delete");
    }
    // The list asks for procedure kParada and AddProcedure says which one that is; both lines need
    // the same number.
    b.askProcedure = kParada;
    AddProcedure(kParada, UpdateEscalas);

    // The origin reads Ciudades2, while the stop form's place reads ciudades. With separate
    // buffers, choosing or adding a city for a stop does not disturb the row behind the origin.
    origin_.Init(*this, control("?VIA:ORIGEN"), VIA.ORIGEN, cl::access(dict::Ciudades2));
    origin_.AddSortOrder(CIU2.KeyNombre);
    origin_.AddField(CIU2.NOMBRE, "Ciudad", "@s40", 160);
    origin_.AddUpdateField(CIU2.NOMBRE, VIA.ORIGEN);
    AddItem(origin_);

    vehicle_.Init(*this, control("?VIA:UNIDAD"), VIA.UNIDAD, cl::access(dict::unidades));
    vehicle_.AddSortOrder(UNI.KeyCodigo);
    vehicle_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    vehicle_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    // Vehicle and driver are kept as codes and the origin above as the city's name, so Reset looks
    // up the first two and not the third.
    vehicle_.AddUpdateField(UNI.CODIGO, VIA.UNIDAD);
    AddItem(vehicle_);

    driver_.Init(*this, control("?VIA:CHOFER"), VIA.CHOFER, cl::access(dict::choferes));
    driver_.AddSortOrder(CHO.KeyCodigo);
    driver_.AddField(CHO.CODIGO, "Código", "@s10", 45);
    driver_.AddField(CHO.NOMBRE, "Nombre", "@s30", 120);
    driver_.AddUpdateField(CHO.CODIGO, VIA.CHOFER);
    AddItem(driver_);
  }

  // The vehicle (its description and unit of distance) and the driver of
  // the trip, or blanks.
  void Reset(bool force) override {
    // The lookups are left out while AcceptAll() is true. FetchOrClear works from the code just
    // put in the key field; if there is no such row the buffer is cleared, so an unknown vehicle
    // shows neither the description nor the unit of the last one.
    if (!AcceptAll()) {
      UNI.CODIGO = VIA.UNIDAD.get();
      cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
      CHO.CODIGO = VIA.CHOFER.get();
      cl::access(dict::choferes).FetchOrClear(CHO.KeyCodigo);
    }
    FormWindow::Reset(force);
  }

 private:
  shell::ListBrowse stops_;
  people::StripedCombo origin_, vehicle_, driver_;
};

// --- The stop ------------------------------------------------------------------

rt::WindowDecl stopDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateEscalas";
  d.caption = "Form viaparadas";
  d.controls = {
      rt::staticText("?Titulo", "Escala en el viaje"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::entry("?VIP:FECHA", "&Fecha:", "@d6", VIP.FECHA).in("?Tab:1").withTip("Fecha de parada"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?VIP:HORA", "&Hora:", "@t1", VIP.HORA).in("?Tab:1").withTip("Hora de parada"),
      rt::dropCombo("?VIP:LUGAR", "&Lugar:", "@s40", VIP.LUGAR)
          .in("?Tab:1")
          .withTip("Lugar de la parada"),
      rt::entry("?VIP:KILOMETRAJE", "&Recorrido:", "@n-14.2", VIP.KILOMETRAJE)
          .in("?Tab:1")
          .withTip("Kilometraje al momento de la parada"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings stopSettings() {
  cl::FormSettings s;
  s.insertCaption = "Nuevo registro";
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?VIP:FECHA", "?VIP:HORA", "?VIP:LUGAR", "?VIP:KILOMETRAJE"};
  s.cancelAction = cl::action::CancelAsk;
  // Enter moves on everywhere, OK and Cancel included.
  s.enterPressesButtons = false;
  s.firstField = "?Titulo";
  // Unlike the trip form, this one locks its fields in a view: the four listed below become
  // read-only and the calendar button is disabled.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?VIP:FECHA", "?VIP:HORA", "?VIP:LUGAR", "?VIP:KILOMETRAJE"};
  s.viewDisabled = {"?CALENDAR"};
  return s;
}

class StopForm : public cl::FormWindow {
 public:
  StopForm()
      : FormWindow("UpdateEscalas", stopDeclaration(), cl::access(dict::viaparadas), stopHistory(),
                   stopSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::ciudades), false);
    OpenTable(cl::relate(dict::viajes), true);
    SetPrimary(cl::relate(dict::viaparadas));
    return cl::LevelBenign;
  }

  // The stop belongs to the trip the trip form holds, whatever the request.
  int PrimeUpdate() override {
    // Has to come before the base call, so that the stop is primed with its trip already set. The
    // id is converted because VIAJE is assigned as a decimal.
    VIP.VIAJE = rt::Decimal(VIA.ID.get());
    return FormWindow::PrimeUpdate();
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", VIP.FECHA, "?VIP:FECHA");
    place_.Init(*this, control("?VIP:LUGAR"), VIP.LUGAR, cl::access(dict::ciudades));
    place_.AddSortOrder(CIU.KeyNombre);
    place_.AddField(CIU.NOMBRE, "Nombre", "@s40", 160);
    place_.AddUpdateField(CIU.NOMBRE, VIP.LUGAR);
    // A place that is no city yet: the city form adds it, with the typed
    // name, for a user who may add cities; cancelled, the place is emptied.
    place_.SetAskProcedure([this](const std::string& typed) {
      // The request and the right are checked when the combo asks, not when the form is set up. In
      // a view, or without the Add right, the answer is RequestCancelled and the city form does
      // not open.
      if (request == cl::ViewRecord || !shell::hasRight(shell::Right::Add, kOptionCiudades))
        return static_cast<int>(cl::RequestCancelled);
      // The clear comes before the name, so nothing of the last city read is carried into the new
      // one. For a typed Toluca, the buffer holds just that name when PrimeRecord is called; if
      // priming fails, the answer is again a cancel and no form opens.
      cl::FileManager& ciu = cl::access(dict::ciudades);
      CIU.clear();
      CIU.NOMBRE = typed;
      if (ciu.PrimeRecord(true) != cl::LevelBenign) return static_cast<int>(cl::RequestCancelled);
      // The city form's own result goes back to the combo as the answer to its question.
      return RunProcedure(kCiudad, cl::InsertRecord);
    });
    AddProcedure(kCiudad, people::UpdateCiudades);
    AddItem(place_);
  }

 private:
  people::StripedCombo place_;
};

}  // namespace

void UpdateViajes() {
  TripForm w;
  cl::ResponseCode = w.Run();
}

// Whether started from the trip form's list or by its registered name, it needs the trip in the
// VIA buffer, as PrimeUpdate reads the id there.
void UpdateEscalas() {
  StopForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace trips
