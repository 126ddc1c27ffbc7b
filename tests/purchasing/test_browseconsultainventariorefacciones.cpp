// The stock list and the stock query: each part's stock value, the sum of
// the values rounded part by part, the locator entry, the find over the
// computed column, the rows' colours, and the query's filter under a
// header sort.

#include <gtest/gtest.h>

#include "purchasing/browseconsultainventariorefacciones.h"
#include "runtime/testdriver.h"
#include "stock_fixture.h"

namespace {

using stocktest::dec;

// The base fixture empties the parts table before each test, so row counts and sums depend only on
// the parts a test adds itself.
class ExistenciasTest : public stocktest::StockTest {};

// 0.33 x 0.10 = 0.033 gives 0.03, while the tie 0.035 goes up to 0.04 and -0.035 goes down to
// -0.04, away from zero on both sides. The last product is 9999999989900000.0001, more digits than
// a double can hold, so it also shows that the arithmetic stays decimal.
TEST(StockValue, IsStockTimesCostRoundedHalfAway) {
  struct Case {
    const char *stock, *cost, *value;
  };
  const Case cases[] = {{"0.33", "0.10", "0.03"},
                        {"0.35", "0.10", "0.04"},
                        {"-4.00", "12.50", "-50.00"},
                        {"-0.35", "0.10", "-0.04"},
                        {"9999999.99", "999999999.99", "9999999989900000.00"}};
  for (const Case& c : cases)
    EXPECT_EQ(purchasing::StockValue(dec(c.stock), dec(c.cost)).toString(2), c.value)
        << c.stock << " x " << c.cost;
}

// Three parts worth 0.033 each show 0.03, and the sum is 3 x 0.03 - 50.00 = -49.91. Adding the
// unrounded values first would give 0.099 - 50.00, shown as -49.90. The parts are stored out of
// code order: A is listed first although its number, 2, says it was stored second.
TEST_F(ExistenciasTest, EachPartShowsItsValueAndTheSumAddsTheRoundedValues) {
  part("C", "Tercera", "0.10", "0", "0.33", "0", "0.33");
  part("A", "Primera", "0.10", "0.33", "0", "0", "0.33");
  part("B", "Segunda", "0.10", "0", "1", "0.67", "0.33");
  part("N", "Negativa", "12.50", "2", "0", "6", "-4", "JUEGO");
  // A blank code is in no key order: neither listed nor summed.
  part("", "Sin código", "100.00", "0", "5", "0", "5");
  rt::TestDriver d;
  d.wait("BrowseConsultaInventarioRefacciones")
      .expect("caption", "Inventario de refacciones")
      .expect("value", "?TAB:2", "Por código")
      .expect("value", "?CLOSE", "Volver")
      .expect("rows", "?BROWSE:1", "4")
      .expect("row", "?BROWSE:1",
              "1: 2 | A | Primera | PIEZA | 0.10 | 0.33 | 0.00 | 0.00 | 0.33 | 0.03")
      .expect("row", "?BROWSE:1",
              "4: 4 | N | Negativa | JUEGO | 12.50 | 2.00 | 0.00 | 6.00 | -4.00 | -50.00")
      .expect("value", "?LOC:SUMACOSTO", "-49.91")
      .check([](rt::Window& w) {
        // No stripes, whichever row is selected.
        for (const rt::ListRow& r : w.listRows(w.control("?BROWSE:1")))
          for (const rt::ListCell& c : r) EXPECT_EQ(c.background, -1);
      })
      .press("?CLOSE");
  ASSERT_TRUE(d.run(purchasing::BrowseConsultaInventarioRefacciones)) << d.error();
}

// The sum must read 0.00 rather than blank when no row has been added to it.
TEST_F(ExistenciasTest, AnEmptyCatalogueShowsNoRowAndASumOfZero) {
  rt::TestDriver d;
  d.wait("BrowseConsultaInventarioRefacciones")
      .expect("rows", "?BROWSE:1", "0")
      .expect("value", "?LOC:SUMACOSTO", "0.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(purchasing::BrowseConsultaInventarioRefacciones)) << d.error();
}

TEST_F(ExistenciasTest, TheLocatorFindsACodeAndTheFindTestsTheComputedValue) {
  // The values are 3.00, 100.00 and 100.00, so two parts match the search and the second match
  // gives F3 something to find.
  part("A10", "Uno", "1.00", "0", "3", "0", "3");
  part("B20", "Dos", "2.00", "0", "50", "0", "50");
  part("C30", "Tres", "10.00", "0", "10", "0", "10");
  // The small "b" moves the selection to B20, so the locator ignores case. Row 1 is then picked
  // again so that the find has to move to reach row 2, and F3 goes on from there to row 3.
  rt::TestDriver d;
  d.wait("BrowseConsultaInventarioRefacciones")
      .set("?REF:CODIGO", "b")
      .expect("selected", "?BROWSE:1", "2")
      .pick("?BROWSE:1", 1)
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Costo total")
      .set("?Dato", "100.00")
      .press("?Encontrar")
      .wait("BrowseConsultaInventarioRefacciones")
      .expect("selected", "?BROWSE:1", "2")
      .key(rt::KeyF3)
      .expect("selected", "?BROWSE:1", "3")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(purchasing::BrowseConsultaInventarioRefacciones)) << d.error();
}

// The filter keeps A, B and C, worth 1.00 + 4.00 + 9.00 = 14.00; D would add 16.00. After the
// click on the second header the descriptions must read Alfa, Beta, Zeta with the same sum. Omega
// appearing between them would mean that the new order had dropped the filter.
TEST_F(ExistenciasTest, TheQueryListsOnlyTheFilteredPartsStripedAlsoUnderAHeaderSort) {
  part("A", "Zeta", "1.00", "0", "1", "0", "1");
  part("B", "Beta", "2.00", "0", "2", "0", "2");
  part("C", "Alfa", "3.00", "0", "3", "0", "3");
  part("D", "Omega", "4.00", "0", "4", "0", "4");
  rt::TestDriver d;
  d.wait("ConsultaInvRef")
      .expect("caption", "Inventario de refacciones")
      .expect("value", "?TAB:2", "Por código")
      .expect("rows", "?BROWSE:1", "3")
      .expect("row", "?BROWSE:1", "1: A | Zeta | PIEZA | 1.00 | 0.00 | 1.00 | 0.00 | 1.00 | 1.00")
      .expect("value", "?LOC:SUMACOSTO", "14.00")
      .check([](rt::Window& w) {
        // Unlike the stock list, the query stripes its rows: the first and third are coloured, the
        // second is not.
        const std::vector<rt::ListRow> rows = w.listRows(w.control("?BROWSE:1"));
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
        EXPECT_EQ(rows[1][0].background, -1);
        EXPECT_EQ(rows[2][0].background, cl::kStripeColour);
      })
      .header("?BROWSE:1", 2)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 1), "Alfa,Beta,Zeta"); })
      .expect("value", "?LOC:SUMACOSTO", "14.00")
      .press("?CLOSE");
  // The filter is an expression on the part's field, passed as text. The lambda is needed because
  // the driver runs a procedure without arguments.
  ASSERT_TRUE(d.run([] { purchasing::ConsultaInvRef("ref:codigo <= 'C'"); })) << d.error();
}

}  // namespace
