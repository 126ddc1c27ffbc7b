/*
 * Edits one picture record of a claim, its file path and description, and shows the picture in the
 * form. The entry, the file dialog and the preview all work on the path in ISI.ARCHIVO; choosing a
 * file stores its path and copies nothing. The SIN buffer must hold the claim before the window
 * runs, because the record takes its claim number from there.
 */
#include "claims/updateimagensin.h"

#include "classlib/fileselector.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/operations.h"
#include "runtime/text.h"

namespace claims {

namespace {

using dict::ISI;
using dict::SIN;

// Static because each call builds a new window: the values recalled with Ctrl+H have to outlast
// the one they were entered in.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateImagenSin";
  d.caption = "Imagen";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Imagen del siniestro").in("?Tab:1"),
      rt::entry("?ISI:ARCHIVO", "&Archivo:", "@s255", ISI.ARCHIVO)
          .in("?Tab:1")
          .withTip("Archivo que contiene la imagen"),
      rt::button("?LOOKUPFILE", "...").in("?Tab:1").beside().withTip("Buscar archivo"),
      rt::entry("?ISI:DESCRIPCION", "&Descripción:", "@s60", ISI.DESCRIPCION)
          .in("?Tab:1")
          .withTip("Descripción de la imagen"),
      rt::group("?GROUP1", "").in("?Tab:1"),
      rt::image("?IMAGE1").in("?GROUP1").withSize(200, 120),
      rt::button("?OK", "&Aceptar").withTip("Acepta los datos y cierra la ventana"),
      rt::button("?CANCEL", "&Cancelar").withTip("Cancela la operacion"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?ISI:ARCHIVO", "?ISI:DESCRIPCION"};
  s.cancelAction = cl::action::CancelAsk;
  // Enter never presses a button here.
  s.enterPressesButtons = false;
  // In view mode only the controls listed here are locked, so a control added to the form must be
  // listed too.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?ISI:ARCHIVO", "?ISI:DESCRIPCION"};
  s.viewDisabled = {"?LOOKUPFILE"};
  s.whiteControls = {"?ISI:ARCHIVO", "?ISI:DESCRIPCION"};
  return s;
}

class ImagenWindow : public cl::FormWindow {
 public:
  ImagenWindow()
      : FormWindow("UpdateImagenSin", declaration(), cl::access(dict::imaSin), history(),
                   formSettings()) {}

 protected:
  // The picture always belongs to the claim the claim form holds; set
  // before the record is kept for comparison.
  int OpenTables() override {
    ISI.SINESTRO = SIN.ID.get();
    OpenTable(cl::relate(dict::imaSin), false);
    SetPrimary(cl::relate(dict::imaSin));
    return cl::LevelBenign;
  }

  // The stored picture, as soon as the window is open.
  int TakeWindowEvent() override {
    // The base class goes first, and the picture is shown only if it lets the opening go on.
    const int rv = FormWindow::TakeWindowEvent();
    if (rv == cl::LevelBenign && event().event == rt::EventOpenWindow) showPicture();
    return rv;
  }

  int TakeAccepted() override {
    // The lookup button is handled here and not passed on. When viewing, the test on the request
    // keeps the dialog from changing the path.
    if (field() == control("?LOOKUPFILE") && request != cl::ViewRecord) {
      choose();
      return cl::LevelBenign;
    }
    return FormWindow::TakeAccepted();
  }

 private:
  void showPicture() {
    // Trailing blanks are cut, as they would otherwise count as part of the file name.
    window().setImageFile(control("?IMAGE1"), std::string(rt::clipRight(ISI.ARCHIVO.get())));
    window().display();
  }

  // A cancelled dialog keeps the stored path and the picture shown.
  void choose() {
    // Takes over what has been typed so far; without it, the redisplay in showPicture would put
    // the record's old description back over the typed one.
    Update();
    cl::FileSelector selector;
    selector.Init("Select A File");
    selector.AddMask("All Files", "*.*");
    const std::string chosen = selector.Ask();
    if (chosen.empty()) return;
    ISI.ARCHIVO = chosen;
    showPicture();
    window().unhide(control("?IMAGE1"));
  }
};

}  // namespace

void UpdateImagenSin() {
  ImagenWindow w;
  cl::ResponseCode = w.Run();
}

}  // namespace claims
