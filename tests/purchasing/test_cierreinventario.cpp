/*
 * Checks the inventory closing, which turns the current stock of each part into the opening
 * balance of a new period. Each test starts from the same movements, runs the closing window or
 * RunInventoryClosing, and then compares the ledger rows and the four stock figures with the
 * expected ones. A cancelled or refused closing must leave both exactly as they were before. The
 * tests share the part record REF, which the stock helper overwrites on each call.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "purchases_fixture.h"
#include "purchasing/cierreinventario.h"
#include "runtime/testdriver.h"
#include "stock/stockposting.h"

namespace {

using dict::REF;
using purchasestest::day;
using purchasestest::dec;

// Before a closing FIL-01 stands at 3.00|5.00|1.00|7.00, that is 3 + 5 - 1 = 7.
class CierreTest : public purchasestest::PurchasesTest {
 protected:
  void SetUp() override {
    PurchasesTest::SetUp();
    // A part with more issued than received: 2 out of nothing gives -2, to show that a negative
    // stock is carried over too.
    add(dict::refacciones, [] {
      REF.CODIGO = "NEG-03";
      REF.DESCRIPCION = "Faro";
      REF.COSTO = dec("50.00");
      REF.SALIDAS = dec("2.00");
      REF.EXISTENCIA = dec("-2.00");
    });
    // A period's movements: 5 filters in, 1 out.
    post("FIL-01", stock::StockMovement::Direction::Entry, "5");
    post("FIL-01", stock::StockMovement::Direction::Exit, "1");
    // A row in the movement list, which the closing must not delete; it is counted after the first
    // closing.
    add(dict::ensarefa, [] { dict::ENS.CONCEPTO = "queda en su lista"; });
  }

  // A failed ASSERT here leaves only this helper, so the test itself goes on with the failure
  // recorded.
  static void post(const char* part, stock::StockMovement::Direction d, const char* qty) {
    stock::StockMovement m;
    m.part = part;
    m.direction = d;
    m.quantity = dec(qty);
    m.cost = dec("10.00");
    m.date = day(2024, 3, 1);
    m.concepto = "MOVIMIENTO";
    ASSERT_EQ(stock::PostStock(m), stock::Posting::Posted);
  }

  // INICIAL|ENTRADAS|SALIDAS|EXISTENCIA of a part.
  std::string fields(const char* code) {
    REF.CODIGO = code;
    EXPECT_TRUE(fetch(dict::refacciones, REF.KeyCodigo));
    return REF.INICIAL.get().toString(2) + "|" + REF.ENTRADAS.get().toString(2) + "|" +
           REF.SALIDAS.get().toString(2) + "|" + REF.EXISTENCIA.get().toString(2);
  }

  // One opening row per part, even for BAL-02 with no stock. The amount is stock times the part's
  // cost: 7 x 99.00 = 693.00 and -2 x 50.00 = -100.00. The 10.00 of the posted movements plays no
  // part.
  std::vector<std::string> opened(rt::DayNumber on) {
    const std::string d = std::to_string(on);
    return {d + "|EXISTENCIA INICIAL|FIL-01|7.00|0.00|7.00|99.00|693.00",
            d + "|EXISTENCIA INICIAL|BAL-02|0.00|0.00|0.00|99.00|0.00",
            d + "|EXISTENCIA INICIAL|NEG-03|-2.00|0.00|-2.00|50.00|-100.00"};
  }
};

// The window's "Aceptar" closes the period at once; a second closing on
// another working date gives the same stock with the rows of that date.
TEST_F(CierreTest, ClosingStartsANewPeriodWithOneOpeningRowPerPart) {
  rt::TestDriver d;
  d.wait("cierreInventario")
      .expect("caption", "Cierre de inventario")
      .expect("hidden", "?Espere")
      .expect("value", "?OK", "Aceptar")
      .expect("value", "?CANCEL", "Ignorar")
      .press("?OK")
      .answer("Aceptar", "Cierre terminado");
  ASSERT_TRUE(d.run(purchasing::cierreInventario)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(ledger(), opened(day(2024, 3, 15)));
  // The stock of 7 becomes the opening figure, and entries and exits start again from zero.
  EXPECT_EQ(fields("FIL-01"), "7.00|0.00|0.00|7.00");
  EXPECT_EQ(fields("BAL-02"), "0.00|0.00|0.00|0.00");
  EXPECT_EQ(fields("NEG-03"), "-2.00|0.00|0.00|-2.00");
  EXPECT_EQ(rows("mq000023.tps", "ensarefa"), 1);

  // Closing again replaces the earlier opening rows: still three in the ledger, not six, now with
  // the new date.
  ASSERT_TRUE(purchasing::RunInventoryClosing(day(2024, 4, 1)));
  EXPECT_EQ(ledger(), opened(day(2024, 4, 1)));
  EXPECT_EQ(fields("FIL-01"), "7.00|0.00|0.00|7.00");
}

TEST_F(CierreTest, CancelarChangesNothing) {
  const std::vector<std::string> before = ledger();
  rt::TestDriver d;
  d.wait("cierreInventario").press("?CANCEL");
  ASSERT_TRUE(d.run(purchasing::cierreInventario)) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(ledger(), before);
  EXPECT_EQ(fields("FIL-01"), "3.00|5.00|1.00|7.00");
}

// Another station holds the parts: the closing is refused whole, and the
// window stays open for another try.
TEST_F(CierreTest, RefusedClosingLeavesTheLedgerAndTheStockAsTheyWere) {
  const std::vector<std::string> before = ledger();
  sqlite3* other = nullptr;
  // A second connection of its own to the parts file plays the other station.
  ASSERT_EQ(sqlite3_open(path("mq000054.tps").c_str(), &other), SQLITE_OK);
  rt::TestDriver d;
  d.wait("cierreInventario")
      .check([other](rt::Window&) {
        // The lock is taken once the window is up, and is held until the refusal has been
        // answered.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      })
      .press("?OK")
      .answer("Aceptar", "bloqueado por otra terminal")
      .check([other](rt::Window&) { sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr); })
      .expect("hidden", "?Espere")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(purchasing::cierreInventario)) << d.error() << "\n" << d.transcriptText();
  sqlite3_close(other);
  EXPECT_EQ(ledger(), before);
  EXPECT_EQ(fields("FIL-01"), "3.00|5.00|1.00|7.00");
}

}  // namespace
