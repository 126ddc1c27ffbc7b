// The printed kardex and the printed stock through their preview: as text,
// the kardex's part groups with their sums and no grand total, the stock's
// lines in code order with the values and one "Total:", no preview when
// nothing passes the filter, and the title their PDF and HTML files carry.

#include <gtest/gtest.h>

#include <functional>
#include <sstream>

#include "purchasing/reporteinvref.h"
#include "purchasing/reportekardex.h"
#include "stock_fixture.h"
#include "testutil/files.h"

namespace {

using stocktest::day;
using testutil::occurrences;

// Stores a few parts and movements, prints them through the preview and checks the resulting text
// or file. Text checks either count and compare positions in the whole print or use linesWith,
// which returns the matching lines in print order, so that an index stands for the nth group or
// sum. The file checks drive the preview window themselves to choose the output format. Each test
// fills its own tables before it prints, as the reports read whatever is stored at that moment.
std::vector<std::string> linesWith(const std::string& text, const std::string& what) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    if (line.find(what) != std::string::npos) out.push_back(line);
  return out;
}

class ReportesInventarioTest : public stocktest::StockTest {};

TEST_F(ReportesInventarioTest, TheKardexPrintsOneGroupPerPartWithRowsAndItsOwnSums) {
  part("R001", "Filtro de aceite", "10.00", "10", "5", "3", "12");
  part("R002", "Banda sin movimientos", "7.00", "0", "0", "0", "0");
  movement("R001", day(2014, 3, 1), "EXISTENCIA INICIAL", "10", "0", "10", "10.00", "100.00");
  // This row is stored between those of R001 and has no part record. Two groups in the print
  // therefore show that rows are gathered by part code, not by storage order, and that a failed
  // part lookup does not drop the row.
  movement("ZZ9", day(2014, 3, 4), "PARTE BORRADA", "1", "0", "1", "1.00", "1.00");
  movement("R001", day(2014, 3, 5), "COMPRA 1", "5", "0", "15", "10.00", "50.00");
  movement("R001", day(2014, 3, 9), "REPARACION 7", "0", "3", "12", "10.00", "30.00");
  const std::string text = printText(purchasing::reporteKardex, "kardex.txt");
  EXPECT_EQ(occurrences(text, "Kardex de refacciones"), 1) << text;
  EXPECT_EQ(occurrences(text, "Transportes del Norte"), 1);
  EXPECT_EQ(occurrences(text, "01/03/2014"), 2) << "the working date and the opening row";
  const std::vector<std::string> groups = linesWith(text, "Refacción:");
  ASSERT_EQ(groups.size(), 2u) << text;
  EXPECT_NE(groups[0].find("R001"), std::string::npos) << groups[0];
  EXPECT_NE(groups[0].find("Filtro de aceite"), std::string::npos) << groups[0];
  EXPECT_NE(groups[1].find("ZZ9"), std::string::npos) << "a part that is gone prints its code";
  EXPECT_EQ(occurrences(text, "Banda sin movimientos"), 0) << "a part without rows";
  const std::vector<std::string> sums = linesWith(text, "Sumas:");
  ASSERT_EQ(sums.size(), 2u) << text;
  // For R001 the entries are 10 + 5 = 15, the exits 3 and the amounts 100 + 50 + 30 = 180: an
  // exit's amount is added, not subtracted.
  for (const char* v : {"15.00", "3.00", "180.00"})
    EXPECT_NE(sums[0].find(v), std::string::npos) << sums[0];
  for (const char* v : {"1.00", "0.00"}) EXPECT_NE(sums[1].find(v), std::string::npos) << sums[1];
  EXPECT_EQ(occurrences(text, "Total"), 0);
  EXPECT_LT(text.find("EXISTENCIA INICIAL"), text.find("REPARACION 7"));
}

// The kardex's PDF and HTML files carry its own title; a report that names
// none keeps "Reporte".
TEST_F(ReportesInventarioTest, TheKardexFilesCarryTheirOwnTitle) {
  part("R001", "Filtro de aceite", "10.00", "10", "0", "0", "10");
  movement("R001", day(2014, 3, 1), "EXISTENCIA INICIAL", "10", "0", "10", "10.00", "100.00");
  struct Case {
    const char* output;
    const char* file;
    std::function<void()> report;
    const char* title;  // as the file writes it
  };
  const Case cases[] = {
      {"PDF", "kardex.pdf", purchasing::reporteKardex, "/Title (reporteKardex)"},
      {"HTML", "kardex.html", purchasing::reporteKardex, "<title>reporteKardex</title>"},
      {"PDF", "stock.pdf", [] { purchasing::reporteInvRef(""); }, "/Title (Reporte)"},
      {"HTML", "stock.html", [] { purchasing::reporteInvRef(""); }, "<title>Reporte</title>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // The fixture's out_ has to name this case's file before the run, because the same name is
    // read back below.
    out_ = c.file;
    rt::TestDriver d;
    // These calls only queue the steps; they are played when run starts the report.
    d.wait("PrintPreview").set("?Output", c.output).press("?Print");
    ASSERT_TRUE(d.run(c.report)) << d.error();
    EXPECT_NE(testutil::slurp(path(c.file)).find(c.title), std::string::npos) << c.title;
  }
}

TEST_F(ReportesInventarioTest, TheStockPrintsEachPartsValueInCodeOrderAndOneTotal) {
  // The first three parts are each worth 0.10 x 0.33 = 0.033, a fraction of a cent that shows how
  // the total is rounded. They are stored out of code order, so the sorting has to come from the
  // report.
  part("C", "Tercera", "0.10", "0", "0.33", "0", "0.33");
  part("A", "Primera", "0.10", "0.33", "0", "0", "0.33");
  part("B", "Segunda", "0.10", "0", "1", "0.67", "0.33");
  part("N", "Negativa", "12.50", "2", "0", "6", "-4");
  part("", "Sin código", "100.00", "0", "5", "0", "5");
  // Forty parts without stock push the print over several pages and leave the total unchanged.
  // Starting at 100 keeps the codes equally long, and their P places them after N.
  for (int i = 0; i < 40; ++i) {
    const std::string code = "P" + std::to_string(100 + i);
    part(code.c_str(), "Relleno", "1.00", "0", "0", "0", "0");
  }
  const std::string text = printText([] { purchasing::reporteInvRef(""); }, "stock.txt");
  EXPECT_GE(occurrences(text, "Inventario de refacciones"), 2) << "several pages";
  // Column headings and page numbers must occur equally often, so no page goes without its
  // headings.
  EXPECT_EQ(occurrences(text, "Costo unitario"), occurrences(text, "Página:"));
  // The part without a code first, in the total too.
  EXPECT_EQ(occurrences(text, "Sin código"), 1);
  EXPECT_LT(text.find("Sin código"), text.find("Primera"));
  EXPECT_LT(text.find("Primera"), text.find("Segunda"));
  EXPECT_LT(text.find("Tercera"), text.find("Negativa"));
  EXPECT_NE(linesWith(text, "Negativa")[0].find("-50.00"), std::string::npos) << text;
  const std::vector<std::string> total = linesWith(text, "Total:");
  ASSERT_EQ(total.size(), 1u) << text;
  // The values are 500.00 for the part without a code, -50.00 for the negative one and 0.03 for
  // each of the three small ones, giving 450.09. Adding the unrounded 0.033 three times and
  // rounding at the end would give 450.10.
  EXPECT_NE(total[0].find("450.09"), std::string::npos) << total[0];
  EXPECT_GT(text.find("Total:"), text.rfind("Relleno")) << "after the last part";
}

TEST_F(ReportesInventarioTest, AFilterThatNoPartPassesShowsNoPreview) {
  part("A", "Primera", "1.00", "0", "1", "0", "1");
  testutil::expectNoPreview([] { purchasing::reporteInvRef("ref:codigo = 'NADA'"); });
}

}  // namespace
