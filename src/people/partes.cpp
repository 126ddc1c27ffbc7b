/*
 * Lists the vehicle parts by code and edits one part in a form. The list opens the form through
 * its settings, and both use the PTS record buffer. The form also reads the chtablas code list to
 * offer units of measure. Each entry point runs its window to the end and then stores the outcome
 * in ResponseCode.
 */
#include "people/partes.h"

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
using dict::PTS;

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  // Static, so it outlives the form, which is built anew for each call and only gets a reference
  // to it.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatePartes";
  d.caption = "Form partes";
  // The code is static text: the user sees it but cannot type it. It is built apart from the list
  // because its prompt is set as a member after the declaration is made.
  rt::ControlDecl codigo = rt::staticText("?PTS:CODIGO", "", "@n_10", PTS.CODIGO).in("?Tab:1");
  codigo.prompt = "Código:";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Parte automotriz").in("?Tab:1"),
      codigo,
      rt::entry("?PTS:DESCRIPCION", "&Descripción:", "@s40", PTS.DESCRIPCION)
          .in("?Tab:1")
          .required()
          .withTip("Descripción de la parte automotriz"),
      rt::dropCombo("?PTS:UM", "&U.M:", "@s40", PTS.UM).in("?Tab:1").withTip("Unidad de medida"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  s.firstField = "?Titulo";
  return s;
}

class PartesForm : public cl::FormWindow {
 public:
  PartesForm()
      : FormWindow("UpdatePartes", formDeclaration(), cl::access(dict::partes), formHistory(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    // The code list must be open for the unit combo to read its rows. The table being edited is
    // opened with true and made primary; the code list is only looked up.
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::partes), true);
    SetPrimary(cl::relate(dict::partes));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // With nullptr for the order the units are sorted by their text. The filter keeps this code
    // list apart from rows of chtablas with another tipo.
    SetupCodeList(um_, *this, control("?PTS:UM"), PTS.UM, dict::chtablas, nullptr, CHT.CONCEPTO,
                  "cht:tipo = 1400", "U.M.");
  }

 private:
  StripedCombo um_;
};

// --- The list ------------------------------------------------------------------

rt::WindowDecl listDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowsePartes";
  d.caption = "Partes automotrices";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Partes automotrices registradas"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::button("?Select:2", "&Elegir").withTip("Elegir el registro"),
      rt::button("?Insert:3", "&Agregar").beside(),
      rt::button("?Change:3", "&Cambiar").beside(),
      rt::button("?Delete:3", "&Eliminar").beside().withTip("Borrar registro"),
      rt::button("?Close", "Cerrar").beside(),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.selectButton = "?Select:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  // Each searchable field takes three parts, caption, picture and field name, and each part ends
  // with a bar.
  s.findDescriptor = "Código|@n_10|pts:Codigo|Descripción|@s40|pts:Descripcion|";
  // The buttons (and the double click) are the only way to the form.
  s.editViaPopup = false;
  s.form = UpdatePartes;
  return s;
}

class PartesList : public shell::ListWindow {
 public:
  PartesList()
      : ListWindow("BrowsePartes", listDeclaration(), cl::relate(dict::partes), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // Goes with editViaPopup = false: the browse's action keys are off as well, so keep the two
    // settings in step.
    b.actionKeys = false;
    b.AddSortOrder(&step_, &PTS.KeyCodigo);
    // Control 0 means that the locator has no entry on the window; it works from keys typed on the
    // list.
    locator_.Init(0, PTS.CODIGO);
    b.AddLocator(&locator_);
    b.AddField(PTS.CODIGO, {"Código", 44, "@n_10", 'R', 2});
    b.AddField(PTS.DESCRIPCION, {"Descripción", 80, "@s40", 'L', 2});
  }

 private:
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void BrowsePartes() {
  PartesList w;
  // Forms opened from the list set ResponseCode too, so the list's own result is stored last.
  cl::ResponseCode = w.Run();
}

void UpdatePartes() {
  PartesForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
