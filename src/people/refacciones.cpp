/*
 * Lists the spare parts by code and edits one part, with its stock levels, code list choices and
 * photo, in a form. Both windows work on the REF record buffer, and the list opens the form
 * through its settings. The form opens its four code list tables along with its own, ties a combo
 * to each, and keeps only the path of the photo in the record. The stored photo is shown when the
 * window opens; a newly chosen one is loaded first and then fitted into its box.
 */
#include "people/refacciones.h"

#include "classlib/fileselector.h"
#include "classlib/formfamily.h"
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "people/formparts.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::CAT;
using dict::CHT;
using dict::MAR1;
using dict::REF;
using dict::UBI1;

// --- The form ------------------------------------------------------------------

// Where the picture is fitted, in dialog units.
constexpr int kPictureX = 9;
constexpr int kPictureY = 240;
// The box runs from 9 to 280 across and from 240 to 356 down. Width and height also size ?Image1
// in the declaration, so the control and the fitting box change together; the position is used
// only for the fitting.
constexpr int kPictureWidth = 271;
constexpr int kPictureHeight = 116;

cl::HistoryRecord& formHistory() {
  // One record for the whole run of the program, so values remembered for Ctrl+H outlast the form
  // that stored them.
  static cl::HistoryRecord h;
  return h;
}

rt::WindowDecl formDeclaration() {
  rt::WindowDecl d;
  d.procedure = "UpdatexRefacciones";
  d.caption = "Form xRefacciones";
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
      rt::staticText("?Titulo", "Refacción").in("?Tab:1"),
      rt::entry("?REF:CODIGO", "&Código:", "@s16", REF.CODIGO)
          .in("?Tab:1")
          .required()
          .withTip("Código único"),
      rt::entry("?REF:DESCRIPCION", "&Descripción:", "@s40", REF.DESCRIPCION)
          .in("?Tab:1")
          .required()
          .withTip("Descripción de la refacción"),
      rt::dropCombo("?REF:UNIDAD_DE_MEDIDA", "&U.M:", "@s40", REF.UNIDAD_DE_MEDIDA)
          .in("?Tab:1")
          .withTip("Unidad de medida"),
      rt::dropCombo("?REF:CATEGORIA", "Cate&goría:", "@s40", REF.CATEGORIA)
          .in("?Tab:1")
          .withTip("Categoría de la refacción"),
      rt::dropCombo("?REF:MARCA", "&Marca:", "@s40", REF.MARCA)
          .in("?Tab:1")
          .withTip("Marca de la refacción"),
      rt::dropCombo("?REF:UBICACION", "&Ubicación:", "@s40", REF.UBICACION)
          .in("?Tab:1")
          .withTip("Ubicación de la refacción"),
      rt::entry("?REF:COSTO", "C&osto:", "@n14.2", REF.COSTO)
          .in("?Tab:1")
          .withTip("Precio de compra"),
      rt::group("?GroupStocks", "Stocks:").in("?Tab:1"),
      rt::spin("?REF:MINIMO", "Mín&imo:", "@n12.2", REF.MINIMO)
          .in("?GroupStocks")
          .withTip("Stock mínimo"),
      rt::spin("?REF:MAXIMO", "Má&ximo:", "@n12.2", REF.MAXIMO)
          .in("?GroupStocks")
          .withTip("Stock máximo"),
      rt::spin("?REF:REORDEN", "&Reorden:", "@n12.2", REF.REORDEN)
          .in("?GroupStocks")
          .withTip("Punto de reorden"),
      rt::check("?REF:ACEITE", "&Es aceite u otro líquido", REF.ACEITE)
          .in("?Tab:1")
          .withTip("Es aceite u otro líquido"),
      rt::textBox("?REF:NOTAS", "&Notas:", REF.NOTAS).in("?Tab:1").withTip("Notas adicionales"),
      rt::entry("?REF:IMAGEN", "&Foto:", "@s255", REF.IMAGEN)
          .in("?Tab:1")
          .withTip("Archivo que contiene la foto"),
      rt::button("?LookupFile", "...")
          .in("?Tab:1")
          .beside()
          .withSize(12, 12)
          .withTip("Buscar foto"),
      rt::image("?Image1").in("?Tab:1").withSize(kPictureWidth, kPictureHeight),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

cl::FormSettings formSettings() {
  cl::FormSettings s;
  s.historyKey = rt::KeyCtrlH;
  s.cancelAction = cl::action::CancelAsk;
  // The code can be typed while a part is being added, but not when an existing one is changed.
  s.lockedOnChange = {"?REF:CODIGO"};
  s.firstField = "?Titulo";
  // Listed mode locks what is named here and nothing else, so a new control has to go into one of
  // the two lists below. Of the four combos, the unit of measure is read-only while the other
  // three are disabled.
  s.viewLock = cl::FormSettings::ViewLock::Listed;
  s.viewReadOnly = {"?REF:CODIGO", "?REF:DESCRIPCION", "?REF:UNIDAD_DE_MEDIDA", "?REF:COSTO",
                    "?REF:IMAGEN", "?REF:MINIMO",      "?REF:MAXIMO",           "?REF:REORDEN",
                    "?REF:ACEITE", "?REF:NOTAS"};
  s.viewDisabled = {"?REF:CATEGORIA", "?REF:MARCA", "?REF:UBICACION", "?LookupFile"};
  s.whiteControls = {"?REF:CODIGO",    "?REF:DESCRIPCION", "?REF:UNIDAD_DE_MEDIDA",
                     "?REF:CATEGORIA", "?REF:MARCA",       "?REF:UBICACION",
                     "?REF:COSTO",     "?REF:IMAGEN",      "?REF:NOTAS"};
  return s;
}

class RefaccionesForm : public cl::FormWindow {
 public:
  RefaccionesForm()
      : FormWindow("UpdatexRefacciones", formDeclaration(), cl::access(dict::refacciones),
                   formHistory(), formSettings()) {}

 protected:
  int OpenTables() override {
    // The four lookup tables have to be open for the combos to read them. They are opened with
    // false, unlike refacciones, which is the table being edited and so the primary one.
    OpenTable(cl::relate(dict::chtablas), false);
    OpenTable(cl::relate(dict::CategoriaRefacciones), false);
    OpenTable(cl::relate(dict::MarcasRefacciones), false);
    OpenTable(cl::relate(dict::UbicacionRefacciones), false);
    OpenTable(cl::relate(dict::refacciones), true);
    SetPrimary(cl::relate(dict::refacciones));
    return cl::LevelBenign;
  }

  void SetupControls() override {
    // The units come from the same chtablas rows, tipo 1400, as in the parts form, but here in
    // KeyConcepto order instead of being sorted by the combo.
    SetupCodeList(um_, *this, control("?REF:UNIDAD_DE_MEDIDA"), REF.UNIDAD_DE_MEDIDA,
                  dict::chtablas, &CHT.KeyConcepto, CHT.CONCEPTO, "cht:tipo = 1400",
                  "Unidad de medida");
    // Each of these three combos reads a table of its own. The prefix in the filter (cat, mar1,
    // ubi1), the key and the shown field must belong to the table passed with them, so a copied
    // call needs all of them changed.
    SetupCodeList(categoria_, *this, control("?REF:CATEGORIA"), REF.CATEGORIA,
                  dict::CategoriaRefacciones, &CAT.KeyConcepto, CAT.CONCEPTO, "cat:tipo = 1300",
                  "Categoría");
    SetupCodeList(marca_, *this, control("?REF:MARCA"), REF.MARCA, dict::MarcasRefacciones,
                  &MAR1.KeyConcepto, MAR1.CONCEPTO, "mar1:tipo = 1200", "Marcas");
    SetupCodeList(ubicacion_, *this, control("?REF:UBICACION"), REF.UBICACION,
                  dict::UbicacionRefacciones, &UBI1.KeyConcepto, UBI1.CONCEPTO, "ubi1:tipo = 1350",
                  "Ubicación");
  }

  // The stored picture, shown as it is each time the form opens; a file
  // that is missing or no picture leaves the control empty, silently.
  int TakeWindowEvent() override {
    // The base handles the event first, and the picture is loaded only if it answers LevelBenign
    // to the opening of the window. Its result is returned unchanged in either case.
    int rv = FormWindow::TakeWindowEvent();
    if (rv == cl::LevelBenign && event().event == rt::EventOpenWindow) {
      ShowPicture(window(), control("?Image1"), Trimmed(REF.IMAGEN));
      window().display();
    }
    return rv;
  }

  int TakeAccepted() override {
    // In View the button's event falls through to the base, so no path can be chosen there; the
    // button is also in viewDisabled.
    if (field() == control("?LookupFile") && request != cl::ViewRecord) {
      ChoosePicture();
      return cl::LevelBenign;
    }
    return FormWindow::TakeAccepted();
  }

 private:
  // A cancelled dialog keeps the stored path and the picture shown.
  void ChoosePicture() {
    // Brings what is on the screen into the buffer before the dialog, so that display() below does
    // not redraw older values over text just typed.
    Update();
    cl::FileSelector selector;
    selector.Init("Select an Image");
    selector.AddMask("All Formats", "*.JPG;*.GIF;*.BMP");
    selector.AddMask("JPEG", "*.JPG");
    selector.AddMask("GIF", "*.GIF");
    selector.AddMask("BitMap", "*.BMP");
    // This mask lets the user pick a file that is no picture; the failed ShowPicture below deals
    // with that.
    selector.AddMask("All Files", "*.*");
    std::string chosen = selector.Ask();
    if (chosen.empty()) return;
    REF.IMAGEN = chosen;
    window().display();
    // The path is read back from the field, not taken from the dialog, so the picture shown is the
    // one that the record will name.
    std::string path = Trimmed(REF.IMAGEN);
    int image = control("?Image1");
    // This must come before the fitting, which takes the natural size from the picture loaded in
    // the control. On failure the user is told, but the chosen path stays in REF.IMAGEN and is
    // saved if the form is accepted.
    if (!ShowPicture(window(), image, path)) {
      FileMissingMessage(path, "Foto de la refacción");
      return;
    }
    FitImageInBox(window(), image, path, kPictureX, kPictureY, kPictureWidth, kPictureHeight);
    // Comes last, so a hidden control appears with the picture already at its final place and
    // size.
    window().unhide(image);
  }

  // One combo object per control, held as members because they must live as long as the window
  // that uses them.
  StripedCombo um_, categoria_, marca_, ubicacion_;
};

// --- The list ------------------------------------------------------------------

rt::WindowDecl listDeclaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseCatalogoRefacciones";
  d.caption = "Catálogo de refacciones";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Catálogo de refacciones"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::entry("?REF:CODIGO", "&Localizar:", "@s16", REF.CODIGO)
          .in("?Tab:1")
          .withTip("Código a localizar"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?Select:2", "&Elegir").withTip("Elegir refacción"),
      rt::button("?Insert:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Eliminar").beside().withTip("Borrar registro"),
      rt::button("?Close", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.selectButton = "?Select:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  // Two searchable fields, each as caption, picture and field name; the pictures match those of
  // the list's columns.
  s.findDescriptor = "Código|@s16|ref:Codigo|Descripción|@s40|ref:Descripcion|";
  // The buttons (and the double click) are the only way to the form.
  s.editViaPopup = false;
  s.form = UpdatexRefacciones;
  return s;
}

class RefaccionesList : public shell::ListWindow {
 public:
  RefaccionesList()
      : ListWindow("BrowseCatalogoRefacciones", listDeclaration(), cl::relate(dict::refacciones),
                   listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The browse's action keys are switched off to agree with editViaPopup = false in the
    // settings.
    b.actionKeys = false;
    step_.Init();
    // The browse gets pointers to the step and, below, to the locator, so both are members of the
    // window and not locals of this method.
    b.AddSortOrder(&step_, &REF.KeyCodigo);
    // The locator entry is the code field itself.
    locator_.Init(control("?REF:CODIGO"), REF.CODIGO);
    b.AddLocator(&locator_);
    // The code column, the locator entry and the form's entry all use @s16; a longer code would
    // need each of them widened, and the find descriptor too.
    b.AddField(REF.CODIGO, {"Código", 69, "@s16", 'L', 2});
    b.AddField(REF.DESCRIPCION, {"Descripción", 80, "@s40", 'L', 2});
  }

 private:
  cl::StringScrollStep step_;
  cl::EntryLocator locator_;
};

}  // namespace

void BrowseCatalogoRefacciones() {
  RefaccionesList w;
  // Stored after the window closes, over whatever code a form opened from the list had set.
  cl::ResponseCode = w.Run();
}

void UpdatexRefacciones() {
  RefaccionesForm w;
  // The list, or another caller, reads this to learn whether the part was saved or deleted.
  cl::ResponseCode = w.Run();
}

}  // namespace people
