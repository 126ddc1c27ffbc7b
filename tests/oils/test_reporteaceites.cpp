// The oil reports and the printout of one load, run through their preview
// to the text writer and read back.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "classlib/inimanager.h"
#include "oils/browseaceites.h"
#include "oils/reporteaceites.h"
#include "oils_fixture.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/nopreview.h"

namespace {

using oilstest::day;
using testutil::occurrences;

// Answers the file dialog with a fixed path, so that the preview can write a report as text and
// the test can read it back.
class ReporteAceitesTest : public oilstest::OilsTest {
 protected:
  void SetUp() override {
    OilsTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    // No dialog is shown: whoever asks for a file name gets salida.txt, the file that print reads.
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path("salida.txt"));
    });
    addLoad({day(2024, 3, 10), "U02", "ACE-15W40", "MOTOR", "2", "40", "80"});
    // The amount is 35 although 1 x 40 would be 40, so the totals show that the stored amounts are
    // added and nothing is calculated again.
    addLoad({day(2024, 3, 2), "U01", "ACE-15W40", "MOTOR", "1", "40", "35"});
    addLoad({day(2024, 3, 5), "U01", "ACE-ATF", "TRANSMISION", "1.5", "20", "30"});
    // This oil is not in the catalogue, but its 12.50 belongs in the totals: 80 + 35 + 30 + 12.50
    // is 157.50.
    addLoad({day(2024, 3, 7), "U02", "ACE-BORRADO", "TRANSMISION", "1", "12.5", "12.50"});
  }
  // The responder holds a pointer to this fixture, so the old one is put back before the fixture
  // goes.
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    OilsTest::TearDown();
  }

  // The report's text, written from its preview; empty when none opened.
  std::string print(const std::function<void()>& report) {
    // EXPECT and not ASSERT below, because a function that returns a value cannot use ASSERT. The
    // text is read at once, as the next print writes to the same file.
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    EXPECT_TRUE(d.run(report)) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty());
    return testutil::slurp(path("salida.txt"));
  }

  // Compares the first place of each text, and is false when either is missing, so it also proves
  // that both were printed.
  static bool before(const std::string& text, const char* a, const char* b) {
    std::size_t i = text.find(a), j = text.find(b);
    return i != std::string::npos && j != std::string::npos && i < j;
  }

  pf::FileDialogResponder oldDialog_;
};

TEST_F(ReporteAceitesTest, ByVehiclePrintsEachGroupsSubtotalAndOneTotal) {
  const std::string t = print([] { oils::reporteAYLunidad(""); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  for (const char* s :
       {"Transportes del Norte", "15/03/2024", "Aceites y otros líquidos por unidad",
        "Página:", "Concepto", "Recorrido", "12,345.00", "KILOMETROS", "U.M."})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  // Two vehicles have loads, so there are two group headings, each closed by its own subtotal.
  EXPECT_EQ(occurrences(t, "Unidad:"), 2) << t;
  EXPECT_EQ(occurrences(t, "Subtotal:"), 2) << t;
  // The search minds upper and lower case, so "Subtotal:" does not count as "Total:" and just the
  // grand total is found.
  EXPECT_EQ(occurrences(t, "Total:"), 1) << t;
  // U01: 35.00 + 30.00 before U02's heading; U02: 80.00 + 12.50; all.
  EXPECT_TRUE(before(t, "Camión de reparto", "65.00")) << t;
  EXPECT_TRUE(before(t, "65.00", "Camioneta")) << t;
  EXPECT_TRUE(before(t, "Camioneta", "92.50")) << t;
  // The grand total comes after the last subtotal and is the sum of both: 65.00 + 92.50.
  EXPECT_TRUE(before(t, "92.50", "157.50")) << t;
  // The oil's type under its description.
  EXPECT_TRUE(before(t, "Aceite de transmisión", "TRANSMISION\n")) << t;
}

// One group per oil in code order, headed by its description and its first
// load's type; an oil gone from the catalogue heads its group blank and its
// amount still counts.
TEST_F(ReporteAceitesTest, ByOilGroupsEveryLoadOfAnOilUnderIt) {
  const std::string t = print([] { oils::reporteAYLaceite(""); });
  // The groups are ACE-15W40 with 80 + 35 = 115.00, ACE-ATF with 30.00 and the missing ACE-BORRADO
  // with 12.50.
  EXPECT_EQ(occurrences(t, "Subtotal:"), 3) << t;
  EXPECT_TRUE(before(t, "Aceite de motor 15W40", "115.00")) << t;
  EXPECT_TRUE(before(t, "115.00", "Aceite de transmisión")) << t;
  EXPECT_NE(t.find("157.50"), std::string::npos) << t;
  // The vehicle U01 has one load in each of the first two groups, so its name is printed twice.
  EXPECT_EQ(occurrences(t, "Camión de reparto"), 2) << t;
}

TEST_F(ReporteAceitesTest, ByDateHasNoSubtotalsAndItsFilterSelects) {
  std::string t = print([] { oils::reporteAYLfecha(""); });
  EXPECT_EQ(occurrences(t, "Subtotal:"), 0) << t;
  EXPECT_TRUE(before(t, "02/03/2024", "10/03/2024")) << t;
  EXPECT_NE(t.find("157.50"), std::string::npos) << t;

  // The code in the filter is padded with blanks to ten characters.
  t = print([] { oils::reporteAYLfecha("ACE:unidad = 'U01       '"); });
  // 80.00 is an amount of U02, which must be gone, while the total shrinks to the 35.00 + 30.00 of
  // U01.
  EXPECT_EQ(t.find("80.00"), std::string::npos) << t;
  EXPECT_NE(t.find("65.00"), std::string::npos) << t;
}

TEST_F(ReporteAceitesTest, NoLoadSelectedOpensNoPreview) {
  // No load has the day 1, so the report finds nothing and ends as cancelled, where a printed one
  // ends as completed.
  testutil::expectNoPreview([] { oils::reporteAYLunidad("ace:Fecha = 1"); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// "Imprimir" on the list prints the selected load on one page.
TEST_F(ReporteAceitesTest, ListPrintsTheSelectedLoadWithTheOdometerAndItsUnit) {
  rt::TestDriver d;
  // By date the list runs 2, 5, 7 and 10 March, so row 2 is the ACE-ATF load of U01 with 1.50 x
  // 20.00 = 30.00.
  d.wait("BrowseAceites")
      .pick("?BROWSE:1", 2)
      .press("?PRINT")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseAceites")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(oils::BrowseAceites)) << d.error() << "\n" << d.transcriptText();
  const std::string t = testutil::slurp(path("salida.txt"));
  for (const char* s :
       {"Carga de aceite", "Transportes del Norte", "Concepto:", "Cambio TRANSMISION", "Fecha:",
        "05/03/2024", "Unidad:", "Camión de reparto", "Recorrido:", "12,345.00  KILOMETROS",
        "Cantidad:", "1.50", "UM:", "LITROS", "Precio unitario:", "20.00", "Importe:", "30.00"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  // 80.00 belongs to the load of 10 March and would show up if the whole list were printed.
  EXPECT_EQ(t.find("80.00"), std::string::npos) << "one load only\n" << t;
}

}  // namespace
