/*
 * Shows the purchase orders by folio with the names of creditor and requester, opens the order
 * form and prints the selected order. To print, printSelected opens the tables involved, has
 * FillOrderPrintLines turn the order's parts and tyres into uniform lines in datosoc, closes the
 * tables and starts reporteFormaOC. The order to print is the one whose folio is in the OCO
 * buffer. The REF buffer is overwritten for each part line while the lines are being written.
 */
#include "purchasing/browseordenescompra.h"

#include <string>

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "purchasing/reporteformaoc.h"
#include "purchasing/updateordencompra.h"
#include "runtime/text.h"
#include "shell/listwindow.h"
#include "shell/printout.h"

namespace purchasing {

using dict::COM;
using dict::DOCO;
using dict::LLO;
using dict::OCO;
using dict::ORR;
using dict::PERS;
using dict::REF;

// Describes the work to FillPrintLines: the target table with its fields, the folio, and one entry
// per kind of line with its table, key, optional lookup and a function that fills the line. It
// makes no Open call of its own; printSelected opens the tables first.
void FillOrderPrintLines(long folio) {
  using shell::report::PrintLine;
  shell::report::FillPrintLines(
      {&dict::datosoc, &DOCO.OC, &DOCO.CONCEPTO, &DOCO.CANTIDAD, &DOCO.UM, &DOCO.PRECIO,
       &DOCO.IMPORTE},
      rt::Value(static_cast<long long>(folio)),
      {{&dict::ordComChild, &ORR.KeyOrden,
        [] {
          // The code goes into REF first because the fetch searches by it. The result reaches the
          // next function as found, which chooses between the part's description and the stored
          // code.
          REF.CODIGO = ORR.REFACCION.get();
          return cl::access(dict::refacciones).FetchOrClear(REF.KeyCodigo) == cl::LevelBenign;
        },
        [](PrintLine& l, bool found) {
          // The unit prints its first 20 characters.
          l = {found ? REF.DESCRIPCION.get() : ORR.REFACCION.get(), ORR.CANTIDAD,
               found ? rt::cutToChars(REF.UNIDAD_DE_MEDIDA.get(), 20) : std::string(),
               ORR.PRECIOUNITARIO, ORR.IMPORTE};
        }},
       {&dict::llantasOC, &LLO.KeyOrden, {}, [](PrintLine& l, bool) {
          // The prefix uses 8 of the 60 characters, leaving 52 for brand, space and size. Unlike a
          // tyre in a purchase, an order line has its own quantity and amount: 4 tyres at 2500.00
          // print with whatever amount the row stores, as nothing is multiplied here.
          l = {rt::cutToChars("Llanta: " + LLO.MARCA.get() + " " + LLO.MEDIDA.get(), 60),
               LLO.CANTIDAD, "PZ", LLO.COSTO, LLO.IMPORTE};
        }}});
}

namespace {

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseOrdenesCompra";
  d.caption = "Ordenes de compra";
  d.dialog = false;
  d.controls = {
      rt::list("?BROWSE:1").immediate().withTip("Ordenes de compra").withMsg("Ordenes de compra"),
      rt::button("?PRINT", "&Imprimir")
          .withIcon("print.ico")
          .withTip("Imprime la orden de compra")
          .withMsg("Imprime la orden de compra"),
      rt::staticText("?STRING1", "Control - F: Buscar"),
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "Por folio").in("?CURRENTTAB"),
      rt::button("?VIEW:2", "&Ver").withTip("Consultar registro"),
      rt::button("?INSERT:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?CHANGE:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?DELETE:3", "&Eliminar").beside().withTip("Borrar registro"),
      rt::button("?CLOSE", "Cerrar").beside().withTip("Cierra la ventana"),
  };
  return d;
}

// The print button: the selected order's lines into datosoc, then the
// printout.
void printSelected() {
  // Both loops walk this one list, so each Open has its Close; a table added for the print lines
  // belongs here.
  const std::initializer_list<rt::TableDef*> tables = {&dict::datosoc, &dict::ordComChild,
                                                       &dict::llantasOC, &dict::refacciones};
  for (rt::TableDef* t : tables) cl::access(*t).Open();
  // The lines have to be in datosoc before the report starts, and the folio is read from the
  // selected order's buffer.
  FillOrderPrintLines(OCO.FOLIO.get());
  for (rt::TableDef* t : tables) cl::access(*t).Close();
  reporteFormaOC();
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  // The control names of this window are in capitals, so list, sheet and close button are named as
  // well, which the list of purchases leaves at their defaults.
  s.list = "?BROWSE:1";
  s.sheet = "?CURRENTTAB";
  s.viewButton = "?VIEW:2";
  s.insertButton = "?INSERT:3";
  s.changeButton = "?CHANGE:3";
  s.deleteButton = "?DELETE:3";
  s.printButton = "?PRINT";
  s.closeButton = "?CLOSE";
  s.sortHeader = false;
  // Código and Nombre occur twice, once for the creditor and once for the requester; the field
  // name in each triple tells them apart.
  s.findDescriptor =
      "Folio|@n_10|oco:Folio|Fecha|@d6|oco:Fecha|Código|@s9|oco:Acreedor|Nombre|@s60|com:Nombre|"
      "Código|@n_10|oco:Solicita|Nombre|@s40|pers:Nombre|Estatus|@s10|oco:Estatus|Total|@n-14.2|"
      "oco:Total|";
  s.form = updateOrdenCompra;
  s.printout = printSelected;
  return s;
}

class OrdenesList : public shell::ListWindow {
 public:
  OrdenesList()
      : ListWindow("BrowseOrdenesCompra", declaration(), cl::relate(dict::ordComParent),
                   listSettings()) {}

 protected:
  // Stops with LevelFatal at the first table that does not open. The last table's own result is
  // returned as it is, so a failure there reaches the caller too.
  int OpenTables() override {
    for (rt::TableDef* t : {&dict::datosoc, &dict::llantas})
      if (OpenTable(cl::relate(*t), false) != cl::LevelBenign) return cl::LevelFatal;
    for (rt::TableDef* t :
         {&dict::llantasOC, &dict::refacciones, &dict::companias, &dict::personas})
      if (OpenTable(cl::relate(*t), true) != cl::LevelBenign) return cl::LevelFatal;
    return UseTable(cl::access(dict::ordComChild));
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // An order stores only the creditor's code and the requester's ID; these joins supply the two
    // names.
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, OCO.ACREEDOR);
    b.AddJoin(cl::access(dict::personas), PERS.KeyId, OCO.SOLICITA);
    step_.Init();
    b.AddSortOrder(&step_, &OCO.KeyFolio);
    locator_.Init(0, OCO.FOLIO);
    b.AddLocator(&locator_);
    b.AddField(OCO.FOLIO, {"Folio", 46, "@n_10", 'R', 2});
    b.AddField(OCO.FECHA, {"Fecha", 49, "@d6", 'R', 2});
    // The last value, Acreedor or Solicita, marks which of the two pairs of columns with equal
    // headings this one belongs to.
    b.AddField(OCO.ACREEDOR, {"Código", 40, "@s9", 'L', 2, true, "Acreedor"});
    b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Acreedor"});
    b.AddField(OCO.SOLICITA, {"Código", 45, "@n_10", 'R', 2, true, "Solicita"});
    b.AddField(PERS.NOMBRE, {"Nombre", 160, "@s40", 'L', 2, true, "Solicita"});
    b.AddField(OCO.ESTATUS, {"Estatus", 52, "@s10", 'L', 1});
    b.AddField(OCO.TOTAL, {"Total", 56, "@n-14.2", 'R', 2});
    // Loaded without columns: the order's ID and the keys of the two joined records.
    b.AddField(OCO.ID);
    b.AddField(PERS.ID);
    b.AddField(COM.CODIGO);
  }

 private:
  // Members, because the browse receives their addresses in SetupBrowse and uses them after it has
  // returned.
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void BrowseOrdenesCompra() {
  OrdenesList w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
