/*
 * Lets the user choose a vehicle from a list in code order, and wraps that lookup for windows that
 * only need a code. The UNI buffer is the shared channel: the caller puts a code in it, the list
 * or the fetch works on it, and EligeUnidad reads the choice back.
 */
#include "vehicles/selectunidad.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/vehicles.h"
#include "shell/listwindow.h"

namespace vehicles {

namespace {

using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "SelectUnidad";
  d.caption = "Elija una unidad";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip("Unidades registradas"),
      rt::button("?SELECT:2", "&Elegir").withTip("Elegir registro"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por código").in("?CURRENTTAB"),
      rt::button("?CLOSE", "Volver").withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.selectButton = "?SELECT:2";
  s.closeButton = "?CLOSE";
  s.findDescriptor = "Código|@s10|UNI:Codigo|Descripción|@s30|UNI:Descripcion|";
  s.sortHeader = false;
  // The list names only three fields, while callers expect the whole vehicle in the buffer, so the
  // record is loaded on selection.
  s.selectLoadsRecord = true;
  return s;
}

class UnidadLookup : public shell::ListWindow {
 public:
  UnidadLookup()
      : ListWindow("SelectUnidad", declaration(), cl::relate(dict::unidades), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    step_.Init(cl::ScrollStep::AllowAlpha | cl::ScrollStep::AllowNumeric);
    b.AddSortOrder(&step_, &UNI.KeyCodigo);
    // This window has no locator entry, so 0 is passed in place of a control.
    locator_.Init(0, UNI.CODIGO);
    b.AddLocator(&locator_);
    b.AddField(UNI.CODIGO, {"Código", 44, "@s10", 'L', 2});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 80, "@s30", 'L', 2});
    b.AddField(UNI.ID);
  }

 private:
  cl::StringScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void SelectUnidad() {
  UnidadLookup w;
  cl::ResponseCode = w.Run();
}

bool UnidadExiste(const std::string& code) {
  // This overwrites the code in the shared buffer, so a caller that still needs the vehicle held
  // there must keep it elsewhere first.
  dict::UNI.CODIGO = code;
  return cl::access(dict::unidades).TryFetch(dict::UNI.KeyCodigo) == cl::LevelBenign;
}

bool EligeUnidad(std::string& code) {
  dict::UNI.CODIGO = code;
  // SelectUnidad takes no arguments, so the request has to be set before the call.
  cl::RequestCode = cl::SelectRecord;
  SelectUnidad();
  // Returning before the assignment is what keeps the caller's code unchanged on a cancel.
  if (cl::ResponseCode != cl::RequestCompleted) return false;
  code = dict::UNI.CODIGO.get();
  return true;
}

}  // namespace vehicles
