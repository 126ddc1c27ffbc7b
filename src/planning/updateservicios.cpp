/*
 * Runs the edit form for one record in the servicios buffer and works out from that buffer when
 * the service next falls due. The controls are bound straight to the fields of SER, SEP and UNI,
 * so typing, lookups and calculations all meet in these shared buffers and the form keeps no copy
 * of its own. Each accepted control first recomputes the next date and distance, then refreshes
 * the catalogue fields or the state of a check box's group. Four small tables say which controls
 * each check box governs. The outcome of the run is left in the class library's global response
 * code.
 */
#include "planning/updateservicios.h"

#include <string>
#include <vector>

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/datetime.h"
#include "runtime/text.h"

namespace planning {

using dict::SEP;
using dict::SER;
using dict::UNI;

// The unit is matched by its text, so the words here must stay equal to those offered by the
// ?SER:UNIDADTIEMPO list. For example, a periodicity of 3 with MESES adds 3 * 30 = 90 days to the
// last service, and 2 with SEMANAS adds 14.
void CalculaProximoServicio() {
  struct Unit {
    const char* text;
    int days;
  };
  for (Unit u : {Unit{"DIAS", 1}, Unit{"SEMANAS", 7}, Unit{"MESES", 30}, Unit{"AÑOS", 365}}) {
    if (rt::compareText(SER.UNIDADTIEMPO.get(), u.text) != 0) continue;
    // The sum is made in decimals, so a large periodicity times 365 cannot overflow an int before
    // its range is tested.
    const rt::Decimal next =
        rt::Decimal(SER.FECHAULTIMOSERVICIO.get()) + SER.PERIODICIDAD.get() * rt::Decimal(u.days);
    // The size is tested before the conversion to an integer; a result too large for it becomes
    // day 0, which ends as an empty date.
    const long long day = next.fits(10, 0) ? next.toInt() : 0;
    // Ten digits can still exceed an int, so the upper bound has to be tested before the cast; &&
    // ensures that ymdFromDay is reached only with a value that survives it.
    const bool date = day >= 0 && day <= 0x7FFFFFFF && rt::ymdFromDay(static_cast<int>(day));
    SER.PROXIMAFECHA = date ? static_cast<rt::DayNumber>(day) : 0;
    break;
  }
  // Outside the loop, so the distance is recomputed even when no time unit matches.
  SER.PROXIMADISTANCIA = SER.DISTANCIAULTIMOSERVICIO.get() + SER.DISTANCIA.get();
}

namespace {

// A function static, built on first use and kept until the program ends. Every run of the form
// gets the same record, so what it holds outlasts the window.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// The control names are used again as plain strings in the settings, the group tables and the
// event code, so a renamed control must be changed there too. A check box's name must also be "?"
// followed by its field's qualified name, because checkBoxEvent builds it that way. The two
// descriptions are read-only and skipped, since they show rows of other tables found through the
// codes.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateServicios";
  d.caption = "Programacion de servicios";
  d.controls = {
      rt::staticText("?Titulo", "Programación de servicios"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::group("?GrupoServicio", "Servicio:").in("?Tab:1"),
      rt::dropCombo("?SER:CODIGO", "Có&digo:", "@s10", SER.CODIGO)
          .in("?GrupoServicio")
          .withTip("Código del servicio"),
      rt::entry("?SEP:DESCRIPCION", "Descripción:", "@s40", SEP.DESCRIPCION)
          .in("?GrupoServicio")
          .readOnly()
          .skip()
          .withTip("Descripción del servicio"),
      rt::group("?GrupoUnidad", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?SER:UNIDAD", "&Código:", "@s10", SER.UNIDAD)
          .in("?GrupoUnidad")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s40", UNI.DESCRIPCION)
          .in("?GrupoUnidad")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::dropList("?SER:PRIORIDAD", "Pri&oridad:", SER.PRIORIDAD)
          .in("?Tab:1")
          .withPicture("@s10")
          .withFrom("NORMAL|ALTA|MEDIA|BAJA")
          .withTip("Prioridad del servicio"),
      rt::group("?GrupoTiempo", "Programación por tiempo:").in("?Tab:1"),
      rt::check("?SER:PROGRAMARTIEMPO", "P&rogramar tiempo", SER.PROGRAMARTIEMPO)
          .in("?GrupoTiempo")
          .withTip("Programar el servicio por tiempo"),
      rt::entry("?SER:PERIODICIDAD", "&Realizar cada:", "@n_4", SER.PERIODICIDAD)
          .in("?GrupoTiempo")
          .withTip("Periodicidad del servicio"),
      rt::dropList("?SER:UNIDADTIEMPO", "", SER.UNIDADTIEMPO)
          .in("?GrupoTiempo")
          .beside()
          .withPicture("@s7")
          .withFrom("DIAS|SEMANAS|MESES|AÑOS")
          .withTip("Tipo de periodo"),
      rt::check("?SER:AVISOTIEMPO", "A&visar", SER.AVISOTIEMPO)
          .in("?GrupoTiempo")
          .withTip("Activar aviso con anticipación"),
      rt::entry("?SER:TIEMPOANTICIPACION", "A&nticipación:", "@n_3", SER.TIEMPOANTICIPACION)
          .in("?GrupoTiempo")
          .withTip("Tiempo"),
      rt::staticText("?TextoDias", "días").in("?GrupoTiempo").beside(),
      rt::entry("?SER:FECHAULTIMOSERVICIO", "&Ultimo servicio:", "@d6", SER.FECHAULTIMOSERVICIO)
          .in("?GrupoTiempo")
          .withTip("Servicio más reciente"),
      rt::button("?CALENDAR", "...").in("?GrupoTiempo").beside().withTip("Buscar fecha"),
      rt::group("?GrupoDistancia", "Programación por distancia recorrida:").in("?Tab:1"),
      rt::check("?SER:PROGRAMARDISTANCIA", "Pro&gramar distancia", SER.PROGRAMARDISTANCIA)
          .in("?GrupoDistancia")
          .withTip("Programar el servicio por distancia u horas"),
      rt::entry("?SER:DISTANCIA", "Realizar cada:", "@n14", SER.DISTANCIA)
          .in("?GrupoDistancia")
          .withTip("Distancia "),
      rt::dropList("?SER:UNIDADDISTANCIA", "", SER.UNIDADDISTANCIA)
          .in("?GrupoDistancia")
          .beside()
          .withPicture("@s10")
          .withFrom("KILOMETROS|MILLAS|HORAS")
          .withTip("Unidad de distancia "),
      rt::check("?SER:AVISODISTANCIA", "&Avisar", SER.AVISODISTANCIA)
          .in("?GrupoDistancia")
          .withTip("Activar aviso con anticipación"),
      rt::entry("?SER:DISTANCIAANTICIPACION", "Antici&pación:", "@n14", SER.DISTANCIAANTICIPACION)
          .in("?GrupoDistancia")
          .withTip("Distancia de anticipación"),
      rt::entry("?SER:DISTANCIAULTIMOSERVICIO", "Ultimo s&ervicio:", "@n14",
                SER.DISTANCIAULTIMOSERVICIO)
          .in("?GrupoDistancia")
          .withTip("Distancia recorrida del último servicio"),
      rt::textBox("?SER:NOTAS", "&Notas:", SER.NOTAS)
          .in("?Tab:1")
          .withTip("Comentarios adicionales"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Ignorar").beside().withTip("Cancela la operación"),
  };
  return d;
}

// The history list leaves out the two descriptions, which belong to SEP and UNI and not to the
// record being edited.
cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.insertCaption = "Alta";
  s.historyKey = rt::KeyCtrlQuote;
  s.historyControls = {"?SER:CODIGO",
                       "?SER:UNIDAD",
                       "?SER:PRIORIDAD",
                       "?SER:PROGRAMARTIEMPO",
                       "?SER:PERIODICIDAD",
                       "?SER:UNIDADTIEMPO",
                       "?SER:AVISOTIEMPO",
                       "?SER:TIEMPOANTICIPACION",
                       "?SER:FECHAULTIMOSERVICIO",
                       "?SER:PROGRAMARDISTANCIA",
                       "?SER:DISTANCIA",
                       "?SER:UNIDADDISTANCIA",
                       "?SER:AVISODISTANCIA",
                       "?SER:DISTANCIAANTICIPACION",
                       "?SER:DISTANCIAULTIMOSERVICIO",
                       "?SER:NOTAS"};
  s.cancelAction = cl::action::CancelDiscard;
  s.viewLock = cl::FormSettings::ViewLock::None;
  s.whiteControls = {"?SER:CODIGO",
                     "?SEP:DESCRIPCION",
                     "?SER:UNIDAD",
                     "?UNI:DESCRIPCION",
                     "?SER:PRIORIDAD",
                     "?SER:UNIDADTIEMPO",
                     "?SER:FECHAULTIMOSERVICIO",
                     "?SER:UNIDADDISTANCIA",
                     "?SER:NOTAS"};
  return s;
}

// A group's check box, the controls it enables and the fields it clears
// when it is unticked.
struct Habilita {
  // Both the state to test and, through its qualified name, the control whose events matter.
  rt::ByteField* box;
  // Names, not control numbers: they are resolved against the open window each time the group is
  // applied, so the tables can be static.
  std::vector<const char*> controls;
  // Buffer fields emptied when the box is off. They need not match the controls one for one.
  std::vector<rt::Field*> cleared;
};

class ServiciosForm : public cl::FormWindow {
 public:
  ServiciosForm()
      : FormWindow("UpdateServicios", declaration(), cl::access(dict::servicios), history(),
                   formSettings()) {}

 protected:
  // The two catalogues are opened beside the primary table because the drop combos list them and
  // Reset and TakeAccepted look codes up in them.
  int OpenTables() override {
    OpenTable(cl::relate(dict::serviciosPreventivo), false);
    OpenTable(cl::relate(dict::unidades), false);
    OpenTable(cl::relate(dict::servicios), true);
    SetPrimary(cl::relate(dict::servicios));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", SER.FECHAULTIMOSERVICIO, "?SER:FECHAULTIMOSERVICIO");

    // Each combo lists a catalogue in code order. The update field names the catalogue's code as
    // source and the SER field as target, so only the code goes into the record this way; the
    // service's type and description are copied in TakeAccepted.
    servicio_.Init(*this, control("?SER:CODIGO"), SER.CODIGO,
                   cl::access(dict::serviciosPreventivo));
    servicio_.AddSortOrder(SEP.keyCodigo);
    servicio_.AddField(SEP.CODIGO, "Código", "@s10", 46);
    servicio_.AddField(SEP.DESCRIPCION, "Descripción", "@s40", 160);
    servicio_.AddUpdateField(SEP.CODIGO, SER.CODIGO);
    AddItem(servicio_);

    unidad_.Init(*this, control("?SER:UNIDAD"), SER.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, SER.UNIDAD);
    AddItem(unidad_);
  }

  // A group's routine after its warning's: a ticked group enables its
  // anticipation whatever its warning box holds.
  void OpenWindow() override {
    // The base goes first because habilita needs the open window to enable, disable and redraw
    // controls.
    FormWindow::OpenWindow();
    // With PROGRAMARDISTANCIA ticked and AVISODISTANCIA not, the warning's turn clears and
    // disables the anticipation, then the group's turn enables it again, still empty. Running the
    // group first would leave it disabled.
    for (const Habilita* h : {&avisoDistancia(), &avisoTiempo(), &distancia(), &tiempo()})
      habilita(*h);
  }

  // The next date and distance are recomputed before the AcceptAll test, so they also follow the
  // pass that accepts all the controls. The lookups and check box work below are skipped in that
  // pass.
  int TakeAccepted() override {
    const int rv = FormWindow::TakeAccepted();
    const int c = field();
    CalculaProximoServicio();
    if (AcceptAll()) return rv;
    if (c == control("?SER:CODIGO")) {
      // The catalogue's type and description go with the service chosen.
      SEP.CODIGO = SER.CODIGO.get();
      // A failed lookup blanks SEP, so the type and description copied next are empty instead of
      // those of the row read before.
      if (cl::access(dict::serviciosPreventivo).TryFetch(SEP.keyCodigo) != cl::LevelBenign)
        SEP.clear();
      SER.TIPO = SEP.TIPO.get();
      SER.DESCRIPCION = SEP.DESCRIPCION.get();
      window().display();
    }
    checkBoxEvent(c);
    return rv;
  }

  // Selecting a check box applies its group as accepting it does, so the controls agree with the
  // box when the user arrives on it.
  int TakeSelected() override {
    const int rv = FormWindow::TakeSelected();
    checkBoxEvent(field());
    return rv;
  }

  // The vehicle and the service shown, or blank when their codes find none.
  void Reset(bool force) override {
    if (!AcceptAll()) {
      // Each code is put in its catalogue's key field before the fetch, which searches by what the
      // buffer holds. The base Reset comes last, once both descriptions are in place.
      UNI.CODIGO = SER.UNIDAD.get();
      cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
      SEP.CODIGO = SER.CODIGO.get();
      cl::access(dict::serviciosPreventivo).FetchOrClear(SEP.keyCodigo);
    }
    FormWindow::Reset(force);
  }

 private:
  // The clear list includes the warning box itself, so unticking the whole group also unticks its
  // warning. The table points into the global SER buffer and can be shared by all runs of the
  // form.
  static const Habilita& tiempo() {
    static const Habilita h{
        &SER.PROGRAMARTIEMPO,
        {"?SER:PERIODICIDAD", "?SER:AVISOTIEMPO", "?SER:TIEMPOANTICIPACION"},
        {&SER.PERIODICIDAD, &SER.UNIDADTIEMPO, &SER.AVISOTIEMPO, &SER.TIEMPOANTICIPACION}};
    return h;
  }
  static const Habilita& avisoTiempo() {
    static const Habilita h{
        &SER.AVISOTIEMPO, {"?SER:TIEMPOANTICIPACION"}, {&SER.TIEMPOANTICIPACION}};
    return h;
  }
  static const Habilita& distancia() {
    static const Habilita h{
        &SER.PROGRAMARDISTANCIA,
        {"?SER:DISTANCIA", "?SER:UNIDADDISTANCIA", "?SER:AVISODISTANCIA",
         "?SER:DISTANCIAANTICIPACION"},
        {&SER.DISTANCIA, &SER.UNIDADDISTANCIA, &SER.AVISODISTANCIA, &SER.DISTANCIAANTICIPACION}};
    return h;
  }
  static const Habilita& avisoDistancia() {
    static const Habilita h{
        &SER.AVISODISTANCIA, {"?SER:DISTANCIAANTICIPACION"}, {&SER.DISTANCIAANTICIPACION}};
    return h;
  }

  // Control 0 stands for no field and is turned away, so a name that resolves to 0 cannot match
  // it. The four boxes are different controls, so one event applies one group.
  void checkBoxEvent(int c) {
    for (const Habilita* h : {&tiempo(), &avisoTiempo(), &distancia(), &avisoDistancia()})
      if (c && c == control("?" + h->box->qualifiedName())) habilita(*h);
  }

  // Clearing acts on the record buffer at once: ticking the box again enables the controls but
  // does not bring the old values back. The redraw comes last so that the window shows the emptied
  // fields.
  void habilita(const Habilita& h) {
    rt::Window& w = window();
    const bool on = h.box->get() != 0;
    for (const char* id : h.controls) {
      if (on)
        w.enable(control(id));
      else
        w.disable(control(id));
    }
    if (!on)
      for (rt::Field* f : h.cleared) f->clear();
    w.display();
  }

  // Members, so the combos last as long as the form they are added to.
  cl::StripedDropCombo servicio_, unidad_;
};

}  // namespace

// The form lives only for this call; callers learn how it ended from ResponseCode.
void UpdateServicios() {
  ServiciosForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace planning
