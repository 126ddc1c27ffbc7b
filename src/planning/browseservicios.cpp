/*
 * Lists the scheduled services by code, with an entry field to locate a code and buttons to view,
 * add, change, delete and print. The joined view in services_ opens the tables and sets up the
 * list; this code adds the columns and names the form and the printout. Controls are known to the
 * settings by their names in the declaration, so the two must agree.
 */
#include "planning/browseservicios.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "planning/reporteformasp.h"
#include "planning/updateservicios.h"
#include "planning/views.h"
#include "shell/listwindow.h"

namespace planning {

namespace {

using dict::SEP;
using dict::SER;
using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseServiciosProgramados";
  d.caption = "Programación de servicios";
  d.dialog = false;
  d.controls = {
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por código").in("?CurrentTab"),
      rt::list("?Browse:1").in("?Tab:1").immediate().withTip("Servicios registrados"),
      rt::entry("?Localizar", "&Localizar:", "@s10").withTip("Clave a localizar"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?View", "&Ver"),
      rt::button("?Insert", "&Agregar").beside(),
      rt::button("?Change", "&Cambiar").beside(),
      rt::button("?Delete", "&Eliminar").beside(),
      rt::button("?Print", "&Imprimir")
          .beside()
          .withIcon("print.ico")
          .withTip("Imprime el servicio programado"),
      rt::button("?Close", "Cerrar").beside(),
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
  s.printButton = "?Print";
  s.closeButton = "?Close";
  // Código and Descripción occur twice, once for the service and once for its vehicle; the field
  // name in the third part of each triple tells them apart.
  s.findDescriptor =
      "Código|@s10|SER:Codigo|Descripción|@s40|sep:Descripcion|Código|@s10|SER:Unidad|"
      "Descripción|@s40|UNI:Descripcion|Tipo|@s20|SER:Tipo|Prioridad|@s20|SER:Prioridad|";
  s.form = UpdateServicios;
  // The form and the printout are passed as functions and are not called here.
  s.printout = reporteFormaSP;
  return s;
}

class ServiciosList : public shell::ListWindow {
 public:
  ServiciosList()
      : ListWindow("BrowseServiciosProgramados", declaration(), cl::relate(dict::servicios),
                   listSettings()) {}

 protected:
  int OpenTables() override { return services_.OpenJoined(*this); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The locator is a member because the list still needs it after this method has returned. It
    // is set up together with the "?Localizar" entry, where the code to look for is typed.
    services_.Setup(b, locator_, control("?Localizar"));
    // The last text, "Servicio" or "Unidad", is the group heading that separates the two pairs of
    // equally named columns. The description is taken from the joined SEP record, the code from
    // the service itself.
    b.AddField(SER.CODIGO, {"Código", 44, "@s10", 'L', 2, true, "Servicio"});
    b.AddField(SEP.DESCRIPCION, {"Descripción", 165, "@s40", 'L', 2, true, "Servicio"});
    b.AddField(SER.UNIDAD, {"Código", 40, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 160, "@s40", 'L', 2, true, "Unidad"});
    b.AddField(SER.TIPO, {"Tipo", 69, "@s20", 'L', 2});
    b.AddField(SER.PRIORIDAD, {"Prioridad", 38, "@s20", 'L', 2});
    // These three have no heading, width or picture, so they describe no column of their own.
    b.AddField(SER.ID);
    b.AddField(SEP.CODIGO);
    b.AddField(UNI.CODIGO);
  }

 private:
  ServicesByCode services_;
  cl::EntryLocator locator_;
};

}  // namespace

void BrowseServiciosProgramados() {
  ServiciosList w;
  cl::ResponseCode = w.Run();
}

}  // namespace planning
