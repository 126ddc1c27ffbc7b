// The oil queries: the loads a filter selects by date, by vehicle and by
// oil, with the total of their amounts.

#include <gtest/gtest.h>

#include <string>

#include "oils/consultaaceites.h"
#include "oils_fixture.h"
#include "runtime/testdriver.h"
#include "testutil/lists.h"

namespace {

using oilstest::day;

class ConsultaAceitesTest : public oilstest::OilsTest {
 protected:
  // U01: two loads of ACE-15W40 (one with an amount typed by hand), U02: one
  // of ACE-ATF; a load of the filter (no oil), one of a part that is no oil,
  // one whose vehicle is gone, one without an oil.
  void SetUp() override {
    OilsTest::SetUp();
    addLoad({day(2024, 3, 10), "U01", "ACE-15W40", "MOTOR", "2", "40", "80"});
    addLoad({day(2024, 3, 2), "U01", "ACE-15W40", "MOTOR", "1", "40", "35"});
    addLoad({day(2024, 3, 5), "U02", "ACE-ATF", "TRANSMISION", "1.5", "20", "30"});
    addLoad({day(2024, 3, 6), "U02", "FIL-01", "MOTOR", "1", "5", "5"});
    addLoad({day(2024, 3, 7), "U99", "ACE-ATF", "TRANSMISION", "1", "20", "20"});
    addLoad({day(2024, 3, 8), "U01", "", "MOTOR", "1", "1", "1"});
  }

  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    return testutil::listColumn(w, list, col);
  }
};

// Every load in date order, those without their vehicle or oil too; the
// total adds the stored amounts, as the reports do.
TEST_F(ConsultaAceitesTest, ByDateListsEveryLoadAndTotalsTheStoredAmounts) {
  rt::TestDriver d;
  d.wait("consultaAYLfecha")
      .expect("caption", "Aceite y otros líquidos")
      .expect("rows", "?BROWSE:1", "6")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?BROWSE:1", 0),
                  "02/03/2024,05/03/2024,06/03/2024,07/03/2024,08/03/2024,10/03/2024");
        EXPECT_EQ(column(w, "?BROWSE:1", 9), "35.00,30.00,5.00,20.00,1.00,80.00");
        const auto& rows = w.listRows(w.control("?BROWSE:1"));
        EXPECT_EQ(rows[3][2].text, "") << "the vehicle is gone";
        EXPECT_EQ(rows[4][5].text, "") << "no oil";
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
        EXPECT_EQ(rows[1][0].background, -1);
      })
      .expect("value", "?TOTAL", "171.00")
      .screenshot(path("consultafecha.png"))
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { oils::consultaAYLfecha(""); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  keepScreenshot(path("consultafecha.png"));

  rt::TestDriver filtered;
  filtered.wait("consultaAYLfecha")
      .expect("rows", "?BROWSE:1", "2")
      .expect("value", "?TOTAL", "115.00")
      .press("?CLOSE");
  ASSERT_TRUE(filtered.run([] {
    oils::consultaAYLfecha(
        "ACE:unidad = 'U01       ' and "
        " ace:Codigo = 'ACE-15W40       '");
  })) << filtered.error();
}

TEST_F(ConsultaAceitesTest,
       ByVehicleListsEveryVehicleSortableByHeadingAndTheLoadsOfTheSelectedOne) {
  rt::TestDriver d;
  d.wait("consultaAYLUnidad")
      .expect("rows", "?BROWSE:1", "2")
      .expect("row", "?BROWSE:1", "1: U01 | Camión de reparto")
      .expect("rows", "?LIST", "3")
      .check([](rt::Window& w) {
        // One vehicle's loads come in the order they were stored.
        EXPECT_EQ(column(w, "?LIST", 0), "10/03/2024,02/03/2024,08/03/2024");
      })
      .expect("value", "?LOC:TOTALIMPORTE", "116.00")
      .pick("?BROWSE:1", 2)
      .expect("rows", "?LIST", "2")
      .expect("value", "?LOC:TOTALIMPORTE", "35.00")
      .header("?BROWSE:1", 2)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 0), "U02,U01"); })
      .screenshot(path("consultaunidad.png"))
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { oils::consultaAYLUnidad("", ""); })) << d.error() << "\n"
                                                              << d.transcriptText();
  keepScreenshot(path("consultaunidad.png"));

  // A vehicle of the master filter without loads: no rows, a total of 0.00.
  rt::TestDriver none;
  none.wait("consultaAYLUnidad")
      .expect("rows", "?BROWSE:1", "1")
      .expect("rows", "?LIST", "0")
      .expect("value", "?LOC:TOTALIMPORTE", "0.00")
      .press("?CLOSE");
  ASSERT_TRUE(none.run([] {
    oils::consultaAYLUnidad("ace:Fecha = 1", "UNI:CODIGO = 'U02       '");
  })) << none.error();
}

// Only the parts marked as oil are offered above, though a load names a
// part that is none; a load without an oil is under none of them.
TEST_F(ConsultaAceitesTest, ByOilListsOnlyOils) {
  rt::TestDriver d;
  d.wait("consultaAYLaceite")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 0), "ACE-15W40,ACE-ATF"); })
      .expect("rows", "?LIST", "2")
      .expect("value", "?LOC:TOTALIMPORTE", "115.00")
      .pick("?BROWSE:1", 2)
      .expect("row", "?LIST",
              "1: 05/03/2024 | Camioneta | TRANSMISION | 1.50 | LITROS | 20.00 | 30.00")
      .expect("row", "?LIST", "2: 07/03/2024 |  | TRANSMISION | 1.00 | LITROS | 20.00 | 20.00")
      .expect("value", "?LOC:TOTALIMPORTE", "50.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { oils::consultaAYLaceite("", "ref:Aceite"); })) << d.error() << "\n"
                                                                        << d.transcriptText();
}

}  // namespace
