/*
 * Shows the drivers in code order, with buttons that open the driver form. ListWindow runs the
 * list: ChoferesList gives it the window, the choferes table and the settings, and SetupBrowse
 * adds the order, the locator and the columns. The control names in listSettings and SetupBrowse
 * are tied to the declaration only by their text, so a renamed control must be changed in both
 * places.
 */
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "people/choferes.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::CHO;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseChoferes";
  d.caption = "Catálogo de choferes";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Choferes registrados"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::entry("?Locator", "&Localizar:", "@s10").in("?Tab:1").withTip("Código a localizar"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?View:2", "Ver").withTip("Consulta datos del chofer"),
      rt::button("?Insert:3", "Agregar").beside().withTip("Agrega un nuevo chofer"),
      rt::button("?Change:3", "Cambiar").beside().withTip("Modificar datos del chofer"),
      rt::button("?Delete:3", "&Eliminar").beside().withTip("Elimina el chofer seleccionado"),
      rt::button("?Close", "Volver").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  // Heading, picture and field in turn, for the same three fields that SetupBrowse shows as
  // columns.
  s.findDescriptor = "Id|@n_10|CHO:Id|Código|@s10|CHO:Codigo|Nombre|@s40|CHO:Nombre|";
  s.form = UpdateChoferes;
  return s;
}

class ChoferesList : public shell::ListWindow {
 public:
  ChoferesList()
      : ListWindow("BrowseChoferes", declaration(), cl::relate(dict::choferes), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    step_.Init();
    // Order and locator go together: the locator looks for a code, so the rows must be read by
    // KeyCodigo for a search to land in the right place.
    b.AddSortOrder(&step_, &CHO.KeyCodigo);
    // Characters typed on the list build up the code looked for.
    locator_.Init(control("?Locator"), CHO.CODIGO);
    b.AddLocator(&locator_);
    b.AddField(CHO.ID, {"Id", 44, "@n_10", 'R', 2});
    b.AddField(CHO.CODIGO, {"Código", 44, "@s10", 'L', 2});
    b.AddField(CHO.NOMBRE, {"Nombre", 80, "@s40", 'L', 2});
  }

 private:
  // The browse receives these by address, so they are members and outlive the call to SetupBrowse.
  cl::StringScrollStep step_;
  cl::IncrementalLocator locator_;
};

}  // namespace

void BrowseChoferes() {
  ChoferesList w;
  cl::ResponseCode = w.Run();
}

}  // namespace people
