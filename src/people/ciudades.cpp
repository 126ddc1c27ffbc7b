/*
 * Lists the cities by name, edits one city in a form, and hands a city's map file to the program
 * that opens it. The list reaches the form through its settings, and both work on one record
 * buffer, CIU, so the list fetches the selected record before it reads the map path. Both windows
 * pass that path to AbreUbicacion, which turns away names that are not map files and reports
 * missing ones.
 */
#include "people/ciudades.h"

#include <cctype>
#include <filesystem>

#include "classlib/fileselector.h"
#include "classlib/formfamily.h"
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "people/formparts.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/text.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::CIU;

constexpr const char* kGoogleEarth = "Ir a la ciudad en Google Earth";

// --- The form ------------------------------------------------------------------

cl::HistoryRecord& formHistory() {
  // A function-local static is built on the first call and outlives each form, so the history
  // behind Ctrl+H carries over from one opening to the next.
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
          .withIcon("travel.ico")
          .withTip(kGoogleEarth),
      rt::button("?OK", "&Aceptar").defaultButton().withTip("Acepta la captura"),
      rt::button("?CANCEL", "&Cancelar").withTip("Cancela la operación"),
  };
  return d;
}

// View mode locks just the listed controls, so a control added to the form must also be named in
// viewReadOnly or viewDisabled to be locked there. The map button is off in that mode, but the
// list has its own.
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
      // Update() runs before the path is read, so the map opened is the one now in the entry,
      // saved or not.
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

// Only map files go to their program: a path of another kind (a script, a
// launcher), or a link to one, is not handed over.
bool isMapFile(const std::string& path) {
  namespace fs = std::filesystem;
  // The extension starts at the last dot and is compared in lower case: Plaza.KMZ gives .kmz and
  // passes, mapa.kml.bat gives .bat and fails. The cast to unsigned char is needed because tolower
  // is undefined for most negative values, which bytes of accented letters can give.
  auto mapName = [](const fs::path& p) {
    std::string e = p.extension().string();
    for (char& c : e) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e == ".kml" || e == ".kmz";
  };
  std::error_code ec;
  const fs::path target = fs::canonical(path, ec);
  // Both names must pass, so a link called mapa.kml that leads to a .bat is refused. When the path
  // cannot be resolved, ec is set and its own name decides alone; a missing .kml thus goes on to
  // the opening step, which reports it as missing.
  return mapName(path) && (ec || mapName(target));
}

// --- The list ------------------------------------------------------------------

rt::WindowDecl listDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseCiudades";
  d.caption = "Ciudades";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Ciudades registradas"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por nombre").in("?CurrentTab"),
      rt::entry("?Locator", "&Localizar:", "@s40").in("?Tab:1").withTip("Ciudad a localizar"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?GoogleEarth", kGoogleEarth).withIcon("travel.ico").withTip(kGoogleEarth),
      rt::button("?View:2", "&Ver").withTip("Consultar los datos de la ciudad"),
      rt::button("?Insert:3", "&Agregar").beside().withTip("Agregar una nueva ciudad"),
      rt::button("?Change:3", "&Cambiar").beside().withTip("Modificar los datos de la ciudad"),
      rt::button("?Delete:3", "&Eliminar").beside().withTip("Eliminar ciudad"),
      rt::button("?Close", "&Cerrar").beside().withTip("Cerrar la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.findDescriptor = "Nombre|@s40|CIU:Nombre|";
  s.sortHeader = false;
  s.form = UpdateCiudades;
  return s;
}

// The city locator holds at most 39 characters.
class CityLocator : public cl::IncrementalLocator {
 public:
  bool TakeKey(int keyCode, const std::string& character) override {
    // A printable key is refused once 39 characters are held: the 39th goes in, the 40th does not.
    // Backspace and keys that give no character still reach the base locator, so a full text can
    // be shortened.
    if (keyCode != rt::KeyBackspace && !printable(keyCode, character).empty() &&
        rt::charCount(value()) >= 39)
      return false;
    return IncrementalLocator::TakeKey(keyCode, character);
  }
};

class CiudadesList : public shell::ListWindow {
 public:
  CiudadesList()
      : ListWindow("BrowseCiudades", listDeclaration(), cl::relate(dict::ciudades),
                   listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    step_.Init();
    b.AddSortOrder(&step_, &CIU.KeyNombre);
    // Characters typed on the list build up the name looked for.
    locator_.Init(control("?Locator"), CIU.NOMBRE);
    b.AddLocator(&locator_);
    b.AddField(CIU.NOMBRE, {"Nombre", 160, "@s40", 'L', 2});
    b.AddField(CIU.UBICACION);
    b.AddField(CIU.ID);
  }

  int TakeAccepted() override {
    int c = field();
    if (c == control("?GoogleEarth")) {
      // The selected city's whole record; with no rows there is none.
      shell::ListBrowse& b = browse();
      // This stays empty when there are no rows or the record cannot be read; AbreUbicacion then
      // says that no file is given, instead of opening the map of whatever city was left in the
      // buffer.
      std::string where;
      if (b.Records() > 0 && b.FetchSelectedRecord() == cl::LevelBenign)
        where = Trimmed(CIU.UBICACION);
      AbreUbicacion(where);
      return cl::LevelBenign;
    }
    // The accepted control was noted before this call, so the test below does not depend on what
    // the base does. During an AcceptAll pass the focus is left alone.
    int rv = ListWindow::TakeAccepted();
    // The list moved to the typed name; the focus goes back to it.
    if (c == control("?Locator") && !AcceptAll()) window().select(browse().listControl());
    return rv;
  }

 private:
  cl::StringScrollStep step_;
  CityLocator locator_;
};

}  // namespace

void BrowseCiudades() {
  CiudadesList w;
  cl::ResponseCode = w.Run();
}

void UpdateCiudades() {
  CiudadesForm w;
  cl::ResponseCode = w.Run();
}

// An empty path skips the map test, so the user reads that no file is given rather than that the
// file is no map. A result other than Opened returns false, and of those only Missing gets a
// message here.
bool AbreUbicacion(const std::string& path) {
  if (!path.empty() && !isMapFile(path)) {
    rt::message("El archivo " + path + " no es un mapa de Google Earth (.kml o .kmz): no se abrió.",
                kGoogleEarth, rt::MessageIcon::Exclamation);
    return false;
  }
  pf::OpenResult r = pf::openWithAssociatedProgram(path);
  if (r == pf::OpenResult::Missing) FileMissingMessage(path, kGoogleEarth);
  return r == pf::OpenResult::Opened;
}

}  // namespace people
