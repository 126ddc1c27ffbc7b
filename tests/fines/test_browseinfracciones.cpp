// The fines list with the real fine form, and the printout of the selected
// fine.

#include <gtest/gtest.h>

#include <string>

#include "classlib/inimanager.h"
#include "fines/browseinfracciones.h"
#include "fines_fixture.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"

namespace {

using finestest::day;

constexpr const char* kList = "?Browse:1";

// Each test adds its fines first, then queues the user's steps on a TestDriver; the window opens
// only when d.run calls the browse procedure. What a step expects is therefore checked during run,
// and the stored records and written files can be looked at only after it.
class BrowseInfraccionesTest : public finestest::FinesTest {
 protected:
  // Three fines; the second's vehicle and driver are gone, the third has
  // neither and a negative amount.
  void addFines() {
    // The order of these calls matters: the tests expect numbers 1, 2 and 3 in this order. The
    // dates (10, 2 and 5 March) are deliberately not ascending, so a list sorted by date would
    // show 2, 3, 1 and fail the row checks.
    addFine({day(2024, 3, 10), "U01", "C1", "VELOCIDAD", "1250.50", 1, "", "Periférico Norte",
             "F-1", 15});
    // The fixture stores only U01, U02, C1 and C2, so the list must show the codes U99 and C9 with
    // blank names beside them.
    addFine({day(2024, 3, 2), "U99", "C9", "SEMAFORO", "800", 0, "", "Calle Hidalgo", "F-2", 30});
    addFine({day(2024, 3, 5), "", "", "ESTACIONAMIENTO", "-300", 0, "", "Centro", "F-3", 0});
  }
};

// No "Ver"; the keys do nothing, a double click changes; the popup offers
// only printing.
TEST_F(BrowseInfraccionesTest, FinesByNumberChangedByADoubleClickOnly) {
  addFines();
  rt::TestDriver d;
  // In an expected row the number before the colon is the position in the list and the next one is
  // the fine's own number; here the two agree because the list is sorted by number.
  d.wait("BrowseInfracciones")
      .expect("caption", "Infracciones")
      .expect("value", "?Tab:1", "Por Id")
      .expect("row", kList,
              "1: 1 | F-1 | 10/03/2024 | U01 | Camión de reparto | C1 | Juan Pérez | "
              "Periférico Norte | Oficial Ruiz | VELOCIDAD | 1,250.50")
      .expect(
          "row", kList,
          "2: 2 | F-2 | 02/03/2024 | U99 |  | C9 |  | Calle Hidalgo | Oficial Ruiz | SEMAFORO | "
          "800.00")
      .expect("row", kList,
              "3: 3 | F-3 | 05/03/2024 |  |  |  |  | Centro | Oficial Ruiz | ESTACIONAMIENTO | "
              "-300.00")
      .check([](rt::Window& w) {
        // The size is asserted first because the loop below indexes three rows.
        const auto& rows = w.listRows(w.control(kList));
        ASSERT_EQ(rows.size(), 3u);
        // Stripes start on the first row: r = 0 and r = 2 carry the stripe colour, while r = 1
        // must have -1. The failure message counts rows from 1, as the list does.
        for (std::size_t r = 0; r < 3; ++r)
          for (const rt::ListCell& c : rows[r])
            EXPECT_EQ(c.background, r % 2 == 0 ? cl::kStripeColour : -1) << r + 1;
      })
      .pick(kList, 2)
      .key(rt::KeyInsert)
      .key(rt::KeyDelete)
      .key(rt::KeyCtrlEnter)
      .activate(kList, 2)
      .wait("UpdateInfracciones")
      .expect("caption", "Modificaciones")
      .set("?INF:IMPORTE", "850")
      .press("?OK")
      .wait("BrowseInfracciones")
      .expect("selected", kList, "2")
      .expect(
          "row", kList,
          "2: 2 | F-2 | 02/03/2024 | U99 |  | C9 |  | Calle Hidalgo | Oficial Ruiz | SEMAFORO | "
          "850.00")
      .screenshot(path("browseinfracciones.png"))
      .press("?Close");
  ASSERT_TRUE(d.run(fines::BrowseInfracciones)) << d.error() << "\n" << d.transcriptText();
  // The picture is written by a step of the script, so it can be checked only after the run.
  keepScreenshot(path("browseinfracciones.png"));
  // The single opening is the double click's; had Insert or Ctrl+Enter opened the form too, the
  // count would be higher.
  EXPECT_EQ(testutil::occurrences(d.transcriptText(), "open UpdateInfracciones"), 1)
      << d.transcriptText();
  EXPECT_EQ(fines(), 3);
}

// A text column is searched anywhere in it; "Importe" is a number: the
// typed value is matched whole, as the column shows it ("80" is not
// "800.00", "800" is).
TEST_F(BrowseInfraccionesTest, FindOnTheAmountMatchesTheWholeShownText) {
  addFines();
  rt::TestDriver d;
  // Row 1 is picked again before each later search, so the selection expected afterwards comes
  // from that search and not from the one before it. The first search also shows that case is
  // ignored: "estacion" finds ESTACIONAMIENTO.
  d.wait("BrowseInfracciones")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Motivo")
      .set("?Dato", "estacion")
      .press("?Encontrar")
      .wait("BrowseInfracciones")
      .expect("selected", kList, "3")
      .pick(kList, 1)
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Importe")
      .set("?Dato", "80")
      .press("?Encontrar")
      .answer("Aceptar", "No hay más coincidencias.")
      .wait("BrowseInfracciones")
      .pick(kList, 1)
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Importe")
      .set("?Dato", "800")
      .press("?Encontrar")
      .wait("BrowseInfracciones")
      .expect("selected", kList, "2")
      .pick(kList, 1)
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Importe")
      .set("?Dato", "-300.00")
      .press("?Encontrar")
      .wait("BrowseInfracciones")
      .expect("selected", kList, "3")
      .press("?Close");
  ASSERT_TRUE(d.run(fines::BrowseInfracciones)) << d.error() << "\n" << d.transcriptText();
}

TEST_F(BrowseInfraccionesTest, AgregarAndBorrarGoThroughTheForm) {
  addFines();
  rt::TestDriver d;
  d.wait("BrowseInfracciones")
      .press("?Insert:2")
      .wait("UpdateInfracciones")
      .expect("caption", "Altas")
      .expect("value", "?INF:ID", "4")
      .set("?INF:DOCUMENTO", "F-4")
      .press("?OK")
      .wait("BrowseInfracciones")
      .expect("rows", kList, "4")
      .expect("selected", kList, "4")
      .pick(kList, 1)
      .press("?Delete:2")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", kList, "3")
      .press("?Close");
  ASSERT_TRUE(d.run(fines::BrowseInfracciones)) << d.error() << "\n" << d.transcriptText();
  // Three plus one added minus one deleted is three again, so the count alone proves little; the
  // two lookups below tell which fine went and which came.
  EXPECT_EQ(fines(), 3);
  EXPECT_FALSE(fine(1));
  ASSERT_TRUE(fine(4));
  // The script never sets a date, so the form filled it in: 14 March is the defaults row's
  // FECHAACTUAL, not the session's GLO.FECHA, which is the 15th. The lookup of fine 4 must come
  // just before, since it loads the buffer read here.
  EXPECT_EQ(dict::INF.FECHA.get(), day(2024, 3, 14));
}

// A paid fine prints its box ticked, an unpaid one empty; a fine without
// vehicle or driver prints nothing after their labels.
TEST_F(BrowseInfraccionesTest, PrintsTheSelectedFine) {
  addFines();
  cl::iniManager().Init(path("DemoMarvesta.INI"));
  // The fixture's dialog responder takes these from the front, one per file dialog, so the first
  // printout goes to uno.txt and the second to tres.txt.
  dialogAnswers = {path("uno.txt"), path("tres.txt")};
  rt::TestDriver d;
  d.wait("BrowseInfracciones")
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseInfracciones")
      .pick(kList, 3)
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseInfracciones")
      .press("?Close");
  ASSERT_TRUE(d.run(fines::BrowseInfracciones)) << d.error() << "\n" << d.transcriptText();
  cl::iniManager().Kill();
  const std::string one = testutil::slurp(path("uno.txt"));
  for (const char* s : {"Transportes del Norte", "Infracción cometida", "Documento:", "F-1",
                        "10/03/2024", "Camión de reparto", "Juan Pérez", "Periférico Norte",
                        "Oficial Ruiz", "VELOCIDAD", "1,250.50", "Plazo:", "15", "[X] Pagada"})
    EXPECT_NE(one.find(s), std::string::npos) << s << "\n" << one;
  EXPECT_EQ(one.find("Página"), std::string::npos) << one;
  const std::string three = testutil::slurp(path("tres.txt"));
  EXPECT_NE(three.find("-300.00"), std::string::npos) << three;
  EXPECT_NE(three.find("[_] Pagada"), std::string::npos) << three;
  // Fine 1 was printed earlier in the same run, so its vehicle and driver names would show up here
  // if they were carried over to a fine that has neither.
  EXPECT_EQ(three.find("Camión"), std::string::npos) << three;
  EXPECT_EQ(three.find("Juan"), std::string::npos) << three;
}

}  // namespace
