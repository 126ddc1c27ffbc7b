/*
 * Shows the purchases by folio in a list window whose buttons open the purchase form or print the
 * selected purchase. Printing takes two steps that meet in the table datoscom:
 * FillPurchasePrintLines writes the lines of one folio there, and only then is reporteFormaCompra
 * started. The window finds both its form and its printout as functions in its settings. The
 * dictionary buffers, such as COMP and REF, are shared by the list, the part lookup and the
 * printing, so each step works on the record that was fetched last.
 */
#include "purchasing/browsecompras.h"

#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "dictionary/catalogues.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "purchasing/reporteformacompra.h"
#include "purchasing/updatecompras.h"
#include "runtime/text.h"
#include "shell/listwindow.h"
#include "shell/printout.h"

namespace purchasing {

namespace {

using dict::COCH;
using dict::COM;
using dict::COMP;
using dict::DCO;
using dict::LLC;
using dict::REF;

}  // namespace

void FillPurchasePrintLines(std::int32_t folio) {
  // The first source looks its parts up through this manager, so the file stays open until the
  // fill has returned.
  cl::FileManager& ref = cl::access(dict::refacciones);
  ref.Open();
  using shell::report::PrintLine;
  shell::report::FillPrintLines(
      {&dict::datoscom, &DCO.COMPRA, &DCO.CONCEPTO, &DCO.CANTIDAD, &DCO.UM, &DCO.PRECIO,
       &DCO.IMPORTE},
      rt::Value(static_cast<long long>(folio)),
      {{&dict::comprasChild, &COCH.KeyCompra,
        [&ref] {
          // The key field is set before the fetch, which searches by it. A blank part code skips
          // the fetch and counts as not found.
          REF.CODIGO = COCH.REFACCION.get();
          return !COCH.REFACCION.isBlank() && ref.FetchOrClear(REF.KeyCodigo) == cl::LevelBenign;
        },
        [](PrintLine& l, bool found) {
          l.description = found ? REF.DESCRIPCION.get() : COCH.REFACCION.get();
          l.quantity = COCH.CANTIDAD;
          // The unit comes from the part's record, so it stays empty when there is none.
          l.unit = found ? rt::cutToChars(REF.UNIDAD_DE_MEDIDA.get(), 20) : std::string();
          l.price = COCH.PRECIOUNITARIO;
          l.amount = COCH.IMPORTE;
        }},
       {&dict::llantasCompra, &LLC.KeyCompra, {}, [](PrintLine& l, bool) {
          // "Llanta: " takes 8 of the 60 characters, which leaves 52 for the brand, a space and
          // the size.
          l.description = rt::cutToChars("Llanta: " + LLC.MARCA.get() + " " + LLC.MEDIDA.get(), 60);
          // Each tyre row counts as one piece, so price and amount are the same: a cost of 2500.00
          // prints as 1 PZ at 2500.00, amount 2500.00.
          l.quantity = rt::Decimal(1);
          l.unit = "PZ";
          l.price = LLC.COSTO;
          l.amount = LLC.COSTO;
        }}});
  ref.Close();
}

namespace {

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "BrowseCompras";
  d.id = "P16$QUICKWINDOW";
  d.caption = "Compras";
  d.dialog = false;
  d.controls = {
      rt::list("?Browse:1").immediate().withTip("Compras registradas"),
      rt::button("?View:2", "&Ver").withTip("Consultar registro"),
      rt::button("?Insert:3", "&Agregar").beside().withTip("Agregar registro"),
      rt::button("?Change:3", "&Cambiar").beside().withTip("Modificar registro"),
      rt::button("?Delete:3", "&Eliminar").beside().withTip("Borrar registro"),
      rt::button("?Print", "&Imprimir")
          .beside()
          .withIcon("print.ico")
          .withTip("Imprime los datos de la compra"),
      rt::staticText("?String1", "Control F: Buscar"),
      rt::sheet("?CurrentTab"),
      rt::tab("?Tab:2", "Por folio").in("?CurrentTab"),
      rt::button("?Close", "Cerrar").withTip("Cierra la ventana"),
  };
  return d;
}

// The printout of the selected purchase, from the lines written for it.
void printSelected() {
  FillPurchasePrintLines(COMP.FOLIO.get());
  reporteFormaCompra();
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.viewButton = "?View:2";
  s.insertButton = "?Insert:3";
  s.changeButton = "?Change:3";
  s.deleteButton = "?Delete:3";
  s.printButton = "?Print";
  // Each column is a triple of heading, picture and field name; keep it in step with the columns
  // added in SetupBrowse.
  s.findDescriptor =
      "Folio|@n_10|comp:Folio|Orden de compra|@n_10|comp:OrdenCompra|Fecha|@d6|comp:Fecha|"
      "Código|@s10|comp:Acreedor|Nombre|@s60|com:Nombre|Total|@n-14.2|comp:Total|";
  s.forceOpen = true;
  s.sortHeader = false;
  s.form = UpdateCompras;
  s.printout = printSelected;
  return s;
}

class ComprasList : public shell::ListWindow {
 public:
  ComprasList()
      : ListWindow("BrowseCompras", declaration(), cl::relate(dict::compras), listSettings()) {}

 protected:
  // A table that does not open gives LevelFatal at once, and the ones after it are not tried. The
  // join in SetupBrowse needs companias; the print lines need the others.
  int OpenTables() override {
    if (OpenTable(cl::relate(dict::datoscom), false) != cl::LevelBenign) return cl::LevelFatal;
    for (rt::TableDef* t : {&dict::llantasCompra, &dict::comprasChild, &dict::companias})
      if (UseTable(cl::access(*t)) != cl::LevelBenign) return cl::LevelFatal;
    return cl::LevelBenign;
  }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    // The creditor's name is not in the purchase; it comes from companias through the stored code.
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, COMP.ACREEDOR);
    step_.Init();
    b.AddSortOrder(&step_, &COMP.KeyFolio);
    // The 0 stands where a list with a search field passes that field's control number; this
    // window has none.
    locator_.Init(0, COMP.FOLIO);
    b.AddLocator(&locator_);
    b.AddField(COMP.FOLIO, {"Folio", 47, "@n_10", 'R', 2});
    b.AddField(COMP.ORDENCOMPRA, {"Orden de compra", 61, "@n_10", 'R', 2});
    b.AddField(COMP.FECHA, {"Fecha", 48, "@d6", 'R', 2});
    b.AddField(COMP.ACREEDOR, {"Código", 44, "@s10", 'L', 2, true, "Acreedor"});
    b.AddField(COM.NOMBRE, {"Nombre", 240, "@s60", 'L', 2, true, "Acreedor"});
    b.AddField(COMP.TOTAL, {"Total", 56, "@n-14.2", 'R', 2});
    // These two are added without heading, width or picture, so they are read with the row but
    // have no column.
    b.AddField(COMP.ID);
    b.AddField(COM.CODIGO);
  }

 private:
  // The browse is given the addresses of both objects, so they are members and not locals of
  // SetupBrowse.
  cl::LongScrollStep step_;
  cl::StepLocator locator_;
};

}  // namespace

void BrowseCompras() {
  ComprasList w;
  cl::ResponseCode = w.Run();
}

}  // namespace purchasing
