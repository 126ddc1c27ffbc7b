/*
 * Shows the vehicles in a list with two sort orders, by code and by description, and lets the
 * odometer reading be typed into the row. BrowseActKilom builds and runs ActKilomList, whose
 * settings name a change and a close button but none to insert or delete. SetupBrowse then gives
 * the list its orders, locators, columns and in-place editor.
 */
#include "fuel/browseactkilom.h"

#include "classlib/editinplace.h"
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/vehicles.h"
#include "shell/listwindow.h"

namespace fuel {

namespace {

using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseActKilom";
  d.caption = "Actualizar distancias recorridas";
  d.dialog = false;
  d.width = 320;  // every column in sight
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Unidades registradas"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::entry("?UNI:CODIGO", "&Localizar:", "@s10")
          .in("?Tab:1")
          .withTip("Código a localizar")
          .withMsg("Código único"),
      rt::tab("?Tab:2", "Por descripción").in("?CurrentTab"),
      rt::entry("?UNI:DESCRIPCION", "&Localizar:", "@s30")
          .in("?Tab:2")
          .withTip("Descripción a localizar"),
      rt::button("?Change", "&Cambiar").withTip("Modificar registro"),
      rt::button("?Close", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.changeButton = "?Change";
  s.closeButton = "?Close";
  // Groups of three, heading, picture and field: Código, @s10 and UNI:Codigo make the first.
  s.findDescriptor =
      "Código|@s10|UNI:Codigo|Descripción|@s40|UNI:Descripcion|Recorrido|@n14.0|"
      "UNI:Kilometraje|";
  s.noMatchIcon = rt::MessageIcon::Information;
  s.evenBackground = cl::kWhite;
  return s;
}

class ActKilomList : public shell::ListWindow {
 public:
  ActKilomList()
      : ListWindow("BrowseActKilom", declaration(), cl::relate(dict::unidades), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    codeStep_.Init(cl::ScrollStep::AllowAlpha | cl::ScrollStep::AllowNumeric);
    // Each locator is added right after its sort order and belongs to it. The orders stand as the
    // tabs do, code first and description second, so swapping one pair alone would leave the tabs
    // with the wrong orders.
    b.AddSortOrder(&codeStep_, &UNI.KeyCodigo);
    codeLocator_.Init(control("?UNI:CODIGO"), UNI.CODIGO);
    b.AddLocator(&codeLocator_);
    descriptionStep_.Init(cl::ScrollStep::AllowAlpha | cl::ScrollStep::AllowNumeric);
    b.AddSortOrder(&descriptionStep_, &UNI.KeyDescripcion);
    descriptionLocator_.Init(control("?UNI:DESCRIPCION"), UNI.DESCRIPCION);
    b.AddLocator(&descriptionLocator_);
    b.AddField(UNI.CODIGO, {"Código", 44, "@s10", 'L', 2});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 167, "@s40", 'L', 2});
    b.AddField(UNI.KILOMETRAJE, {"Recorrido", 44, "@n14.0", 'R', 2});
    b.AddField(UNI.MEDICION, {"", 54, "@s10", 'L', 2});
    // Read with each row but given no column.
    b.AddField(UNI.ID);
    // Only the reading is edited; the arrows save and go on in its column.
    editor_.SetReadOnly(UNI.CODIGO);
    editor_.SetReadOnly(UNI.DESCRIPCION);
    editor_.SetReadOnly(UNI.MEDICION);
    editor_.arrowAction = cl::EditInPlaceManager::Remain | cl::EditInPlaceManager::KeepColumn;
    b.AddEditInPlace(editor_);
  }

 private:
  cl::StringScrollStep codeStep_;
  cl::EntryLocator codeLocator_;
  cl::StringScrollStep descriptionStep_;
  cl::EntryLocator descriptionLocator_;
  cl::EditInPlaceManager editor_;
};

}  // namespace

void BrowseActKilom() {
  ActKilomList w;
  cl::ResponseCode = w.Run();
}

}  // namespace fuel
