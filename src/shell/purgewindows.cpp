// The purge windows: a date range, and "&Aceptar" deletes its rows at once.

#include "classlib/calendar.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "runtime/message.h"
#include "shell/procedures.h"
#include "shell/purge.h"
#include "shell/windowparts.h"

namespace shell {

namespace {

struct PurgeLocals : rt::Record {
  PurgeLocals() : rt::Record("LOC") {}
  rt::DateField FECHA1{this, "FECHA1"};
  rt::DateField FECHA2{this, "FECHA2"};
};

// The entries bind to the fields of LOC, which must therefore outlive the window. "?Eliminando"
// starts hidden; PurgeWindow::purge() shows it during the deletes.
rt::WindowDecl declaration(const PurgeTable& t, PurgeLocals& LOC) {
  rt::WindowDecl d;
  d.procedure = t.procedure;
  d.caption = t.caption;
  d.dialog = false;
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos").in("?Sheet"),
      rt::group("?Rango", "Rango de fechas:").in("?Tab:1"),
      rt::entry("?LOC:FECHA1", "&Inicial:", "@d6", LOC.FECHA1)
          .in("?Rango")
          .withTip("Fecha inicial"),
      rt::button("?Calendario1", "...").in("?Rango").beside().withTip("Buscar fecha"),
      rt::entry("?LOC:FECHA2", "&Final:", "@d6", LOC.FECHA2).in("?Rango").withTip("Fecha final"),
      rt::button("?Calendario2", "...").in("?Rango").beside().withTip("Buscar fecha"),
      rt::staticText("?Eliminando", "Eliminando...").in("?Tab:1").hidden(),
      rt::button("?OK", "&Aceptar").withTip("Elimina los documentos"),
      rt::button("?CANCEL", "&Cancelar").withTip("Cancela la operacion"),
  };
  return d;
}

// The locals exist before the window that binds them.
struct WithPurgeLocals {
  PurgeLocals LOC;
};

// Asks for two dates and deletes the rows between them through PurgeByDate. Base classes are built
// in the order listed, so WithPurgeLocals has to stay first: the constructor passes LOC to
// declaration() while building ProcedureWindow.
class PurgeWindow : private WithPurgeLocals, public cl::ProcedureWindow {
 public:
  explicit PurgeWindow(const PurgeTable& t)
      : ProcedureWindow(t.procedure, declaration(t, LOC)), t_(t) {}

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc != cl::LevelBenign) return rc;
    AddResponseButton("?CANCEL", cl::RequestCancelled);
    OpenTable(cl::relate(*t_.table));
    firstField = control("?LOC:FECHA1");
    OpenWindow();
    // As a form: its colours, white entries, the form's icons on its own
    // "Aceptar" and "Cancelar".
    DressOkCancel(window(), control("?OK"), control("?CANCEL"), true);
    ApplyColours();
    WhiteEntries(window());
    InitResizer();
    AlertEnter();
    SetAlerts();
    return cl::LevelBenign;
  }

  // The base class goes first, and a level other than benign ends the handling before a date is
  // picked or rows are deleted.
  int TakeAccepted() override {
    int rc = ProcedureWindow::TakeAccepted();
    if (rc != cl::LevelBenign) return rc;
    if (field() == control("?Calendario1")) pick(LOC.FECHA1);
    if (field() == control("?Calendario2")) pick(LOC.FECHA2);
    if (field() == control("?OK")) purge();
    return cl::LevelBenign;
  }

 private:
  void pick(rt::DateField& date) {
    Update();
    cl::Calendar calendar;
    // An answer other than RequestCompleted leaves the date as it was; the Reset below runs in
    // both cases.
    if (calendar.Ask("Elija una fecha", date) == cl::RequestCompleted) {
      date = calendar.SelectedDate;
      window().display();
    }
    Reset(false);
  }

  void purge() {
    if (done_) return;
    Update();
    rt::Window& w = window();
    w.unhide(control("?Eliminando"));
    Reset(false);
    rt::setCursor(rt::Cursor::Cross);
    // Both dates are passed by value, so the range is fixed once the pass starts. The callback
    // handles waiting events after each row, so the window can repaint during a long purge.
    PurgeResult r = PurgeByDate(t_, LOC.FECHA1, LOC.FECHA2, [] { rt::processPendingEvents(); });
    // Text and cursor are restored before the result is tested, so a failed purge does not leave
    // them behind.
    w.hide(control("?Eliminando"));
    Reset(false);
    rt::setCursor(rt::Cursor::Arrow);
    // A batch that could not be written was reported; the range can be tried again.
    if (r.level != cl::LevelBenign) return;
    // Reached also when no row was in the range, since that is level 0 too. From here on another
    // "&Aceptar" returns at the top.
    done_ = true;
    rt::message("Proceso terminado");
    SetResponse(cl::RequestCompleted);
  }

  // Refers into the static list of purgeTables(), so it outlives the window.
  const PurgeTable& t_;
  bool done_ = false;
};

// The name must match a purgeTables() entry exactly; for another name no window opens and
// ResponseCode keeps its value.
void run(const char* procedure) {
  const PurgeTable* t = findPurgeTable(procedure);
  if (!t) return;
  PurgeWindow w(*t);
  cl::ResponseCode = w.Run();
}

}  // namespace

void eliminaCargas() { run("eliminaCargas"); }
void eliminaInfracciones() { run("eliminaInfracciones"); }
void eliminaBitacora() { run("eliminaBitacora"); }
void eliminaSiniestros() { run("eliminaSiniestros"); }

}  // namespace shell
