/*
 * Runs the list of fuel loads in folio order and starts the form or the printout for them.
 * BrowseCargasGasolina builds CargasList, whose settings tie the buttons to UpdateCargas and
 * reporteFormaCarga. OpenTables has to make the station and vehicle tables ready before the joins
 * set up in SetupBrowse can read them. The result of the run is left in cl::ResponseCode.
 */
#include "fuel/browsecargasgasolina.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/reporteformacarga.h"
#include "fuel/updatecargas.h"
#include "shell/listwindow.h"

namespace fuel {

namespace {

using dict::CAR;
using dict::COM;
using dict::UNI;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseCargasGasolina";
  d.caption = "Cargas de combustible";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Cargas registradas"),
      rt::entry("?CAR:FOLIO", "&Localizar:", "@n_10").withTip("Folio a localizar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:1", "Por folio").in("?CurrentTab"),
      rt::button("?View:2", "&Ver").withTip("Consulta de la carga"),
      rt::button("?Insert:3", "&Agregar").beside().withTip("Agregar nueva carga"),
      rt::button("?Change:3", "&Cambiar").beside().withTip("Modificar los datos de la carga"),
      rt::staticText("?String1", "Control - F: Buscar"),
      rt::button("?Delete:3", "&Eliminar").withTip("Elimina la carga"),
      rt::button("?Print", "&Imprimir")
          .beside()
          .withIcon("printer.ico")
          .withTip("Imprime la carga de combustible"),
      rt::button("?Close", "&Volver").beside().withTip("Cierra la ventana"),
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
  // Ten groups of heading, picture and field, in the order of the columns that SetupBrowse adds; a
  // column changed there needs its group changed here.
  s.findDescriptor =
      "Folio|@n_10|CAR:Folio|Fecha|@d6|CAR:Fecha|Código|@s10|CAR:Unidad|Descripción|@s30|"
      "UNI:Descripcion|Código|@s10|CAR:Estacion|Nombre|@s60|com:Nombre|Combustible|@s20|"
      "CAR:Combustible|Cantidad|@n12.2|CAR:Cantidad|Precio unitario|@n12.2|CAR:Precio_Unitario|"
      "Importe|@n-13.2|CAR:Importe|";
  s.noMatchIcon = rt::MessageIcon::Information;
  s.evenBackground = cl::kWhite;
  s.forceOpen = false;
  s.form = UpdateCargas;
  s.printout = reporteFormaCarga;
  return s;
}

class CargasList : public shell::ListWindow {
 public:
  CargasList()
      : ListWindow("BrowseCargasGasolina", declaration(), cl::relate(dict::cargas),
                   listSettings()) {}

 protected:
  // The view's joined tables are read from the first fill on.
  int OpenTables() override {
    // When companias can't be used the answer is LevelFatal and unidades isn't tried; otherwise
    // the result for unidades is the answer.
    if (UseTable(cl::access(dict::companias)) != cl::LevelBenign) return cl::LevelFatal;
    return UseTable(cl::access(dict::unidades));
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // A load holds codes alone: ESTACION finds the row in companias and UNIDAD the one in
    // unidades, from which the NOMBRE and DESCRIPCION columns are filled.
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, CAR.ESTACION);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CAR.UNIDAD);
    // The folio is a number, so it has a LongScrollStep rather than a step over letters.
    step_.Init();
    b.AddSortOrder(&step_, &CAR.KeyFolio);
    locator_.Init(control("?CAR:FOLIO"), CAR.FOLIO);
    b.AddLocator(&locator_);
    b.AddField(CAR.FOLIO, {"Folio", 44, "@n_10", 'R', 2});
    b.AddField(CAR.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    // The last text heads a pair of columns: it tells the vehicle's Código from the station's,
    // which bears the same heading.
    b.AddField(CAR.UNIDAD, {"Código", 46, "@s10", 'L', 2, true, "Unidad"});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2, true, "Unidad"});
    b.AddField(CAR.ESTACION, {"Código", 44, "@s10", 'L', 2, true, "Estación"});
    b.AddField(COM.NOMBRE, {"Nombre", 245, "@s60", 'L', 2, true, "Estación"});
    b.AddField(CAR.COMBUSTIBLE, {"Combustible", 83, "@s20", 'L', 0});
    b.AddField(CAR.CANTIDAD, {"Cantidad", 44, "@n12.2", 'R', 2});
    b.AddField(CAR.PRECIO_UNITARIO, {"Precio unitario", 51, "@n12.2", 'R', 2});
    b.AddField(CAR.IMPORTE, {"Importe", 44, "@n-13.2", 'R', 2});
    // The joined table's key field, read with the row but not shown.
    b.AddField(UNI.CODIGO);
  }

 private:
  cl::LongScrollStep step_;
  cl::IncrementalLocator locator_;
};

}  // namespace

void BrowseCargasGasolina() {
  CargasList w;
  cl::ResponseCode = w.Run();
}

}  // namespace fuel
