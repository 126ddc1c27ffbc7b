/*
 * Runs the claim form: a window over the siniestros record buffer, with the list of the claim's
 * pictures and four drop-down code lists inside it. UpdateSiniestros builds the window, runs it
 * and publishes its result. Set-up opens the tables first and then wires the controls; from then
 * on an event goes through the base form, after which the picture under the list is matched to the
 * selected row. The names beside the codes of vehicle, driver and insurer come from those tables'
 * own buffers, which Reset looks up again from the codes in the claim.
 */
#include "claims/updatesiniestros.h"

#include "claims/updateimagensin.h"
#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "people/formparts.h"
#include "runtime/text.h"
#include "shell/listwindow.h"
#include "shell/users.h"

namespace claims {

namespace {

using dict::CHO;
using dict::CHT;
using dict::COM;
using dict::DEF;
using dict::ISI;
using dict::SIN;
using dict::UNI;

// The number the picture form is registered under and the list asks for. It must not be 0, which
// the list takes as having no form.
constexpr int kPictureForm = 1;

// A function static, so the remembered values outlive the window and are there for the next claim
// entered in the same run of the program.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// Control names are plain strings that formSettings and SetupControls look up again, so a renamed
// control has to be renamed there too. The three name entries beside the codes are read-only and
// skipped, because related() fills them from other tables.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateSiniestros";
  d.caption = "Siniestros";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos ").in("?CurrentTab"),
      rt::staticText("?Titulo", "Siniestro").in("?Tab:1"),
      rt::entry("?SIN:FECHA", "&Fecha:", "@d6", SIN.FECHA)
          .in("?Tab:1")
          .withTip("Fecha del siniestro"),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?SIN:HORA", "&Hora:", "@t1", SIN.HORA).in("?Tab:1").withTip("Hora del siniestro"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:1"),
      rt::dropCombo("?SIN:UNIDAD", "&Código:", "@s10", SIN.UNIDAD)
          .in("?GROUP1")
          .withTip("Código de la unidad"),
      rt::entry("?UNI:DESCRIPCION", "Descripción:", "@s30", UNI.DESCRIPCION)
          .in("?GROUP1")
          .readOnly()
          .skip()
          .withTip("Descripción general"),
      rt::group("?GROUP2", "Chofer:").in("?Tab:1"),
      rt::dropCombo("?SIN:CHOFER", "Códi&go:", "@s10", SIN.CHOFER)
          .in("?GROUP2")
          .withTip("Código del chofer"),
      rt::entry("?CHO:NOMBRE", "Nombre:", "@s30", CHO.NOMBRE)
          .in("?GROUP2")
          .readOnly()
          .skip()
          .withTip("Nombre del chofer"),
      rt::group("?GROUP3", "Aseguradora:").in("?Tab:1"),
      rt::dropCombo("?SIN:ASEGURADORA", "Códig&o:", "@s10", SIN.ASEGURADORA)
          .in("?GROUP3")
          .withTip("Código de la aseguradora"),
      rt::entry("?COM:NOMBRE", "Nombre:", "@s60", COM.NOMBRE)
          .in("?GROUP3")
          .readOnly()
          .skip()
          .withTip("Nombre de la compañía"),
      rt::dropCombo("?SIN:TIPO", "&Tipo:", "@s40", SIN.TIPO)
          .in("?Tab:1")
          .withTip("Tipo de siniestro"),
      rt::entry("?SIN:LUGAR", "&Lugar:", "@s60", SIN.LUGAR)
          .in("?Tab:1")
          .withTip("Lugar del siniestro"),
      rt::entry("?SIN:AGENTE", "Age&nte:", "@s40", SIN.AGENTE)
          .in("?Tab:1")
          .withTip("Agente que atendió el siniestro"),
      rt::group("?GROUP4", "Montos:").in("?Tab:1"),
      rt::entry("?SIN:MONTODANOS", "Da&ños:", "@n-13.2", SIN.MONTODANOS)
          .in("?GROUP4")
          .withTip("Monto de daños materiales"),
      rt::entry("?SIN:MONTOCUBIERTO", "C&ubierto:", "@n-13.2", SIN.MONTOCUBIERTO)
          .in("?GROUP4")
          .withTip("Importe cubierto por la aseguradora"),
      rt::entry("?SIN:MONTODEDUCIBLE", "Deducib&le:", "@n-13.2", SIN.MONTODEDUCIBLE)
          .in("?GROUP4")
          .withTip("Importe del monto deducible"),
      rt::textBox("?SIN:DESCRIPCION", "&Descripcion:", SIN.DESCRIPCION)
          .in("?Tab:1")
          .withTip("Descripción del siniestro"),
      rt::staticText("?Imagenes", "Imágenes:").in("?Tab:1"),
      rt::list("?LIST").in("?Tab:1").immediate().withTip("Imágenes del siniestro"),
      rt::button("?INSERT", "Agregar").in("?Tab:1").withTip("Agrega una nueva imagen"),
      rt::button("?CHANGE", "Cambiar").in("?Tab:1").beside().withTip("Modifica la imagen"),
      rt::button("?DELETE", "Eliminar").in("?Tab:1").beside().withTip("Eliminar imagen"),
      rt::button("?VIEW", "&Ver").in("?Tab:1").beside().withTip("Consultar la imagen"),
      // The picture of the selected row, under the list (takes no focus).
      rt::image("?IMAGE1").in("?Tab:1").withSize(160, 100),
      rt::button("?OK", "&Aceptar").withTip("Acepta los datos y cierra la ventana"),
      rt::button("?CANCEL", "&Cancelar").withTip("Cancela la operacion"),
  };
  return d;
}

// The names listed here must match those in declaration().
cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  // The looked-up names (?UNI:DESCRIPCION, ?CHO:NOMBRE, ?COM:NOMBRE) are left out: they follow
  // from the codes and are not part of the claim.
  s.historyControls = {"?SIN:FECHA",         "?SIN:HORA",           "?SIN:UNIDAD",
                       "?SIN:CHOFER",        "?SIN:ASEGURADORA",    "?SIN:TIPO",
                       "?SIN:LUGAR",         "?SIN:AGENTE",         "?SIN:MONTODANOS",
                       "?SIN:MONTOCUBIERTO", "?SIN:MONTODEDUCIBLE", "?SIN:DESCRIPCION"};
  s.cancelAction = cl::action::CancelAsk;
  // Its defaults count as changes: Cancel asks also on an untouched new
  // record.
  s.defaultsAreChanges = true;
  // In a view the driver's name, the description and the pictures stay as
  // they are; nothing is saved.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?SIN:FECHA",  "?SIN:HORA",        "?SIN:UNIDAD",        "?UNI:DESCRIPCION",
                    "?SIN:CHOFER", "?SIN:ASEGURADORA", "?COM:NOMBRE",        "?SIN:LUGAR",
                    "?SIN:AGENTE", "?SIN:MONTODANOS",  "?SIN:MONTOCUBIERTO", "?SIN:MONTODEDUCIBLE"};
  // ?LIST is not named here, so rows can still be selected in a view and the preview follows them.
  s.viewDisabled = {"?CALENDAR", "?SIN:TIPO", "?INSERT", "?CHANGE", "?DELETE", "?VIEW"};
  return s;
}

// The form window with its picture list and code lists as members, so that they live as long as
// the window that sends them events.
class SiniestrosWindow : public cl::FormWindow {
 public:
  SiniestrosWindow()
      : FormWindow("UpdateSiniestros", declaration(), cl::access(dict::siniestros), history(),
                   formSettings()),
        pictures_(cl::access(dict::imaSin)) {}

  // The picture of the selected row follows the list.
  int TakeEvent() override {
    // The base goes first: by the time the preview is chosen, the list has already handled the
    // event and its selected row is up to date. The base's result is passed on unchanged.
    const int rc = FormWindow::TakeEvent();
    if (!killed()) showPicture();
    return rc;
  }

 protected:
  int OpenTables() override {
    // Besides the claim the form needs the drivers, the table of types, the companies, the
    // defaults row for the date, and the pictures.
    for (rt::TableDef* t :
         {&dict::choferes, &dict::chtablas, &dict::companias, &dict::default_, &dict::imaSin})
      OpenTable(cl::relate(*t), false);
    OpenTable(cl::relate(dict::siniestros), true);
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::siniestros));
    return cl::LevelBenign;
  }

  // A new claim is dated with the working date of the defaults row.
  void PrimeDefaults() override {
    // Loads the row into DEF first; without this the date would be whatever an earlier use left in
    // that buffer.
    shell::ReadDefaultsRow();
    SIN.FECHA = DEF.FECHAACTUAL.get();
  }

  // The sort order has to be added before its range, since the range attaches to the order added
  // last.
  void SetupControls() override {
    AddCalendar("?CALENDAR", SIN.FECHA, "?SIN:FECHA");

    shell::ListBrowse& b = pictures_;
    b.Init(*this, control("?LIST"), &cl::relate(dict::imaSin));
    b.AddSortOrder(nullptr, &ISI.KeySiniestro);
    // The link is the field itself, not a copy of its value. With SIN.ID at 57 the list shows the
    // pictures of claim 57, and a picture added there starts with 57 in its key field.
    b.AddRange(ISI.KeySiniestro, SIN.ID);
    b.AddField(ISI.ARCHIVO, {"Archivo", 157, "@s255", 'L', 2});
    b.AddField(ISI.DESCRIPCION, {"Descripcion", 240, "@s60", 'L', 2});
    // These two have no column. They travel with the row so that selecting it also puts its number
    // and its claim back in the buffer.
    b.AddField(ISI.ID);
    b.AddField(ISI.SINESTRO);
    // In a view the four buttons stay disabled (the picture form would not
    // open anyway); the rows still show their pictures.
    if (request != cl::ViewRecord) {
      // The list enables the buttons it knows whenever it redraws. Leaving them unset in a view is
      // what keeps viewDisabled in force.
      b.insertControl = control("?INSERT");
      b.changeControl = control("?CHANGE");
      b.deleteControl = control("?DELETE");
      b.viewControl = control("?VIEW");
    }
    AddProcedure(kPictureForm, UpdateImagenSin);
    b.askProcedure = kPictureForm;
    b.oddBackground = cl::kStripeColour;
    b.evenBackground = cl::kWhite;
    // Three parts for a column: heading, picture and field name.
    b.findDescriptor = "Archivo|@s255|isi:Archivo|Descripcion|@s60|isi:Descripcion|";

    people::SetupCodeList(tipo_, *this, control("?SIN:TIPO"), SIN.TIPO, dict::chtablas,
                          &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo=400", "Tipo");
    AddItem(tipo_);

    // Choosing a row copies its code into the claim through the update field. The name beside it
    // appears when Reset next runs related(). The driver and insurer lists work the same way.
    unidad_.Init(*this, control("?SIN:UNIDAD"), SIN.UNIDAD, cl::access(dict::unidades));
    unidad_.AddSortOrder(UNI.KeyCodigo);
    unidad_.AddField(UNI.CODIGO, "Código", "@s10", 45);
    unidad_.AddField(UNI.DESCRIPCION, "Descripción", "@s30", 120);
    unidad_.AddUpdateField(UNI.CODIGO, SIN.UNIDAD);
    AddItem(unidad_);

    chofer_.Init(*this, control("?SIN:CHOFER"), SIN.CHOFER, cl::access(dict::choferes));
    chofer_.AddSortOrder(CHO.KeyCodigo);
    chofer_.AddField(CHO.CODIGO, "Código", "@s10", 44);
    chofer_.AddField(CHO.NOMBRE, "Nombre", "@s30", 120);
    chofer_.AddUpdateField(CHO.CODIGO, SIN.CHOFER);
    AddItem(chofer_);

    aseguradora_.Init(*this, control("?SIN:ASEGURADORA"), SIN.ASEGURADORA,
                      cl::access(dict::companias));
    aseguradora_.AddSortOrder(COM.KeyCodigo);
    // The filter limits what the list offers. related() fetches by code without it, so a code
    // already in the claim shows its name even if that company has another type.
    aseguradora_.SetFilter("COM:TIPO = 'ASEGURADORA'");
    aseguradora_.AddField(COM.CODIGO, "Código", "@s10", 45);
    aseguradora_.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
    aseguradora_.AddUpdateField(COM.CODIGO, SIN.ASEGURADORA);
    AddItem(aseguradora_);
  }

  void Reset(bool force) override {
    // The lookups come before the base Reset, so that it works with the names just fetched. While
    // AcceptAll() is true the buffers are left as they are.
    if (!AcceptAll()) related();
    FormWindow::Reset(force);
  }

 private:
  // The claim's insurer, driver and vehicle, or cleared buffers.
  void related() {
    // The fetch takes its key from the table's own buffer, so the code is put there first.
    COM.CODIGO = SIN.ASEGURADORA.get();
    cl::access(dict::companias).FetchOrClear(COM.KeyCodigo);
    CHO.CODIGO = SIN.CHOFER.get();
    cl::access(dict::choferes).FetchOrClear(CHO.KeyCodigo);
    UNI.CODIGO = SIN.UNIDAD.get();
    cl::access(dict::unidades).FetchOrClear(UNI.KeyCodigo);
  }

  // The selected row's picture; nothing while the list is empty.
  void showPicture() {
    const shell::ListBrowse& b = pictures_;
    std::string path;
    // The path is read from the list row and not from ISI.ARCHIVO, because the buffer can still
    // hold an earlier picture when the list has become empty.
    if (b.selected() > 0) path = b.valueOf(b.selected(), ISI.ARCHIVO).toText();
    path = std::string(rt::clipRight(path));
    // This runs after each event the window takes; without the comparison the same file would be
    // loaded again each time.
    if (path == shown_) return;
    shown_ = path;
    window().setImageFile(control("?IMAGE1"), path);
  }

  shell::ListBrowse pictures_;
  cl::StripedDropCombo tipo_, unidad_, chofer_, aseguradora_;
  // The path last given to ?IMAGE1, without trailing blanks; empty while no picture is shown.
  std::string shown_;
};

}  // namespace

void UpdateSiniestros() {
  SiniestrosWindow w;
  // Set after Run has returned, so the result of a picture form opened meanwhile does not stand as
  // the claim's.
  cl::ResponseCode = w.Run();
}

}  // namespace claims
