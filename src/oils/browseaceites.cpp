/*
 * Shows the oil loads in a list window with buttons to view, add, change, delete and print. The
 * controls and the settings that give each button its role are plain data handed to
 * shell::ListWindow, while LoadsByDate supplies the joined tables and the date order and
 * AceitesList adds the columns. Controls are matched by their names as text, so a name changed in
 * the declaration must be changed in the settings too.
 */
#include "oils/browseaceites.h"

#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "oils/loadsbydate.h"
#include "oils/reporteformaaceite.h"
#include "oils/updateaceites.h"
#include "shell/listwindow.h"

namespace oils {

namespace {

using dict::ACE;
using dict::REF;
using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseAceites";
  d.id = "P37$QUICKWINDOW";
  d.caption = "Aceites y otros líquidos";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip("Aceites y otros líquidos"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::button("?CHANGE:3", "&Cambiar").withTip("Modificar registro"),
      rt::button("?DELETE:3", "&Borrar").beside().withTip("Borrar registro"),
      rt::button("?PRINT", "&Imprimir")
          .beside()
          .withIcon("print.ico")
          .withTip("Imprime la carga de aceite"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por fecha").in("?CurrentTab"),
      rt::button("?VIEW:2", "&Ver").withTip("Consultar registro"),
      rt::button("?INSERT:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?CLOSE", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.list = "?BROWSE:1";
  s.viewButton = "?VIEW:2";
  s.insertButton = "?INSERT:3";
  s.changeButton = "?CHANGE:3";
  s.deleteButton = "?DELETE:3";
  s.printButton = "?PRINT";
  s.closeButton = "?CLOSE";
  // The text runs in groups of three parts closed by bars: label, picture and field.
  // "Importe|@n-14.2|ace:Importe|" is one such group, and a lost bar would shift all that follow
  // it.
  s.findDescriptor =
      "Fecha|@d6|ace:Fecha|Aceite|@s40|ref:Descripcion|Tipo|@s40|ace:Tipo|Código|@s10|ace:Unidad|"
      "Descripción|@s40|UNI:Descripcion|Importe|@n-14.2|ace:Importe|";
  s.noMatchIcon = rt::MessageIcon::Information;
  s.sortHeader = false;
  s.forceOpen = false;
  s.form = Updateaceites;
  s.printout = reporteFormaAceite;
  return s;
}

class AceitesList : public shell::ListWindow {
 public:
  AceitesList()
      : ListWindow("BrowseAceites", declaration(), cl::relate(dict::aceites), listSettings()) {}

 protected:
  int OpenTables() override { return loads_.OpenJoined(*this); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The buttons are the list's actions: no popup entries, no action keys.
    b.PrepareListControl(false, false);
    // Setup adds the joins that fill REF and UNI, from which some of the columns below are read.
    loads_.Setup(b);
    b.AddField(ACE.FECHA, {"Fecha", 49, "@d6", 'R', 2});
    b.AddField(REF.DESCRIPCION, {"Aceite", 165, "@s40", 'L', 2});
    b.AddField(ACE.TIPO, {"Tipo", 165, "@s40", 'L', 2});
    b.AddField(ACE.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 165, "@s40", 'L', 2, true, "Unidad"});
    b.AddField(ACE.KILOMETRAJE, {"", 48, "@n_11.0", 'R', 2, true, "Recorrido"});
    b.AddField(UNI.MEDICION, {"", 54, "@s10", 'L', 2, true, "Recorrido"});
    b.AddField(ACE.IMPORTE, {"Importe", 64, "@n-14.2", 'R', 2});
    // Fields given without a heading and width are carried with the row but have no column of
    // their own.
    b.AddField(ACE.ID);
    b.AddField(REF.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  // The browse is given pointers to the scroll step and the locator inside this object, so it has
  // to be a member. A local in SetupBrowse would be gone by the time the list runs.
  LoadsByDate loads_;
};

}  // namespace

void BrowseAceites() {
  AceitesList w;
  cl::ResponseCode = w.Run();
}

}  // namespace oils
