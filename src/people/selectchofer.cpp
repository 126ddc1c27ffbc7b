/*
 * Shows the drivers by code and hands the chosen one back through the shared choferes buffer.
 * ChoferLookup supplies the window and its columns, and SelectChofer runs it and publishes the
 * result in ResponseCode. The two helpers below wrap that buffer protocol for callers that hold
 * just a code string.
 */
#include "people/selectchofer.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::CHO;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "SelectChofer";
  d.caption = "Elija un chofer";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Choferes registrados"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::button("?Select:2", "&Elegir"),
      rt::button("?Close", "Cerrar").beside(),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.selectButton = "?Select:2";
  s.findDescriptor = "Código|@s10|CHO:Codigo|Nombre|@s30|CHO:Nombre|";
  return s;
}

class ChoferLookup : public shell::ListWindow {
 public:
  ChoferLookup()
      : ListWindow("SelectChofer", declaration(), cl::relate(dict::choferes), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    step_.Init();
    // The step, the locator and the key all work on the code, so scrolling and typed searches
    // follow the displayed order.
    b.AddSortOrder(&step_, &CHO.KeyCodigo);
    locator_.Init(0, CHO.CODIGO);
    b.AddLocator(&locator_);
    b.AddField(CHO.CODIGO, {"Código", 44, "@s10", 'L', 2});
    b.AddField(CHO.NOMBRE, {"Nombre", 80, "@s30", 'L', 2});
    // Added without column settings: the id is not displayed but travels with the row, so the
    // caller finds it in the buffer.
    b.AddField(CHO.ID);
  }

 private:
  cl::StringScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void SelectChofer() {
  ChoferLookup w;
  cl::ResponseCode = w.Run();
}

bool ChoferExiste(const std::string& code) {
  // Overwrites the code in the shared buffer whether or not a driver is found.
  CHO.CODIGO = code;
  return cl::access(dict::choferes).TryFetch(CHO.KeyCodigo) == cl::LevelBenign;
}

bool EligeChofer(std::string& code) {
  CHO.CODIGO = code;
  cl::RequestCode = cl::SelectRecord;
  SelectChofer();
  // Must be read right after the call, as the next window that runs replaces it. Leaving here
  // keeps the caller's string untouched.
  if (cl::ResponseCode != cl::RequestCompleted) return false;
  code = CHO.CODIGO.get();
  return true;
}

}  // namespace people
