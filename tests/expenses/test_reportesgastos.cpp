// The grouped expense reports through their preview to the text writer:
// the sums per vehicle, type and creditor and the report's total, the
// joined names, the expenses the type key leaves out, and a run that finds
// nothing.

#include <gtest/gtest.h>

#include "expenses/reportesgastos.h"
#include "expenses_fixture.h"
#include "testutil/files.h"

namespace {

using expensestest::after;
using expensestest::day;
using testutil::occurrences;

class ReportesGastosTest : public expensestest::ExpensesTest {
 protected:
  void SetUp() override {
    ExpensesTest::SetUp();
    expense(day(2024, 3, 3), "U02", "ACR01", "CASETAS", "300", "Caseta");
    expense(day(2024, 3, 1), "U01", "ACR02", "LAVADO", "100.25", "Lavado");
    expense(day(2024, 3, 2), "U01", "GONE", "LAVADO", "-0.25", "Ajuste");
    expense(day(2024, 3, 4), "", "ACR01", "", "50", "Sin unidad");
  }
};

// A blank vehicle groups first; each sum covers its group; a negative
// amount lowers it.
TEST_F(ReportesGastosTest, ByVehicleWithASumPerVehicleAndTheTotal) {
  const std::string text = printed([] { expenses::ReporteGastosUnidad(""); }, "unidad.txt");
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_NE(text.find("Gastos diversos por unidad"), std::string::npos) << text;
  EXPECT_EQ(occurrences(text, "Unidad:"), 3) << text;
  EXPECT_EQ(occurrences(text, "Suma por unidad:"), 3) << text;
  const std::size_t blank = text.find("Sin unidad"), u01 = text.find("Camión de reparto"),
                    u02 = text.find("Camioneta");
  ASSERT_LT(blank, u01) << text;
  ASSERT_LT(u01, u02) << text;
  EXPECT_EQ(after(text.substr(blank), "Suma por unidad:"), "50.00") << text;
  EXPECT_EQ(after(text.substr(u01), "Suma por unidad:"), "100.00") << text;
  EXPECT_EQ(after(text.substr(u02), "Suma por unidad:"), "300.00") << text;
  EXPECT_EQ(after(text, "Suma total:"), "450.00") << text;
  EXPECT_EQ(occurrences(text, "Papelería Central"), 2) << text;
}

// The type report prints the expense without a type first, under a blank
// type; the date report prints every one with no group sums; the creditor
// report groups a creditor gone under its code with a blank name.
TEST_F(ReportesGastosTest, ByTypeByDateAndByCreditor) {
  const std::string byType = printed([] { expenses::ReporteGastosTipo(""); }, "tipo.txt");
  EXPECT_EQ(occurrences(byType, "Tipo:"), 3) << byType;
  EXPECT_LT(byType.find("Sin unidad"), byType.find("Caseta")) << byType;
  EXPECT_EQ(after(byType, "Suma total:"), "450.00") << byType;
  EXPECT_NE(byType.find("Acreedor / Unidad"), std::string::npos) << byType;

  const std::string byDate = printed([] { expenses::ReporteGastosFecha(""); }, "fecha.txt");
  EXPECT_EQ(occurrences(byDate, "Suma por"), 0) << byDate;
  EXPECT_LT(byDate.find("01/03/2024"), byDate.find("04/03/2024")) << byDate;
  EXPECT_EQ(after(byDate, "Suma total:"), "450.00") << byDate;

  const std::string byCreditor =
      printed([] { expenses::ReporteGastosAcreedor(""); }, "acreedor.txt");
  EXPECT_EQ(occurrences(byCreditor, "Acreedor:"), 3) << byCreditor;
  EXPECT_NE(byCreditor.find("GONE"), std::string::npos) << byCreditor;
  EXPECT_EQ(after(byCreditor.substr(byCreditor.find("GONE")), "Suma por acreedor:"), "-0.25")
      << byCreditor;
}

TEST_F(ReportesGastosTest, TheFilterHoldsAndNothingSelectedOpensNoPreview) {
  const std::string text =
      printed([] { expenses::ReporteGastosFecha(" gdi:unidad = 'U02'"); }, "u02.txt");
  EXPECT_EQ(after(text, "Suma total:"), "300.00") << text;
  testutil::expectNoPreview([] { expenses::ReporteGastosUnidad(" gdi:unidad = 'NADIE'"); });
}

}  // namespace
