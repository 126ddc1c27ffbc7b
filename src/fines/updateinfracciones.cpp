/*
 * Edits one fine held in the infracciones buffer. UpdateInfracciones builds the window from
 * declaration and formSettings and runs it; the base form drives the overrides, which open the
 * tables, prime a new record, attach the calendar and the three drop lists, and refresh the
 * lookups. The entries are bound to the INF fields themselves, while the driver's name and the
 * vehicle's description are bound to the buffers of their own tables, which Reset reads again from
 * the fine's codes.
 */
#include "fines/updateinfracciones.h"

#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "people/formparts.h"

namespace fines {

namespace {

using dict::CHO;
using dict::CHT;
using dict::DEF;
using dict::INF;
using dict::UNI;

// One record shared by the windows of this form: being static, it keeps its values after a window
// closes, so that Ctrl-H in a later one can bring them back.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// Control names are the link to the rest of the form: formSettings and SetupControls refer to
// controls by these strings, so a name changed here must be changed there too.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateInfracciones";
  d.caption = "Form Infracci";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Infracción").in("?Tab:1"),
      rt::entry("?INF:ID", "Id:", "@n_10", INF.ID).in("?Tab:1").readOnly().skip().withTip("Id"),
      rt::entry("?INF:DOCUMENTO", "&Documento:", "@s10", INF.DOCUMENTO)
          .in("?Tab:1")
          .withTip("Folio del documento"),
      rt::entry("?INF:FECHA", "&Fecha:", "@d6", INF.FECHA)
          .in("?Tab:1")
          .withTip("Fecha de la infracci;on"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?INF:UNIDAD", "&Códi&go:", "@s10", INF.UNIDAD)
          .in("?GROUP1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::group("?GROUP2", "Chofer:").in("?Tab:1"),
      rt::dropCombo("?INF:CHOFER", "Códi&go:", "@s10", INF.CHOFER)
          .in("?GROUP2")
          .withTip("Código del chofer"),
      rt::entry("?CHO:NOMBRE", "Nombre:", "@s30", CHO.NOMBRE)
          .in("?GROUP2")
          .readOnly()
          .skip()
          .withTip("Nombre del chofer"),
      rt::entry("?INF:LUGAR", "&Lugar:", "@s60", INF.LUGAR)
          .in("?Tab:1")
          .withTip("Lugar de la infracción"),
      rt::entry("?INF:AGENTE", "&Agente:", "@s40", INF.AGENTE)
          .in("?Tab:1")
          .withTip("Nombre del agente"),
      rt::dropCombo("?INF:MOTIVO", "&Motivo:", "@s40", INF.MOTIVO)
          .in("?Tab:1")
          .withTip("Motivo de la infracción"),
      rt::entry("?INF:IMPORTE", "&Importe:", "@n-14.2", INF.IMPORTE)
          .in("?Tab:1")
          .withTip("Monto de la infracción"),
      rt::spin("?INF:PLAZO", "Pla&zo:", "@n_3", INF.PLAZO)
          .in("?Tab:1")
          .withRange(0, 999)
          .withTip("Plazo para pagar"),
      rt::staticText("?Dias", "días").in("?Tab:1").beside(),
      rt::check("?INF:PAGADA", "&Pagada", INF.PAGADA).in("?Tab:1").withTip("Infracción pagada"),
      rt::textBox("?INF:NOTAS", "&Notas:", INF.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
      rt::button("?OK", "Aceptar").withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Ignorar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  // Lists fields of the fine itself; the vehicle's description and the driver's name are left out,
  // as they follow from the codes.
  s.historyControls = {"?INF:ID",      "?INF:DOCUMENTO", "?INF:FECHA",  "?INF:UNIDAD",
                       "?INF:CHOFER",  "?INF:LUGAR",     "?INF:AGENTE", "?INF:MOTIVO",
                       "?INF:IMPORTE", "?INF:PLAZO",     "?INF:PAGADA", "?INF:NOTAS"};
  s.cancelAction = cl::action::CancelAsk;
  // Its defaults count as changes: Cancel asks also on an untouched new
  // record.
  s.defaultsAreChanges = true;
  // In a view the term, the paid flag and the notes stay open to typing;
  // nothing is saved.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?INF:DOCUMENTO", "?INF:FECHA",  "?INF:UNIDAD", "?UNI:DESCRIPCION",
                    "?INF:CHOFER",    "?CHO:NOMBRE", "?INF:LUGAR",  "?INF:AGENTE",
                    "?INF:MOTIVO",    "?INF:IMPORTE"};
  // The button is tied to INF.FECHA directly, so making the date's entry read-only isn't enough
  // for a view.
  s.viewDisabled = {"?CALENDAR"};
  return s;
}

class InfraccionesWindow : public cl::FormWindow {
 public:
  InfraccionesWindow()
      : FormWindow("UpdateInfracciones", declaration(), cl::access(dict::infracciones), history(),
                   formSettings()) {}

 protected:
  // Choferes, unidades and chtablas feed the drop lists and default_ gives the working date;
  // infracciones is made the primary table, the one the form edits.
  int OpenTables() override {
    for (rt::TableDef* t : {&dict::choferes, &dict::chtablas, &dict::default_})
      OpenTable(cl::relate(*t), false);
    OpenTable(cl::relate(dict::infracciones), true);
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::infracciones));
    return cl::LevelBenign;
  }

  // A new fine is dated with the working date of the defaults row.
  void PrimeDefaults() override {
    cl::FileManager& def = cl::access(dict::default_);
    // Clearing first keeps a date left from an earlier read from being taken when no row is read.
    // The first row in record order is the one used.
    DEF.clear();
    def.SetRecordOrder();
    def.TryNext();
    INF.FECHA = DEF.FECHAACTUAL.get();
  }

  void SetupControls() override {
    AddCalendar("?CALENDAR", INF.FECHA, "?INF:FECHA");

    // The list offers the chtablas rows that meet cht:tipo = 300, and what goes into INF.MOTIVO is
    // the text of CONCEPTO, not a code.
    people::SetupCodeList(motivo_, *this, control("?INF:MOTIVO"), INF.MOTIVO, dict::chtablas,
                          &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 300", "Motivo");
    AddItem(motivo_);

    unidad_.Init(*this, control("?INF:UNIDAD"), INF.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    // A choice copies the code alone into the fine; the description shown in the form comes from
    // related().
    unidad_.AddUpdateField(UNI.CODIGO, INF.UNIDAD);
    AddItem(unidad_);

    chofer_.Init(*this, control("?INF:CHOFER"), INF.CHOFER, cl::access(dict::choferes));
    chofer_.AddSortOrder(CHO.KeyCodigo);
    chofer_.AddField(CHO.CODIGO, "Código", "@s10", 45);
    chofer_.AddField(CHO.NOMBRE, "Nombre", "@s30", 120);
    chofer_.AddUpdateField(CHO.CODIGO, INF.CHOFER);
    AddItem(chofer_);
  }

  // The lookup goes before the base Reset, so that the window is refreshed with the current name
  // and description. While AcceptAll() holds, it is skipped and the buffers stay as they are.
  void Reset(bool force) override {
    if (!AcceptAll()) related();
    FormWindow::Reset(force);
  }

 private:
  // The fine's driver and vehicle, or cleared buffers.
  void related() {
    // The code goes into the key field first, since the fetch looks for the value standing there.
    // An unknown code clears the buffer, so the name goes blank instead of still showing the
    // previous driver.
    CHO.CODIGO = INF.CHOFER.get();
    cl::access(dict::choferes).FetchOrClear(CHO.KeyCodigo);
    UNI.CODIGO = INF.UNIDAD.get();
    cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
  }

  cl::StripedDropCombo motivo_, unidad_, chofer_;
};

}  // namespace

void UpdateInfracciones() {
  InfraccionesWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace fines
