/*
 * Shows the tyre stock as a browse ordered by serial, joined to the vehicle whose code the tyre
 * holds, and leads the view, insert, change and delete buttons to UpdateLlantas. The entry
 * function builds an InventarioList, whose constructor hands the window declaration and the
 * settings to the shared list window; the result of Run becomes cl::ResponseCode. The two
 * overrides supply what is particular to this list: OpenTables the joined table, SetupBrowse the
 * join, order, locator and columns.
 */
#include "tyres/browseinventariollantas.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "shell/listwindow.h"
#include "tyres/updatellantas.h"

namespace tyres {

namespace {

using dict::LLA;
using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "browseInventarioLlantas";
  d.caption = "Inventario de llantas";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Inventario general de llantas"),
      rt::button("?View:2", "&Ver").withTip("Consultar registro"),
      rt::button("?Insert:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Borrar").beside().withTip("Borrar registro"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por serie").in("?CurrentTab"),
      rt::button("?Close", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  // Triples of label, picture and field, each closed by a bar: Serie|@n_10|lla:Serie| is the
  // first. The nine triples follow the nine headed columns of SetupBrowse, so keep the two in
  // step.
  s.findDescriptor =
      "Serie|@n_10|lla:Serie|Ubicacion|@s40|lla:Ubicacion|Código|@s10|lla:Unidad|Descripción|@s30|"
      "UNI:Descripcion|Marca|@s40|lla:Marca|Medida|@s40|lla:Medida|Tipo|@s40|lla:Tipo|Modelo|@s40|"
      "lla:Modelo|Estatus|@s40|lla:Estatus|";
  s.sortHeader = false;
  s.form = UpdateLlantas;
  return s;
}

class InventarioList : public shell::ListWindow {
 public:
  InventarioList()
      : ListWindow("browseInventarioLlantas", declaration(), cl::relate(dict::llantas),
                   listSettings()) {}

 protected:
  int OpenTables() override { return UseTable(cl::access(dict::unidades)); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The tyre holds only the vehicle's code; this lookup through KeyCodigo is what supplies
    // UNI.DESCRIPCION below.
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, LLA.UNIDAD);
    step_.Init();
    b.AddSortOrder(&step_, &LLA.keySerie);
    locator_.Init(0, LLA.SERIE);
    b.AddLocator(&locator_);
    b.AddField(LLA.SERIE, {"Serie", 44, "@n_10", 'R', 2});
    b.AddField(LLA.UBICACION, {"Ubicacion", 165, "@s40", 'L', 2});
    b.AddField(LLA.UNIDAD, {"Código", 40, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(LLA.MARCA, {"Marca", 165, "@s40", 'L', 2});
    b.AddField(LLA.MEDIDA, {"Medida", 165, "@s40", 'L', 2});
    b.AddField(LLA.TIPO, {"Tipo", 165, "@s40", 'L', 2});
    b.AddField(LLA.MODELO, {"Modelo", 165, "@s40", 'L', 2});
    b.AddField(LLA.ESTATUS, {"Estatus", 160, "@s40", 'L', 2});
    // Without heading, width or picture: the row carries these two values but gives them no
    // column.
    b.AddField(LLA.ID);
    b.AddField(UNI.CODIGO);
  }

 private:
  // Handed to the browse by address, so they belong to the window and not to SetupBrowse, whose
  // locals would be gone when it returns.
  cl::RealScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void browseInventarioLlantas() {
  InventarioList w;
  cl::ResponseCode = w.Run();
}

}  // namespace tyres
