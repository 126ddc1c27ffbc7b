#include "people/partes.h"

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "people/formparts.h"

namespace people {

namespace {

using dict::CHT;
using dict::PTS;

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatePartes";
  d.caption = "Form partes";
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
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::partes), true);
    SetPrimary(cl::relate(dict::partes));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    SetupCodeList(um_, *this, control("?PTS:UM"), PTS.UM, dict::chtablas, nullptr, CHT.CONCEPTO,
                  "cht:tipo = 1400", "U.M.");
  }

 private:
  StripedCombo um_;
};

}  // namespace

void UpdatePartes() {
  PartesForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
