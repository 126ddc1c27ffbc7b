// The claims queries: the claims a filter selects in one list by the
// order's column, and under their vehicle, type or driver with the sums of
// their amounts.

#include <gtest/gtest.h>

#include <string>

#include "claims/consultasiniestros.h"
#include "claims_fixture.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/lists.h"

namespace {

using claimstest::day;

// Checks the four claims queries against five claims, some with codes that are blank or have no
// row of their own. Each test calls a query with filter texts like those the filter window passes
// and reads its lists and fields through a TestDriver. In the windows with two lists, the row
// selected above decides the claims below and the three sums, and the selected claim gives the
// insurer's name and the description.
class ConsultaSiniestrosTest : public claimstest::ClaimsTest {
 protected:
  // U01: two claims (C1, C2); U02: one (C1); one without a vehicle, one of
  // a vehicle that is gone.
  void SetUp() override {
    ClaimsTest::SetUp();
    // Claims are numbered 1 to 5 in the order of these calls. By date they run 2, 3, 4, 5, 1, so
    // the two orders cannot be confused.
    addClaim({day(2024, 3, 10), "U01", "C1", "ROBO", "A1", "1000.10", "800", "200.10", "Robo"});
    addClaim({day(2024, 3, 2), "U02", "C1", "CHOQUE", "Z9", "500", "0", "500", "Choque"});
    addClaim({day(2024, 3, 5), "U01", "C2", "CHOQUE", "A2", "250.25", "250.25", "0"});
    addClaim({day(2024, 3, 6), "", "C2", "CRISTALES", "", "99.99", "0", "0"});
    addClaim({day(2024, 3, 7), "U99", "", "", "A1", "10", "5", "5"});
  }

  // Joins the cells of one column from top to bottom with commas; columns count from 0.
  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    return testutil::listColumn(w, list, col);
  }
};

TEST_F(ConsultaSiniestrosTest, ByDateSortsByTheOrdersColumnAndOnlyViews) {
  struct Case {
    // The text also appears in the tab after "Por ". Lower-case "tipo" matches no order, as case
    // counts, and the list falls back to its order by date.
    const char* order;
    // Claim numbers from top to bottom. By Tipo, the blank type of claim 5 comes first, then
    // CHOQUE with 2 (2 March) before 3 (5 March), then CRISTALES with 4 and ROBO with 1.
    const char* ids;
  };
  // Ties in the list's own order, by date.
  for (Case c : {Case{"Fecha", "2,3,4,5,1"}, Case{"Tipo", "5,2,3,4,1"}, Case{"Unidad", "4,3,1,2,5"},
                 Case{"Chofer", "5,2,1,3,4"}, Case{"tipo", "2,3,4,5,1"}}) {
    rt::TestDriver d;
    d.wait("BrowseConsultaSiniestros")
        .expect("caption", "Siniestros")
        .expect("value", "?TAB:2", std::string("Por ") + c.order)
        .check([c](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 0), c.ids) << c.order; })
        .press("?CLOSE");
    ASSERT_TRUE(d.run([c] { claims::BrowseConsultaSiniestros(c.order, ""); }))
        << c.order << d.error() << "\n"
        << d.transcriptText();
  }

  rt::TestDriver d;
  // The filter leaves claims 2 and 3. Activating a row, Delete and Ctrl+Enter must all do nothing
  // here; only the view button opens the form, and it opens it for consultation.
  d.wait("BrowseConsultaSiniestros")
      .expect("rows", "?BROWSE:1", "2")
      .expect(
          "row", "?BROWSE:1",
          "1: 2 | 02/03/2024 | 10:30 | U02 | Camioneta | C1 | Juan Pérez | Carretera federal 57 "
          "| CHOQUE | Z9 | ")
      .expect("hidden", "?DELETE:3")
      .activate("?BROWSE:1", 1)
      .key(rt::KeyDelete)
      .key(rt::KeyCtrlEnter)
      .press("?VIEW:2")
      .wait("UpdateSiniestros")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("BrowseConsultaSiniestros")
      .expect("rows", "?BROWSE:1", "2")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { claims::BrowseConsultaSiniestros("Fecha", " sin:tipo = 'CHOQUE'"); }))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(claims(), 5);
  // A second opening would mean that activating the row or pressing Ctrl+Enter had reached the
  // form as well.
  EXPECT_EQ(testutil::occurrences(d.transcriptText(), "open UpdateSiniestros"), 1)
      << d.transcriptText();
}

// The sums cover every claim of the selected vehicle that passes the
// filter; a vehicle without claims sums 0.00.
TEST_F(ConsultaSiniestrosTest, ByVehicleSumsTheSelectedVehiclesClaims) {
  // U01 has claims 1 and 3: 1000.10 + 250.25 = 1250.35 in damages and 800 + 250.25 = 1050.25
  // covered. The claims without a vehicle or with U99 appear under no row, as the upper list holds
  // only vehicles that exist. Claim 2 names the unknown insurer Z9, so picking U02 must clear the
  // insurer's name.
  rt::TestDriver d;
  d.wait("consultaSiniestrosUnidad")
      .expect("value", "?TAB:2", "Por unidad")
      .expect("rows", "?BROWSE:1", "2")
      .expect("rows", "?LIST", "2")
      .expect("row", "?LIST",
              "1: 10/03/2024 | 10:30 | Juan Pérez | ROBO | Carretera federal 57 | 1,000.10 | "
              "800.00 | 200.10")
      .expect("value", "?LOC:TOTALDANOS", "1,250.35")
      .expect("value", "?LOC:TOTALCUBIERTO", "1,050.25")
      .expect("value", "?LOC:TOTALDEDUCIBLE", "200.10")
      .expect("value", "?COM:NOMBRE", "Seguros Atlas")
      .expect("value", "?SIN:DESCRIPCION", "Robo")
      .pick("?BROWSE:1", 2)
      .expect("rows", "?LIST", "1")
      .expect("value", "?LOC:TOTALDANOS", "500.00")
      .expect("value", "?COM:NOMBRE", "")
      .expect("value", "?SIN:DESCRIPCION", "Choque")
      .press("?VIEW")
      .wait("UpdateSiniestros")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("consultaSiniestrosUnidad")
      .expect("value", "?LOC:TOTALDANOS", "500.00")
      .screenshot(path("consultaunidad.png"))
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { claims::consultaSiniestrosUnidad("", ""); })) << d.error() << "\n"
                                                                       << d.transcriptText();
  keepScreenshot(path("consultaunidad.png"));

  // No claim is dated 9 March, but the master filter still leaves U01 to select, so the sums must
  // show zero and the insurer and description must be blank.
  rt::TestDriver none;
  none.wait("consultaSiniestrosUnidad")
      .expect("rows", "?LIST", "0")
      .expect("value", "?LOC:TOTALDANOS", "0.00")
      .expect("value", "?LOC:TOTALDEDUCIBLE", "0.00")
      .expect("value", "?COM:NOMBRE", "")
      .expect("value", "?SIN:DESCRIPCION", "")
      .press("?CLOSE");
  ASSERT_TRUE(none.run([] {
    // Filters compare dates as day numbers, so the date goes into the text as a plain integer.
    claims::consultaSiniestrosUnidad("sin:Fecha = " + std::to_string(day(2024, 3, 9)),
                                     " UNI:CODIGO = 'U01'");
  })) << none.error()
      << "\n"
      << none.transcriptText();
}

// A hundred amounts of 0.10 sum to exactly 10.00.
TEST_F(ConsultaSiniestrosTest, ByDriverSumsCentsExactly) {
  // Dated in April to keep them apart from the March claims of SetUp. Binary fractions cannot hold
  // 0.10 exactly, so a sum in floating point could drift over a hundred additions.
  for (int i = 0; i < 100; ++i)
    addClaim({day(2024, 4, 1), "U02", "C2", "ROBO", "A1", "0.10", "0.10", "0"});
  rt::TestDriver d;
  d.wait("consultaSiniestrosChoder")
      .expect("value", "?TAB:2", "Por chofer")
      .expect("rows", "?BROWSE:1", "1")
      .expect("value", "?LOC:TOTALDANOS", "10.00")
      .expect("value", "?LOC:TOTALCUBIERTO", "10.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] {
    claims::consultaSiniestrosChoder("sin:Fecha = " + std::to_string(day(2024, 4, 1)),
                                     " CHO:CODIGO = 'C2'");
  })) << d.error()
      << "\n"
      << d.transcriptText();
}

// With the filter window's master filter only list 400's entries are types;
// without one, every entry of the code table is.
TEST_F(ConsultaSiniestrosTest, ByTypeListsTheTypesItsMasterFilterLeaves) {
  rt::TestDriver d;
  // The types come in alphabetical order, not in the order they were added. CHOQUE is selected on
  // opening, with claims 2 and 3: 500 + 250.25 = 750.25. The third row, ROBO, has claim 1 alone.
  d.wait("consultaSiniestrosTipo")
      .expect("value", "?TAB:2", "Por tipo")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 0), "CHOQUE,CRISTALES,ROBO"); })
      .expect("rows", "?LIST", "2")
      .expect("value", "?LOC:TOTALDANOS", "750.25")
      .pick("?BROWSE:1", 3)
      .expect("row", "?LIST",
              "1: 10/03/2024 | 10:30 | Juan Pérez | Camión de reparto | Carretera federal 57 | "
              "1,000.10 | 800.00 | 200.10")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { claims::consultaSiniestrosTipo("", " TSI:TIPO = 400"); }))
      << d.error() << "\n"
      << d.transcriptText();

  rt::TestDriver all;
  all.wait("consultaSiniestrosTipo")
      .check([](rt::Window& w) {
        // EXCESO DE VELOCIDAD belongs to list 300, so it appears only because the master filter is
        // empty.
        EXPECT_EQ(column(w, "?BROWSE:1", 0), "CHOQUE,CRISTALES,EXCESO DE VELOCIDAD,ROBO");
      })
      .press("?CLOSE");
  ASSERT_TRUE(all.run([] { claims::consultaSiniestrosTipo("", ""); })) << all.error();
}

}  // namespace
