// The purchase reports by date, by purchase order and by creditor.

#include <gtest/gtest.h>

#include "purchases_fixture.h"
#include "purchasing/reportecompras.h"
#include "runtime/testdriver.h"
#include "testutil/nopreview.h"

namespace {

using testutil::occurrences;

class ReporteComprasTest : public purchasestest::PurchasesTest {};

TEST_F(ReporteComprasTest, ByDateListsEveryPurchaseUndatedFirstWithTheTotal) {
  fourPurchases();
  const std::string text = printText([] { purchasing::ReporteComprasFecha(""); });
  ASSERT_FALSE(text.empty());
  for (const char* s : {"Transportes del Norte", "Compras por fecha", "Página:", "O. Compra",
                        "Refaccionaria Central", "Suma total:", "1,147.50"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  EXPECT_LT(text.find("7.00"), text.find("40.00")) << text;
  EXPECT_LT(text.find("40.00"), text.find("100.00")) << text;
}

// The purchases without an order come first in the report by order, and
// in its total; the purchases of one order follow one another.
TEST_F(ReporteComprasTest, ByOrderPrintsThePurchasesWithoutAnOrderFirst) {
  fourPurchases();
  const std::string text = printText([] { purchasing::ReporteComprasOrden(""); });
  ASSERT_FALSE(text.empty());
  EXPECT_NE(text.find("Compras por orden de compra"), std::string::npos) << text;
  EXPECT_LT(text.find("40.00"), text.find("1,000.50")) << text;
  EXPECT_LT(text.find("100.00"), text.find("7.00")) << text;
  EXPECT_NE(text.find("1,147.50"), std::string::npos) << text;
  EXPECT_EQ(occurrences(text, "Suma total:"), 1) << text;
}

// Each creditor's sum under its group; a code of no company in a group of
// its own; the groups add up to the total.
TEST_F(ReporteComprasTest, ByCreditorSumsEachGroup) {
  fourPurchases();
  const std::string text = printText([] { purchasing::ReporteComprasAcreedor(""); });
  ASSERT_FALSE(text.empty());
  EXPECT_EQ(occurrences(text, "Acreedor:"), 3) << text;
  EXPECT_EQ(occurrences(text, "Suma por acreedor:"), 3) << text;
  for (const char* s :
       {"Refaccionaria Central", "1,100.50", "Llantas y Rines", "40.00", "ZZZ", "7.00", "1,147.50"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  EXPECT_LT(text.find("1,100.50"), text.find("Llantas y Rines")) << text;
}

TEST_F(ReporteComprasTest, NoPurchasePassingTheFilterOpensNoPreview) {
  fourPurchases();
  testutil::expectNoPreview([] { purchasing::ReporteComprasFecha(" comp:Acreedor = 'NADIE'"); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

}  // namespace
