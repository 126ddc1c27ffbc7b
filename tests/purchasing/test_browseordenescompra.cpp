// The purchase-order list and the printout of one order: the print lines
// of datosoc, the find window over a joined column, and the pages the
// printout writes.

#include <gtest/gtest.h>

#include "orders_fixture.h"
#include "purchasing/browseordenescompra.h"
#include "purchasing/registerorders.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/nopreview.h"

namespace {

using dict::DOCO;
using dict::OCO;
using octest::dec;
using testutil::occurrences;
using testutil::slurp;

// Each test stores its orders first. It then either fills the print table with fill() and reads it
// back with printLines(), or drives the real list window and looks at what that leaves behind.
class BrowseOrdenesTest : public octest::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    purchasing::RegisterPurchaseOrderProcedures();
  }
  // The print lines, one "concepto|cantidad|um|precio|importe|folio" each.
  std::vector<std::string> printLines() {
    std::vector<std::string> out;
    cl::FileManager& doco = cl::access(dict::datosoc);
    doco.Open();
    // Reading by KeyId gives the rows a fixed sequence, so comparing against an expected vector
    // checks the order of the lines as well as their contents.
    doco.SetOrder(DOCO.KeyId);
    // A status other than LevelBenign ends the loop, which at the end of the table is the normal
    // way out.
    while (doco.Next() == cl::LevelBenign)
      out.push_back(DOCO.CONCEPTO.get() + "|" + DOCO.CANTIDAD.get().toString(2) + "|" +
                    DOCO.UM.get() + "|" + DOCO.PRECIO.get().toString(2) + "|" +
                    DOCO.IMPORTE.get().toString(2) + "|" + std::to_string(DOCO.OC.get()));
    doco.Close();
    return out;
  }
  // Opens the tables around FillOrderPrintLines and closes them again. printLines() opens datosoc
  // for itself afterwards, so the two helpers are called one after the other and not nested.
  void fill(long folio) {
    const std::vector<rt::TableDef*> tables = {&dict::ordComChild, &dict::llantasOC,
                                               &dict::refacciones, &dict::datosoc};
    for (rt::TableDef* t : tables) cl::access(*t).Open();
    purchasing::FillOrderPrintLines(folio);
    for (rt::TableDef* t : tables) cl::access(*t).Close();
  }
};

TEST_F(BrowseOrdenesTest, PrintLinesArePartsThenTyresAndOnlyThePrintedOrders) {
  const long folio = order("A01", "0");
  // The tyre line is stored before the parts but expected last, so the sequence must come from the
  // filling and not from the order of entry.
  tyreLine(folio, "Michelin", "11R22.5", "4", "100.00", "400.00");
  partLine(folio, "R001", "2", "10.00", "20.00");
  // A part no longer in the catalogue prints with its stored code.
  partLine(folio, "GONE", "1", "5.00", "5.00");
  const long other = order("A02", "0");
  partLine(other, "R002", "1", "7.00", "7.00");

  fill(folio);
  // R001 prints as its catalogue description with its unit. GONE has no catalogue row, so its unit
  // stays empty between the bars. A tyre gets a text made of brand and size, and the unit PZ.
  const std::vector<std::string> expected = {
      "Filtro de aceite|2.00|PIEZA|10.00|20.00|1",
      "GONE|1.00||5.00|5.00|1",
      "Llanta: Michelin 11R22.5|4.00|PZ|100.00|400.00|1",
  };
  EXPECT_EQ(printLines(), expected);
  // Filling for folio 2 must drop the lines of folio 1: one row is left, not four.
  fill(other);
  EXPECT_EQ(printLines(), std::vector<std::string>{"Banda de distribución|1.00|JUEGO|7.00|7.00|2"});
  // An order without lines still clears what the previous fill left.
  fill(order("A01", "0"));
  EXPECT_TRUE(printLines().empty());
}

// The new order form already shows folio 1 when ?CANCEL is pressed, so the test proves that a
// number offered on the form does not become a stored order.
TEST_F(BrowseOrdenesTest, AnEmptyListOffersOnlyAgregarAndADroppedNewOrderLeavesNoRow) {
  rt::TestDriver d;
  d.wait("BrowseOrdenesCompra")
      .expect("caption", "Ordenes de compra")
      .expect("rows", "?BROWSE:1", "0")
      .expect("enabled", "?INSERT:3")
      .expect("disabled", "?CHANGE:3")
      .expect("disabled", "?DELETE:3")
      .expect("disabled", "?VIEW:2")
      .expect("disabled", "?PRINT")
      .press("?INSERT:3")
      .wait("updateOrdenCompra")
      .expect("value", "?OCO:FOLIO", "1")
      .press("?CANCEL")
      .wait("BrowseOrdenesCompra")
      .expect("rows", "?BROWSE:1", "0")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(purchasing::BrowseOrdenesCompra)) << d.error();
  // Counts the stored orders, which would also catch a leftover row that the list does not show.
  EXPECT_EQ(orders(), 0);
}

// The search starts with row 3 selected, itself a match, yet must land on row 1. F3 then passes
// over row 2, another creditor, and reaches row 3; one more F3 finds nothing and must leave the
// selection there.
TEST_F(BrowseOrdenesTest, FindSearchesTheCreditorsNameFromTheTopAndF3AfterTheSelection) {
  order("A02", "1.00");
  order("A01", "2.00");
  order("A02", "3.00");
  rt::TestDriver d;
  d.wait("BrowseOrdenesCompra")
      .check([](rt::Window& w) {
        // The order stores a creditor code; the name is joined from the companies, so A02, A01,
        // A02 read Beta, Alfa, Beta.
        EXPECT_EQ(column(w, "?BROWSE:1", 3), "Refacciones Beta,Llantera Alfa,Refacciones Beta");
        EXPECT_EQ(column(w, "?BROWSE:1", 5), "Juan Pérez,Juan Pérez,Juan Pérez");
      })
      .pick("?BROWSE:1", 3)
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Nombre")
      .set("?Dato", "Refacciones*")
      .press("?Encontrar")
      .wait("BrowseOrdenesCompra")
      .expect("selected", "?BROWSE:1", "1")
      .key(rt::KeyF3)
      .expect("selected", "?BROWSE:1", "3")
      .key(rt::KeyF3)
      .answer("Aceptar", "No hay más coincidencias.")
      .expect("selected", "?BROWSE:1", "3")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(purchasing::BrowseOrdenesCompra)) << d.error();
}

TEST_F(BrowseOrdenesTest, ThePrintoutShowsTheOrderBlockTheLinesAndTheStoredTotalsOnce) {
  // An order of another creditor comes first, so the printed one is row 2 and a printout that took
  // the first order would fail.
  order("A02", "5.00");
  // The stored total agrees with nothing that could be computed: 1234.50 + 197.52 is 1432.02, and
  // the lines add up to 360.00. A recalculated total would therefore miss 999.99.
  const long folio = order("A01", "999.99", [] {
    OCO.SOLICITA = 2;
    OCO.SUBTOTAL = dec("1234.50");
    OCO.IMPUESTOS = dec("197.52");
    OCO.NOTAS = "Entregar en almacén";
  });
  // Sixty part lines and one tyre line are enough to run past the first page, which the repeated
  // heading checked below depends on.
  for (int i = 1; i <= 60; ++i) partLine(folio, "R001", "1", "1.00", "1.00");
  tyreLine(folio, "Firestone", "11R22.5", "2", "150.00", "300.00");
  rt::TestDriver d;
  d.wait("BrowseOrdenesCompra")
      .pick("?BROWSE:1", 2)
      .press("?PRINT")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseOrdenesCompra")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(purchasing::BrowseOrdenesCompra)) << d.error();
  const std::string text = slurp(path(out_));
  EXPECT_GE(occurrences(text, "Transportes del Norte"), 2) << text;
  // The company name and the title belong to the same page heading, so they must occur equally
  // often however many pages there are.
  EXPECT_EQ(occurrences(text, "Transportes del Norte"), occurrences(text, "Orden de compra"));
  EXPECT_EQ(occurrences(text, "Llantera Alfa"), 1) << "the order block on the first page only";
  EXPECT_EQ(occurrences(text, "Av. Juárez 100"), 1);
  EXPECT_EQ(occurrences(text, "Concepto"), 1);
  // Exactly 60 means that no line is lost or printed twice at a page break.
  EXPECT_EQ(occurrences(text, "Filtro de aceite"), 60);
  EXPECT_EQ(occurrences(text, "Llanta: Firestone 11R22.5"), 1);
  // The stored totals, not the printed lines' sum (360.00).
  EXPECT_EQ(occurrences(text, "1,234.50"), 1);
  EXPECT_EQ(occurrences(text, "999.99"), 1);
  EXPECT_EQ(occurrences(text, "Entregar en almacén"), 1);
  EXPECT_EQ(occurrences(text, "Ana López"), 1);
  EXPECT_EQ(occurrences(text, "Solicita"), 1);
  // Tyres follow the parts, so the tyre line is the last one and the notes must come after it.
  EXPECT_LT(text.find("Llanta: Firestone"), text.find("Entregar en almacén"));
}

// The order exists and can be selected, but it has neither part nor tyre lines, so ?PRINT must not
// bring up a preview.
TEST_F(BrowseOrdenesTest, AnOrderWithoutLinesPrintsNothing) {
  order("A01", "0");
  testutil::expectNoPreviewFrom("BrowseOrdenesCompra", "?PRINT", purchasing::BrowseOrdenesCompra);
}

}  // namespace
