#include "people/ciudades.h"

#include "classlib/fileselector.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/people.h"
#include "people/formparts.h"
#include "platform/desktop.h"
#include "runtime/text.h"

namespace people {

namespace {

using dict::CIU;

constexpr const char* kGoogleEarth = "Ir a la ciudad en Google Earth";

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateCiudades";
  d.caption = "Form ciudades";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Ciudad").in("?Tab:1"),
      rt::entry("?CIU:NOMBRE", "&Nombre:", "@s40", CIU.NOMBRE)
          .in("?Tab:1")
          .withTip("Nombre de la ciudad"),
      rt::entry("?CIU:UBICACION", "&Ubicación en Google Earth:", "@s255", CIU.UBICACION)
          .in("?Tab:1")
          .withTip("Archivo de ubicación en Google Earth"),
      rt::button("?LookupFile", "...").in("?Tab:1").beside().withTip("Buscar archivo"),
      rt::button("?GoogleEarth", kGoogleEarth)
          .in("?Tab:1")
          .withIcon("googleearthicon.gif")
          .withTip(kGoogleEarth),
      rt::button("?OK", "&Aceptar").defaultButton().withTip("Acepta la captura"),
      rt::button("?CANCEL", "&Cancelar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?CIU:NOMBRE", "?CIU:UBICACION"};
  s.cancelAction = cl::action::CancelAsk;
  s.firstField = "?Titulo";
  // Enter moves on everywhere, OK and Cancel included.
  s.enterPressesButtons = false;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?CIU:NOMBRE", "?CIU:UBICACION"};
  s.viewDisabled = {"?LookupFile", "?GoogleEarth"};
  return s;
}

class CiudadesForm : public cl::FormWindow {
 public:
  CiudadesForm()
      : FormWindow("UpdateCiudades", formDeclaration(), cl::access(dict::ciudades), formHistory(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::ciudades), true);
    SetPrimary(cl::relate(dict::ciudades));
    return cl::LevelBenign;
  }

  int TakeAccepted() override {
    int c = field();
    if (request != cl::ViewRecord && c == control("?LookupFile")) {
      ChooseFile();
      return cl::LevelBenign;
    }
    if (request != cl::ViewRecord && c == control("?GoogleEarth")) {
      Update();
      AbreUbicacion(Trimmed(CIU.UBICACION));
      return cl::LevelBenign;
    }
    return FormWindow::TakeAccepted();
  }

 private:
  // A cancelled dialog keeps the stored path.
  void ChooseFile() {
    Update();
    cl::FileSelector selector;
    selector.Init("Select A File");
    selector.AddMask("All files", "*.kmz");
    std::string chosen = selector.Ask();
    if (chosen.empty()) return;
    CIU.UBICACION = chosen;
    window().display();
  }
};

}  // namespace

void UpdateCiudades() {
  CiudadesForm w;
  cl::ResponseCode = w.Run();
}

bool AbreUbicacion(const std::string& path) {
  pf::OpenResult r = pf::openWithAssociatedProgram(path);
  if (r == pf::OpenResult::Missing) FileMissingMessage(path, kGoogleEarth);
  return r == pf::OpenResult::Opened;
}

}  // namespace people
