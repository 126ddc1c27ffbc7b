// The claims list with the real claim form, and the printout of the
// selected claim.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "claims/browsesiniestros.h"
#include "claims_fixture.h"
#include "classlib/inimanager.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"

namespace {

using claimstest::day;

// Drives the claims list with steps queued on an rt::TestDriver, which play once run() opens
// claims::BrowseSiniestros. The tests share three claims whose numbers do not follow their dates,
// so order by number can be told from order by date. What the window shows is checked within the
// steps; stored rows, the screenshot and the printed text are checked after the run.
constexpr const char* kList = "?Browse:1";

class BrowseSiniestrosTest : public claimstest::ClaimsTest {
 protected:
  // Three claims; the second's vehicle, driver and insurer are gone.
  void addClaims() {
    // Claims are numbered in the order of these calls, 1 to 3, while their dates run 10, 2 and 5
    // March. Expected rows and picks rely on that, so a new claim belongs at the end.
    addClaim({day(2024, 3, 10), "U01", "C1", "CHOQUE", "A1", "12500.50", "10000", "2500.50",
              "Golpe trasero", "Periférico Norte"});
    // None of U99, C9 and Z9 is among the rows the fixture adds, so their names must come out
    // blank.
    addClaim({day(2024, 3, 2), "U99", "C9", "ROBO", "Z9", "-300", "0", "0", "", "Calle Hidalgo"});
    addClaim({day(2024, 3, 5), "U02", "C2", "CRISTALES", "", "800", "800", "0", "Parabrisas",
              "Autopista del Sol"});
  }
};

// Picking claim 2 must empty the description, which shows that the field follows the selection.
// The search for AUTOPISTA must find "Autopista del Sol" in row 3 whatever the case of its
// letters.
TEST_F(BrowseSiniestrosTest, ClaimsByNumberWithTheirNamesAndDescription) {
  addClaims();
  rt::TestDriver d;
  d.wait("BrowseSiniestros")
      .expect("caption", "Registro de siniestros")
      .expect("value", "?Tab:1", "Por Id")
      .expect("row", kList,
              "1: 1 | 10/03/2024 | 10:30 | U01 | Camión de reparto | C1 | Juan Pérez | CHOQUE | "
              "Periférico Norte")
      .expect("row", kList, "2: 2 | 02/03/2024 | 10:30 | U99 |  | C9 |  | ROBO | Calle Hidalgo")
      .expect("value", "?SIN:DESCRIPCION", "Golpe trasero")
      .pick(kList, 2)
      .expect("value", "?SIN:DESCRIPCION", "")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control(kList));
        // A failed ASSERT leaves only this lambda, which is enough to keep the loop from indexing
        // rows that are not there.
        ASSERT_EQ(rows.size(), 3u);
        // r counts from 0, so rows 1 and 3 are striped and row 2 is white; the failure message
        // gives the row counted from 1.
        for (std::size_t r = 0; r < 3; ++r)
          for (const rt::ListCell& c : rows[r])
            EXPECT_EQ(c.background, r % 2 == 0 ? cl::kStripeColour : cl::kWhite) << r + 1;
      })
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Lugar")
      .set("?Dato", "AUTOPISTA")
      .press("?Encontrar")
      .wait("BrowseSiniestros")
      .expect("selected", kList, "3")
      .screenshot(path("browsesiniestros.png"))
      .press("?Close");
  ASSERT_TRUE(d.run(claims::BrowseSiniestros)) << d.error() << "\n" << d.transcriptText();
  // The picture exists only after the run has played the screenshot step.
  keepScreenshot(path("browsesiniestros.png"));
}

// A new claim dated before the others still comes last, by its number, and
// is selected.
TEST_F(BrowseSiniestrosTest, NewClaimStaysInNumberOrderAndDeleteAsks) {
  addClaims();
  rt::TestDriver d;
  d.wait("BrowseSiniestros")
      .press("?Insert:3")
      .wait("UpdateSiniestros")
      .set("?SIN:FECHA", "01/01/2024")
      .set("?SIN:TIPO", "ROBO")
      .press("?OK")
      .wait("BrowseSiniestros")
      .expect("rows", kList, "4")
      .expect("selected", kList, "4")
      .expect("row", kList, "4: 4 | 01/01/2024 |  |  |  |  |  | ROBO | ")
      .pick(kList, 1)
      .press("?Delete:3")
      .answer("No", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", kList, "4")
      .press("?Close");
  ASSERT_TRUE(d.run(claims::BrowseSiniestros)) << d.error() << "\n" << d.transcriptText();
  // Counts the stored rows, so answering No must have left the table as it was, not just the list.
  EXPECT_EQ(claims(), 4);
}

// The printout of the selected claim: its insurer and amounts; an insurer
// that is not there prints blank.
TEST_F(BrowseSiniestrosTest, PrintsTheSelectedClaim) {
  addClaims();
  cl::iniManager().Init(path("DemoMarvesta.INI"));
  // Each dialog takes the next answer, so claim 1 prints to uno.txt and claim 2 to dos.txt.
  dialogAnswers = {path("uno.txt"), path("dos.txt")};
  rt::TestDriver d;
  d.wait("BrowseSiniestros")
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseSiniestros")
      .pick(kList, 2)
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseSiniestros")
      .press("?Close");
  ASSERT_TRUE(d.run(claims::BrowseSiniestros)) << d.error() << "\n" << d.transcriptText();
  cl::iniManager().Kill();
  const std::string one = testutil::slurp(path("uno.txt"));
  for (const char* s : {"Transportes del Norte", "Siniestro ocurrido", "Fecha:", "10/03/2024",
                        "Hora:", "10:30", "Camión de reparto", "Juan Pérez", "Periférico Norte",
                        "CHOQUE", "Aseguradora:", "Seguros Atlas", "Agente:", "Lic. Ramos",
                        "Monto daños:", "12,500.50", "10,000.00", "2,500.50", "Golpe trasero"})
    EXPECT_NE(one.find(s), std::string::npos) << s << "\n" << one;
  // The printout of a single claim carries no page number.
  EXPECT_EQ(one.find("Página"), std::string::npos) << one;
  const std::string two = testutil::slurp(path("dos.txt"));
  EXPECT_NE(two.find("-300.00"), std::string::npos) << two;
  // Claim 2 names insurer Z9, which has no row. "Seguros" would mean that the insurer of claim 1
  // had been carried over from the first printout, as "Golpe trasero" would for its description.
  EXPECT_EQ(two.find("Seguros"), std::string::npos) << two;
  EXPECT_EQ(two.find("Golpe trasero"), std::string::npos) << two;
}

}  // namespace
