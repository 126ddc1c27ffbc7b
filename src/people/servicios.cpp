#include "people/servicios.h"

#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "people/formparts.h"

namespace people {

namespace {

using dict::CHT;
using dict::SEP;

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  static cl::HistoryRecord h;
  return h;
}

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
  s.lockedOnChange = {"?SEP:CODIGO"};
  s.firstField = "?Titulo";
  // In a view the type combo is read-only, not disabled.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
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
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::serviciosPreventivo), true);
    SetPrimary(cl::relate(dict::serviciosPreventivo));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    SetupCodeList(tipo_, *this, control("?SEP:TIPO"), SEP.TIPO, dict::chtablas, &CHT.KeyConcepto,
                  CHT.CONCEPTO, "CHT:TIPO = 1700", "Tipo");
  }

 private:
  StripedCombo tipo_;
};

}  // namespace

void UpdateserviciosPreventivo() {
  ServiciosForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
