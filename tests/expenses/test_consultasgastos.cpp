// The expense queries: the lower lists under the types, the creditors and
// the vehicles with their totals and the rows their keys and joins leave
// out or keep, a new expense starting with the selected upper row's code,
// and the flat query in the order it was given.

#include <gtest/gtest.h>

#include "expenses/consultasgastos.h"
#include "expenses_fixture.h"

namespace {

using expensestest::day;

constexpr const char* kMaster = "?Browse:1";
constexpr const char* kDetail = "?Browse:2";

class ConsultasGastosTest : public expensestest::ExpensesTest {
 protected:
  void SetUp() override {
    ExpensesTest::SetUp();
    expense(day(2024, 3, 1), "U01", "ACR01", "CASETAS", "100.10", "Caseta 1");
    expense(day(2024, 3, 2), "U99", "ACR01", "CASETAS", "-0.10", "Ajuste");
    expense(day(2024, 3, 3), "U02", "GONE", "LAVADO", "50", "Lavado");
    expense(day(2024, 3, 4), "U01", "ACR02", "", "7", "Sin tipo");
  }
};

// An empty master filter lists every code-list row; an expense of no
// vehicle is listed with a blank vehicle and counts; one without a type is
// never listed; the lower list keeps the list's own colours.
TEST_F(ConsultasGastosTest, ByTypeUnderTheSelectedTypeWithTheTotal) {
  rt::TestDriver d;
  d.wait("consultaGDtipo")
      .expect("caption", "Gastos diversos")
      .expect("value", "?Tab:1", "Por tipo")
      .expect("rows", kMaster, "3")
      .expect("row", kMaster, "1: CASETAS")
      .expect("rows", kDetail, "2")
      .expect("row", kDetail, "2: 02/03/2024 | Ajuste |  | -0.10")
      .expect("value", "?LOC:TOTALIMPORTE", "100.00")
      .expect("visible", "?View")
      .expect("hidden", "?Insert")
      .check([](rt::Window& w) {
        for (const auto& row : w.listRows(w.control(kDetail)))
          for (const rt::ListCell& c : row) EXPECT_EQ(c.background, -1);
        EXPECT_EQ(w.listRows(w.control(kMaster))[0][0].background, cl::kStripeColour);
      })
      .pick(kMaster, 2)
      .expect("rows", kDetail, "1")
      .expect("value", "?LOC:TOTALIMPORTE", "50.00")
      .pick(kMaster, 1)
      .type("P")
      .expect("selected", kMaster, "1")
      .pick(kMaster, 3)
      .expect("rows", kDetail, "0")
      .expect("value", "?LOC:TOTALIMPORTE", "0.00")
      .press("?Close");
  ASSERT_TRUE(d.run([] { expenses::consultaGDtipo("", " TGA:TIPO = 3300"); }))
      << d.error() << "\n"
      << d.transcriptText();

  rt::TestDriver all;
  all.wait("consultaGDtipo").expect("rows", kMaster, "11").press("?Close");
  ASSERT_TRUE(all.run([] { expenses::consultaGDtipo("", ""); })) << all.error();
}

// Insert under a creditor starts with its code; a changed creditor moves
// the expense out of the lower list and out of the total.
TEST_F(ConsultasGastosTest, ByCreditorAddsUnderTheSelectedCreditorAndFollowsAChange) {
  rt::TestDriver d;
  d.wait("consultaGDAcreedor")
      .expect("rows", kMaster, "2")
      .expect("rows", kDetail, "2")
      .expect("value", "?LOC:TOTALIMPORTE", "100.00")
      .pick(kDetail, 1)
      .key(rt::KeyInsert)
      .wait("Updategasdiv")
      .expect("caption", "Altas")
      .expect("value", "?GDI:ACREEDOR", "ACR01")
      .expect("value", "?COM:NOMBRE", "Papelería Central")
      .set("?GDI:IMPORTE", "20")
      .press("?OK")
      .wait("consultaGDAcreedor")
      .expect("rows", kDetail, "3")
      .expect("value", "?LOC:TOTALIMPORTE", "120.00")
      .pick(kDetail, 1)
      .key(rt::KeyCtrlEnter)
      .wait("Updategasdiv")
      .expect("caption", "Modificaciones")
      .set("?GDI:ACREEDOR", "ACR02")
      .press("?OK")
      .wait("consultaGDAcreedor")
      .expect("rows", kDetail, "2")
      .expect("value", "?LOC:TOTALIMPORTE", "19.90")
      .expect("rows", kMaster, "2")
      .press("?Close");
  ASSERT_TRUE(d.run([] { expenses::consultaGDAcreedor("", "COM:TIPO = 'ACREEDOR'"); }))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(count("mq000026.tps", "gasdiv", "ACREEDOR = 'ACR01' AND IMPORTE = 2000"), 1);
}

// A creditor gone shows blank and counts; the detail filter holds.
TEST_F(ConsultasGastosTest, ByVehicleKeepsTheExpensesOfACreditorGone) {
  rt::TestDriver d;
  d.wait("consultaGDunidad")
      .expect("rows", kMaster, "2")
      .expect("rows", kDetail, "1")
      .expect("value", "?LOC:TOTALIMPORTE", "100.10")
      .pick(kMaster, 2)
      .expect("row", kDetail, "1: 03/03/2024 | Lavado |  | 50.00")
      .expect("value", "?LOC:TOTALIMPORTE", "50.00")
      .press("?Close");
  ASSERT_TRUE(d.run([] { expenses::consultaGDunidad("gdi:Importe > 10", ""); }))
      << d.error() << "\n"
      << d.transcriptText();
}

// Without the rights of option 27 the query only shows; the flat list is
// sorted by the order's column and its total does not follow a sort.
TEST_F(ConsultasGastosTest, FlatQueryInTheOrderGivenWithRightsOnTheExpenses) {
  shell::ResetSession();
  shell::IsAdministrator = 0;
  rt::TestDriver d;
  d.wait("BrowseConsultaGastosD")
      .expect("value", "?Tab:1", "Por Acreedor")
      .expect("rows", kMaster, "4")
      .expect("row", kMaster,
              "1: 01/03/2024 | U01 | Camión de reparto | ACR01 | Papelería Central |  | Caseta 1 | "
              "CASETAS | 100.10")
      .expect("row", kMaster,
              "4: 03/03/2024 | U02 | Camioneta | GONE |  |  | Lavado | LAVADO | 50.00")
      .expect("value", "?LOC:TOTAL", "157.00")
      .key(rt::KeyInsert)
      .expect("rows", kMaster, "4")
      .press("?View")
      .wait("Updategasdiv")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("BrowseConsultaGastosD")
      .press("?Close");
  ASSERT_TRUE(d.run([] { expenses::BrowseConsultaGastosD("Acreedor", ""); })) << d.error() << "\n"
                                                                              << d.transcriptText();
  EXPECT_EQ(count("mq000026.tps", "gasdiv"), 4);
}

}  // namespace
