// The kardex list: the selected part's rows by date with the sums of its
// entries and exits, following the selection, and its print button.

#include <gtest/gtest.h>

#include <memory>

#include "purchasing/browsekardexrefacciones.h"
#include "runtime/testdriver.h"
#include "stock_fixture.h"
#include "testutil/holder.h"

namespace {

using stocktest::day;

// R001 has rows in and out, R002 has none and R003 has one, so moving through the upper list shows
// the lower list filled, empty and filled again.
class KardexTest : public stocktest::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // The figures agree with the kardex rows below: 10 initial + 5 in - 3 out = 12, the balance of
    // the latest row.
    part("R001", "Filtro de aceite", "10.00", "10", "5", "3", "12");
    part("R002", "Banda", "7.00", "0", "0", "0", "0");
    part("R003", "Bujía", "2.00", "0", "4", "0", "4");
    // Posted out of date order: the list shows them by date.
    movement("R001", day(2014, 3, 9), "SALIDA TALLER", "0", "3", "12", "10.00", "30.00");
    // The opening stock is a kardex row with its own entry of 10, so it counts in the sum of
    // entries.
    movement("R001", day(2014, 3, 1), "EXISTENCIA INICIAL", "10", "0", "10", "10.00", "100.00");
    movement("R003", day(2014, 3, 2), "COMPRA 4", "4", "0", "4", "2.00", "8.00");
    movement("R001", day(2014, 3, 5), "COMPRA 1", "5", "0", "15", "10.00", "50.00");
  }
};

// R001's entries add up to 10 + 5 = 15.00, not the 5 held in the part's own ENTRADAS, because the
// sum is taken over the rows shown. In the lower list the last three columns are cost, amount and
// balance, an order that differs from the arguments of movement().
TEST_F(KardexTest, TheSelectedPartsRowsByDateWithTheirSums) {
  rt::TestDriver d;
  d.wait("browseKardexRefacciones")
      .expect("caption", "Kardex de refacciones")
      .expect("value", "?TAB:1", "Por refacción")
      .expect("value", "?CLOSE", "Volver")
      .expect("rows", "?BROWSE:1", "3")
      .expect("row", "?BROWSE:1", "2: R002 | Banda")
      .expect("rows", "?BROWSE:2", "3")
      .expect("row", "?BROWSE:2",
              "1: 01/03/2014 | EXISTENCIA INICIAL | 10.00 | 0.00 | 10.00 | 100.00 | 10.00")
      .expect("row", "?BROWSE:2", "2: 05/03/2014 | COMPRA 1 | 5.00 | 0.00 | 10.00 | 50.00 | 15.00")
      .expect("row", "?BROWSE:2",
              "3: 09/03/2014 | SALIDA TALLER | 0.00 | 3.00 | 10.00 | 30.00 | 12.00")
      .expect("value", "?LOC:SUMAE", "15.00")
      .expect("value", "?LOC:SUMAS", "3.00")
      .check([](rt::Window& w) {
        // Only the lower list's stripes are checked: coloured on the first row, not on the second.
        const std::vector<rt::ListRow> rows = w.listRows(w.control("?BROWSE:2"));
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
        EXPECT_NE(rows[1][0].background, cl::kStripeColour);
      })
      // A part without rows: nothing below, sums of zero.
      .pick("?BROWSE:1", 2)
      .expect("rows", "?BROWSE:2", "0")
      .expect("value", "?LOC:SUMAE", "0.00")
      .expect("value", "?LOC:SUMAS", "0.00")
      .pick("?BROWSE:1", 3)
      .expect("rows", "?BROWSE:2", "1")
      .expect("value", "?LOC:SUMAE", "4.00")
      .expect("value", "?LOC:SUMAS", "0.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(purchasing::browseKardexRefacciones)) << d.error();
}

// The lower list is selected before Ctrl+F because the find works on the list that has the focus.
// "COMPRA" is matched by "COMPRA 1" in row 2, so part of the text is enough, and the upper list
// must keep its selection or the rows below would change. Closing the preview must leave the rows
// and sums as they were.
TEST_F(KardexTest, FindSearchesTheLowerListAndPrintShowsTheWholeKardex) {
  rt::TestDriver d;
  d.wait("browseKardexRefacciones")
      .select("?BROWSE:2")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Concepto")
      .set("?Dato", "COMPRA")
      .press("?Encontrar")
      .wait("browseKardexRefacciones")
      .expect("selected", "?BROWSE:2", "2")
      .expect("selected", "?BROWSE:1", "1")
      .press("?PRINT")
      .wait("PrintPreview")
      .expect("caption", "Vista previa - Kardex de refacciones")
      .close()
      .wait("browseKardexRefacciones")
      .expect("rows", "?BROWSE:2", "3")
      .expect("value", "?LOC:SUMAE", "15.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(purchasing::browseKardexRefacciones)) << d.error();
}

// Imprimir while another program holds the kardex' file: the print waits
// once and says so once, and the window stays on the rows it showed.
TEST_F(KardexTest, PrintUnderALockWaitsAndSaysSoOnce) {
  // A short wait keeps the test quick, since the lock is held until after the print has given up.
  rt::setLockWait(300);
  // Declared outside the script because one check step takes the lock and a later one releases it.
  std::unique_ptr<testutil::Holder> other;
  std::uint64_t waits = 0;
  rt::TestDriver d;
  d.wait("browseKardexRefacciones")
      .check([&](rt::Window&) {
        // Taken once the window has loaded its rows; earlier, the list itself would run into the
        // lock.
        other = std::make_unique<testutil::Holder>(path("mq000030.tps"), "BEGIN EXCLUSIVE");
        // The counter is noted after the lock is taken, so the difference below covers the print
        // alone.
        waits = rt::lockWaits();
      })
      .press("?PRINT")
      .answer("Aceptar", "tabla kardex", "Registro NO leido")
      .wait("browseKardexRefacciones")
      .expect("rows", "?BROWSE:2", "3")
      .check([&](rt::Window&) {
        EXPECT_EQ(rt::lockWaits() - waits, 1u);
        // Gives the file back before the window closes, so that nothing later in the script has to
        // wait for it.
        other.reset();
      })
      .press("?CLOSE");
  // The result is kept and checked after the lock wait is back at 2000, because a failing ASSERT
  // leaves the test at once and would skip that step.
  const bool ok = d.run(purchasing::browseKardexRefacciones);
  rt::setLockWait(2000);
  ASSERT_TRUE(ok) << d.error() << "\n" << d.transcriptText();
  // The script answers one message; the count confirms that no second one was shown.
  EXPECT_EQ(d.messages().size(), 1u);
}

}  // namespace
