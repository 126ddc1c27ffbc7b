/*
 * Runs two data entry forms: one for a scheduled trip in calviajes, the other for one of its
 * stop-overs in escalas. For each, free functions build the window declaration and the settings, a
 * FormWindow subclass opens tables and attaches calendars, lists and combos to the declared
 * controls, and a public procedure runs the window. The trip form's list starts the stop-over
 * form, which takes its trip from CVI.ID, so the trip buffer has to hold the right trip at that
 * moment. Controls are matched by their text ids, so an id must be spelled alike in declaration,
 * settings and set-up.
 */
#include "trips/updatecalviajes.h"

#include <string>
#include <vector>

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "people/formparts.h"
#include "shell/listwindow.h"

namespace trips {

namespace {

using dict::CHO;
using dict::CIU;
using dict::CIU2;
using dict::COP;
using dict::CVI;
using dict::SCL;
using dict::UNI;

// The stop-over form, as the trip form's list runs it.
constexpr int kEscala = 1;

// The static record is built on the first call and lives until the program ends, so the history
// lasts from one opening of the form to the next.
cl::HistoryRecord& tripHistory() {
  static cl::HistoryRecord h;
  return h;
}

cl::HistoryRecord& stopHistory() {
  static cl::HistoryRecord h;
  return h;
}

// A date entry with its calendar button.
std::vector<rt::ControlDecl> dateWithCalendar(const char* id, const char* prompt, rt::Field& field,
                                              const char* tip, const char* button,
                                              const char* parent) {
  // SetupControls uses these two ids again, where AddCalendar links the button to the same field.
  // Both controls go into one parent so that the button can stand beside its entry.
  return {rt::entry(id, prompt, "@d6", field).in(parent).withTip(tip),
          rt::button(button, "...").in(parent).beside().withTip("Buscar fecha")};
}

rt::WindowDecl tripDeclaration() {
  rt::WindowDecl d;
  d.procedure = "Updatecalviajes";
  d.caption = "Form calviajes";
  std::vector<rt::ControlDecl>& c = d.controls;
  // Appends a batch to the controls. The declaration is built in pieces because a date and its
  // button come as a vector, which cannot stand as one item in the braced lists. The batch is
  // taken by value, so its elements can be moved out.
  auto add = [&c](std::vector<rt::ControlDecl> more) {
    for (rt::ControlDecl& m : more) c.push_back(std::move(m));
  };
  c = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Viaje programado").in("?Tab:1"),
      rt::group("?GroupUnidad", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?CVI:UNIDAD", "&Código:", "@s10", CVI.UNIDAD)
          .in("?GroupUnidad")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GroupUnidad")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::group("?GroupSalida", "Salida:").in("?Tab:1"),
  };
  add(dateWithCalendar("?CVI:FECHA", "&Fecha:", CVI.FECHA, "Fecha de partida", "?CALENDAR",
                       "?GroupSalida"));
  add({
      rt::entry("?CVI:HORA", "&Hora:", "@t1", CVI.HORA)
          .in("?GroupSalida")
          .withTip("Hora de partida"),
      rt::dropCombo("?CVI:ORIGEN", "&Origen:", "@s40", CVI.ORIGEN)
          .in("?GroupSalida")
          .withTip("Ciudad de origen"),
      rt::group("?GroupChofer", "Chofer:").in("?Tab:1"),
      rt::dropCombo("?CVI:CHOFER", "&Código:", "@s10", CVI.CHOFER)
          .in("?GroupChofer")
          .withTip("Código del chofer"),
      rt::entry("?CHO:NOMBRE", "Nombre:", "@s30", CHO.NOMBRE)
          .in("?GroupChofer")
          .readOnly()
          .skip()
          .withTip("Nombre del chofer"),
      rt::group("?GroupCopiloto", "Copiloto:").in("?Tab:1"),
      rt::dropCombo("?CVI:COPILOTO", "&Código:", "@s10", CVI.COPILOTO)
          .in("?GroupCopiloto")
          .withTip("Código del copiloto"),
      rt::entry("?COP:NOMBRE", "Nombre:", "@s30", COP.NOMBRE)
          .in("?GroupCopiloto")
          .readOnly()
          .skip()
          .withTip("Nombre del chofer"),
      rt::group("?GroupLlegada", "Llegada:").in("?Tab:1"),
  });
  add(dateWithCalendar("?CVI:FECHALLEGADA", "&Fecha:", CVI.FECHALLEGADA, "Fecha de llegada",
                       "?CALENDAR:2", "?GroupLlegada"));
  add({
      rt::entry("?CVI:HORALLEGADA", "&Hora:", "@t1", CVI.HORALLEGADA)
          .in("?GroupLlegada")
          .withTip("Hora de llegada"),
      rt::dropCombo("?CVI:DESTINO", "&Destino:", "@s40", CVI.DESTINO)
          .in("?GroupLlegada")
          .withTip("Punto de destino"),
      rt::spin("?CVI:DISTANCIA", "Distancia:", "@n-14.2", CVI.DISTANCIA)
          .in("?Tab:1")
          .withTip("Distancia entre el origen y el destino"),
      rt::combo("?CVI:MEDIDA", "", "@s20", CVI.MEDIDA)
          .in("?Tab:1")
          .beside()
          .withFrom("KILOMETROS|MILLAS|HORAS")
          .withTip("Unidad de distancia"),
      rt::check("?CVI:VIAJEREDONDO", "Viaje &Redondo", CVI.VIAJEREDONDO)
          .in("?Tab:1")
          .withTip("Es un viaje de ida y regreso"),
      rt::group("?GroupRegreso", "Regreso:").in("?Tab:1"),
  });
  add(dateWithCalendar("?CVI:FECHAREGRESO", "&Fecha:", CVI.FECHAREGRESO, "Fecha de regreso",
                       "?CALENDAR:3", "?GroupRegreso"));
  add({
      rt::entry("?CVI:HORAREGRESO", "&Hora:", "@t1", CVI.HORAREGRESO)
          .in("?GroupRegreso")
          .withTip("Hora de regreo"),
      rt::check("?CVI:VIAJERECURRENTE", "Viaje Rec&urrente", CVI.VIAJERECURRENTE)
          .in("?Tab:1")
          .withTip("Es un viaje que se repite periódicamente"),
      rt::group("?GroupDias", "Días de la semana:").in("?Tab:1"),
      rt::staticText("?Salida", "Salida").in("?GroupDias"),
      rt::staticText("?Regreso", "Regreso").in("?GroupDias").beside(),
  });
  // One row of the week: the boxes for leaving and for returning on that day. The reference
  // members bind to the record's own fields, not to copies.
  struct Day {
    const char* text;
    const char* tip;
    rt::ByteField& outbound;
    rt::ByteField& back;
  };
  for (const Day& day :
       {Day{"Lun", "Lunes", CVI.LUN, CVI.RLUN}, Day{"Mar", "Martes", CVI.MAR, CVI.RMAR},
        Day{"Mie", "Miércoles", CVI.MIE, CVI.RMIE}, Day{"Jue", "Jueves", CVI.JUE, CVI.RJUE},
        Day{"Vie", "Viernes", CVI.VIE, CVI.RVIE}, Day{"Sab", "Sábado", CVI.SAB, CVI.RSAB},
        Day{"Dom", "Domingo", CVI.DOM, CVI.RDOM}}) {
    // Seven days give fourteen boxes. The first of each pair carries the day's name; the second
    // has an empty text and stands beside it, so that a name shows once per row.
    c.push_back(rt::check("?" + day.outbound.qualifiedName(), day.text, day.outbound)
                    .in("?GroupDias")
                    .withTip(day.tip));
    c.push_back(rt::check("?" + day.back.qualifiedName(), "", day.back)
                    .in("?GroupDias")
                    .beside()
                    .withTip(day.tip));
  }
  rt::ControlDecl list = rt::list("?LIST").in("?Tab:1").immediate().withTip("Escalas del viaje");
  list.prompt = "Escalas:";
  add({
      rt::textBox("?CVI:NOTAS", "N&otas:", CVI.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
      list,
      rt::button("?INSERT", "&Agregar").in("?Tab:1"),
      rt::button("?CHANGE", "&Cambiar").in("?Tab:1").beside(),
      rt::button("?DELETE", "&Borrar").in("?Tab:1").beside(),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Ignorar"),
  });
  return d;
}

cl::FormSettings tripSettings() {
  cl::FormSettings s;
  s.insertCaption = "Nuevo ";
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  // Enter moves on everywhere, OK and Cancel included.
  s.enterPressesButtons = false;
  s.firstField = "?Titulo";
  // With Listed, a view locks just the controls named in the two lists below, so a control added
  // to the window has to be named there too if it should be locked.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  // The check boxes and the notes stay open in a view; nothing is saved.
  s.viewReadOnly = {"?CVI:UNIDAD",    "?UNI:DESCRIPCION", "?CVI:FECHA",        "?CVI:HORA",
                    "?CHO:NOMBRE",    "?COP:NOMBRE",      "?CVI:FECHALLEGADA", "?CVI:HORALLEGADA",
                    "?CVI:DISTANCIA", "?CVI:MEDIDA",      "?CVI:FECHAREGRESO", "?CVI:HORAREGRESO"};
  s.viewDisabled = {"?CVI:ORIGEN", "?CVI:CHOFER", "?CVI:COPILOTO", "?CVI:DESTINO", "?CALENDAR",
                    "?CALENDAR:2", "?CALENDAR:3", "?INSERT",       "?CHANGE",      "?DELETE"};
  return s;
}

class TripForm : public cl::FormWindow {
 public:
  TripForm()
      : FormWindow("Updatecalviajes", tripDeclaration(), cl::access(dict::calviajes), tripHistory(),
                   tripSettings()),
        escalas_(cl::access(dict::escalas)) {}

 protected:
  // Ciudades2 and copilotos have their own buffers, CIU2 and COP, beside CIU and CHO. That lets
  // origin and destination, or driver and co-driver, stand on different rows at the same time.
  int OpenTables() override {
    OpenTable(cl::relate(dict::Ciudades2), false);
    OpenTable(cl::relate(dict::calviajes), true);
    OpenTable(cl::relate(dict::choferes), false);
    OpenTable(cl::relate(dict::ciudades), false);
    OpenTable(cl::relate(dict::copilotos), false);
    SetPrimary(cl::relate(dict::calviajes));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", CVI.FECHA, "?CVI:FECHA");
    AddCalendar("?CALENDAR:2", CVI.FECHALLEGADA, "?CVI:FECHALLEGADA");
    AddCalendar("?CALENDAR:3", CVI.FECHAREGRESO, "?CVI:FECHAREGRESO");

    shell::ListBrowse& b = escalas_;
    b.Init(*this, control("?LIST"), &cl::relate(dict::escalas));
    b.AddSortOrder(nullptr, &SCL.KeyViaje);
    // The range on the trip key ties the list to CVI.ID: with trip 12 in the buffer, only the
    // stop-overs stored under 12 are listed.
    b.AddRange(SCL.KeyViaje, CVI.ID);
    b.AddField(SCL.CIUDAD, {"Ciudad", 165, "@s40", 'L', 2});
    b.AddField(SCL.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(SCL.HORA, {"Hora", 20, "@t1", 'L', 2});
    // These two are given no column description: they go with the row without a heading or a
    // width.
    b.AddField(SCL.ID);
    b.AddField(SCL.VIAJE);
    b.oddBackground = cl::kStripeColour;
    b.findDescriptor = "Ciudad|@s40|scl:Ciudad|Fecha|@d6|scl:Fecha|Hora|@t1|scl:Hora|";
    b.PrepareListControl(true, false);
    // In a view the list is given no buttons for adding, changing or deleting stop-overs.
    if (request != cl::ViewRecord) {
      b.insertControl = control("?INSERT");
      b.changeControl = control("?CHANGE");
      b.deleteControl = control("?DELETE");
    }
    // The number is the link: the list asks for kEscala and the form finds updateEscalaVP under
    // it, so both lines must use the same constant.
    b.askProcedure = kEscala;
    AddProcedure(kEscala, updateEscalaVP);

    vehicle_.Init(*this, control("?CVI:UNIDAD"), CVI.UNIDAD, cl::access(dict::unidades));
    vehicle_.AddSortOrder(UNI.KeyCodigo);
    vehicle_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    vehicle_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    vehicle_.AddUpdateField(UNI.CODIGO, CVI.UNIDAD);
    AddItem(vehicle_);

    city(origin_, "?CVI:ORIGEN", CVI.ORIGEN, dict::ciudades, CIU);
    city(destination_, "?CVI:DESTINO", CVI.DESTINO, dict::Ciudades2, CIU2);

    driver(driver_, "?CVI:CHOFER", CVI.CHOFER, dict::choferes, CHO);
    driver(coDriver_, "?CVI:COPILOTO", CVI.COPILOTO, dict::copilotos, COP);
  }

  // The vehicle, the driver and the co-driver of the trip, or blanks.
  void Reset(bool force) override {
    // Nothing is looked up while AcceptAll() is true. Otherwise each code is put in its table's
    // key field before the fetch, because FetchOrClear searches by what the buffer holds. A code
    // with no row, such as that of an emptied co-driver, clears the buffer, and the name shows
    // blank.
    if (!AcceptAll()) {
      UNI.CODIGO = CVI.UNIDAD.get();
      cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
      CHO.CODIGO = CVI.CHOFER.get();
      cl::access(dict::choferes).FetchOrClear(CHO.KeyCodigo);
      COP.CODIGO = CVI.COPILOTO.get();
      cl::access(dict::copilotos).FetchOrClear(COP.KeyCodigo);
    }
    FormWindow::Reset(force);
  }

 private:
  // Sets up a city combo for the origin or the destination. Choosing a city stores its name in the
  // trip, not a code, so Reset has nothing to look up for either of them.
  void city(people::StripedCombo& combo, const char* id, rt::Field& target, rt::TableDef& table,
            dict::CiudadesRecord& c) {
    combo.Init(*this, control(id), target, cl::access(table));
    combo.AddSortOrder(c.KeyNombre);
    combo.AddField(c.NOMBRE, "Nombre", "@s40", 160);
    combo.AddUpdateField(c.NOMBRE, target);
    AddItem(combo);
  }

  // Driver and co-driver share this set-up. Here the code is stored, unlike a city's name, so
  // Reset has to fetch the name shown beside it. The record c must be the one that belongs to
  // table, or the combo would read into one buffer and show another.
  void driver(people::StripedCombo& combo, const char* id, rt::Field& target, rt::TableDef& table,
              dict::ChoferesRecord& c) {
    combo.Init(*this, control(id), target, cl::access(table));
    combo.AddSortOrder(c.KeyCodigo);
    combo.AddField(c.CODIGO, "Código", "@s10", 45);
    combo.AddField(c.NOMBRE, "Nombre", "@s30", 120);
    combo.AddUpdateField(c.CODIGO, target);
    AddItem(combo);
  }

  shell::ListBrowse escalas_;
  people::StripedCombo vehicle_, origin_, destination_, driver_, coDriver_;
};

// --- The stop-over -------------------------------------------------------------

rt::WindowDecl stopDeclaration() {
  rt::WindowDecl d;
  d.procedure = "updateEscalaVP";
  d.caption = "Form escalas";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Escala en el viaje").in("?Tab:1"),
      rt::dropCombo("?SCL:CIUDAD", "&Ciudad:", "@s40", SCL.CIUDAD)
          .in("?Tab:1")
          .withTip("Nombre de la ciudad"),
  };
  // The temporary vector lives until the loop ends, so its two controls can be moved out of it.
  // They are added at this point to stand between the city and the hour.
  for (rt::ControlDecl& c : dateWithCalendar("?SCL:FECHA", "&Fecha:", SCL.FECHA, "Fecha de llegada",
                                             "?CALENDAR", "?Tab:1"))
    d.controls.push_back(std::move(c));
  d.controls.push_back(
      rt::entry("?SCL:HORA", "&Hora:", "@t1", SCL.HORA).in("?Tab:1").withTip("Hora de llegada"));
  d.controls.push_back(rt::button("?OK", "Aceptar"));
  d.controls.push_back(rt::button("?CANCEL", "Ignorar"));
  return d;
}

cl::FormSettings stopSettings() {
  cl::FormSettings s;
  s.insertCaption = "Nuevo registro";
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?SCL:CIUDAD", "?SCL:FECHA", "?SCL:HORA"};
  s.cancelAction = cl::action::CancelAsk;
  s.firstField = "?Titulo";
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?SCL:CIUDAD", "?SCL:FECHA", "?SCL:HORA"};
  s.viewDisabled = {"?CALENDAR"};
  return s;
}

class StopForm : public cl::FormWindow {
 public:
  StopForm()
      : FormWindow("updateEscalaVP", stopDeclaration(), cl::access(dict::escalas), stopHistory(),
                   stopSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::calviajes), false);
    OpenTable(cl::relate(dict::ciudades), false);
    OpenTable(cl::relate(dict::escalas), true);
    SetPrimary(cl::relate(dict::escalas));
    return cl::LevelBenign;
  }

  // The stop-over belongs to the trip the trip form holds, whatever the
  // request.
  int PrimeUpdate() override {
    // Set before the base primes the record, so that the link to the trip is already in the
    // buffer. With trip 12 open, a new stop-over gets VIAJE 12; one picked from the trip's list
    // already holds that number, since the list is limited to it.
    SCL.VIAJE = CVI.ID.get();
    return FormWindow::PrimeUpdate();
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", SCL.FECHA, "?SCL:FECHA");
    city_.Init(*this, control("?SCL:CIUDAD"), SCL.CIUDAD, cl::access(dict::ciudades));
    city_.AddSortOrder(CIU.KeyNombre);
    city_.AddField(CIU.NOMBRE, "Ciudad", "@s40", 160);
    city_.AddUpdateField(CIU.NOMBRE, SCL.CIUDAD);
    AddItem(city_);
  }

 private:
  people::StripedCombo city_;
};

}  // namespace

// The window is built anew for each call, and its result goes to cl::ResponseCode, where the
// caller finds whether the trip was saved.
void Updatecalviajes() {
  TripForm w;
  cl::ResponseCode = w.Run();
}

void updateEscalaVP() {
  StopForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace trips
