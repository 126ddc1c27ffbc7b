/*
 * Shows the vehicles in code order and opens the vehicle form from the list's buttons.
 * listSettings ties the control ids to their roles and names UpdateUnidades as the form,
 * SetupBrowse adds the order, the locator and the columns, and WindowReady then takes away the
 * buttons the user has no right to. The ids are plain strings repeated in these places, so
 * renaming a control means changing each of them.
 */
#include "vehicles/browseunidades.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/vehicles.h"
#include "shell/listwindow.h"
#include "shell/session.h"
#include "vehicles/updateunidades.h"

namespace vehicles {

namespace {

using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseUnidades";
  d.caption = "Unidades automotrices";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Unidades registradas"),
      rt::entry("?Localizar", "&Localizar:", "@s10").withTip("Código a localizar"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?View", "&Ver"),
      rt::button("?Insert", "&Agregar").beside(),
      rt::button("?Change", "&Cambiar").beside(),
      rt::button("?Delete", "&Eliminar").beside(),
      rt::button("?Close", "Volver").beside(),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.list = "?Browse:1";
  s.sheet = "?CurrentTab";
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.closeButton = "?Close";
  // Triples of heading, picture and field name, with a bar after each part, as in
  // Id|@n_10|UNI:Id|. They follow the nine columns of SetupBrowse in the same order.
  s.findDescriptor =
      "Id|@n_10|UNI:Id|Código|@s10|UNI:Codigo|Descripción|@s40|UNI:Descripcion|Modelo|@s4|"
      "UNI:Modelo|Modalidad|@s20|UNI:Modalidad|Tipo|@s20|UNI:Tipo|Fabricante|@s30|"
      "UNI:Fabricante|Estatus|@s20|UNI:Estatus|Departamento|@s20|UNI:Departamento|";
  s.oddBackground = cl::kStripeColour;
  s.evenBackground = cl::kWhite;
  s.form = UpdateUnidades;
  return s;
}

class UnidadesList : public shell::ListWindow {
 public:
  UnidadesList()
      : ListWindow("BrowseUnidades", declaration(), cl::relate(dict::unidades), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // Codes are text, so the scroll step allows letters as well as digits. The browse gets the
    // addresses of step_ and locator_, which is why they are members and not locals.
    step_.Init(cl::ScrollStep::AllowAlpha | cl::ScrollStep::AllowNumeric);
    b.AddSortOrder(&step_, &UNI.KeyCodigo);
    // The locator searches the code, the same field the list is sorted on, with the text of the
    // ?Localizar entry.
    locator_.Init(control("?Localizar"), UNI.CODIGO);
    b.AddLocator(&locator_);
    b.AddField(UNI.ID, {"Id", 43, "@n_10", 'R', 2});
    b.AddField(UNI.CODIGO, {"Código", 44, "@s10", 'L', 2});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 165, "@s40", 'L', 2});
    b.AddField(UNI.MODELO, {"Modelo", 27, "@s4", 'R', 2});
    b.AddField(UNI.MODALIDAD, {"Modalidad", 84, "@s20", 'L', 2});
    b.AddField(UNI.TIPO, {"Tipo", 85, "@s20", 'L', 2});
    b.AddField(UNI.FABRICANTE, {"Fabricante", 124, "@s30", 'L', 2});
    b.AddField(UNI.ESTATUS, {"Estatus", 87, "@s20", 'L', 2});
    b.AddField(UNI.DEPARTAMENTO, {"Departamento", 80, "@s20", 'L', 2});
  }

  // A button whose right the user lacks is not wired: it keeps its text,
  // gets no icon and stays disabled, and its keys and the double click do
  // nothing.
  void WindowReady() override {
    shell::ListBrowse& b = browse();
    // Points at the browse's own control number, so that writing 0 through it unwires the button
    // in the browse itself.
    struct Wired {
      int* control;
      shell::Right right;
    };
    for (Wired r :
         {Wired{&b.insertControl, shell::Right::Add}, Wired{&b.changeControl, shell::Right::Change},
          Wired{&b.deleteControl, shell::Right::Delete},
          Wired{&b.viewControl, shell::Right::View}}) {
      // A number that is already 0 has nothing to unwire. For a user with only the View right,
      // insert, change and delete are disabled and set to 0, and view keeps its number.
      if (!*r.control || shell::hasRight(r.right, kOptionUnidades)) continue;
      window().disable(*r.control);
      *r.control = 0;
    }
    // The loop above skips buttons that were already unwired. This one looks each button up by id
    // and disables it unless one of the four fields still holds its number.
    for (const char* id : {"?Insert", "?Change", "?Delete", "?View"}) {
      int c = control(id);
      if (c != b.insertControl && c != b.changeControl && c != b.deleteControl &&
          c != b.viewControl)
        window().disable(c);
    }
  }

 private:
  cl::StringScrollStep step_;
  cl::EntryLocator locator_;
};

}  // namespace

void BrowseUnidades() {
  UnidadesList w;
  cl::ResponseCode = w.Run();
}

}  // namespace vehicles
