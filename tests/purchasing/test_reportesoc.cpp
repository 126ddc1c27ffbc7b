// The purchase-order reports through their preview to text: the groups with
// their sums, "Suma total:", the orders a key leaves out, and no preview
// when nothing passes the filter.

#include <gtest/gtest.h>

#include <sstream>

#include "orders_fixture.h"
#include "purchasing/reportesoc.h"
#include "testutil/files.h"

namespace {

using dict::OCO;
using octest::day;
using testutil::occurrences;

// Prints the same four orders grouped by creditor, by status and by date, and checks the order of
// the groups and their sums. SetUp stores the orders once per test, so all three reports must
// reach the same total: 10.00 + 200.00 + 1,300.25 + 7.00 = 1,517.25. linesWith picks the lines
// holding a label in print order, which lets a test address the nth group or sum by index. A
// changed or added order in SetUp therefore shifts the expected figures of every test here.
std::vector<std::string> linesWith(const std::string& text, const std::string& what) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(what) != std::string::npos) out.push_back(line);
  return out;
}

class ReportesOCTest : public octest::PrintTest {
 protected:
  void SetUp() override {
    PrintTest::SetUp();
    // The function passed to order adjusts the shared OCO record. This one sets only the date, so
    // its status stays the PENDIENTE that the status report expects as its last group.
    order("A02", "10.00", [] { OCO.FECHA = day(2014, 2, 1); });
    order("A01", "200.00", [] { OCO.ESTATUS = "AUTORIZADA"; });
    order("A01", "1300.25", [] { OCO.ESTATUS = "PARCIALMENTE SURTIDA"; });
    // A creditor no company has, no date and no status.
    order("ZZZ", "7.00", [] {
      OCO.ESTATUS = "";
      OCO.FECHA = 0;
    });
  }
};

TEST_F(ReportesOCTest, ByCreditorEachHasItsSumAndTheTotalAddsThemUp) {
  const std::string text = printText([] { purchasing::ReporteOCAcreedor(""); }, "acreedor.txt");
  EXPECT_NE(text.find("Ordenes de compra por acreedor"), std::string::npos) << text;
  const std::vector<std::string> groups = linesWith(text, "Acreedor:");
  ASSERT_EQ(groups.size(), 3u) << text;
  EXPECT_NE(groups[0].find("Llantera Alfa"), std::string::npos) << groups[0];
  EXPECT_NE(groups[2].find("ZZZ"), std::string::npos) << "a code of no company: its own group";
  const std::vector<std::string> sums = linesWith(text, "Suma por acreedor:");
  ASSERT_EQ(sums.size(), 3u) << text;
  // Groups follow the creditor code, not the order of entry: A01 comes first with 200.00 +
  // 1,300.25 = 1,500.25, although A02 was stored before it.
  EXPECT_NE(sums[0].find("1,500.25"), std::string::npos) << sums[0];
  EXPECT_NE(sums[1].find("10.00"), std::string::npos) << sums[1];
  EXPECT_NE(sums[2].find("7.00"), std::string::npos) << sums[2];
  const std::vector<std::string> total = linesWith(text, "Suma total:");
  ASSERT_EQ(total.size(), 1u) << text;
  EXPECT_NE(total[0].find("1,517.25"), std::string::npos) << total[0];
  // The status is cut to ten characters.
  EXPECT_EQ(occurrences(text, "PARCIALMEN"), 1);
  EXPECT_EQ(occurrences(text, "PARCIALMENT"), 0);
}

TEST_F(ReportesOCTest, ByStatusOrdersWithoutAStatusComeFirstAndTheStatusShowsWhole) {
  const std::string text = printText([] { purchasing::ReporteOCestatus(""); }, "estatus.txt");
  const std::vector<std::string> groups = linesWith(text, "Estatus:");
  ASSERT_EQ(groups.size(), 4u) << text;
  // Finding nothing but spaces after the colon means that the heading is printed with an empty
  // status, so the order without one is still listed and summed.
  EXPECT_EQ(groups[0].find_first_not_of(' ', groups[0].find(':') + 1), std::string::npos)
      << groups[0];
  EXPECT_NE(groups[1].find("AUTORIZADA"), std::string::npos);
  EXPECT_NE(groups[2].find("PARCIALMENTE SURTIDA"), std::string::npos);
  EXPECT_NE(groups[3].find("PENDIENTE"), std::string::npos);
  EXPECT_EQ(linesWith(text, "Suma por estatus:").size(), 4u);
  const std::vector<std::string> total = linesWith(text, "Suma total:");
  ASSERT_EQ(total.size(), 1u);
  EXPECT_NE(total[0].find("1,517.25"), std::string::npos) << total[0];
  EXPECT_EQ(occurrences(text, "ZZZ"), 1);
}

TEST_F(ReportesOCTest, ByDateTheUndatedOrderComesFirstAndTheFilterSelects) {
  const std::string text = printText([] { purchasing::ReporteOCFecha(""); }, "fecha.txt");
  EXPECT_EQ(occurrences(text, "Suma por"), 0);
  const std::vector<std::string> total = linesWith(text, "Suma total:");
  ASSERT_EQ(total.size(), 1u) << text;
  EXPECT_NE(total[0].find("1,517.25"), std::string::npos) << total[0];
  // The creditor stands in for the order here: ZZZ belongs to the undated one, and a date of 0
  // sorts before every real date.
  EXPECT_LT(text.find("ZZZ"), text.find("Llantera Alfa"));
  EXPECT_EQ(occurrences(text, "01/03/2014"), 1) << "the working date after Fecha:";

  // The filter compares the date as a plain number, so the day value is written into the text in
  // digits. Only the order of A02 has that date, which leaves a total of 10.00.
  const std::string one = printText(
      [] { purchasing::ReporteOCFecha("oco:Fecha = " + std::to_string(day(2014, 2, 1))); },
      "uno.txt");
  const std::vector<std::string> sum = linesWith(one, "Suma total:");
  ASSERT_EQ(sum.size(), 1u) << one;
  EXPECT_NE(sum[0].find("10.00"), std::string::npos) << sum[0];
  testutil::expectNoPreview([] { purchasing::ReporteOCestatus("oco:Acreedor = 'NADA'"); });
}

}  // namespace
