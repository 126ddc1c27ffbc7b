/*
 * Runs the edit form for a logbook entry, with drop-down pickers for the vehicle and the driver.
 * The controls are bound straight to the dictionary record fields, so what the user types and what
 * the pickers copy lands in BIT. Reset then looks up the vehicle and the driver from the codes in
 * BIT, which keeps the read-only description and name in step with them. The rest of the form's
 * behaviour is left to cl::FormWindow, steered by the settings built here.
 */
#include "logbook/updatebitacora.h"

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "shell/users.h"

namespace logbook {

namespace {

using dict::BIT;
using dict::CHO;
using dict::DEF;
using dict::UNI;

// The static is created on the first call and kept until the program ends, so every BitacoraWindow
// is given the same history record instead of an empty one.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateBitacora";
  d.caption = "Form Bitacora";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Entrada en la bitácora").in("?Tab:1"),
      rt::entry("?BIT:FECHA", "&Fecha:", "@d6", BIT.FECHA)
          .in("?Tab:1")
          .withTip("Fecha de la entrada"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?BIT:HORA", "&Hora:", "@t1", BIT.HORA).in("?Tab:1").withTip("Hora de la entrada"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?BIT:UNIDAD", "&Código:", "@s10", BIT.UNIDAD)
          .in("?GROUP1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::group("?GROUP2", "Chofer:").in("?Tab:1"),
      rt::dropCombo("?BIT:CHOFER", "C&hofer:", "@s10", BIT.CHOFER)
          .in("?GROUP2")
          .withTip("Buscar chofer"),
      rt::entry("?CHO:NOMBRE", "Nombre:", "@s40", CHO.NOMBRE)
          .in("?GROUP2")
          .readOnly()
          .skip()
          .withTip("Nombre del chofer"),
      rt::textBox("?BIT:NOTA", "E&vento:", BIT.NOTA).in("?Tab:1").withTip("Notas"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  // The history covers the controls bound to BIT. The vehicle's description and the driver's name
  // are left out, as they are looked up from other tables.
  s.historyControls = {"?BIT:FECHA", "?BIT:HORA", "?BIT:UNIDAD", "?BIT:CHOFER", "?BIT:NOTA"};
  s.cancelAction = cl::action::CancelAsk;
  // Its defaults count as changes: Cancel asks also on an untouched new
  // record.
  s.defaultsAreChanges = true;
  // In a view the note stays open to typing; nothing is saved.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  // A control added to the window has to go into one of these two lists as well, or it stays open
  // in a view.
  s.viewReadOnly = {"?BIT:FECHA", "?BIT:HORA", "?UNI:DESCRIPCION", "?CHO:NOMBRE"};
  s.viewDisabled = {"?CALENDAR", "?BIT:UNIDAD", "?BIT:CHOFER"};
  return s;
}

class BitacoraWindow : public cl::FormWindow {
 public:
  BitacoraWindow()
      : FormWindow("UpdateBitacora", declaration(), cl::access(dict::bitacora), history(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::bitacora), false);
    OpenTable(cl::relate(dict::choferes), true);
    OpenTable(cl::relate(dict::default_), false);
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::bitacora));
    return cl::LevelBenign;
  }

  // A new entry is dated with the working date of the defaults row.
  void PrimeDefaults() override {
    // This call has to come first, because the date below is read from the DEF buffer. BIT.HORA is
    // not set here.
    shell::ReadDefaultsRow();
    BIT.FECHA = DEF.FECHAACTUAL.get();
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", BIT.FECHA, "?BIT:FECHA");

    // The picker lists unidades by code, and a selection copies UNI.CODIGO into BIT.UNIDAD. The
    // driver picker below is built the same way over choferes.
    unidad_.Init(*this, control("?BIT:UNIDAD"), BIT.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 40);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s40", 160);
    unidad_.AddUpdateField(UNI.CODIGO, BIT.UNIDAD);
    AddItem(unidad_);

    chofer_.Init(*this, control("?BIT:CHOFER"), BIT.CHOFER, cl::access(dict::choferes));
    chofer_.AddSortOrder(CHO.KeyCodigo);
    chofer_.AddField(CHO.CODIGO, "Código", "@s10", 45);
    chofer_.AddField(CHO.NOMBRE, "Nombre", "@s40", 160);
    chofer_.AddUpdateField(CHO.CODIGO, BIT.CHOFER);
    AddItem(chofer_);
  }

  void Reset(bool force) override {
    // The lookups come before the base Reset, so that it works with buffers that already match the
    // codes.
    if (!AcceptAll()) related();
    FormWindow::Reset(force);
  }

 private:
  // The entry's vehicle and driver, or cleared buffers.
  void related() {
    // The code is written into the looked-up table's own key field, and the fetch then searches by
    // that key. A code without a row therefore leaves a blank description, not that of the
    // previous vehicle.
    UNI.CODIGO = BIT.UNIDAD.get();
    cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
    CHO.CODIGO = BIT.CHOFER.get();
    cl::access(dict::choferes).FetchOrClear(CHO.KeyCodigo);
  }

  cl::StripedDropCombo unidad_, chofer_;
};

}  // namespace

void UpdateBitacora() {
  BitacoraWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace logbook
