/*
 * Lists the claims in order of their number and leads to the form and the printout. The control
 * ids tie the parts together: declaration creates the buttons, listSettings tells the shared
 * ListWindow which button does what, and SetupBrowse supplies the joins, the order and the
 * columns. An id changed in one place must change in the other.
 */
#include "claims/browsesiniestros.h"

#include "claims/reporteformasiniestro.h"
#include "claims/updatesiniestros.h"
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "shell/listwindow.h"

namespace claims {

namespace {

using dict::CHO;
using dict::SIN;
using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseSiniestros";
  d.caption = "Registro de siniestros";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por Id").in("?CurrentTab"),
      rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Siniestros registrados"),
      rt::textBox("?SIN:DESCRIPCION", "&Descripcion:", SIN.DESCRIPCION)
          .in("?Tab:1")
          .beside()
          .withTip("Descripción del siniestro"),
      rt::button("?View:2", "&Ver").in("?Tab:1").withTip("Consultar registro"),
      rt::button("?Insert:3", "&Agregar").in("?Tab:1").beside().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").in("?Tab:1").beside().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Eliminar").in("?Tab:1").beside().withTip("Borrar registro"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?Print", "&Imprimir")
          .withIcon("print.ico")
          .withTip("Imprime los atos del siniestro"),
      rt::button("?Close", "&Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.printButton = "?Print";
  // Read in threes: heading, display picture, field. "Fecha|@d6|sin:Fecha|" offers the date under
  // the heading "Fecha".
  s.findDescriptor =
      "Id|@n_10|sin:Id|Fecha|@d6|sin:Fecha|Hora|@t1|sin:Hora|Código|@s10|sin:Unidad|Descripción|"
      "@s30|UNI:Descripcion|Código|@s10|sin:Chofer|Nombre|@s30|CHO:Nombre|Tipo|@s40|sin:Tipo|"
      "Lugar|@s60|sin:Lugar|";
  s.evenBackground = cl::kWhite;
  s.form = UpdateSiniestros;
  s.printout = reporteFormaSiniestro;
  return s;
}

class SiniestrosList : public shell::ListWindow {
 public:
  SiniestrosList()
      : ListWindow("BrowseSiniestros", declaration(), cl::relate(dict::siniestros),
                   listSettings()) {}

 protected:
  // The claim holds only the codes of its driver and vehicle, so the two joins fetch the records
  // that supply the name and description columns. The step is initialised before it is handed to
  // the sort order.
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.clearWhenEmpty = true;
    b.AddJoin(cl::access(dict::choferes), CHO.KeyCodigo, SIN.CHOFER);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, SIN.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &SIN.keyId);
    locator_.Init(0, SIN.ID);
    b.AddLocator(&locator_);
    b.AddField(SIN.ID, {"Id", 45, "@n_10", 'R', 2});
    b.AddField(SIN.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(SIN.HORA, {"Hora", 26, "@t1", 'R', 2});
    b.AddField(SIN.UNIDAD, {"Código", 44, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(SIN.CHOFER, {"Código", 44, "@s10", 'L', 2, true, "Chofer"});
    b.AddField(CHO.NOMBRE, {"Nombre", 125, "@s30", 'L', 2, true, "Chofer"});
    b.AddField(SIN.TIPO, {"Tipo", 80, "@s40", 'L', 2});
    b.AddField(SIN.LUGAR, {"Lugar", 240, "@s60", 'L', 2});
    // The fields from here on have no column. The description is still needed for the text box
    // beside the list, and the two CODIGO fields are the ones the joins match on.
    b.AddField(SIN.DESCRIPCION);
    b.AddField(SIN.ASEGURADORA);
    b.AddField(CHO.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  // Members rather than locals of SetupBrowse, because the browse is given their addresses.
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void BrowseSiniestros() {
  SiniestrosList w;
  cl::ResponseCode = w.Run();
}

}  // namespace claims
