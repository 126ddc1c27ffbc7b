#include "people/tablas.h"

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "people/formparts.h"

namespace people {

namespace {

using dict::CHT;
using dict::MTA;

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateTablas";
  d.caption = "Form chtablas";
  rt::ControlDecl id = rt::staticText("?CHT:ID", "", "@n_10", CHT.ID).in("?Tab:1").hidden();
  id.prompt = "&Id:";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "&1) General").in("?CurrentTab"),
      id,
      rt::entry("?CHT:TIPO", "&Tipo:", "@n_10", CHT.TIPO).in("?Tab:1").hidden(),
      rt::entry("?CHT:CONCEPTO", "&Descripción:", "@s40", CHT.CONCEPTO)
          .in("?Tab:1")
          .withTip("Descripción del dato"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  return s;
}

class TablasForm : public cl::FormWindow {
 public:
  explicit TablasForm(std::string listName)
      : FormWindow("UpdateTablas", formDeclaration(), cl::access(dict::chtablas), formHistory(),
                   formSettings()),
        listName_(std::move(listName)) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::chtablas), true);
    SetPrimary(cl::relate(dict::chtablas));
    return cl::LevelBenign;
  }

  // The tab names the list being edited.
  void OpenWindow() override {
    FormWindow::OpenWindow();
    window().setProp(control("?Tab:1"), rt::Prop::Text, rt::Value(listName_));
  }

 private:
  std::string listName_;
};

}  // namespace

void UpdateTablas(const std::string& listName) {
  TablasForm w(listName);
  cl::ResponseCode = w.Run();
}

}  // namespace people
