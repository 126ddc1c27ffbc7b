/*
 * Shows the companies in code order, with buttons that open the company form. CiasList supplies
 * the window, the table and the settings to ListWindow, and its SetupBrowse adds the order, the
 * locator and the columns; the button names in the settings must match the declared ones.
 */
#include "people/browsecias.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/people.h"
#include "people/updatecompanias.h"
#include "shell/listwindow.h"

namespace people {

namespace {

using dict::COM;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseCias";
  d.caption = "Compañías";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Compañías registradas"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::button("?View:2", "Ver"),
      rt::button("?Insert:3", "Agregar").beside(),
      rt::button("?Change:3", "Cambiar").beside(),
      rt::button("?Delete:3", "Eliminar").beside(),
      rt::button("?Close", "Volver").beside(),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  // Heading, picture and field in turn, for the four columns of the list.
  s.findDescriptor =
      "Id|@n_10|com:Id|Código|@s10|com:Codigo|Nombre|@s60|com:Nombre|Tipo|@s20|com:Tipo|";
  s.form = UpdateCompanias;
  return s;
}

class CiasList : public shell::ListWindow {
 public:
  CiasList()
      : ListWindow("BrowseCias", declaration(), cl::relate(dict::companias), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    step_.Init();
    b.AddSortOrder(&step_, &COM.KeyCodigo);
    // 0 stands in place of a control, as this window declares no entry for the text looked for.
    locator_.Init(0, COM.CODIGO);
    b.AddLocator(&locator_);
    b.AddField(COM.ID, {"Id", 46, "@n_10", 'R', 2});
    b.AddField(COM.CODIGO, {"Código", 44, "@s10", 'L', 2});
    b.AddField(COM.NOMBRE, {"Nombre", 245, "@s60", 'L', 2});
    b.AddField(COM.TIPO, {"Tipo", 80, "@s20", 'L', 2});
  }

 private:
  // Passed to the browse by address, so they must outlive SetupBrowse.
  cl::StringScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void BrowseCias() {
  CiasList w;
  // Set after Run returns, so the list's own result replaces any that a form opened from it left
  // there.
  cl::ResponseCode = w.Run();
}

}  // namespace people
