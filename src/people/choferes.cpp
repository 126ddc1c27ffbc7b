/*
 * Edits a driver together with the phones, hirings and photos that belong to it. The driver form
 * shows three lists limited to the rows linked to CHO.ID; their buttons call child procedures by
 * number, two of them the hiring and phone forms further down, the third the photo form of the
 * vehicles area. The hiring and phone forms take the driver's id from the CHO buffer when they
 * prepare a record, so they must run while that buffer holds the right driver. Each public
 * procedure leaves its form's result in cl::ResponseCode.
 */
#include "people/choferes.h"

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "people/formparts.h"
#include "runtime/text.h"
#include "shell/listwindow.h"
#include "vehicles/updateunidades.h"

namespace people {

namespace {

using dict::CHO;
using dict::CHT;
using dict::FOT;
using dict::HCH;
using dict::MOE;
using dict::TEC;

// The procedures the driver form's lists call.
enum ChildProcedure { kContrataciones = 1, kFotos = 2, kTelefonos = 3 };

// --- The driver form ------------------------------------------------------------

cl::HistoryRecord& choferesHistory() {
  // One record for the whole run of the program: the form object is built anew at each opening,
  // and the values kept for the history key have to outlive it.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl choferesDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateChoferes";
  d.caption = "Catálogo de choferes";
  rt::ControlDecl phones =
      rt::list("?ListTelefonos").in("?Tab:1").immediate().withTip("Teléfonos del chofer");
  // The prompts are set before the controls are listed, because the braces of d.controls copy each
  // declaration; a prompt set afterwards would not reach the window.
  phones.prompt = "Teléfonos:";
  rt::ControlDecl hiring = rt::list("?ListContrataciones")
                               .in("?Tab:1")
                               .immediate()
                               .withTip("Historial de contrataciones");
  hiring.prompt = "Contrataciones:";
  rt::ControlDecl photos =
      rt::list("?ListFotos").in("?Tab:1").immediate().withTip("Fotos del chofer");
  photos.prompt = "Fotos:";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Chofer").in("?Tab:1"),
      rt::entry("?CHO:CODIGO", "&Código:", "@s10", CHO.CODIGO)
          .in("?Tab:1")
          .required()
          .withTip("Código único"),
      rt::entry("?CHO:NOMBRE", "&Nombre:", "@s30", CHO.NOMBRE)
          .in("?Tab:1")
          .required()
          .withTip("Nombre del chofer"),
      rt::textBox("?CHO:DIRECCION", "&Dirección:", CHO.DIRECCION)
          .in("?Tab:1")
          .withTip("Domicilio particular"),
      phones,
      rt::button("?InsertTelefono", "Agregar").in("?Tab:1").withTip("Agregar teléfono"),
      rt::button("?ChangeTelefono", "Cambiar").in("?Tab:1").beside().withTip("Modificar teléfono"),
      rt::button("?DeleteTelefono", "Eliminar").in("?Tab:1").beside().withTip("Borrar teléfono"),
      rt::entry("?CHO:RFC", "&Registro fiscal:", "@s15", CHO.RFC)
          .in("?Tab:1")
          .withTip("Registro Fiscal"),
      rt::entry("?CHO:SEGUROSOCIAL", "&Seguro social:", "@s15", CHO.SEGUROSOCIAL)
          .in("?Tab:1")
          .withTip("Número de seguro social"),
      rt::entry("?CHO:EMAIL", "email:", "@s200", CHO.EMAIL)
          .in("?Tab:1")
          .withTip("Dirección de correo electrónico"),
      rt::image("?Image1").in("?Tab:1").withSize(363, 212),
      rt::dropCombo("?CHO:ESTATUS", "&Estatus:", "@s40", CHO.ESTATUS)
          .in("?Tab:1")
          .withTip("Estatus del chofer"),
      rt::group("?GroupLicencia", "Licencia de manejo:").in("?Tab:1"),
      rt::entry("?CHO:LICENCIA", "&Número:", "@s30", CHO.LICENCIA)
          .in("?GroupLicencia")
          .withTip("Número de licencia"),
      rt::entry("?CHO:VENCIMIENTO", "Vencimiento:", "@d6", CHO.VENCIMIENTO)
          .in("?GroupLicencia")
          .withTip("Fecha de vencimiento de la licencia"),
      rt::button("?CalendarVencimiento", "...")
          .in("?GroupLicencia")
          .beside()
          .withTip("Buscar fecha"),
      hiring,
      rt::button("?InsertContratacion", "Agregar").in("?Tab:1").withTip("Agregar contratación"),
      rt::button("?ChangeContratacion", "Cambiar")
          .in("?Tab:1")
          .beside()
          .withTip("Modificar contratación"),
      rt::button("?DeleteContratacion", "Eliminar")
          .in("?Tab:1")
          .beside()
          .withTip("Eliminar contratación"),
      photos,
      rt::button("?ViewFoto", "Ver").in("?Tab:1").withTip("Ver foto"),
      rt::button("?InsertFoto", "Agregar").in("?Tab:1").beside().withTip("Agregar foto"),
      rt::button("?ChangeFoto", "Cambiar")
          .in("?Tab:1")
          .beside()
          .withTip("Modificar datos de la foto"),
      rt::button("?DeleteFoto", "Eliminar").in("?Tab:1").beside().withTip("Eliminar foto"),
      rt::textBox("?CHO:NOTAS", "Notas:", CHO.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
      rt::button("?OK", "Aceptar").withTip("Grabar los datos"),
      rt::button("?CANCEL", "Cancelar").withTip("Cancelar la operación"),
  };
  return d;
}

cl::FormSettings choferesSettings() {
  cl::FormSettings s;
  s.viewCaption = "View Record";
  s.historyKey = rt::KeyCtrlQuote;
  // The two text boxes, address and notes, are not among the entries the history key serves.
  s.historyControls = {"?CHO:CODIGO", "?CHO:NOMBRE",  "?CHO:RFC",      "?CHO:SEGUROSOCIAL",
                       "?CHO:EMAIL",  "?CHO:ESTATUS", "?CHO:LICENCIA", "?CHO:VENCIMIENTO"};
  s.cancelAction = cl::action::CancelSave;
  // This form names no entries to lock in a view, unlike the hiring and phone forms. SetupControls
  // holds back the lists' editing buttons in that case.
  s.viewLock = cl::FormSettings::ViewLock::None;
  s.firstField = "?Titulo";
  return s;
}

// The photo list: the picture area shows the file of the selected photo.
class PhotoList : public shell::ListBrowse {
 public:
  // The image control belongs to the form; the list keeps only its number and reaches it through
  // window().
  explicit PhotoList(int imageControl)
      : ListBrowse(cl::access(dict::fotos)), image_(imageControl) {}

  // The base class's answer is returned unchanged; bringing the picture up to date is a side
  // effect of the question and must not itself ask for a reset.
  bool ResetRequired() override {
    bool reset = ListBrowse::ResetRequired();
    showSelected();
    return reset;
  }

 private:
  void showSelected() {
    // Until the list has been filled there is no selection to go by, so the picture is left alone.
    // Once it is filled, a list without a selected row gives an empty path, which replaces the
    // picture of a photo no longer selected.
    if (!filled()) return;
    std::string path;
    if (selected() > 0)
      path = std::string(rt::clipRight(valueOf(selected(), FOT.ARCHIVO).toText()));
    // Loads the file only when the path changes. shownOnce_ covers the first time: for a driver
    // without photos the path is empty and so is shown_, and without the flag the two would count
    // as equal and the image control would never be set.
    if (path == shown_ && shownOnce_) return;
    shown_ = path;
    shownOnce_ = true;
    window().setImageFile(image_, path);
    window().display();
  }

  int image_;
  std::string shown_;
  bool shownOnce_ = false;
};

class ChoferesForm : public cl::FormWindow {
 public:
  // The base class is built first, from the declaration, so control can already resolve ?Image1
  // when photos_ is initialised. Moving that lookup into the base's arguments would come too
  // early.
  ChoferesForm()
      : FormWindow("UpdateChoferes", choferesDeclaration(), cl::access(dict::choferes),
                   choferesHistory(), choferesSettings()),
        phones_(cl::access(dict::telefonoChofer)),
        hiring_(cl::access(dict::HisCho)),
        photos_(control("?Image1")) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::choferes), true);
    SetPrimary(cl::relate(dict::choferes));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // The statuses share the chtablas table with the phone types of TelefonosForm and are told
    // apart only by tipo: 2510 here, 2515 there. Without the filter the drop list would mix them.
    SetupCodeList(estatus_, *this, control("?CHO:ESTATUS"), CHO.ESTATUS, dict::chtablas,
                  &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 2510", "Estatus");
    AddCalendar("?CalendarVencimiento", CHO.VENCIMIENTO, "?CHO:VENCIMIENTO");

    // In a view the insert, change and delete controls are not handed to the lists, so their
    // buttons have no list action behind them. A new request type counts as editing unless it is
    // excluded here.
    const bool editing = request != cl::ViewRecord;
    phones_.Init(*this, control("?ListTelefonos"), &cl::relate(dict::telefonoChofer));
    phones_.AddSortOrder(nullptr, &TEC.KeyChofer);
    // The range limits the list to the current driver. With CHO.ID at 7, only phones whose link is
    // 7 are listed; the range uses the same key as the sort order, and the hirings and photos are
    // set up the same way.
    phones_.AddRange(TEC.KeyChofer, CHO.ID);
    phones_.AddField(TEC.NUMERO, {"Número", 80, "@s20", 'L', 2});
    phones_.AddField(TEC.TIPO, {"Tipo", 164, "@s41", 'L', 2});
    // Added without a column: the row carries the record's id, but the user does not see it.
    phones_.AddField(TEC.ID);
    if (editing) {
      phones_.insertControl = control("?InsertTelefono");
      phones_.changeControl = control("?ChangeTelefono");
      phones_.deleteControl = control("?DeleteTelefono");
    }
    // The number must be the one under which AddProcedure registers the form below; a mismatch
    // would make the phone buttons open another form.
    phones_.askProcedure = kTelefonos;
    phones_.oddBackground = cl::kStripeColour;
    phones_.findDescriptor = "Número|@s20|tec:Numero|Tipo|@s41|tec:Tipo|";

    hiring_.Init(*this, control("?ListContrataciones"), &cl::relate(dict::HisCho));
    hiring_.AddSortOrder(nullptr, &HCH.KeyChofer);
    hiring_.AddRange(HCH.KeyChofer, CHO.ID);
    hiring_.AddField(HCH.INGRESO, {"Ingreso", 47, "@d6", 'R', 2});
    hiring_.AddField(HCH.EGRESO, {"Egreso", 47, "@d6", 'R', 2});
    hiring_.AddField(HCH.MOTIVOEGRESO, {"Motivo de egreso", 400, "@s40", 'L', 2});
    hiring_.AddField(HCH.ID);
    if (editing) {
      hiring_.insertControl = control("?InsertContratacion");
      hiring_.changeControl = control("?ChangeContratacion");
      hiring_.deleteControl = control("?DeleteContratacion");
    }
    hiring_.askProcedure = kContrataciones;
    hiring_.oddBackground = cl::kStripeColour;
    hiring_.findDescriptor =
        "Ingreso|@d6|hch:Ingreso|Egreso|@d6|hch:Egreso|Motivo de egreso|@s40|hch:MotivoEgreso|";

    photos_.Init(*this, control("?ListFotos"), &cl::relate(dict::fotos));
    photos_.AddSortOrder(nullptr, &FOT.KeyChofer);
    photos_.AddRange(FOT.KeyChofer, CHO.ID);
    photos_.AddField(FOT.DESCRIPCION, {"Descripcion", 297, "@s50", 'L', 2});
    photos_.AddField(FOT.FECHA, {"Fecha", 40, "@d6", 'R', 2});
    // Has no column, but must stay: PhotoList reads the file name of the selected row from here to
    // show the picture.
    photos_.AddField(FOT.ARCHIVO);
    photos_.AddField(FOT.ID);
    // Set outside the editing test, so a photo can still be opened when the driver is only being
    // viewed.
    photos_.viewControl = control("?ViewFoto");
    if (editing) {
      photos_.insertControl = control("?InsertFoto");
      photos_.changeControl = control("?ChangeFoto");
      photos_.deleteControl = control("?DeleteFoto");
    }
    photos_.askProcedure = kFotos;
    photos_.findDescriptor = "Descripcion|@s50|FOT:Descripcion|Fecha|@d6|FOT:Fecha|";

    // Registered by number, so the order of these calls does not matter, only that each number
    // matches the askProcedure of its list.
    AddProcedure(kContrataciones, UpdateContrataciones);
    AddProcedure(kTelefonos, UpdateTelefonosChofer);
    // The photo form takes an argument, while the other two procedures take none, so a lambda
    // wraps the call.
    AddProcedure(kFotos, [] { vehicles::UpdateFotos("c"); });
  }

  // A driver's code never changes: the entry is disabled in a change.
  void OpenWindow() override {
    // The base class opens the window first; only then is the code entry disabled on it.
    FormWindow::OpenWindow();
    lockCode();
  }
  void WindowOpened() override {
    // Disabled once more before the base class handles the opened window, so that its work there
    // meets the entry already locked. Repeating the lock does no harm.
    lockCode();
    FormWindow::WindowOpened();
  }

 private:
  void lockCode() {
    // Only a change locks the code. An insert must leave it open, since the entry is required and
    // a new driver has no code yet.
    if (request == cl::ChangeRecord) window().disable(control("?CHO:CODIGO"));
  }

  StripedCombo estatus_;
  shell::ListBrowse phones_;
  shell::ListBrowse hiring_;
  PhotoList photos_;
};

// --- The hiring record ----------------------------------------------------------

cl::HistoryRecord& contratacionesHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl contratacionesDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateContrataciones";
  d.caption = "Form HisCho";
  // Only the start date is marked as required, so a hiring can be stored without an end date or a
  // reason for leaving.
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Contratación de chofer").in("?Tab:1"),
      rt::entry("?HCH:INGRESO", "&Ingreso:", "@d6", HCH.INGRESO)
          .in("?Tab:1")
          .required()
          .withTip("Fecha de ingreso"),
      rt::button("?CalendarIngreso", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::group("?GroupEgreso", "Egreso:").in("?Tab:1"),
      rt::entry("?HCH:EGRESO", "&Fecha:", "@d6", HCH.EGRESO)
          .in("?GroupEgreso")
          .withTip("Fecha de egreso"),
      rt::button("?CalendarEgreso", "...").in("?GroupEgreso").beside().withTip("Buscar fecha"),
      rt::dropCombo("?HCH:MOTIVOEGRESO", "&Motivo:", "@s40", HCH.MOTIVOEGRESO)
          .in("?Tab:1")
          .withTip("Motivo de egreso"),
      rt::button("?OK", "Aceptar").defaultButton().withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings contratacionesSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?HCH:INGRESO", "?HCH:EGRESO", "?HCH:MOTIVOEGRESO"};
  s.cancelAction = cl::action::CancelAsk;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?HCH:INGRESO", "?HCH:EGRESO", "?HCH:MOTIVOEGRESO"};
  // The calendar buttons are disabled as well as the entries made read-only, because a calendar is
  // tied to the date field itself and is a second way to set it.
  s.viewDisabled = {"?CalendarIngreso", "?CalendarEgreso"};
  s.firstField = "?Titulo";
  return s;
}

// A line of the driver: its link field is the driver's id, set before the
// record is prepared for any request.
template <class Line>
int PrimeLine(cl::FormWindow& form, Line& line, rt::LongField& link) {
  cl::FileManager& fm = form.table();
  // Only an insert that has no placeholder record yet is prepared here. With one already in place,
  // clearing the line would throw away what the buffer holds for it, so only the link is set.
  if (form.request == cl::InsertRecord && !fm.hasPlaceholder()) {
    // The order matters: clearing after setting the link would wipe it out. For driver 7 the line
    // is emptied, its link becomes 7, and PrimeRecord then starts the new record with that link in
    // the buffer.
    line.clear();
    link = CHO.ID.get();
    if (fm.PrimeRecord(true) != cl::LevelBenign) return cl::LevelNotify;
  }
  // Set for every request that gets this far, also after PrimeRecord, so the record belongs to the
  // driver in the CHO buffer whatever the buffer held before.
  link = CHO.ID.get();
  return cl::LevelBenign;
}

class ContratacionesForm : public cl::FormWindow {
 public:
  ContratacionesForm()
      : FormWindow("UpdateContrataciones", contratacionesDeclaration(), cl::access(dict::HisCho),
                   contratacionesHistory(), contratacionesSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::MotivosEgresos), false);
    OpenTable(cl::relate(dict::HisCho), true);
    // Must name the same table as the file manager given to the constructor, since that is the
    // record the form edits.
    SetPrimary(cl::relate(dict::HisCho));
    return cl::LevelBenign;
  }

  int PrimeUpdate() override {
    // The link comes before the base class's own preparation. If PrimeLine fails, the base step is
    // skipped and the caller gets LevelNotify.
    if (PrimeLine(*this, HCH, HCH.CHOFER) != cl::LevelBenign) return cl::LevelNotify;
    return FormWindow::PrimeUpdate();
  }

  void SetupControls() override {
    // The reasons for leaving come from their own table, MotivosEgresos, not from chtablas, but
    // are narrowed by a type number in the same way.
    SetupCodeList(motivo_, *this, control("?HCH:MOTIVOEGRESO"), HCH.MOTIVOEGRESO,
                  dict::MotivosEgresos, &MOE.KeyConcepto, MOE.CONCEPTO, "moe:Tipo=1530",
                  "Concepto");
    // Each calendar is given the field it sets and the entry that shows it; the two must belong
    // together, or a chosen date would go to one field while the other is shown.
    AddCalendar("?CalendarIngreso", HCH.INGRESO, "?HCH:INGRESO");
    AddCalendar("?CalendarEgreso", HCH.EGRESO, "?HCH:EGRESO");
  }

 private:
  StripedCombo motivo_;
};

// --- The phone ------------------------------------------------------------------

cl::HistoryRecord& telefonosHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl telefonosDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateTelefonosChofer";
  d.caption = "Form TelefonoChofer";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Teléfono").in("?Tab:1"),
      rt::entry("?TEC:NUMERO", "&Número:", "@s20", TEC.NUMERO)
          .in("?Tab:1")
          .required()
          .withTip("Número de teléfono"),
      rt::dropCombo("?TEC:TIPO", "&Tipo:", "@s40", TEC.TIPO)
          .in("?Tab:1")
          .withTip("Tipo de teléfono"),
      rt::button("?OK", "Aceptar").defaultButton().withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Ignorar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings telefonosSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?TEC:NUMERO", "?TEC:TIPO"};
  s.cancelAction = cl::action::CancelAsk;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  // Both entries of the phone are read-only in a view. There is no calendar button here, so
  // nothing needs disabling besides them.
  s.viewReadOnly = {"?TEC:NUMERO", "?TEC:TIPO"};
  s.firstField = "?Titulo";
  return s;
}

class TelefonosForm : public cl::FormWindow {
 public:
  TelefonosForm()
      : FormWindow("UpdateTelefonosChofer", telefonosDeclaration(),
                   cl::access(dict::telefonoChofer), telefonosHistory(), telefonosSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::telefonoChofer), true);
    SetPrimary(cl::relate(dict::telefonoChofer));
    return cl::LevelBenign;
  }

  int PrimeUpdate() override {
    // Works as in the hiring form, with the phone's own link field: a phone added for driver 7
    // gets TEC.CHOFER 7 and therefore falls within the range of that driver's phone list.
    if (PrimeLine(*this, TEC, TEC.CHOFER) != cl::LevelBenign) return cl::LevelNotify;
    return FormWindow::PrimeUpdate();
  }

  void SetupControls() override {
    // Same table and key as the driver's status list, with only the type number in the filter to
    // separate the two.
    SetupCodeList(tipo_, *this, control("?TEC:TIPO"), TEC.TIPO, dict::chtablas, &CHT.KeyConcepto,
                  CHT.CONCEPTO, "cht:tipo = 2515", "Tipo");
  }

 private:
  StripedCombo tipo_;
};

}  // namespace

void UpdateChoferes() {
  ChoferesForm w;
  // The child forms opened from this one store their results in the same variable. Assigning after
  // Run has returned makes the driver form's own result the one its caller reads.
  cl::ResponseCode = w.Run();
}

void UpdateContrataciones() {
  ContratacionesForm w;
  cl::ResponseCode = w.Run();
}

void UpdateTelefonosChofer() {
  TelefonosForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
