/*
 * Drives the purchases list and its printout through a scripted test driver and then checks what
 * is stored. The list tests queue windows, key presses and expected answers on the driver, and
 * nothing happens until run() starts the procedure. The print tests work in two steps:
 * FillPurchasePrintLines turns a purchase's part and tyre lines into rows of datoscom, and
 * reporteFormaCompra prints with the purchase loaded in the COMP buffer. The fill therefore has to
 * come first, and the purchase must be fetched before the report runs.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "purchases_fixture.h"
#include "purchasing/browsecompras.h"
#include "purchasing/reporteformacompra.h"
#include "runtime/testdriver.h"
#include "testutil/nopreview.h"

namespace {

using dict::COMP;
using dict::DCO;
using purchasestest::day;
using purchasestest::dec;
using testutil::occurrences;

class BrowseComprasTest : public purchasestest::PurchasesTest {
 protected:
  // The print lines, "purchase concept qty um price amount" each.
  std::vector<std::string> printLines() {
    // Reads datoscom back in KeyId order, so the expected vectors also fix the order in which the
    // fill stored the lines, not just their content.
    std::vector<std::string> out;
    cl::FileManager& dco = cl::access(dict::datoscom);
    dco.Open();
    dco.SetOrder(DCO.KeyId);
    // The loop ends at the first result that is not LevelBenign, so a read error would look like a
    // shorter list and fail the comparison with the expected lines.
    while (dco.TryNext() == cl::LevelBenign)
      out.push_back(std::to_string(DCO.COMPRA.get()) + " " + DCO.CONCEPTO.get() + " " +
                    DCO.CANTIDAD.get().toString(2) + " " + DCO.UM.get() + " " +
                    DCO.PRECIO.get().toString(2) + " " + DCO.IMPORTE.get().toString(2));
    dco.Close();
    return out;
  }
};

// With no purchase there is nothing to view, change, delete or print, so those buttons are
// disabled and insertion alone stays open among the record buttons.
TEST_F(BrowseComprasTest, EmptyListOffersOnlyAgregar) {
  rt::TestDriver d;
  d.wait("BrowseCompras")
      .expect("caption", "Compras")
      .expect("rows", "?Browse:1", "0")
      .expect("enabled", "?Insert:3")
      .expect("disabled", "?View:2")
      .expect("disabled", "?Change:3")
      .expect("disabled", "?Delete:3")
      .expect("disabled", "?Print")
      .press("?Close");
  ASSERT_TRUE(d.run(purchasing::BrowseCompras)) << d.error() << "\n" << d.transcriptText();
}

// The purchases by folio with their creditor's name (blank when it is no
// company); "Editar" and "Borrar" reach the form, which refuses them.
TEST_F(BrowseComprasTest, PurchasesByFolioAndTheFormRefusesChangeAndDelete) {
  addPurchase(day(2024, 3, 2), 7, "AC2", "1685.86");
  // ZZZ is not among the fixture's companies, so the name column of row 2 is expected empty while
  // its stored code still shows.
  addPurchase(day(2024, 3, 1), 0, "ZZZ", "10.00");
  rt::TestDriver d;
  d.wait("BrowseCompras")
      .expect("rows", "?Browse:1", "2")
      .expect("row", "?Browse:1", "1: 1 | 7 | 02/03/2024 | AC2 | Llantas y Rines | 1,685.86")
      .expect("row", "?Browse:1", "2: 2 | 0 | 01/03/2024 | ZZZ |  | 10.00")
      .check([](rt::Window& w) {
        // Rows and cells count from 0 here, whereas the "row" expectations above count from 1. The
        // first row carries the stripe colour and the second has -1, no colour of its own.
        const auto rows = w.listRows(w.control("?Browse:1"));
        EXPECT_EQ(rows[0][0].background, 0xE7F2D5);
        EXPECT_EQ(rows[1][0].background, -1);
      })
      .press("?Change:3")
      .answer("Aceptar", "Esta Ficha no puede ser usada para Actualizar un registro",
              "Pedido Inválido")
      .wait("BrowseCompras")
      .press("?Delete:3")
      .answer("Aceptar", "Esta Ficha no puede ser usada para Borrar un registro", "Pedido Inválido")
      .wait("BrowseCompras")
      .expect("rows", "?Browse:1", "2")
      .press("?Close");
  ASSERT_TRUE(d.run(purchasing::BrowseCompras)) << d.error() << "\n" << d.transcriptText();
  // Counts the table itself: the list could show two rows even if a refused deletion had reached
  // the file.
  EXPECT_EQ(purchases(), 2);
}

// "Agregar" then "Ignorar" on the untouched purchase: it closes at once,
// the placeholder goes and the list shows nothing.
TEST_F(BrowseComprasTest, AgregarThenIgnorarAddsNothing) {
  rt::TestDriver d;
  d.wait("BrowseCompras")
      .press("?Insert:3")
      .wait("UpdateCompras")
      .press("?CANCEL")
      .wait("BrowseCompras")
      .expect("rows", "?Browse:1", "0")
      .press("?Close");
  ASSERT_TRUE(d.run(purchasing::BrowseCompras)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(purchases(), 0);
}

// Every stored line prints: the parts (a part gone by its stored code),
// then one piece per tyre line at its cost; only the printed purchase's.
TEST_F(BrowseComprasTest, PrintLinesHoldEveryLineOfThePurchaseOnly) {
  const int a = addPurchase(day(2024, 3, 2), 7, "AC2", "0");
  const int b = addPurchase(day(2024, 3, 3), 0, "AC1", "0");
  addPartLine(a, "FIL-01", "3", "12.50");
  addPartLine(a, "GONE", "1", "5.00");
  // Stored by hand instead of with addTyreLine because the line needs a quantity of 2 and an
  // amount of 300.00. The print line must still read 1.00 at 150.00, which proves that neither
  // figure is copied from the tyre line.
  add(dict::llantasCompra, [a] {
    dict::LLC.COMPRA = a;
    dict::LLC.MARCA = "MICHELIN";
    dict::LLC.MEDIDA = "295/80R22.5";
    dict::LLC.CANTIDAD = rt::Decimal(2);
    dict::LLC.COSTO = dec("150.00");
    dict::LLC.IMPORTE = dec("300.00");
  });
  addPartLine(b, "BAL-02", "1", "1.00");
  add(dict::datosoc, [] { dict::DOCO.OC = 7; });

  // Purchase b is filled first and a second. Only a's three lines are expected afterwards, so each
  // fill has to replace what the previous one left.
  purchasing::FillPurchasePrintLines(b);
  purchasing::FillPurchasePrintLines(a);
  const std::string f = std::to_string(a);
  EXPECT_EQ(printLines(),
            (std::vector<std::string>{f + " Filtro de aire 3.00 PIEZA 12.50 37.50",
                                      f + " GONE 1.00  5.00 5.00",
                                      f + " Llanta: MICHELIN 295/80R22.5 1.00 PZ 150.00 150.00"}));
  // The datosoc row added above must survive: filling a purchase's lines leaves that table alone.
  EXPECT_EQ(rows("mq000016.tps", "datosoc"), 1);
}

// The stored totals agree with each other (1553.33 - 100.00 + 232.53 = 1685.86) but not with the
// one line of 37.50. A report that added up its lines would print another subtotal and fail.
TEST_F(BrowseComprasTest, ThePurchasePrintsItsBlockItsLinesAndItsStoredTotals) {
  add(dict::compras, [] {
    COMP.FECHA = day(2024, 3, 2);
    COMP.ORDENCOMPRA = 7;
    COMP.ACREEDOR = "AC2";
    COMP.SUBTOTAL = dec("1553.33");
    COMP.DESCUENTO = dec("100.00");
    COMP.IMPUESTOS = dec("232.53");
    COMP.TOTAL = dec("1685.86");
  });
  addPartLine(1, "FIL-01", "3", "12.50");
  purchasing::FillPurchasePrintLines(1);
  // The report takes no argument, so the purchase is chosen by loading it into COMP. Folio 1 is
  // the first purchase stored in the test's new folder.
  COMP.FOLIO = 1;
  ASSERT_TRUE(fetch(dict::compras, COMP.KeyFolio));
  std::string error;
  const std::string text = printText(purchasing::reporteFormaCompra, &error);
  ASSERT_FALSE(text.empty()) << error;
  for (const char* s : {"Transportes del Norte",
                        "Compra",
                        "Folio:",
                        "O.C:",
                        "02/03/2024",
                        "Llantas y Rines",
                        "Av. Juárez 100",
                        "Monterrey",
                        "64000",
                        "Filtro de aire",
                        "PIEZA",
                        "3.00",
                        "12.50",
                        "37.50",
                        "Subtotal:",
                        "1,553.33",
                        "Descuento:",
                        "100.00",
                        "Impuestos:",
                        "232.53",
                        "1,685.86"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  // "Subtotal:" has a small t and does not count, so this finds the grand total's label and makes
  // sure it is printed once.
  EXPECT_EQ(occurrences(text, "Total:"), 1) << text;
}

// A quantity and a price wider than the print line's fields (5,2 and 9,2)
// print whole, not as 0.00.
TEST_F(BrowseComprasTest, AQuantityOrPriceTooWideForThePrintLinePrintsWhole) {
  const int folio = addPurchase(day(2024, 3, 2), 0, "AC2", "0");
  // 1000 is past the 999.99 that a 5,2 field can hold, and the 12000000.00 below is past the
  // 9999999.99 of a 9,2 field. The amounts to find are 1000 x 0.50 = 500.00 and 0.5 x 12000000.00
  // = 6,000,000.00.
  addPartLine(folio, "FIL-01", "1000", "0.50");
  addPartLine(folio, "FIL-01", "0.5", "12000000.00");
  purchasing::FillPurchasePrintLines(folio);
  COMP.FOLIO = folio;
  ASSERT_TRUE(fetch(dict::compras, COMP.KeyFolio));
  std::string error;
  const std::string text = printText(purchasing::reporteFormaCompra, &error);
  ASSERT_FALSE(text.empty()) << error;
  for (const char* s : {"1,000.00", "500.00", "12,000,000.00", "6,000,000.00"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  // Nothing stored here contains a #, so one in the text could only come from a number that did
  // not fit its column.
  EXPECT_EQ(text.find('#'), std::string::npos) << text;
}

// A purchase whose lines left no print line opens no preview.
TEST_F(BrowseComprasTest, PurchaseWithoutLinesPrintsNothing) {
  addPurchase(day(2024, 3, 2), 0, "AC1", "0");
  purchasing::FillPurchasePrintLines(1);
  COMP.FOLIO = 1;
  ASSERT_TRUE(fetch(dict::compras, COMP.KeyFolio));
  testutil::expectNoPreview(purchasing::reporteFormaCompra);
  // The caller can tell from the response that nothing was printed.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

}  // namespace
