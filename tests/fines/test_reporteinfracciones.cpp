// The fines reports, run through their preview to the text writer and
// read back: one line per fine with its paid marker, each group's sum and
// the report's total.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "fines/reporteinfracciones.h"
#include "fines_fixture.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/nopreview.h"

namespace {

using finestest::day;
using testutil::occurrences;

class ReporteInfraccionesTest : public finestest::FinesTest {
 protected:
  // F-1 paid and F-2 unpaid of C1; F-3 unpaid of C2 on F-1's day; F-4 of
  // no vehicle, paid with a flag of 2.
  void SetUp() override {
    FinesTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    addFine({day(2024, 3, 10), "U01", "C1", "VELOCIDAD", "1000.10", 1, "", "Autopista", "F-1"});
    addFine({day(2024, 3, 2), "U02", "C1", "SEMAFORO", "500", 0, "", "Centro", "F-2"});
    addFine({day(2024, 3, 10), "U01", "C2", "SEMAFORO", "250.25", 0, "", "Reforma", "F-3"});
    addFine({day(2024, 3, 5), "", "C2", "ESTACIONAMIENTO", "10", 2, "", "Mercado", "F-4"});
  }
  void TearDown() override {
    cl::iniManager().Kill();
    FinesTest::TearDown();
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

// The unpaid fines come first; only the paid ones, a flag of 2 too, end
// with "PAG"; no header names a group.
TEST_F(ReporteInfraccionesTest, ByPaymentSumsTheUnpaidThenThePaidFines) {
  const std::string t = print([] { fines::ReporteInfraccionesPagadas(""); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  for (const char* s : {"Transportes del Norte", "Infracciones por pago", "Página:", "15/03/2024",
                        "Documento", "Unidad:", "Chofer", "Motivo", "Importe"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(occurrences(t, "Suma por pago:"), 2) << t;
  EXPECT_EQ(occurrences(t, "Suma total:"), 1) << t;
  EXPECT_EQ(occurrences(t, "PAG"), 2) << t;
  EXPECT_EQ(t.substr(0, t.find("Suma por pago:")).find("PAG"), std::string::npos) << t;
  EXPECT_TRUE(inOrder(
      t, {"F-2", "Camioneta", "Juan Pérez", "SEMAFORO", "500.00", "F-3", "Suma por pago:", "750.25",
          "F-1", "PAG", "F-4", "PAG", "Suma por pago:", "1,010.10", "Suma total:", "1,760.35"}))
      << t;
}

// The fine without a vehicle is not left out: it prints first, under a
// blank code; each header names the vehicle.
TEST_F(ReporteInfraccionesTest, ByVehicleGroupsEveryFineUnderItsVehicle) {
  const std::string t = print([] { fines::ReporteInfraccionesUnidad(""); });
  EXPECT_EQ(occurrences(t, "Suma por unidad:"), 3) << t;
  EXPECT_TRUE(inOrder(t, {"F-4",
                          "Mercado",
                          "María López",
                          "Suma por unidad:",
                          "10.00",
                          "Unidad:",
                          "U01",
                          "Camión de reparto",
                          "F-1",
                          "Autopista",
                          "F-3",
                          "Reforma",
                          "Suma por unidad:",
                          "1,250.35",
                          "Unidad:",
                          "U02",
                          "Camioneta",
                          "F-2",
                          "Suma por unidad:",
                          "500.00",
                          "Suma total:",
                          "1,760.35"}))
      << t;
}

TEST_F(ReporteInfraccionesTest, ByDriverAndByReasonNameTheirGroups) {
  std::string t = print([] { fines::ReporteInfraccionesChofer(" inf:unidad = 'U01'"); });
  EXPECT_EQ(occurrences(t, "Suma por chofer:"), 2) << t;
  EXPECT_TRUE(inOrder(t, {"Chofer:", "C1", "Juan Pérez", "F-1", "Camión de reparto", "VELOCIDAD",
                          "Suma por chofer:", "1,000.10", "Chofer:", "C2", "María López", "F-3",
                          "Suma por chofer:", "250.25", "Suma total:", "1,250.35"}))
      << t;

  t = print([] { fines::ReporteInfraccionesMotivo(""); });
  EXPECT_EQ(occurrences(t, "Suma por motivo:"), 3) << t;
  EXPECT_TRUE(inOrder(
      t, {"Motivo:", "ESTACIONAMIENTO", "Mercado", "Suma por motivo:", "10.00",
          "Motivo:", "SEMAFORO", "F-2", "F-3", "Suma por motivo:", "750.25", "Motivo:", "VELOCIDAD",
          "Suma por motivo:", "1,000.10", "Suma total:", "1,760.35"}))
      << t;
}

// By date there is no group header; one fine gives one group whose sum is
// the report's total.
TEST_F(ReporteInfraccionesTest, ByDateClosesEveryDayWithItsSum) {
  std::string t = print([] { fines::ReporteInfraccionesFecha(""); });
  EXPECT_EQ(occurrences(t, "Suma por fecha:"), 3) << t;
  EXPECT_TRUE(inOrder(t, {"02/03/2024", "F-2", "Suma por fecha:", "500.00", "05/03/2024", "F-4",
                          "Suma por fecha:", "10.00", "10/03/2024", "F-1", "F-3",
                          "Suma por fecha:", "1,250.35", "Suma total:", "1,760.35"}))
      << t;

  t = print([] { fines::ReporteInfraccionesFecha(" inf:motivo = 'VELOCIDAD'"); });
  EXPECT_EQ(occurrences(t, "Suma por fecha:"), 1) << t;
  EXPECT_EQ(occurrences(t, "1,000.10"), 3) << t;
}

TEST_F(ReporteInfraccionesTest, NothingSelectedOpensNoPreview) {
  testutil::expectNoPreview([] { fines::ReporteInfraccionesMotivo("inf:Fecha = 1"); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

}  // namespace
