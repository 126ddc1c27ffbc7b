#include "people/personas.h"

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/people.h"

namespace people {

namespace {

using dict::PERS;

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatePersonas";
  d.caption = "Form Personas";
  rt::ControlDecl id = rt::staticText("?PERS:ID", "", "@n3", PERS.ID).in("?Tab:1");
  id.prompt = "Id:";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Empleado").in("?Tab:1"),
      id,
      rt::entry("?PERS:NOMBRE", "&Nombre:", "@s40", PERS.NOMBRE)
          .in("?Tab:1")
          .withTip("Nombre de la persona"),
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

class PersonasForm : public cl::FormWindow {
 public:
  PersonasForm()
      : FormWindow("UpdatePersonas", formDeclaration(), cl::access(dict::personas),
                   formHistory(), formSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::personas), true);
    SetPrimary(cl::relate(dict::personas));
    return cl::LevelBenign;
  }
};

}  // namespace

void UpdatePersonas() {
  PersonasForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
