// The names of the user-defined vehicle fields: their list and form.

#include "classlib/formfamily.h"
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/shelltables.h"
#include "shell/listwindow.h"
#include "shell/procedures.h"

namespace shell {

namespace {

using dict::CDE;

// listSettings() refers to these buttons by name, so a name changed here must change there too.
// The tabs stand in the order in which SetupBrowse() adds its sort orders: Id, then Campo.
rt::WindowDecl listDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseCamposDefinidos";
  d.caption = "Campos definidos por el usuario";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Campos registrados"),
      rt::staticText("?Ayuda", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por Id").in("?CurrentTab"),
      rt::tab("?Tab:2", "Por Campo").in("?CurrentTab"),
      rt::button("?Select", "&Elegir").hidden(),
      rt::button("?Insert", "&Agregar"),
      rt::button("?Change", "&Cambiar"),
      rt::button("?Delete", "&Borrar"),
      rt::button("?Close", "Cerrar"),
  };
  return d;
}

ListSettings listSettings() {
  ListSettings s;
  s.selectButton = "?Select";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  // Three parts for each column, each closed by a bar: heading, picture and field name, as in
  // "Id|@n_10|cde:Id|".
  s.findDescriptor = "Id|@n_10|cde:Id|Campo|@s40|cde:Campo|";
  s.sortHeader = false;
  s.form = Updatecamposdef;
  return s;
}

class CamposList : public ListWindow {
 public:
  CamposList()
      : ListWindow("BrowseCamposDefinidos", listDeclaration(), cl::relate(dict::camposdef),
                   listSettings()) {}

 protected:
  // AddLocator() is not told a sort order, so each locator is added right after the order whose
  // field it searches. The pictures and headings of the columns match those of the find
  // descriptor.
  void SetupBrowse() override {
    browse().AddSortOrder(&idStep_, &CDE.KeyId);
    idLocator_.Init(0, CDE.ID);
    browse().AddLocator(&idLocator_);
    browse().AddSortOrder(&nameStep_, &CDE.KeyCampo);
    nameLocator_.Init(0, CDE.CAMPO);
    browse().AddLocator(&nameLocator_);
    browse().AddField(CDE.ID, {"Id", 44, "@n_10", 'R', 2});
    browse().AddField(CDE.CAMPO, {"Campo", 160, "@s40", 'L', 2});
  }

 private:
  // The browse is given the addresses of these, so they are members and not locals of
  // SetupBrowse(). The number key gets a numeric step and the name key a text one.
  cl::StepLocator idLocator_, nameLocator_;
  cl::LongScrollStep idStep_;
  cl::StringScrollStep nameStep_;
};

// One record shared by every opening of the form: being static, it outlives each CampoForm and
// keeps what the last one left in it.
cl::HistoryRecord& formHistory() {
  static cl::HistoryRecord h;
  return h;
}

// Only the name can be typed, and it is required; the Id has no control here.
rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "Updatecamposdef";
  d.caption = "Form camposdef";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Campo definido por el usuario").in("?Tab:1"),
      rt::entry("?CDE:CAMPO", "&Campo:", "@s40", CDE.CAMPO)
          .in("?Tab:1")
          .required()
          .withTip("Nombre del campo"),
      rt::button("?OK", "Aceptar"),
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

class CampoForm : public cl::FormWindow {
 public:
  CampoForm()
      : FormWindow("Updatecamposdef", formDeclaration(), cl::access(dict::camposdef), formHistory(),
                   formSettings()) {}
};

}  // namespace

// The answer of the run is left in cl::ResponseCode, since the procedure itself returns nothing.
void BrowseCamposDefinidos() {
  CamposList w;
  cl::ResponseCode = w.Run();
}

// The list reaches this procedure through the form member of its settings.
void Updatecamposdef() {
  CampoForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace shell
