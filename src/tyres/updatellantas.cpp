/*
 * Edits one tyre of the llantas table in a form. The controls are bound straight to the shared LLA
 * buffer, and drop lists offer the codes that may go into it. Two further buffers, UNI and COM,
 * supply the vehicle's description and the supplier's name, which are displayed but not edited.
 * The window opens its tables first, then attaches calendars and lists to the declared controls,
 * and the FormWindow base carries out the request with the settings given here.
 */
#include "tyres/updatellantas.h"

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/filterwindow.h"
#include "tyres/droplists.h"

namespace tyres {

namespace {

using dict::COM;
using dict::LLA;
using dict::UNI;

// Static, so the one record is created on first use and outlasts the window; a form opened later
// in the same run gets the same record again.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// Controls are known elsewhere by these ids: formSettings lists them for locking and SetupControls
// attaches lists and calendars to them, so a renamed id has to be changed in those places too.
// UNI.DESCRIPCION and COM.NOMBRE belong to other tables, which is why their entries are read-only
// and skipped by the Tab key.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateLlantas";
  d.caption = "Form llantas";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Inventario de llantas").in("?Tab:1"),
      rt::entry("?LLA:SERIE", "&Serie:", "@n_10", LLA.SERIE)
          .in("?Tab:1")
          .required()
          .withTip("Numero de serie"),
      rt::dropList("?LLA:UBICACION", "&Ubicación:", LLA.UBICACION)
          .in("?Tab:1")
          .withTip("Ubicación de la llanta"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:1"),
      rt::dropList("?LLA:UNIDAD", "&Código:", LLA.UNIDAD)
          .in("?GROUP1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::dropList("?LLA:MARCA", "&Marca:", LLA.MARCA).in("?Tab:1").withTip("Marca de la llanta"),
      rt::dropList("?LLA:MEDIDA", "M&edida:", LLA.MEDIDA)
          .in("?Tab:1")
          .withTip("Medida de la llanta"),
      rt::dropList("?LLA:TIPO", "&Tipo:", LLA.TIPO).in("?Tab:1").withTip("Tipo de llanta"),
      rt::dropList("?LLA:MODELO", "M&odelo:", LLA.MODELO)
          .in("?Tab:1")
          .withTip("Modelo de la llanta"),
      rt::dropList("?LLA:ESTATUS", "&Estatus:", LLA.ESTATUS)
          .in("?Tab:1")
          .withTip("Estatus actual de la llanta"),
      rt::group("?GROUP2", "Compra:").in("?Tab:1"),
      rt::entry("?LLA:FECHACOMPRA", "&Fecha:", "@d6", LLA.FECHACOMPRA)
          .in("?GROUP2")
          .withTip("Fecha de compra"),
      rt::button("?CALENDAR", "...").in("?GROUP2").beside().withTip("Buscar fecha"),
      rt::group("?GROUP3", "Proveedor:").in("?GROUP2"),
      rt::dropList("?LLA:PROVEEDOR", "Cód&igo:", LLA.PROVEEDOR)
          .in("?GROUP3")
          .withTip("Código del proveedor"),
      rt::entry("?COM:NOMBRE", "Nombre:", "@s60", COM.NOMBRE)
          .in("?GROUP3")
          .readOnly()
          .skip()
          .withTip("Nombre de la compañía"),
      rt::entry("?LLA:RECORRIDOCOMPRA", "&Recorrido:", "@n-14.2", LLA.RECORRIDOCOMPRA)
          .in("?GROUP2")
          .withTip("Recorrido al momento de la compra"),
      rt::entry("?LLA:COSTO", "C&osto:", "@n-15.2", LLA.COSTO)
          .in("?GROUP2")
          .withTip("Costo de la llanta"),
      rt::entry("?LLA:FECHAFINGARANTIA", "Fi&n de la &garantia:", "@d6", LLA.FECHAFINGARANTIA)
          .in("?Tab:1")
          .withTip("Fecha en que finaliza la garantía"),
      rt::button("?CALENDAR:2", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?LLA:RECORRIDOFINGARANTIA", "&Rec&orrido fin garantia:", "@n-14.2",
                LLA.RECORRIDOFINGARANTIA)
          .in("?Tab:1")
          .withTip("Recorrido en que finaliza la garantía"),
      rt::entry("?LLA:RECORRIDOACTUAL", "Recorri&do actual:", "@n-14.2", LLA.RECORRIDOACTUAL)
          .in("?Tab:1")
          .withTip("Recorrido actual"),
      rt::check("?LLA:ORIGINAL", "Origin&al", LLA.ORIGINAL)
          .in("?Tab:1")
          .withTip("Llanta original de la unidad"),
      rt::textBox("?LLA:NOTAS", "&Notas:", LLA.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Ignorar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.insertCaption = "Nueva llanta";
  s.historyKey = rt::KeyCtrlQuote;
  s.cancelAction = cl::action::CancelAsk;
  s.refuseDelete = true;
  // The serial is how other records find the tyre: a mounting stores it in MON.LLANTA and looks
  // the tyre up by LLA.keySerie. A changed serial would leave those mountings pointing at no tyre.
  s.lockedOnChange = {"?LLA:SERIE"};
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?LLA:SERIE",
                    "?LLA:UBICACION",
                    "?LLA:UNIDAD",
                    "?UNI:DESCRIPCION",
                    "?LLA:MARCA",
                    "?LLA:MEDIDA",
                    "?LLA:TIPO",
                    "?LLA:FECHACOMPRA",
                    "?COM:NOMBRE",
                    "?LLA:RECORRIDOCOMPRA",
                    "?LLA:COSTO",
                    "?LLA:FECHAFINGARANTIA",
                    "?LLA:RECORRIDOFINGARANTIA",
                    "?LLA:RECORRIDOACTUAL"};
  s.viewDisabled = {"?LLA:MODELO", "?LLA:ESTATUS", "?LLA:PROVEEDOR", "?CALENDAR", "?CALENDAR:2"};
  s.firstField = "?Titulo";
  return s;
}

class LlantasWindow : public cl::FormWindow {
 public:
  LlantasWindow()
      : FormWindow("UpdateLlantas", declaration(), cl::access(dict::llantas), history(),
                   formSettings()) {}

 protected:
  // llantas, the table this form saves, is the one opened with true and made primary. The others
  // are there to be read: companias for the supplier, unidades for the vehicle and six code tables
  // for the lists set up below.
  int OpenTables() override {
    OpenTable(cl::relate(dict::llantas), true);
    OpenTable(cl::relate(dict::companias), false);
    for (rt::TableDef* t : {&dict::MedidaLlanta, &dict::TiposLlantas, &dict::estatusLlantas,
                            &dict::marcasLlantas, &dict::modeloLlantas, &dict::ubicacionLlantas})
      OpenTable(cl::relate(*t), false);
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::llantas));
    return cl::LevelBenign;
  }

  // The vehicle's description and the supplier's name are those of the rows
  // their lists select.
  void SetupControls() override {
    // A calendar is tied to its button, to the date field it fills and to the entry that shows the
    // date; the two must not be crossed, as both dates sit in the same buffer.
    AddCalendar("?CALENDAR", LLA.FECHACOMPRA, "?LLA:FECHACOMPRA");
    AddCalendar("?CALENDAR:2", LLA.FECHAFINGARANTIA, "?LLA:FECHAFINGARANTIA");
    // The six code lists follow one pattern: list object, control, tyre field, code table with its
    // record, filter and heading. The filter keeps a list to a single tipo value, for instance
    // 2300 here and 1800 for the makes, so a code stored under another tipo is not offered.
    CodeListDrop(ubicacion_, *this, "?LLA:UBICACION", LLA.UBICACION, dict::ubicacionLlantas,
                 dict::UBL, "ubl:tipo = 2300", "Ubicación");
    // Set on just these two lists, and before they are initialised, because their rows feed the
    // read-only entries: unidad_ works on UNI, whose DESCRIPCION is displayed, and proveedor_ on
    // COM, whose NOMBRE is.
    unidad_.clearUnmatched = proveedor_.clearUnmatched = true;
    shell::VehicleDrop(unidad_, *this, "?LLA:UNIDAD", LLA.UNIDAD, dict::unidades, UNI);
    CodeListDrop(marca_, *this, "?LLA:MARCA", LLA.MARCA, dict::marcasLlantas, dict::MAL,
                 "mal:tipo = 1800", "Marca");
    CodeListDrop(medida_, *this, "?LLA:MEDIDA", LLA.MEDIDA, dict::MedidaLlanta, dict::MED,
                 "med:tipo = 2000", "Medida");
    CodeListDrop(tipo_, *this, "?LLA:TIPO", LLA.TIPO, dict::TiposLlantas, dict::TIP1,
                 "tip1:tipo = 2200", "Tipo");
    CodeListDrop(modelo_, *this, "?LLA:MODELO", LLA.MODELO, dict::modeloLlantas, dict::MOL,
                 "mol:tipo = 1900", "Modelo");
    CodeListDrop(estatus_, *this, "?LLA:ESTATUS", LLA.ESTATUS, dict::estatusLlantas, dict::ESL,
                 "esl:tipo = 2100", "Estatus");
    // Set up by hand, since the supplier comes from companias and not from a code table. The rows
    // are ordered by code, and the filter leaves out companies of any other tipo than ACREEDOR.
    proveedor_.Init(*this, control("?LLA:PROVEEDOR"), LLA.PROVEEDOR, cl::access(dict::companias));
    proveedor_.AddSortOrder(COM.KeyCodigo);
    proveedor_.SetFilter("com:tipo = 'ACREEDOR'");
    proveedor_.AddField(COM.CODIGO, "Código", "@s10", 44);
    proveedor_.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
    // Choosing a row puts its code into the tyre; the name is not stored there, and is shown from
    // the COM buffer instead.
    proveedor_.AddUpdateField(COM.CODIGO, LLA.PROVEEDOR);
  }

 private:
  // Members rather than locals of SetupControls, because the window goes on using the lists after
  // that method has returned.
  StripedDropList ubicacion_, unidad_, marca_, medida_, tipo_, modelo_, estatus_, proveedor_;
};

}  // namespace

// The tyre to work on is passed in through the LLA buffer and the outcome goes back through
// cl::ResponseCode, so a caller has to read that before it runs another window.
void UpdateLlantas() {
  LlantasWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
