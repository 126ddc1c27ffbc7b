// The claims reports, run through their preview to the text writer and
// read back: each group's sums, the report's sums, and the claim's block.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "claims/reportesiniestros.h"
#include "claims_fixture.h"
#include "classlib/inimanager.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/nopreview.h"

namespace {

using claimstest::day;
using testutil::occurrences;

class ReporteSiniestrosTest : public claimstest::ClaimsTest {
 protected:
  // U01/C1 ROBO and U01/C2 CHOQUE, U02/C1 CHOQUE, and a claim without a
  // type whose insurer is a workshop.
  void SetUp() override {
    ClaimsTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    addClaim({day(2024, 3, 10), "U01", "C1", "ROBO", "A1", "1000.10", "800.00", "200.10",
              "Se llevaron la unidad"});
    addClaim({day(2024, 3, 2), "U02", "C1", "CHOQUE", "A2", "500.00", "0", "500.00"});
    addClaim({day(2024, 3, 10), "U01", "C2", "CHOQUE", "Z9", "250.25", "250.25", "0"});
    addClaim({day(2024, 3, 5), "U02", "C2", "", "T1", "10.00", "5.00", "5.00"});
  }
  void TearDown() override {
    cl::iniManager().Kill();
    ClaimsTest::TearDown();
  }

  std::string print(const std::function<void()>& report) {
    dialogAnswers = {path("salida.txt")};
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    EXPECT_TRUE(d.run(report)) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty());
    return testutil::slurp(path("salida.txt"));
  }

  static bool inOrder(const std::string& text, const std::vector<const char*>& parts) {
    std::size_t at = 0;
    for (const char* p : parts) {
      at = text.find(p, at);
      if (at == std::string::npos) return false;
      ++at;
    }
    return true;
  }
};

// Each vehicle's footer sums its own claims; "Sumas:" once, at the end,
// with every claim's amounts.
TEST_F(ReporteSiniestrosTest, ByVehicleSumsEachGroupAndTheWholeReport) {
  const std::string t = print([] { claims::ReporteSiniestrosUnidad(""); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  for (const char* s : {"Transportes del Norte", "Reporte de siniestros por unidad",
                        "Página:", "15/03/2024", "Lugar:", "Carretera federal 57",
                        "Aseguradora:", "Seguros Atlas", "Se llevaron la unidad", "Cobertura:"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(occurrences(t, "Sumas por unidad:"), 2) << t;
  EXPECT_EQ(occurrences(t, "Sumas:"), 1) << t;
  EXPECT_TRUE(inOrder(t, {"Unidad:", "U01", "Camión de reparto", "1,000.10", "250.25",
                          "Sumas por unidad:", "1,250.35", "1,050.25", "200.10", "Unidad:", "U02",
                          "Sumas por unidad:", "510.00", "5.00", "505.00", "Sumas:", "1,760.35",
                          "1,055.25", "705.10"}))
      << t;
  // An insurer code that names a workshop prints its name.
  EXPECT_NE(t.find("Taller Central"), std::string::npos) << t;
}

// Claims of one type are summed apart from the others, whatever their
// vehicle; the claim without a type comes first, under a blank type.
TEST_F(ReporteSiniestrosTest, ByTypeNeverSumsTwoTypesTogether) {
  const std::string t = print([] { claims::ReporteSiniestrosTipo(""); });
  EXPECT_EQ(occurrences(t, "Sumas por tipo:"), 3) << t;
  EXPECT_TRUE(inOrder(
      t, {"Taller Central", "Sumas por tipo:", "10.00", "CHOQUE", "Sumas por tipo:", "750.25",
          "250.25", "500.00", "ROBO", "Sumas por tipo:", "1,000.10", "Sumas:", "1,760.35"}))
      << t;
}

// By date there is no group header: a day ends with its footer.
TEST_F(ReporteSiniestrosTest, ByDateAndByDriverCloseEveryGroupWithItsSums) {
  std::string t = print([] { claims::ReporteSiniestrosFecha(""); });
  EXPECT_EQ(occurrences(t, "Sumas por fecha:"), 3) << t;
  // Each page's header has one, each claim's block one.
  EXPECT_EQ(occurrences(t, "Fecha:"), occurrences(t, "Página:") + 4) << t;
  EXPECT_TRUE(inOrder(
      t, {"02/03/2024", "Sumas por fecha:", "500.00", "05/03/2024", "Sumas por fecha:", "10.00",
          "10/03/2024", "10/03/2024", "Sumas por fecha:", "1,250.35", "Sumas:", "1,760.35"}))
      << t;

  t = print([] { claims::ReporteSiniestrosChofer(" sin:unidad = 'U02'"); });
  EXPECT_EQ(occurrences(t, "Sumas por chofer:"), 2) << t;
  EXPECT_TRUE(inOrder(
      t, {"Chofer:", "C1", "Juan Pérez", "Sumas por chofer:", "500.00", "Chofer:", "C2",
          "María López", "Sumas por chofer:", "10.00", "Sumas:", "510.00", "5.00", "505.00"}))
      << t;
}

// A claim's block never splits: the blocks of one report stand whole on
// their pages.
TEST_F(ReporteSiniestrosTest, ABlockThatDoesNotFitMovesWholeToTheNextPage) {
  for (int i = 0; i < 6; ++i)
    addClaim({day(2024, 3, 20), "U01", "C1", "ROBO", "A1", "1", "1", "0", "Bloque"});
  const std::string t = print([] { claims::ReporteSiniestrosUnidad(" sin:Fecha >= 0"); });
  // Every block's date line and its amounts line stand on one page.
  for (std::size_t at = t.find("Fecha:"); at != std::string::npos; at = t.find("Fecha:", at + 1)) {
    const std::size_t end = t.find("Deducible:", at);
    ASSERT_NE(end, std::string::npos) << t;
    const std::size_t pageEnd = t.find('\f', at);
    EXPECT_TRUE(pageEnd == std::string::npos || pageEnd > end) << at << "\n" << t;
  }
  EXPECT_GT(occurrences(t, "Página:"), 1) << t;
}

TEST_F(ReporteSiniestrosTest, NothingSelectedOpensNoPreview) {
  testutil::expectNoPreview([] { claims::ReporteSiniestrosTipo("sin:Fecha = 1"); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

}  // namespace
