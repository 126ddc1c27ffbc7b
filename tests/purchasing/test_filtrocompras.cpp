// The purchase filter window: the filter texts it builds, its criteria,
// lookups and rights, what each order opens, and the sheet "compras.xls".

#include <gtest/gtest.h>

#include "purchases_fixture.h"
#include "purchasing/filtrocompras.h"
#include "purchasing/registerpurchases.h"
#include "purchasing/selectordencompra.h"
#include "runtime/testdriver.h"
#include "testutil/sheet.h"

namespace {

using dict::COMP;
using purchasestest::day;
using purchasing::FiltroComprasCriteria;

// Calls the two text builders directly, with no window or tables. The spaces count: the texts are
// compared character by character, including the leading blank and the double blank after "and".
TEST(FiltroComprasFilters, TheTextsFollowTheChoices) {
  // One set of criteria with a label for failure messages and the creditor filter it should give.
  // The purchase filter it should give stands in a separate array below.
  struct Case {
    const char* what;
    FiltroComprasCriteria c;
    const char* creditors;
  };
  // Starts from default criteria and lets the lambda change just what the case is about, so fields
  // not named keep their defaults. The two-argument with() in the window tests further down is a
  // different helper.
  auto with = [](auto set) {
    FiltroComprasCriteria c;
    set(c);
    return c;
  };
  // Dates go into the filter as plain day numbers, so the expected texts are built from the same
  // numbers.
  const std::string d1 = std::to_string(day(2024, 3, 1)), d2 = std::to_string(day(2024, 3, 31));
  const std::string range = "comp:Fecha >= " + d1 + " and comp:Fecha <= " + d2;
  // Date and order choices shape only the purchase filter; creditor choices go into both. The
  // creditor filter always ends with the condition on com:TIPO, even when a code or range is
  // given.
  const Case cases[] = {
      {"all", {}, "com:TIPO = 'ACREEDOR'"},
      {"dates and orders", with([&](FiltroComprasCriteria& c) {
         c.fechas = "Rango";
         c.fechaInicial = day(2024, 3, 1);
         c.fechaFinal = day(2024, 3, 31);
         c.ordenes = "Rango";
         c.ordenInicial = 3;
         c.ordenFinal = 12;
       }),
       "com:TIPO = 'ACREEDOR'"},
      {"one order", with([](FiltroComprasCriteria& c) {
         // A specific folio of 0 is still a condition: the "order 0" case expects "= 0", not an
         // empty filter.
         c.ordenes = "Específica";
         c.ordenEspecifica = 12;
       }),
       "com:TIPO = 'ACREEDOR'"},
      {"order 0", with([](FiltroComprasCriteria& c) { c.ordenes = "Específica"; }),
       "com:TIPO = 'ACREEDOR'"},
      {"an empty date range and a creditor range", with([](FiltroComprasCriteria& c) {
         // The range is chosen but its dates are left unset. The condition is kept with 0 at both
         // ends instead of being dropped.
         c.fechas = "Rango";
         c.acreedores = "Rango";
         c.acreedorInicial = "A1";
         c.acreedorFinal = "B9";
       }),
       "com:Codigo >= 'A1' and com:Codigo <= 'B9' and com:TIPO = 'ACREEDOR'"},
      {"one date, one creditor with a quote", with([](FiltroComprasCriteria& c) {
         // The quote inside the code is doubled, O'B becoming 'O''B', so that it does not end the
         // text early in either filter.
         c.fechas = "Específica";
         c.fechaEspecifica = day(2024, 3, 1);
         c.acreedores = "Específico";
         c.acreedorEspecifico = "O'B";
       }),
       "com:Codigo = 'O''B' and com:TIPO = 'ACREEDOR'"},
  };
  // The filter of each case: the date condition first, each further one
  // after " and " with a blank of its own.
  const std::string expected[] = {
      "",
      range + " and  comp:OrdenCompra >= 3 and comp:OrdenCompra <= 12",
      " comp:OrdenCompra= 12",
      " comp:OrdenCompra= 0",
      "comp:Fecha >= 0 and comp:Fecha <= 0 and  comp:Acreedor >= 'A1' and comp:Acreedor <= 'B9'",
      "comp:Fecha = " + d1 + " and  comp:Acreedor = 'O''B'"};
  // Cases and expected texts are paired by position, so a new case needs its text at the same
  // place in the other array.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(purchasing::PurchaseFilter(cases[i].c), expected[i]) << cases[i].what;
    EXPECT_EQ(purchasing::PurchaseCreditorFilter(cases[i].c), cases[i].creditors) << cases[i].what;
  }
}

// Runs the filter window itself on the purchase fixture, with the purchase procedures registered
// before each test.
class FiltroComprasTest : public purchasestest::PurchasesTest {
 protected:
  void SetUp() override {
    PurchasesTest::SetUp();
    purchasing::RegisterPurchaseProcedures();
  }
};

// A folio of no order opens the order lookup, a code of no company the
// creditors' lookup; 0 and a workshop's code are taken as they are.
TEST_F(FiltroComprasTest, CriteriaShowTheirGroupsAndUnknownValuesOpenTheLookups) {
  // Gives the order lookup a second row beside the fixture's order 7. Its creditor ZZZ has no
  // company, so the row ends with an empty name.
  add(dict::ordComParent, [] {
    dict::OCO.FECHA = day(2024, 3, 9);
    dict::OCO.ACREEDOR = "ZZZ";
    dict::OCO.FOLIO = 12;
  });
  // Folio 99 opens the lookup, and the picked row 2 puts 12 in the entry. Folio 55 opens it again,
  // but closing it without a choice keeps the 55 and returns the focus to that entry. The creditor
  // goes the same way: TA1 exists and is taken, NADA does not and is replaced by the picked AC2.
  rt::TestDriver d;
  d.wait("filtroCompras")
      .expect("caption", "Consulta de compras")
      .expect("value", "?LOC:FECHAS", "Todas")
      .expect("value", "?LOC:ORDENES", "Todas")
      .expect("value", "?LOC:ACREEDORES", "Todos")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("value", "?VER", "Revisar")
      .expect("value", "?CANCEL", "Volver")
      .expect("hidden", "?LOC:ORDENINICIAL")
      .set("?LOC:ORDENES", "Específica")
      .expect("visible", "?LOC:ORDENESPECIFICA")
      .expect("hidden", "?LOC:ORDENINICIAL")
      .set("?LOC:ORDENESPECIFICA", "0")
      .expect("value", "?LOC:ORDENESPECIFICA", "0")
      .set("?LOC:ORDENESPECIFICA", "99")
      .wait("SelectOrdenCompra")
      .expect("caption", "Elija una orden de compra")
      .expect("row", "?Browse:1", "1: 7 | 01/03/2024 | AC2 | Llantas y Rines")
      .expect("row", "?Browse:1", "2: 12 | 09/03/2024 | ZZZ | ")
      .pick("?Browse:1", 2)
      .key(rt::KeyEnter)
      .wait("filtroCompras")
      .expect("value", "?LOC:ORDENESPECIFICA", "12")
      .set("?LOC:ORDENESPECIFICA", "55")
      .wait("SelectOrdenCompra")
      .press("?Close")
      .wait("filtroCompras")
      .expect("focus", "?LOC:ORDENESPECIFICA")
      .expect("value", "?LOC:ORDENESPECIFICA", "55")
      .set("?LOC:ACREEDORES", "Específico")
      .set("?LOC:ACREEDORESPECIFICO", "TA1")
      .expect("value", "?LOC:ACREEDORESPECIFICO", "TA1")
      .set("?LOC:ACREEDORESPECIFICO", "NADA")
      .wait("SelectCompania")
      .expect("caption", "Elija un acreedor")
      .pick("?Browse:1", 2)
      .press("?Select:2")
      .wait("filtroCompras")
      .expect("value", "?LOC:ACREEDORESPECIFICO", "AC2")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(purchasing::filtroCompras)) << d.error() << "\n" << d.transcriptText();
}

// Opened to view, no lookup opens: an unknown folio or code keeps the
// focus on its entry as a cancelled lookup does, a lookup button does nothing.
TEST_F(FiltroComprasTest, OpenedToViewItsLookupsAnswerCancelled) {
  // The script has no wait between the steps because the filter window must stay in front
  // throughout. The unknown values 99 and NADA remain as typed, also after the lookup buttons are
  // pressed.
  rt::TestDriver d;
  d.wait("filtroCompras")
      .set("?LOC:ORDENES", "Específica")
      .set("?LOC:ORDENESPECIFICA", "99")
      .expect("focus", "?LOC:ORDENESPECIFICA")
      .expect("value", "?LOC:ORDENESPECIFICA", "99")
      .press("?LOOKUPORDEN:3")
      .expect("value", "?LOC:ORDENESPECIFICA", "99")
      .set("?LOC:ACREEDORES", "Específico")
      .set("?LOC:ACREEDORESPECIFICO", "NADA")
      .expect("focus", "?LOC:ACREEDORESPECIFICO")
      .expect("value", "?LOC:ACREEDORESPECIFICO", "NADA")
      .press("?CALLLOOKUP:3")
      .expect("value", "?LOC:ACREEDORESPECIFICO", "NADA")
      .expect("caption", "Consulta de compras")
      .press("?CANCEL");
  // The view request is what makes the difference here; the same entries under the normal run
  // above open the lookups.
  ASSERT_TRUE(d.run(with(cl::ViewRecord, purchasing::filtroCompras))) << d.error() << "\n"
                                                                      << d.transcriptText();
}

TEST_F(FiltroComprasTest, EmptyOrderLookupOffersNoChoice) {
  // Removes the fixture's order, so that the lookup opens on an empty list and its select button
  // must be disabled.
  exec("mq000039.tps", "DELETE FROM ordComParent");
  rt::TestDriver d;
  d.wait("SelectOrdenCompra").expect("rows", "?Browse:1", "0").expect("disabled", "?Select:2");
  d.press("?Close");
  ASSERT_TRUE(d.run(with(cl::SelectRecord, purchasing::SelectOrdenCompra))) << d.error();
  // With nothing to choose, closing the lookup has to report a cancelled request to its caller.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// What each order opens, with the filter texts it hands over.
TEST_F(FiltroComprasTest, EachOrderOpensItsQueryAndItsReport) {
  fourPurchases();
  // The chosen order decides the query: "Orden de compra" opens the flat list with its order name
  // and one filter, "Acreedor" the two-level query with a purchase filter and a creditor filter.
  // Between the two, setting the orders back to "Todas" must remove the 0 to 7 condition from the
  // text, although its limits were entered earlier. The report receives the purchase filter alone.
  rt::TestDriver d;
  d.wait("filtroCompras")
      .set("?LOC:ORDENES", "Rango")
      .set("?LOC:ORDENINICIAL", "0")
      .set("?LOC:ORDENFINAL", "7")
      .set("?LOC:ORDEN", "Orden de compra")
      .press("?VER")
      .wait("BrowseConsultaCompras")
      .expectCall("BrowseConsultaCompras",
                  {"Orden de compra", " comp:OrdenCompra >= 0 and comp:OrdenCompra <= 7"})
      .close()
      .wait("filtroCompras")
      .set("?LOC:ORDENES", "Todas")
      .set("?LOC:ACREEDORES", "Específico")
      .set("?LOC:ACREEDORESPECIFICO", "AC1")
      .set("?LOC:ORDEN", "Acreedor")
      .press("?VER")
      .wait("consultaCompraAcreedor")
      .expectCall("consultaCompraAcreedor",
                  {" comp:Acreedor = 'AC1'", "com:Codigo = 'AC1' and com:TIPO = 'ACREEDOR'"})
      .close()
      .wait("filtroCompras")
      .press("?REPORTE")
      .wait("PrintPreview")
      .expect("caption", "Vista previa - Compras por acreedor")
      .expectCall("ReporteComprasAcreedor", {" comp:Acreedor = 'AC1'"})
      .close()
      .wait("filtroCompras")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(purchasing::filtroCompras)) << d.error() << "\n" << d.transcriptText();
}

// The export runs from the filter window with no restriction, so all four purchases must appear,
// grouped by creditor code.
TEST_F(FiltroComprasTest, TheSheetHasOneRowPerPurchaseInTheChosenOrder) {
  fourPurchases();
  // Purchase 1 is already in the COMP record when the window opens; the sheet must still list
  // every purchase and not just that one.
  COMP.FOLIO = 1;
  ASSERT_TRUE(fetch(dict::compras, COMP.KeyFolio));
  rt::TestDriver d;
  d.wait("filtroCompras")
      .set("?LOC:ORDEN", "Acreedor")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(purchasing::filtroCompras)) << d.error();
  ASSERT_EQ(opened_.size(), 1u);
  // Cells are addressed by row and column, both from 1: the company name in row 1, the title in
  // row 2, the headings in row 4 and the purchases from row 5 on.
  const testutil::Sheet s = testutil::readSheet(path("compras.xls"));
  EXPECT_EQ(s.texts.at({1, 1}), "Transportes del Norte");
  EXPECT_EQ(s.texts.at({2, 1}), "Compras");
  EXPECT_EQ(s.texts.at({4, 1}), "Fecha");
  EXPECT_EQ(s.texts.at({4, 2}), "Orden de compra");
  EXPECT_EQ(s.texts.at({4, 8}), "Descuento");
  EXPECT_EQ(s.texts.at({4, 10}), "Total");
  // Four purchases fill rows 5 to 8 and nothing follows them, so there is no totals row.
  EXPECT_EQ(s.lastRow, 8);
  // By creditor code: AC1 (1 and 4), AC2, then ZZZ without a date or name.
  EXPECT_DOUBLE_EQ(s.numbers.at({5, 10}), 100.00);
  EXPECT_EQ(s.texts.at({5, 3}), "Refaccionaria Central");
  // The date is written as a number, the day number less 36161, and not as text.
  EXPECT_EQ(s.numbers.at({5, 1}), day(2024, 3, 2) - 36161);
  // Rows 5 and 6 are both AC1, with 100.00 and 1000.50; together they make the 1,100.50 that the
  // creditor query shows for it.
  EXPECT_DOUBLE_EQ(s.numbers.at({6, 10}), 1000.50);
  // The folio of the order is a numeric cell too, so it is looked up among the numbers.
  EXPECT_EQ(s.numbers.at({6, 2}), 3);
  // A purchase without an order leaves the cell out altogether instead of showing 0.
  EXPECT_FALSE(s.has(7, 2)) << "no order, no cell";
  EXPECT_FALSE(s.has(8, 1)) << "no date, no cell";
  EXPECT_FALSE(s.has(8, 3)) << "no company, no name";
  // The row of ZZZ lacks its date and name but still carries its total, so missing data does not
  // drop the purchase.
  EXPECT_DOUBLE_EQ(s.numbers.at({8, 10}), 7.00);
}

}  // namespace
