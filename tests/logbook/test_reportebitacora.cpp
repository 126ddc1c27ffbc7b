// The logbook reports and the printout of one entry, run through their
// preview to the text writer and read back.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "classlib/inimanager.h"
#include "logbook/browsebitacora.h"
#include "logbook/reportebitacora.h"
#include "logbook_fixture.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/nopreview.h"

namespace {

using logbooktest::day;
using testutil::occurrences;

class ReporteBitacoraTest : public logbooktest::LogbookTest {
 protected:
  void SetUp() override {
    LogbookTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path("salida.txt"));
    });
    addEntry({day(2024, 3, 10), 9, 30, "U02", "C2", "Cambio de llanta\ndelantera izquierda"});
    addEntry({day(2024, 3, 2), 7, 0, "U01", "C1", "Golpe en defensa"});
    addEntry({day(2024, 3, 10), 8, 0, "U01", "C2", "Revisión de frenos"});
    addEntry({0, 6, 0, "U99", "C9", "Sin fecha"});
  }
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    LogbookTest::TearDown();
  }

  // The report's text, written from its preview.
  std::string print(const std::function<void()>& report) {
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    EXPECT_TRUE(d.run(report)) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty());
    return testutil::slurp(path("salida.txt"));
  }

  // Whether the texts stand in this order.
  static bool inOrder(const std::string& text, const std::vector<const char*>& parts) {
    std::size_t at = 0;
    for (const char* p : parts) {
      at = text.find(p, at);
      if (at == std::string::npos) return false;
      ++at;
    }
    return true;
  }

  pf::FileDialogResponder oldDialog_;
};

// One group per day, the entry without a date first; every entry with its
// note, and the page header with the company, the working date and the
// page number.
TEST_F(ReporteBitacoraTest, ByDatePrintsEveryEntryUnderItsDay) {
  const std::string t = print([] { logbook::ReporteBitacoraFecha(""); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  for (const char* s : {"Transportes del Norte", "15/03/2024", "Registro de bitácora por fecha",
                        "Página:", "Hora", "Unidad", "Chofer"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(occurrences(t, "Fecha:"), 1 + 3) << t;
  EXPECT_TRUE(inOrder(t, {"Sin fecha", "02/03/2024", "Camión de reparto", "Juan Pérez",
                          "Golpe en defensa", "10/03/2024", "Camioneta d'Ávila", "María López",
                          "Cambio de llanta", "Revisión de frenos"}))
      << t;
  // The note's lines stand one under the other in its block.
  EXPECT_TRUE(inOrder(t, {"Cambio de llanta\n", "delantera izquierda"})) << t;
}

// An entry without a driver or vehicle is not left out: it prints first,
// under a blank code.
TEST_F(ReporteBitacoraTest, ByDriverAndByVehicleGroupTheirEntries) {
  addEntry({day(2024, 3, 11), 6, 0, "", "", "Sin chofer ni unidad"});
  std::string t = print([] { logbook::ReporteBitacoraChofer(""); });
  EXPECT_NE(t.find("Registro de bitácora por chofer"), std::string::npos) << t;
  EXPECT_EQ(occurrences(t, "Chofer:"), 4) << t;
  EXPECT_TRUE(
      inOrder(t, {"Sin chofer ni unidad", "C1", "Juan Pérez", "Golpe en defensa", "C2",
                  "María López", "Cambio de llanta", "Revisión de frenos", "C9", "Sin fecha"}))
      << t;

  t = print([] { logbook::ReporteBitacoraUnidad(""); });
  EXPECT_NE(t.find("Registro de bitácora por unidad"), std::string::npos) << t;
  EXPECT_EQ(occurrences(t, "Unidad:"), 4) << t;
  // The vehicle's description heads its group; its code is not printed.
  EXPECT_EQ(t.find("U01"), std::string::npos) << t;
  EXPECT_TRUE(
      inOrder(t, {"Sin chofer ni unidad", "Camión de reparto", "Golpe en defensa",
                  "Revisión de frenos", "Camioneta d'Ávila", "Cambio de llanta", "Sin fecha"}))
      << t;
}

TEST_F(ReporteBitacoraTest, TheFilterSelectsAndSelectingNothingOpensNoPreview) {
  const std::string t = print([] { logbook::ReporteBitacoraFecha(" bit:chofer = 'C2'"); });
  EXPECT_EQ(t.find("Golpe en defensa"), std::string::npos) << t;
  EXPECT_NE(t.find("Revisión de frenos"), std::string::npos) << t;

  testutil::expectNoPreview([] { logbook::ReporteBitacoraUnidad("bit:Fecha = 1"); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// "Imprimir" on the list prints the selected entry alone, an entry of the
// same day left out; a vehicle gone prints blank; a long note is wrapped in
// its box.
TEST_F(ReporteBitacoraTest, ListPrintsTheSelectedEntryAlone) {
  addEntry({0, 5, 0, "U01", "C1",
            "Nota larga que no cabe en una sola línea del recuadro de notas del registro, pues "
            "sigue y sigue con palabras hasta pasar el ancho y dar vuelta al renglón siguiente"});
  std::string first;
  rt::TestDriver d;
  d.wait("BrowseBitacora")
      .pick("?Browse:1", 1)
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseBitacora")
      .check([&](rt::Window&) { first = testutil::slurp(path("salida.txt")); })
      .pick("?Browse:1", 2)
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseBitacora")
      .press("?Close");
  ASSERT_TRUE(d.run(logbook::BrowseBitacora)) << d.error() << "\n" << d.transcriptText();
  for (const char* s : {"Registro en bitácora", "Transportes del Norte", "Fecha:", "06:00",
                        "Unidad:", "Chofer:", "Notas:", "Sin fecha"})
    EXPECT_NE(first.find(s), std::string::npos) << s << "\n" << first;
  EXPECT_EQ(first.find("Camión"), std::string::npos) << first;
  EXPECT_EQ(first.find("Nota larga"), std::string::npos) << first;

  const std::string t = testutil::slurp(path("salida.txt"));
  EXPECT_TRUE(inOrder(t, {"Camión de reparto", "Juan Pérez", "Nota larga", "\n", "siguiente"}))
      << t;
  EXPECT_EQ(t.find("Sin fecha"), std::string::npos) << t;
}

}  // namespace
