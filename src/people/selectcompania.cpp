/*
 * Lists the companies of one kind and returns the chosen one through the shared companias buffer.
 * The kind number becomes a caption and a filter text; the text is bound to a name that the browse
 * filter compares with each company's kind. SelectCompania runs the window, while the helpers
 * after it check a code or open the lookup for callers that work with a plain string.
 */
#include "people/selectcompania.h"

#include "classlib/locator.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "runtime/text.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::COM;

struct Kind {
  const char* caption;
  const char* text;
};

// Turns the number into the window caption and the text stored as the company's kind. Kind 4, for
// example, gives "Elija un taller" and "TALLER". The texts must stay equal to the choices of the
// ?COM:TIPO list in the company form, or the filter finds nothing.
Kind kindOf(int kind) {
  switch (kind) {
    case 1:
      return {"Elija una estación", "GASOLINERA"};
    case 2:
      return {"Elija una aseguradora", "ASEGURADORA"};
    case 3:
      return {"Elija una agencia", "AGENCIA"};
    case 4:
      return {"Elija un taller", "TALLER"};
    case 5:
      return {"Elija un acreedor", "ACREEDOR"};
    default:
      return {"Seleccione una empresa", ""};
  }
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "SelectCompania";
  // A general caption; WindowReady replaces it with that of the kind.
  d.caption = "Seleccione una empresa";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Compañías"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::button("?Select:2", "&Elegir"),
      rt::button("?Close", "Volver").beside(),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.selectButton = "?Select:2";
  s.findDescriptor = "Código|@s10|com:Codigo|Nombre|@s60|com:Nombre|";
  s.sortHeader = false;
  return s;
}

class CompaniaLookup : public shell::ListWindow {
 public:
  explicit CompaniaLookup(int kind)
      : ListWindow("SelectCompania", declaration(), cl::relate(dict::companias), listSettings()),
        kind_(kindOf(kind)) {
    // LOC:TIPOCIA: the kind the filter asks for (19 characters at most).
    tipocia_ = rt::cutToChars(kind_.text, 19);
  }

 protected:
  void WindowReady() override { window().setCaption(kind_.caption); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The filter knows the kind by this name. The lambda reads tipocia_ through this when it is
    // evaluated, so the member has to live as long as the view uses the binding.
    b.view().bindings().bindValue("loc:tipocia", [this] { return rt::Value(tipocia_); });
    step_.Init();
    b.AddSortOrder(&step_, &COM.KeyCodigo);
    locator_.Init(0, COM.CODIGO);
    b.AddLocator(&locator_);
    // With kind 2 this keeps the companies whose kind is "ASEGURADORA".
    b.SetFilter("(com:Tipo=loc:tipocia)");
    b.AddField(COM.CODIGO, {"Código", 44, "@s10", 'L', 2});
    b.AddField(COM.NOMBRE, {"Nombre", 80, "@s60", 'L', 2});
    b.AddField(COM.TIPO);
    b.AddField(COM.ID);
  }

 private:
  Kind kind_;
  std::string tipocia_;
  cl::StringScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void SelectCompania(int kind) {
  cl::TraceCall("SelectCompania", kind);
  CompaniaLookup w(kind);
  cl::ResponseCode = w.Run();
}

bool CompaniaExiste(const std::string& code) {
  // Replaces the code in the shared buffer even when the search fails. The kind plays no part in
  // the search.
  dict::COM.CODIGO = code;
  return cl::access(dict::companias).TryFetch(dict::COM.KeyCodigo) == cl::LevelBenign;
}

bool EligeCompania(int kind, std::string& code) {
  // The code goes into the buffer before the call so that the lookup opens on it; it is copied
  // back only after a completed choice.
  dict::COM.CODIGO = code;
  cl::RequestCode = cl::SelectRecord;
  SelectCompania(kind);
  if (cl::ResponseCode != cl::RequestCompleted) return false;
  code = dict::COM.CODIGO.get();
  return true;
}

}  // namespace people
