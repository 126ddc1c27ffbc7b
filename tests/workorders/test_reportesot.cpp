// The work-order reports through their preview to text: the groups with
// their "Subtotal:" footers, the closing totals, the page header on every
// page, and no preview when nothing passes the filter.

#include <gtest/gtest.h>

#include <sstream>

#include "testutil/files.h"
#include "workorders/reportesot.h"
#include "workorders_fixture.h"

namespace {

using dict::OTP;
using testutil::occurrences;
using wotest::day;
using wotest::dec;

// The lines of a text that hold `what`.
std::vector<std::string> linesWith(const std::string& text, const std::string& what) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(what) != std::string::npos) out.push_back(line);
  return out;
}

// Stores four orders whose sums the tests compare: spare parts 10.00 + 100.00 + 250.50 + 5.00 =
// 365.50, labour 4 x 1.00 = 4.00 and totals 30.00 + 200.00 + 300.25 + 7.00 = 537.25. The two
// orders of A01 differ in status, so they share a group by vehicle but not by status.
class ReportesOTTest : public wotest::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // Gives back a function that fills the order buffer when it is called. The orders that need a
    // status as well call it on the spot and then set the status.
    auto money = [](const char* spare, const char* total) {
      return [=] {
        OTP.TOTALREFACCIONES = dec(spare);
        OTP.TOTALMANOOBRA = dec("1.00");
        OTP.TOTAL = dec(total);
      };
    };
    // B02 is stored before A01, so groups in the order of entry would fail the subtotals expected
    // below.
    order("B02", "0", money("10.00", "30.00"));
    order("A01", "0", money("100.00", "200.00"));
    order("A01", "0", [&] {
      money("250.50", "300.25")();
      OTP.ESTATUS = "CERRADA";
    });
    order("ZZZ", "0", [&] {
      money("5.00", "7.00")();
      OTP.ESTATUS = "";
    });
  }
};

TEST_F(ReportesOTTest, ByVehicleEachVehicleHasItsSubtotalAndTheTotalAddsThemUp) {
  const std::string text = printText([] { workorders::reporteOTunidad(""); }, "unidad.txt");
  EXPECT_NE(text.find("Ordenes de trabajo por unidad"), std::string::npos) << text;
  const std::vector<std::string> subtotals = linesWith(text, "Subtotal:");
  ASSERT_EQ(subtotals.size(), 3u) << text;
  // A01 comes first with both its orders: 100.00 + 250.50 = 350.50 and 200.00 + 300.25 = 500.25.
  // B02 and ZZZ follow with one order each.
  EXPECT_NE(subtotals[0].find("350.50"), std::string::npos) << subtotals[0];
  EXPECT_NE(subtotals[0].find("500.25"), std::string::npos) << subtotals[0];
  EXPECT_NE(subtotals[1].find("30.00"), std::string::npos) << subtotals[1];
  EXPECT_NE(subtotals[2].find("7.00"), std::string::npos) << subtotals[2];
  // The search is case-sensitive, so "Total:" does not match the "Subtotal:" lines.
  const std::vector<std::string> total = linesWith(text, "Total:");
  ASSERT_EQ(total.size(), 1u) << text;
  EXPECT_NE(total[0].find("365.50"), std::string::npos) << total[0];
  EXPECT_NE(total[0].find("537.25"), std::string::npos) << total[0];
  EXPECT_NE(total[0].find("4.00"), std::string::npos) << "the labour sum: " << total[0];
  // A code without its vehicle heads its group with no description.
  EXPECT_EQ(linesWith(text, "Unidad:").size(), 3u);
  EXPECT_EQ(linesWith(text, "Camión de volteo").size(), 1u);
}

TEST_F(ReportesOTTest, ByDateThereAreNoGroupsAndTheTotalsHaveNoLabel) {
  const std::string text = printText([] { workorders::reporteOTfecha(""); }, "fecha.txt");
  EXPECT_NE(text.find("Ordenes de trabajo por fecha"), std::string::npos) << text;
  EXPECT_EQ(occurrences(text, "Subtotal:"), 0);
  EXPECT_EQ(occurrences(text, "Total:"), 0);
  // With no label to look for, the closing line is found by its amount.
  EXPECT_EQ(linesWith(text, "537.25").size(), 1u) << text;
  EXPECT_EQ(linesWith(text, "Camioneta de reparto").size(), 1u);
}

TEST_F(ReportesOTTest, ByStatusAnEmptyStatusIsAGroupOfItsOwn) {
  // The filter drops the 30.00 of B02, which leaves 537.25 - 30.00 = 507.25 for the total.
  const std::string text =
      printText([] { workorders::reporteOTestatus("otp:Unidad <> 'B02'"); }, "estatus.txt");
  const std::vector<std::string> groups = linesWith(text, "Estatus:");
  ASSERT_EQ(groups.size(), 3u) << text;
  EXPECT_EQ(groups[0].find("ABIERTA"), std::string::npos) << "the empty status comes first";
  EXPECT_NE(groups[1].find("ABIERTA"), std::string::npos);
  EXPECT_NE(groups[2].find("CERRADA"), std::string::npos);
  const std::vector<std::string> total = linesWith(text, "Total:");
  ASSERT_EQ(total.size(), 1u);
  EXPECT_NE(total[0].find("507.25"), std::string::npos) << total[0];
}

TEST_F(ReportesOTTest, ManyPagesRepeatTheHeaderAndAFilterOfNothingShowsNoPreview) {
  for (int i = 0; i < 120; ++i) order("B02", "1.00");
  const std::string text = printText([] { workorders::reporteOTfecha(""); }, "largo.txt");
  // The page label gives the number of pages, and the other header texts must occur exactly as
  // often, so the test does not depend on how many orders fit on a page.
  const int pages = occurrences(text, "Página:");
  EXPECT_GE(pages, 3) << text;
  EXPECT_EQ(occurrences(text, "Transportes del Norte"), pages);
  EXPECT_EQ(occurrences(text, "01/03/2014"), pages) << "the working date on every page";

  testutil::expectNoPreview([] { workorders::reporteOTunidad("otp:Unidad = 'NADA      '"); });
}

}  // namespace
