// The one-row settings: the defaults with the working date, and the window
// colours.

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/shelltables.h"
#include "runtime/desktop.h"
#include "shell/procedures.h"
#include "shell/session.h"

namespace shell {

namespace {

using dict::CSI;
using dict::DEF;

// The one-row rule: the form changes the first row in record order, or
// inserts one when the table has none. The table stays open for the form.
template <typename Form>
void runOneRowForm(rt::TableDef& table) {
  cl::FileManager& fm = cl::access(table);
  if (fm.Open() != cl::LevelBenign) return;
  // The buffer is blanked and the record order set before reading, so that TryNext delivers the
  // first row, and a form that inserts does not start from leftover values.
  fm.record().clear();
  fm.SetRecordOrder();
  bool found = fm.TryNext() == cl::LevelBenign;
  // The form is constructed without arguments; this global tells it whether to change the row just
  // read or to insert one.
  cl::RequestCode = found ? cl::ChangeRecord : cl::InsertRecord;
  {
    // The inner block destroys the form before the table is closed, so its destructor still runs
    // with the table open.
    Form w;
    cl::ResponseCode = w.Run();
  }
  fm.Close();
}

// --- UpdateDefaul ------------------------------------------------------------------

cl::HistoryRecord& defaultHistory() {
  // A function-local static is built at the first call and lives until the program ends, whereas
  // the form object is new at each opening; the history therefore carries over from one opening to
  // the next.
  static cl::HistoryRecord h;
  return h;
}

// Some ids matter beyond the layout: SetupControls attaches the calendar to "?Calendario" and
// "?DEF:FECHAACTUAL", so a renamed id must change there too.
rt::WindowDecl defaultDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateDefaul";
  d.caption = "Datos por default";
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos por default").in("?Sheet"),
      rt::entry("?DEF:TASAIVA", "&Tasa IVA:", "@n-7.2", DEF.TASAIVA)
          .in("?Tab:1")
          .withTip("Tasa de IVA"),
      rt::entry("?DEF:FECHAACTUAL", "&Fecha actual:", "@d6", DEF.FECHAACTUAL)
          .in("?Tab:1")
          .withTip("Fecha de hoy"),
      rt::button("?Calendario", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::combo("?DEF:UD", "&Unidad de distancia:", "@s10", DEF.UD)
          .in("?Tab:1")
          .withFrom("KILOMETROS|MILLAS|HORAS")
          .withTip("Unidad de distancias recorridas"),
      rt::combo("?DEF:UNIDADCARGA", "Unidad de &carga:", "@s7", DEF.UNIDADCARGA)
          .in("?Tab:1")
          .withFrom("LITROS|GALONES")
          .withTip("Unidad de carga de combustible"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings defaultSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  return s;
}

class DefaultForm : public cl::FormWindow {
 public:
  DefaultForm()
      : FormWindow("UpdateDefaul", defaultDeclaration(), cl::access(dict::default_),
                   defaultHistory(), defaultSettings()) {}

  // The working date follows the form at once, before the row is written.
  int TakeAccepted() override {
    // Testing field() for 0 first keeps an event without a control from matching an okButton that
    // is 0. A form that only views leaves the working date alone.
    if (field() && field() == okButton && request != cl::ViewRecord) {
      // Must precede the next line, which reads the date from the record field and not from the
      // control.
      Update();
      GLO.FECHA = DEF.FECHAACTUAL.get();
    }
    return FormWindow::TakeAccepted();
  }

 protected:
  void SetupControls() override { AddCalendar("?Calendario", DEF.FECHAACTUAL, "?DEF:FECHAACTUAL"); }
};

// --- UpdateColores -----------------------------------------------------------------

cl::HistoryRecord& coloresHistory() {
  static cl::HistoryRecord h;
  return h;
}

// One colour's entry, field and button. The pointer refers to a field of the shared CSI record and
// owns nothing.
struct ColourLine {
  const char* entry;
  rt::LongField* field;
  const char* button;
};

// The order is part of the contract: element 0 is the window background and elements 1 to 4 are
// the tabs, which coloresDeclaration picks by index.
const std::vector<ColourLine>& colourLines() {
  static const std::vector<ColourLine> lines = {
      {"?CSI:FONDOVENTANA", &CSI.FONDOVENTANA, "?ColorFondo"},
      {"?CSI:TAB1", &CSI.TAB1, "?ColorTab1"},
      {"?CSI:TAB2", &CSI.TAB2, "?ColorTab2"},
      {"?CSI:TAB3", &CSI.TAB3, "?ColorTab3"},
      {"?CSI:TAB4", &CSI.TAB4, "?ColorTab4"},
  };
  return lines;
}

rt::WindowDecl coloresDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateColores";
  d.caption = "Color de las ventanas";
  d.controls = {
      rt::sheet("?Muestra"),
      rt::tab("?Tab:1", "1").in("?Muestra"),
      rt::staticText("?Texto:1", "Muestra").in("?Tab:1"),
      rt::tab("?Tab:2", "2").in("?Muestra"),
      rt::tab("?Tab:3", "3").in("?Muestra"),
      rt::tab("?Tab:4", "4").in("?Muestra"),
      rt::entry("?CSI:FONDOVENTANA", "&Fondo de la ventana:", "@n_10B", CSI.FONDOVENTANA)
          .withTip("Color del fondo de la ventana"),
      rt::button("?ColorFondo", "").beside().withIcon("selcolor.ico").withTip("Buscar color"),
      rt::group("?Pestanas", "Colores de las pestañas:"),
  };
  const char* tips[] = {"Color de la primera pestaña", "Color de la segunda pestaña",
                        "Color de la tercera pestaña", "Color de la cuarta pestaña"};
  // Starts at 1 because the background, element 0, is declared above outside the group. The tips
  // count from 0: i = 1 takes the line of TAB1, the label "&1:" and tips[0].
  for (int i = 1; i <= 4; ++i) {
    const ColourLine& l = colourLines()[static_cast<std::size_t>(i)];
    d.controls.push_back(rt::entry(l.entry, "&" + std::to_string(i) + ":", "@n_10B", *l.field)
                             .in("?Pestanas")
                             .withTip(tips[i - 1]));
    d.controls.push_back(rt::button(l.button, "")
                             .in("?Pestanas")
                             .beside()
                             .withIcon("selcolor.ico")
                             .withTip("Elegir color"));
  }
  d.controls.push_back(
      rt::check("?CSI:NOCOLORS", "&Quitar colores", CSI.NOCOLORS).withTip("Sin colores"));
  d.controls.push_back(rt::button("?OK", "Aceptar"));
  d.controls.push_back(rt::button("?CANCEL", "Cancelar"));
  return d;
}

cl::FormSettings coloresSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  return s;
}

// Repaints the sample whenever a colour may have changed: after the colour dialog, after an
// accepted colour entry and after a reset.
class ColoresForm : public cl::FormWindow {
 public:
  ColoresForm()
      : FormWindow("UpdateColores", coloresDeclaration(), cl::access(dict::colorsis),
                   coloresHistory(), coloresSettings()) {}

  int TakeAccepted() override {
    for (const ColourLine& l : colourLines()) {
      // A colour button is dealt with entirely here and returns before the base class sees the
      // event.
      if (field() == control(l.button)) {
        // Brings the fields up to date first, so the dialog starts from the colour as it stands in
        // the entry.
        Update();
        unsigned current = static_cast<unsigned>(l.field->get());
        // An empty result leaves the field as it was. Otherwise the mask keeps the low 24 bits:
        // 0xFF336699 is stored as 0x336699, which also fits the signed field without turning
        // negative.
        if (std::optional<unsigned> c = pf::colorDialog("Elija un color", current)) {
          *l.field = static_cast<std::int32_t>(*c & 0xFFFFFF);
          window().display(control(l.entry));
        }
        paintSample();
        return cl::LevelBenign;
      }
    }
    // The base class handles the entry first, so the sample is painted from the fields as it left
    // them; its result is returned unchanged.
    int rc = FormWindow::TakeAccepted();
    for (const ColourLine& l : colourLines())
      if (field() == control(l.entry)) paintSample();
    return rc;
  }

  void Reset(bool force) override {
    FormWindow::Reset(force);
    paintSample();
  }

 protected:
  void SetupControls() override { paintSample(); }

 private:
  // The form's own background and the sample's tabs show the colours in the
  // fields, whatever the switch says; 0 (none chosen) shows the default.
  void paintSample() {
    // The test sits here so that the callers need none of their own: while AcceptAll() holds,
    // nothing is repainted.
    if (AcceptAll()) return;
    rt::Window& w = window();
    // A stored 0 is passed on as -1, while 255 stays 255.
    auto colour = [](std::int32_t c) { return rt::Value(static_cast<long long>(c ? c : -1)); };
    w.setProp(0, rt::Prop::Color, colour(CSI.FONDOVENTANA));
    // The order must match the tab ids: i = 0 pairs "?Tab:1" with TAB1, and i = 3 pairs "?Tab:4"
    // with TAB4.
    const rt::LongField* tabs[] = {&CSI.TAB1, &CSI.TAB2, &CSI.TAB3, &CSI.TAB4};
    for (int i = 0; i < 4; ++i)
      w.setProp(control("?Tab:" + std::to_string(i + 1)), rt::Prop::Color, colour(*tabs[i]));
  }
};

}  // namespace

// The table given here must be the one the form's constructor names, because the row is read into
// that table's buffer before the form starts.
void UpdateDefaul() { runOneRowForm<DefaultForm>(dict::default_); }
void UpdateColores() { runOneRowForm<ColoresForm>(dict::colorsis); }

}  // namespace shell
