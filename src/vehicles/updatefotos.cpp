/*
 * Edits one photo record of a vehicle or a driver and keeps a copy of the picture inside the
 * record, beside the file name. The working bytes live in picture_: they start as the stored blob,
 * give way to the content of the named file when that can be read, and again to a file the user
 * picks. They return to FOT.IMAGEN just before the base class completes an insert or change, or
 * handles the close. The owner's row must be current before UpdateFotos() runs, since its id is
 * taken from the buffer.
 */
#include "classlib/filedrop.h"
#include "classlib/fileselector.h"
#include "classlib/formfamily.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/message.h"
#include "vehicles/pictures.h"
#include "vehicles/updateunidades.h"

namespace vehicles {

namespace {

using dict::AU;
using dict::FOT;
using dict::LUF;

// The box pictures are fitted into (dialog units).
constexpr int kBoxX = 9, kBoxY = 105, kBoxWidth = 465, kBoxHeight = 248;

// Lives until the program ends, while the form object is built anew for each call and is handed
// this same record.
cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

// formSettings() and FotosForm find the controls by these id strings, so an id changed here has to
// change there too.
rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateFotos";
  d.caption = "Form fotos";
  d.controls = {
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:1", "Datos").in("?CURRENTTAB"),
      rt::staticText("?STRING1", "Fotografía").in("?TAB:1"),
      rt::entry("?FOT:ARCHIVO", "&Archivo:", "@s255", FOT.ARCHIVO)
          .in("?TAB:1")
          .withSize(250, 0)
          .withTip("Nombre del archivo"),
      rt::button("?LOOKUPFILE", "...").in("?TAB:1").beside().withTip("Buscar archivo"),
      rt::entry("?FOT:DESCRIPCION", "&Descripción:", "@s100", FOT.DESCRIPCION)
          .in("?TAB:1")
          .withTip("Descripción de la foto"),
      rt::dropCombo("?FOT:AUTOR", "A&utor:", "@s40", FOT.AUTOR)
          .in("?TAB:1")
          .withTip("Autor de la fotografía"),
      rt::entry("?FOT:FECHA", "Fecha:", "@d6", FOT.FECHA).in("?TAB:1").withTip("Fecha de creación"),
      rt::button("?CALENDAR", "...").in("?TAB:1").beside().withTip("Buscar fecha"),
      rt::dropCombo("?FOT:LUGAR", "&Lugar:", "@s40", FOT.LUGAR)
          .in("?TAB:1")
          .withTip("Lugar donde se tomo la fotografía"),
      rt::image("?IMAGE1").in("?TAB:1").withSize(kBoxWidth, kBoxHeight),
      rt::button("?OK", "Aceptar").defaultButton().withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?FOT:ARCHIVO", "?FOT:DESCRIPCION", "?FOT:AUTOR", "?FOT:FECHA",
                       "?FOT:LUGAR"};
  s.cancelAction = cl::action::CancelAsk;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  // When viewing, text entries become read-only, while the combos and the "..." buttons are
  // disabled.
  s.viewReadOnly = {"?FOT:ARCHIVO", "?FOT:DESCRIPCION", "?FOT:FECHA"};
  s.viewDisabled = {"?LOOKUPFILE", "?FOT:AUTOR", "?CALENDAR", "?FOT:LUGAR"};
  s.whiteControls = {"?FOT:ARCHIVO", "?FOT:DESCRIPCION", "?FOT:FECHA", "?FOT:AUTOR", "?FOT:LUGAR"};
  s.firstField = "?STRING1";
  return s;
}

// ReadPictureFile() reports failure just by an empty string, hence one text for a missing, an
// empty and a non-image file.
void badPictureMessage(const std::string& path) {
  rt::message(
      "El archivo \"" + path + "\" no existe, está vacío o no es una imagen; la foto no se cambió.",
      "Fotografía", rt::MessageIcon::Exclamation);
}

class FotosForm : public cl::FormWindow {
 public:
  explicit FotosForm(char owner)
      : FormWindow("UpdateFotos", declaration(), cl::access(dict::fotos), history(),
                   formSettings()),
        owner_(owner) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::Autores), false);
    OpenTable(cl::relate(dict::LugFotos), false);
    OpenTable(cl::relate(dict::fotos), true);
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::fotos));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // The stored copy, unless this is a new photo.
    const int image = control("?IMAGE1");
    // An insert has no stored copy, so picture_ stays empty. A stored picture that cannot be drawn
    // hides the control, but its bytes stay in picture_ and are written back on saving unless a
    // file replaces them.
    if (request != cl::InsertRecord) {
      picture_ = FOT.IMAGEN.get();
      if (!picture_.empty() &&
          FitPictureInBox(window(), image, picture_, kBoxX, kBoxY, kBoxWidth, kBoxHeight))
        window().unhide(image);
      else
        window().hide(image);
    }
    selector_.Init("Select A File");
    selector_.AddMask("All Files", "*.*");

    autor_.Init(*this, control("?FOT:AUTOR"), FOT.AUTOR, cl::access(dict::Autores));
    autor_.AddSortOrder(AU.KeyConcepto);
    autor_.SetFilter("au:tipo = 1120");
    autor_.AddField(AU.CONCEPTO, "Autor", "@s40", 160);
    // Picking a row copies its text, not an id, into the photo record.
    autor_.AddUpdateField(AU.CONCEPTO, FOT.AUTOR);

    lugar_.Init(*this, control("?FOT:LUGAR"), FOT.LUGAR, cl::access(dict::LugFotos));
    lugar_.AddSortOrder(LUF.KeyConcepto);
    lugar_.SetFilter("luf:tipo = 1130");
    lugar_.AddField(LUF.CONCEPTO, "Lugar", "@s40", 160);
    lugar_.AddUpdateField(LUF.CONCEPTO, FOT.LUGAR);

    AddCalendar("?CALENDAR", FOT.FECHA, "?FOT:FECHA");
  }

  void WindowOpened() override {
    FormWindow::WindowOpened();
    // Not limited to inserts: a changed photo is also tied to the current owner row.
    setOwner();
    // The picture of the file, when the file still holds one; otherwise the
    // stored copy stays.
    std::string bytes = ReadPictureFile(FOT.ARCHIVO.get());
    if (!bytes.empty()) {
      picture_ = std::move(bytes);
      FitPictureInBox(window(), control("?IMAGE1"), picture_, kBoxX, kBoxY, kBoxWidth, kBoxHeight);
    }
    window().display();
  }

  int TakeAccepted() override {
    // Handled here without the base class. When viewing, the condition fails and the picture
    // cannot be replaced.
    if (field() == control("?LOOKUPFILE") && request != cl::ViewRecord) {
      lookUpFile();
      return cl::LevelBenign;
    }
    return FormWindow::TakeAccepted();
  }

  int CompleteInsert() override {
    // Has to come before the base call, which completes the record from the buffer.
    FOT.IMAGEN.set(picture_);
    return FormWindow::CompleteInsert();
  }
  int CompleteChange() override {
    FOT.IMAGEN.set(picture_);
    return FormWindow::CompleteChange();
  }
  // A picture chosen meanwhile counts as a change of the record.
  int TakeCloseEvent() override {
    // Viewing is left out because WindowOpened() may have put the file's bytes in picture_, and
    // these must not touch a record that is only looked at.
    if (request == cl::InsertRecord || request == cl::ChangeRecord) FOT.IMAGEN.set(picture_);
    return FormWindow::TakeCloseEvent();
  }

 private:
  void setOwner() {
    // One link is set and the other zeroed: 'u' with UNI.ID 7 gives UNIDAD 7 and CHOFER 0. Any
    // other letter leaves both fields as they were.
    if (owner_ == 'u') {
      FOT.UNIDAD = dict::UNI.ID.get();
      FOT.CHOFER = 0;
    } else if (owner_ == 'c') {
      FOT.UNIDAD = 0;
      FOT.CHOFER = dict::CHO.ID.get();
    }
  }

  void lookUpFile() {
    Update();
    const std::string path = selector_.Ask();
    // An empty path means that no file was chosen; name and picture stay.
    if (!path.empty()) {
      std::string bytes = ReadPictureFile(path);
      if (bytes.empty()) {
        badPictureMessage(path);
      } else {
        // Name and bytes are replaced together, and only after the file was read, so a bad file
        // leaves the former pair intact.
        FOT.ARCHIVO = path;
        picture_ = std::move(bytes);
        const int image = control("?IMAGE1");
        FitPictureInBox(window(), image, picture_, kBoxX, kBoxY, kBoxWidth, kBoxHeight);
        // SetupControls() may have hidden the control for want of a picture that could be drawn.
        window().unhide(image);
      }
    }
    window().display();
  }

  // 'u' for a vehicle, 'c' for a driver, '\0' when no owner was given.
  char owner_;
  std::string picture_;  // what the picture control holds
  cl::FileSelector selector_;
  cl::StripedDropCombo autor_, lugar_;
};

}  // namespace

void UpdateFotos(const std::string& owner) {
  cl::TraceCall("UpdateFotos", owner);
  // Only the first letter counts. front() is undefined on an empty string, so that case becomes
  // '\0', which setOwner() ignores.
  FotosForm w(owner.empty() ? '\0' : owner.front());
  cl::ResponseCode = w.Run();
}

}  // namespace vehicles
