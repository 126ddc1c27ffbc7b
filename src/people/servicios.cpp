/*
 * Maintains the catalogue of preventive services with two windows, a list and a form. The list
 * passes its add, change and delete requests to the form, and the two share the
 * serviciosPreventivo buffer, which holds the record being worked on. The form also reads the
 * general code lists to offer the service types. Both public functions run their window and store
 * its result in ResponseCode.
 */
#include "people/servicios.h"

#include "classlib/formfamily.h"
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "people/formparts.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::CHT;
using dict::SEP;

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  // Static, so the record outlives each form and the history key can bring back values from an
  // earlier opening; as a member of the form it would start empty every time.
  static cl::HistoryRecord h;
  return h;
}

// The entries are tied directly to the SEP fields, so what the user types ends up in the shared
// buffer that the form saves.
rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateserviciosPreventivo";
  d.caption = "Form serviciosPreventivo";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Servicio preventivo").in("?Tab:1"),
      rt::entry("?SEP:CODIGO", "&Código:", "@s10", SEP.CODIGO)
          .in("?Tab:1")
          .required()
          .withTip("Código único"),
      rt::entry("?SEP:DESCRIPCION", "&Descripción:", "@s40", SEP.DESCRIPCION)
          .in("?Tab:1")
          .required()
          .withTip("Descripción del servicio"),
      rt::dropCombo("?SEP:TIPO", "&Tipo:", "@s40", SEP.TIPO)
          .in("?Tab:1")
          .withTip("Tipo de servicio"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.insertCaption = "Nuevo servicio";
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  // The code identifies the service, so it can be typed for a new record but not altered in an
  // existing one.
  s.lockedOnChange = {"?SEP:CODIGO"};
  s.firstField = "?Titulo";
  // In a view the type combo is read-only, not disabled.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  // With the Listed lock just the controls named here are protected in a view, so a new entry
  // field must be added to this list as well.
  s.viewReadOnly = {"?SEP:CODIGO", "?SEP:DESCRIPCION", "?SEP:TIPO"};
  return s;
}

class ServiciosForm : public cl::FormWindow {
 public:
  ServiciosForm()
      : FormWindow("UpdateserviciosPreventivo", formDeclaration(),
                   cl::access(dict::serviciosPreventivo), formHistory(), formSettings()) {}

 protected:
  int OpenTables() override {
    // The code lists are opened too because the type combo takes its choices from them; the form
    // does not save to them.
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::serviciosPreventivo), true);
    // Names the table the form saves to; it has to be the one whose access object the constructor
    // passes.
    SetPrimary(cl::relate(dict::serviciosPreventivo));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // Offers the chtablas entries whose TIPO is 1700, in order of their text. The entries
    // themselves are kept in the code-list window, so a new service type needs no change here.
    SetupCodeList(tipo_, *this, control("?SEP:TIPO"), SEP.TIPO, dict::chtablas, &CHT.KeyConcepto,
                  CHT.CONCEPTO, "CHT:TIPO = 1700", "Tipo");
  }

 private:
  // A member and not a local of SetupControls, since the combo is still needed while the window
  // runs.
  StripedCombo tipo_;
};

// --- The list ------------------------------------------------------------------

rt::WindowDecl listDeclaration() {
  rt::WindowDecl d;
  d.procedure = "browseCatalogoServicios";
  d.caption = "Catálogo de servicios preventivos";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Servicios registrados"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::button("?Insert:3", "&Agregar").withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Borrar").beside().withTip("Borrar registro"),
      rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.findDescriptor = "Código|@s10|sep:Codigo|Descripción|@s40|sep:Descripcion|";
  // The three buttons above share this one function; the request code tells it whether to add,
  // change or delete.
  s.form = UpdateserviciosPreventivo;
  return s;
}

class ServiciosList : public shell::ListWindow {
 public:
  ServiciosList()
      : ListWindow("browseCatalogoServicios", listDeclaration(),
                   cl::relate(dict::serviciosPreventivo), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    step_.Init();
    // The list runs in order of the code, and the locator below searches the same field.
    b.AddSortOrder(&step_, &SEP.keyCodigo);
    locator_.Init(0, SEP.CODIGO);
    b.AddLocator(&locator_);
    b.AddField(SEP.CODIGO, {"Código", 44, "@s10", 'L', 2});
    b.AddField(SEP.DESCRIPCION, {"Descripción", 80, "@s40", 'L', 2});
  }

 private:
  cl::StringScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void browseCatalogoServicios() {
  // This window has no select button, so it serves for upkeep and not as a picker.
  ServiciosList w;
  cl::ResponseCode = w.Run();
}

void UpdateserviciosPreventivo() {
  // The caller sets RequestCode and, for an existing service, loads the record into the buffer
  // before this call.
  ServiciosForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
