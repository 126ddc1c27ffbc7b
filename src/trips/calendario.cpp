/*
 * Supplies the parts from which windows listing scheduled trips are built. SetupTripList gives the
 * list its joins, visible columns and hidden fields, and TripDetails declares read-only controls
 * bound to those same record fields, so the two must be kept in step: a detail needs its field in
 * the list to follow the selected row. StopOverList adds a second list that follows the first
 * through the trip's id, and therefore has to be initialised after it.
 */
#include "trips/calendario.h"

#include <initializer_list>

#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"

namespace trips {

using dict::CHO;
using dict::COP;
using dict::CVI;
using dict::SCL;
using dict::UNI;

// Each column is a heading, a picture and a field name, as in "Fecha|@d6|cvi:Fecha|". The pictures
// repeat those in SetupTripList, so a change there belongs here too. Vehicle and origin are named
// even for lists that do not show them; SetupTripList then adds them as hidden fields.
const char* const kTripListFind =
    "Fecha|@d6|cvi:Fecha|Hora|@t1|cvi:Hora|Código|@s10|cvi:Unidad|Descripción|@s30|"
    "UNI:Descripcion|Origen|@s40|cvi:Origen|Destino|@s40|cvi:Destino|Fecha|@d6|cvi:FechaLlegada|"
    "Hora|@t1|cvi:HoraLlegada|Distancia|@n-14.2|cvi:Distancia|";

// The list receives pointers to step_ and locator_, so this object must live as long as the list
// does.
void DateOrder::Add(shell::ListBrowse& b, rt::Key& key, rt::Field& date) {
  step_.Init();
  b.AddSortOrder(&step_, &key);
  locator_.Init(0, date);
  b.AddLocator(&locator_);
}

void SetupTripList(shell::ListBrowse& b, const TripColumns& c) {
  // Each join matches the other table's code key with the code stored in the trip. Being outer
  // joins, they keep a trip in the list when it has, say, no co-driver.
  b.AddJoin(cl::access(dict::copilotos), COP.KeyCodigo, CVI.COPILOTO);
  b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, CVI.CHOFER);
  b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CVI.UNIDAD);
  b.AddField(CVI.FECHA, {"Fecha", 47, "@d6", 'R', 2});
  b.AddField(CVI.HORA, {"Hora", 25, "@t1", 'L', 2});
  // Whatever is left out of the columns here or at the origin is added as a hidden field further
  // down, so every list holds the same data.
  if (c.vehicle) {
    b.AddField(CVI.UNIDAD, {"Código", c.codeWidth, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION,
               {"Descripción", c.descriptionWidth, "@s30", 'L', 2, true, "Unidad"});
  }
  if (c.origin) b.AddField(CVI.ORIGEN, {"Origen", 165, "@s40", 'L', 2});
  b.AddField(CVI.DESTINO, {"Destino", 166, "@s40", 'L', 2});
  // "Llegada" sets the arrival's date and hour apart from the first two columns, which carry the
  // same headings.
  b.AddField(CVI.FECHALLEGADA, {"Fecha", 46, "@d6", 'R', 2, true, "Llegada"});
  b.AddField(CVI.HORALLEGADA, {"Hora", 80, "@t1", 'L', 2, true, "Llegada"});
  b.AddField(CVI.DISTANCIA, {"Distancia", 56, "@n-14.2", 'R', 2, true, "Recorrido"});
  b.AddField(CVI.MEDIDA, {"", 80, "@s20", 'L', 2, true, "Recorrido"});
  // The hidden fields, for the details of the selected row.
  b.AddField(COP.NOMBRE);
  b.AddField(CHO.NOMBRE);
  if (!c.vehicle) b.AddField(UNI.DESCRIPCION);
  // The fields have different types, so the loop goes over pointers to their common base.
  for (rt::Field* f : std::initializer_list<rt::Field*>{
           &CVI.VIAJEREDONDO, &CVI.FECHAREGRESO, &CVI.HORAREGRESO, &CVI.VIAJERECURRENTE, &CVI.LUN,
           &CVI.MAR, &CVI.MIE, &CVI.JUE, &CVI.VIE, &CVI.SAB, &CVI.DOM, &CVI.NOTAS, &CVI.ID,
           &CVI.CHOFER, &CVI.COPILOTO})
    b.AddField(*f);
  // The other half of the choice made above: vehicle and origin are each added once, either as
  // columns or hidden.
  if (!c.vehicle) b.AddField(CVI.UNIDAD);
  if (!c.origin) b.AddField(CVI.ORIGEN);
  b.AddField(COP.CODIGO);
  b.AddField(CHO.CODIGO);
  b.AddField(UNI.CODIGO);
}

std::vector<rt::ControlDecl> TripDetails(const std::string& parent, bool vehicleFirst,
                                         const std::string& stopOvers) {
  // Four columns: who drives and the return; the weekdays; the stop-overs;
  // the notes.
  const std::string who = "?GroupQuien", days = "?GroupSemana";
  // The controls are laid out in the order they are added; each outer group or list marked
  // beside() starts the next column.
  std::vector<rt::ControlDecl> c;
  c.push_back(rt::group(who, "").in(parent));
  // In a driver's list the driver is the same on each row, so the vehicle is shown in that place
  // instead.
  if (vehicleFirst)
    c.push_back(rt::entry("?UNI:DESCRIPCION", "Unidad:", "@s30", UNI.DESCRIPCION)
                    .in(who)
                    .readOnly()
                    .withTip("Descripción de la unidad"));
  else
    c.push_back(rt::entry("?CHO:NOMBRE", "Chofer:", "@s30", CHO.NOMBRE)
                    .in(who)
                    .readOnly()
                    .withTip("Nombre del chofer"));
  c.push_back(rt::entry("?COP:NOMBRE", "Copiloto:", "@s30", COP.NOMBRE)
                  .in(who)
                  .readOnly()
                  .withTip("Nombre del chofer"));
  c.push_back(rt::check("?CVI:VIAJEREDONDO", "Viaje redondo", CVI.VIAJEREDONDO)
                  .in(who)
                  .readOnly()
                  .withTip("Es un viaje de ida y regreso"));
  c.push_back(rt::group("?GroupRegreso", "Regreso:").in(who));
  c.push_back(rt::entry("?CVI:FECHAREGRESO", "Fecha:", "@d6", CVI.FECHAREGRESO)
                  .in("?GroupRegreso")
                  .readOnly()
                  .withTip("Fecha de regreso"));
  c.push_back(rt::entry("?CVI:HORAREGRESO", "Hora:", "@t1", CVI.HORAREGRESO)
                  .in("?GroupRegreso")
                  .readOnly()
                  .withTip("Hora de regreo"));
  c.push_back(rt::group(days, "").in(parent).beside());
  c.push_back(rt::check("?CVI:VIAJERECURRENTE", "Viaje Recurrente", CVI.VIAJERECURRENTE)
                  .in(days)
                  .readOnly()
                  .withTip("Es un viaje que se repite periódicamente"));
  c.push_back(rt::group("?GroupDias", "Días en que se realiza:").in(days));
  // Ties a weekday's label and tip to its flag; the flag is a reference, so the check box is bound
  // to the CVI field itself.
  struct Day {
    const char* text;
    const char* tip;
    rt::ByteField& flag;
  };
  // The control's name is built from the flag's qualified name, so a day needs nothing more than
  // its row here.
  for (const Day& d : {Day{"Lun", "Lunes", CVI.LUN}, Day{"Mar", "Martes", CVI.MAR},
                       Day{"Mie", "Miércoles", CVI.MIE}, Day{"Jue", "Jueves", CVI.JUE},
                       Day{"Vie", "Viernes", CVI.VIE}, Day{"Sab", "Sábado", CVI.SAB},
                       Day{"Dom", "Domingo", CVI.DOM}})
    c.push_back(rt::check("?" + d.flag.qualifiedName(), d.text, d.flag)
                    .in("?GroupDias")
                    .readOnly()
                    .withTip(d.tip));
  // With an empty name the stop-over column is left out and the notes follow the weekdays
  // directly.
  if (!stopOvers.empty()) {
    rt::ControlDecl list =
        rt::list(stopOvers).in(parent).beside().immediate().withTip("Escalas en el viaje");
    list.prompt = "Escalas:";
    c.push_back(list);
  }
  c.push_back(rt::textBox("?CVI:NOTAS", "Notas:", CVI.NOTAS)
                  .in(parent)
                  .beside()
                  .readOnly()
                  .withTip("Notas adicionales"));
  return c;
}

// Only binds the list to its table; the window and the trip list come with Init.
StopOverList::StopOverList() : list_(cl::access(dict::escalas)) {}

void StopOverList::Init(cl::ProcedureWindow& w, const std::string& list, shell::ListBrowse& trips,
                        int closeButton) {
  w.OpenTable(cl::relate(dict::escalas), false);
  // The header sees the window's events before the list.
  w.AddItem(header_);
  shell::FollowingList& b = list_;
  b.Init(w, w.control(list), &cl::relate(dict::escalas));
  b.closeButton = closeButton;
  b.PrepareListControl(false, false);
  b.oddBackground = cl::kStripeColour;
  b.findDescriptor = "Ciudad|@s40|scl:Ciudad|Fecha|@d6|scl:Fecha|Hora|@t1|scl:Hora|";
  b.noMatchIcon = rt::MessageIcon::Information;
  b.AddSortOrder(nullptr, &SCL.KeyViaje);
  // Ties the rows to the selected trip: with trip 27 selected, the list shows the stop-overs
  // stored under 27 in KeyViaje. This needs CVI.ID in the trip list, where SetupTripList adds it
  // as a hidden field.
  b.Follow(trips, CVI.ID, SCL.KeyViaje);
  locator_.Init(0, SCL.VIAJE);
  b.AddLocator(&locator_);
  b.AddField(SCL.CIUDAD, {"Ciudad", 165, "@s40", 'L', 2});
  b.AddField(SCL.FECHA, {"Fecha", 47, "@d6", 'R', 2});
  b.AddField(SCL.HORA, {"Hora", 20, "@t1", 'L', 2});
  // Hidden: the row's own id and the trip it belongs to.
  b.AddField(SCL.ID);
  b.AddField(SCL.VIAJE);
  rt::Window& win = w.window();
  win.setProp(b.listControl(), rt::Prop::Color, rt::Value(static_cast<long long>(cl::kWhite)));
  win.setProp(b.listControl(), "VCR", rt::Value(1));
  // The header joined the window before the list, but is attached to it only now that the columns
  // exist.
  header_.Init(b);
}

}  // namespace trips
