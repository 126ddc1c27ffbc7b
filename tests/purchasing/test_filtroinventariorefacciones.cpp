// The stock filter window: the filter texts it builds, its criterion's
// groups, the code pickers, its rights, what it opens, and the sheet
// "inventarioRefacciones.xls".

#include <gtest/gtest.h>

#include "purchasing/filtroinventariorefacciones.h"
#include "purchasing/registerstock.h"
#include "runtime/testdriver.h"
#include "stock_fixture.h"
#include "testutil/sheet.h"

namespace {

using purchasing::FiltroInventarioCriteria;

// Codes are compared at a width of 16 characters: A01 gets 13 trailing blanks and O'NEIL, six
// characters long, gets ten. The quote is doubled after that width is counted, so the literal for
// O'NEIL is one character longer in the filter text.
TEST(StockFilterText, FollowsTheCriterionAndQuotesTheCodesAsHeld) {
  struct Case {
    // Filled by position: the criterion, the two ends of the range, then the single code. Each
    // case sets codes its criterion must ignore, so a filter that picks up the wrong member shows.
    FiltroInventarioCriteria c;
    const char* filter;
  };
  // An empty filter means every part, and a criterion that is not recognised, such as Otro, gives
  // the same. A range with both codes blank is still a real filter: it asks for codes made of 16
  // blanks.
  const Case cases[] = {
      {{"Todos", "A", "B", "C"}, ""},
      {{"Rango", "A01", "B02", "C"},
       "ref:codigo >= 'A01             ' and ref:codigo <= 'B02             '"},
      {{"Rango", "", "", ""},
       "ref:codigo >= '                ' and ref:codigo <= '                '"},
      {{"Específico", "A", "B", "O'NEIL"}, "ref:codigo = 'O''NEIL          '"},
      {{"Otro", "A", "B", "C"}, ""},
  };
  // Two cases share the criterion Rango, so on a failure tell them apart by the expected text.
  for (const Case& k : cases) EXPECT_EQ(purchasing::StockFilter(k.c), k.filter) << k.c.codigos;
}

class FiltroInventarioTest : public stocktest::StockTest {
 protected:
  void SetUp() override {
    // The base fixture comes first, since the registration and the parts below build on what it
    // sets up.
    StockTest::SetUp();
    purchasing::RegisterStockProcedures();
    // After the code and description come the unit price, the initial stock, entries, exits and
    // the resulting stock; the unit is last and is PIEZA when left out. The parts go in out of
    // code order, so a sorted list can't come from the order of insertion.
    part("B'1", "Con comilla", "2.00", "0", "3", "0", "3");
    // The figures agree with each other: 4 + 2 - 1 = 5. The blank unit is there for the sheet's
    // missing cell.
    part("A01", "Filtro", "1.50", "4", "2", "1", "5", "");
    part("C03", "Banda", "10.00", "0", "0", "0", "0");
  }
};

// One window is reopened after each query, so the codes entered under Rango must outlive both the
// change to Específico and the trips to ConsultaInvRef. The range B'1 to C03 lists two parts and
// its cost is 3 x 2.00 + 0 x 10.00 = 6.00.
TEST_F(FiltroInventarioTest, TheCriterionShowsItsGroupKeepingTheValuesAndVerOpensTheQuery) {
  rt::TestDriver d;
  d.wait("filtroInventarioRefacciones")
      .expect("caption", "Consulta de inventario de refacciones")
      .expect("value", "?MENUCODIGOS", "Todos")
      .expect("focus", "?MENUMEDIDAS:RADIO1")
      .expect("hidden", "?CODIGO1")
      .expect("hidden", "?CODIGOE")
      .expect("value", "?VER", "Revisar")
      .press("?VER")
      .wait("ConsultaInvRef")
      .expect("rows", "?BROWSE:1", "3")
      .press("?CLOSE")
      .wait("filtroInventarioRefacciones")
      .set("?MENUCODIGOS", "Rango")
      .expect("visible", "?CODIGO1")
      .expect("hidden", "?CODIGOE")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?CODIGO1", 0), "A01,B'1,C03");
        const std::vector<rt::ListRow> rows = w.listRows(w.control("?CODIGO2"));
        // Must stop here on a short list, because the next lines index the first two rows.
        ASSERT_EQ(rows.size(), 3u);
        // The stripe starts on the first row and alternates; the second row carries -1 instead of
        // a colour.
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
        EXPECT_EQ(rows[1][0].background, -1);
      })
      .set("?CODIGO1", "B'1")
      .set("?CODIGO2", "C03")
      .set("?MENUCODIGOS", "Específico")
      .expect("hidden", "?CODIGO1")
      .expect("visible", "?CODIGOE")
      .set("?CODIGOE", "B'1")
      .press("?VER")
      .wait("ConsultaInvRef")
      .expect("rows", "?BROWSE:1", "1")
      .expect("row", "?BROWSE:1",
              "1: B'1 | Con comilla | PIEZA | 2.00 | 0.00 | 3.00 | 0.00 | 3.00 | 6.00")
      .press("?CLOSE")
      .wait("filtroInventarioRefacciones")
      .set("?MENUCODIGOS", "Rango")
      .expect("value", "?CODIGO1", "B'1")
      .expect("value", "?CODIGO2", "C03")
      .press("?VER")
      .wait("ConsultaInvRef")
      .expect("rows", "?BROWSE:1", "2")
      .expect("value", "?LOC:SUMACOSTO", "6.00")
      .press("?CLOSE")
      .wait("filtroInventarioRefacciones")
      .press("?REPORTE")
      .wait("PrintPreview")
      .expect("caption", "Vista previa - Inventario de refacciones")
      .close()
      .wait("filtroInventarioRefacciones")
      .press("?CANCEL");
  // The chain above is a script: its steps are carried out while this call runs the window, and a
  // step that fails makes it return false with the reason in error().
  ASSERT_TRUE(d.run(purchasing::filtroInventarioRefacciones)) << d.error();
}

TEST_F(FiltroInventarioTest, TheSheetHasTheStockOfThePartsInCodeOrderBlankCodesIncluded) {
  // Added before the window runs so that both exports see it. Its code matches a range whose two
  // ends are left blank.
  part("", "Sin código", "1.00", "0", "7", "0", "7");
  rt::TestDriver d;
  d.wait("filtroInventarioRefacciones")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .set("?MENUCODIGOS", "Rango")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(purchasing::filtroInventarioRefacciones)) << d.error();
  // One entry per export, both to the same path, so the file read below is the second export's.
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[0], path("inventarioRefacciones.xls"));
  // The last sheet: both codes blank, only the part without a code.
  testutil::Sheet s = testutil::readSheet(path("inventarioRefacciones.xls"));
  // Headings are on row 4 and parts start on row 5, so a last row of 5 means a single part.
  EXPECT_EQ(s.lastRow, 5);
  EXPECT_EQ(s.texts.at({5, 2}), "Sin código");
  EXPECT_FALSE(s.has(5, 1));
  EXPECT_DOUBLE_EQ(s.numbers.at({5, 7}), 7);

  rt::TestDriver all;
  all.wait("filtroInventarioRefacciones")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(all.run(purchasing::filtroInventarioRefacciones)) << all.error();
  // Read again, because s still holds the previous export's cells.
  s = testutil::readSheet(path("inventarioRefacciones.xls"));
  EXPECT_EQ(s.texts.at({1, 1}), "Transportes del Norte");
  EXPECT_EQ(s.texts.at({2, 1}), "Inventario de refacciones");
  const char* headings[] = {"Código",   "Descripción", "U.M.",      "Inicial",
                            "Entradas", "Salidas",     "Existencia"};
  // Sheet columns count from 1, the array from 0.
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(s.texts.at({4, c}), headings[c - 1]);
  EXPECT_FALSE(s.has(4, 8)) << "no cost column";
  // Four parts, rows 5 to 8: the three of the fixture and the one without a code.
  EXPECT_EQ(s.lastRow, 8);
  EXPECT_EQ(s.texts.at({5, 2}), "Sin código") << "a blank code sorts first";
  EXPECT_EQ(s.texts.at({6, 1}), "A01");
  EXPECT_FALSE(s.has(6, 3)) << "a blank unit, no cell";
  // A01's row repeats the figures it was added with: 4 initial, 2 in, 1 out, 5 in stock.
  EXPECT_DOUBLE_EQ(s.numbers.at({6, 4}), 4);
  EXPECT_DOUBLE_EQ(s.numbers.at({6, 5}), 2);
  EXPECT_DOUBLE_EQ(s.numbers.at({6, 6}), 1);
  EXPECT_DOUBLE_EQ(s.numbers.at({6, 7}), 5);
  EXPECT_EQ(s.texts.at({7, 1}), "B'1");
  EXPECT_EQ(s.texts.at({8, 1}), "C03");
  EXPECT_FALSE(s.has(8, 7)) << "a zero stock, no cell";
}

}  // namespace
