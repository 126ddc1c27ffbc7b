/*
 * Edits one document of a vehicle together with its scanned picture. The picture's bytes are kept
 * in image_ between events: OpenWindow takes them from the record, a successful scan replaces
 * them, and accepted events and the closing of an insert or change copy them back. The scanner is
 * tied to the picture control once the window is open. The vehicle has to be in the unidades
 * buffer before the form runs, because its ID becomes the document's owner.
 */
#include "classlib/filedrop.h"
#include "classlib/formfamily.h"
#include "classlib/registry.h"
#include "dictionary/codelists.h"
#include "dictionary/vehicles.h"
#include "platform/twainscanner.h"
#include "vehicles/updateunidades.h"

namespace vehicles {

namespace {

using dict::CHT;
using dict::DOC;

cl::HistoryRecord& history() {
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "UpdateDocumentosUnidad";
  d.caption = "Form Doctos";
  d.controls = {
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:1", "Datos").in("?CURRENTTAB"),
      rt::staticText("?STRING1", "Documento de la unidad").in("?TAB:1"),
      rt::entry("?DOC:DESCRIPCION", "&Descripción:", "@s60", DOC.DESCRIPCION)
          .in("?TAB:1")
          .withTip("Descripción del documento"),
      rt::button("?BUTTON5", "Escanear documento")
          .in("?TAB:1")
          .beside()
          .withTip("Escanear documento"),
      rt::dropCombo("?DOC:TIPO", "&Tipo:", "@s40", DOC.TIPO)
          .in("?TAB:1")
          .withTip("Tipo de documento"),
      rt::image("?IMAGECTRL").in("?TAB:1").withSize(612, 276),
      rt::button("?OK", "Guardar").defaultButton().withTip("Acepta y guarda los datos"),
      rt::button("?CANCEL", "Cancelar").withTip("Cancela la operación"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.historyControls = {"?DOC:DESCRIPCION", "?DOC:TIPO"};
  s.whiteControls = {"?DOC:DESCRIPCION", "?DOC:TIPO"};
  s.cancelAction = cl::action::CancelAsk;
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?DOC:DESCRIPCION"};
  // The scan button and the type are disabled in a view, while the description is only made
  // read-only.
  s.viewDisabled = {"?BUTTON5", "?DOC:TIPO"};
  s.firstField = "?STRING1";
  return s;
}

class DocumentosForm : public cl::FormWindow {
 public:
  DocumentosForm()
      : FormWindow("UpdateDocumentosUnidad", declaration(), cl::access(dict::doctos), history(),
                   formSettings()) {}

 protected:
  int OpenTables() override {
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::doctos), true);
    UseTable(cl::access(dict::unidades));
    SetPrimary(cl::relate(dict::doctos));
    return cl::LevelBenign;
  }

  // The document belongs to the vehicle in the unidades buffer, whatever
  // the request, also when this form primes the row.
  int PrimeUpdate() override {
    cl::FileManager& fm = table();
    if (request == cl::InsertRecord && !fm.hasPlaceholder()) {
      // The record is cleared before the owner is set, since the other order would wipe it, and
      // the owner is in place before the row is primed.
      DOC.clear();
      DOC.UNIDAD = dict::UNI.ID.get();
      if (fm.PrimeRecord(true) != cl::LevelBenign) return cl::LevelNotify;
    }
    // Also covers a row primed by the caller and the requests that skip the block above.
    DOC.UNIDAD = dict::UNI.ID.get();
    return FormWindow::PrimeUpdate();
  }

  void OpenWindow() override {
    FormWindow::OpenWindow();
    // The base class has opened the window by now, so the picture control can take the data. The
    // copy in image_ is what a failed scan falls back on.
    image_ = DOC.IMAGEN.get();
    window().setImageData(control("?IMAGECTRL"), image_);
    window().display();
  }

  void SetupControls() override {
    tipo_.Init(*this, control("?DOC:TIPO"), DOC.TIPO, cl::access(dict::chtablas));
    tipo_.AddSortOrder(CHT.KeyConcepto);
    // The types of document are the rows of chtablas with tipo 1110.
    tipo_.SetFilter("cht:tipo = 1110");
    tipo_.AddField(CHT.CONCEPTO, "Tipo", "@s40", 160);
    tipo_.AddUpdateField(CHT.CONCEPTO, DOC.TIPO);
  }

  void WindowOpened() override {
    FormWindow::WindowOpened();
    // Without a scanner the form works as usual; only a scan fails.
    scanner_.InitForImage(&window(), pf::TwainIdentity{}, control("?IMAGECTRL"));
  }

  int TakeEvent() override {
    // What the picture shows reaches the record before any accepted event
    // is handled, so OK stores the page scanned.
    if (event().event == rt::EventAccepted) DOC.IMAGEN.set(image_);
    return FormWindow::TakeEvent();
  }

  int TakeAccepted() override {
    // The scan button is handled completely here; other controls, OK among them, go on to the base
    // class.
    if (field() == control("?BUTTON5")) {
      // A view must not change the document, so the request is checked here as well as through the
      // disabled button.
      if (request == cl::ViewRecord) return cl::LevelBenign;
      if (scanner_.ScanPage()) {
        // The copy and the record change together, and only after a successful scan, so a failed
        // one keeps the earlier picture in both.
        image_ = scanner_.image();
        DOC.IMAGEN.set(image_);
      } else {
        // A page the control refused leaves what it showed before.
        window().setImageData(control("?IMAGECTRL"), image_);
      }
      return cl::LevelBenign;
    }
    return FormWindow::TakeAccepted();
  }

  int TakeCloseEvent() override {
    // Only the requests that write the document's values copy the picture at closing; a view or a
    // delete skips this step.
    if (request == cl::InsertRecord || request == cl::ChangeRecord) DOC.IMAGEN.set(image_);
    return FormWindow::TakeCloseEvent();
  }

 private:
  std::string image_;  // what the picture control holds
  pf::TwainScanner scanner_;
  cl::StripedDropCombo tipo_;
};

}  // namespace

void UpdateDocumentosUnidad() {
  DocumentosForm w;
  cl::ResponseCode = w.Run();
}

}  // namespace vehicles
