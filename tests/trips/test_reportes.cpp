// The trip reports and the printout of a trip made, run through their
// preview to the text writer and read back.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "classlib/inimanager.h"
#include "runtime/desktop.h"
#include "testutil/files.h"
#include "testutil/nopreview.h"
#include "trips/reporteformaviaje.h"
#include "trips/reportes.h"
#include "trips_fixture.h"

namespace {

using dict::CVI;
using dict::VIA;
using testutil::occurrences;
using tripstest::day;
using tripstest::dec;

// Runs the reports as a user would, through the preview to a text file, and checks the text for
// headings, groups, order and number formats. The print helper plays the preview and returns the
// file's content; it depends on the dialog responder from SetUp, which supplies the output path.
// Tests store trips in an order unlike the expected one, so that a sorted report can be told from
// an unsorted one. Reports take a filter expression, where an empty string selects all trips, and
// leave their outcome in cl::ResponseCode.
class ReportesTest : public tripstest::TripsTest {
 protected:
  void SetUp() override {
    TripsTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path("salida.txt"));
    });
  }
  // Reverse of SetUp: the responder holds a pointer to this fixture and must not outlive it.
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    TripsTest::TearDown();
  }

  // The report's text, written from its preview.
  std::string print(const std::function<void()>& report) {
    // The wait fails if the report opens no preview, so this helper suits only reports that have
    // something to print.
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    // EXPECT rather than ASSERT, because a failed ASSERT returns without a value and this function
    // returns a string.
    EXPECT_TRUE(d.run(report)) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty());
    return testutil::slurp(path("salida.txt"));
  }

  // Compares first occurrences only. The npos tests are needed because npos is the largest size_t:
  // with b missing, i < j would hold and a lost line would pass as ordered.
  static bool before(const std::string& text, const char* a, const char* b) {
    std::size_t i = text.find(a), j = text.find(b);
    return i != std::string::npos && j != std::string::npos && i < j;
  }

  // Three scheduled trips: two of U01 (one with a vehicle code in lower
  // case), one of U02 whose driver is gone.
  void scheduled() {
    trip("U02", day(2024, 3, 10), "Torreón", "Monterrey", [] {
      CVI.CHOFER = "C99";
      // A negative distance with one decimal, to be printed as -12.50.
      CVI.DISTANCIA = dec("-12.5");
      CVI.MEDIDA = "MILLAS";
    });
    trip("U01", day(2024, 3, 2), "Monterrey", "Saltillo", [] {
      CVI.CHOFER = "C02";
      CVI.FECHALLEGADA = day(2024, 3, 3);
      CVI.DISTANCIA = dec("85");
      CVI.MEDIDA = "KILOMETROS";
    });
    trip("u01", day(2024, 3, 5), "Saltillo", "Torreón", [] { CVI.CHOFER = "C01"; });
  }

  pf::FileDialogResponder oldDialog_;
};

TEST_F(ReportesTest, ScheduledTripsByVehiclePrintOneHeaderPerVehicleAndNoTotals) {
  scheduled();
  const std::string t = print([] { trips::ReporteVpUnidad(""); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  // No trip has the date 15/03/2024, so finding it shows the date in the report's own heading.
  for (const char* s : {"Transportes del Norte", "Reporte de viajes programados por unidad",
                        "Fecha:", "15/03/2024", "Página:", "Chofer", "Origen", "Destino", "Llegada",
                        "Distancia", "-12.50", "85.00 KILOMETROS"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  // The code's letter case does not open a group of its own.
  EXPECT_EQ(occurrences(t, "Unidad:"), 2) << t;
  // Ana López (C02, 2 March) precedes Juan Pérez (C01, 5 March), so the lines within a vehicle do
  // not follow the driver code. Both belong to U01, whose group comes before U02's Camioneta.
  EXPECT_TRUE(before(t, "Camión de reparto", "Ana López")) << t;
  EXPECT_TRUE(before(t, "Ana López", "Juan Pérez")) << t;
  EXPECT_TRUE(before(t, "Juan Pérez", "Camioneta")) << t;
  EXPECT_EQ(t.find("Total"), std::string::npos) << t;
}

TEST_F(ReportesTest, ScheduledTripsByDateOriginAndDriver) {
  scheduled();
  std::string t = print([] { trips::ReporteVpFecha(""); });
  EXPECT_NE(t.find("Reporte de viajes programados por fecha"), std::string::npos) << t;
  // Counts cannot be negative, so a sum of 0 means that neither header appears.
  EXPECT_EQ(occurrences(t, "Unidad:") + occurrences(t, "Origen:"), 0) << t;
  EXPECT_TRUE(before(t, "02/03/2024", "05/03/2024")) << t;
  EXPECT_TRUE(before(t, "05/03/2024", "10/03/2024")) << t;

  t = print([] { trips::ReporteVpOrigen(""); });
  EXPECT_EQ(occurrences(t, "Origen:"), 3) << t;
  EXPECT_TRUE(before(t, "Monterrey", "Saltillo")) << t;

  // A driver that is gone heads its group blank; drivers in code order.
  t = print([] { trips::ReporteVpChofer("cvi:origen <> 'Torreón'"); });
  // The filter drops the trip from Torreón, the one with driver C99. Drivers C02 and C01 remain,
  // which makes two headers.
  EXPECT_EQ(occurrences(t, "Chofer:"), 2) << t;
  // C01 before C02: the reverse of the order in the report by vehicle, for the same two trips.
  EXPECT_TRUE(before(t, "Juan Pérez", "Ana López")) << t;
  EXPECT_EQ(t.find("Camioneta"), std::string::npos) << t;
}

TEST_F(ReportesTest, NothingSelectedOpensNoPreview) {
  scheduled();
  // The first report has trips but a filter that matches none; the second has no trips made at
  // all, since scheduled() stores only scheduled ones. The std::function wrappers give the list
  // one element type, as two lambdas never share a type.
  for (const std::function<void()>& report :
       {std::function<void()>([] { trips::ReporteVpUnidad("cvi:Fecha = 1"); }),
        std::function<void()>([] { trips::ReporteViajesFecha(""); })}) {
    testutil::expectNoPreview(report);
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
}

// Trips made print one line each, with the vehicle's unit after the
// distance; by vehicle they follow the codes, without headers.
TEST_F(ReportesTest, TripsMadePrintPlainListsInTheirOrders) {
  // The three orders differ on purpose. By vehicle the origins run Torreón, Saltillo, Monterrey
  // (U01, U02, U09); by date Saltillo, Monterrey, Torreón; by driver Saltillo, Monterrey, Torreón
  // (C01, C02, C09).
  tripMade("U02", "C01", day(2024, 3, 1), "Saltillo", [] { VIA.RECORRIDO = dec("120.5"); });
  tripMade("U01", "C09", day(2024, 3, 4), "Torreón", [] { VIA.RECORRIDO = dec("-3"); });
  tripMade("U09", "C02", day(2024, 3, 2), "Monterrey");
  std::string t = print([] { trips::ReporteViajesUnidad(""); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  for (const char* s : {"Viajes por unidad", "Transportes del Norte", "Recorrido", "120.50",
                        "MILLAS", "-3.00", "KILOMETROS"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(occurrences(t, "Unidad:"), 0) << t;
  EXPECT_TRUE(before(t, "Torreón", "Saltillo")) << t;
  EXPECT_TRUE(before(t, "Saltillo", "Monterrey")) << t;

  t = print([] { trips::ReporteViajesFecha(""); });
  EXPECT_TRUE(before(t, "01/03/2024", "02/03/2024")) << t;
  EXPECT_TRUE(before(t, "02/03/2024", "04/03/2024")) << t;
  // The filter compares dates as day numbers, so the limit is built from day(). It drops the
  // Saltillo trip of 1 March and leaves C02 before C09.
  t = print([] { trips::ReporteViajesChofer("via:Inicio >= " + std::to_string(day(2024, 3, 2))); });
  EXPECT_NE(t.find("Viajes por chofer"), std::string::npos) << t;
  EXPECT_TRUE(before(t, "Monterrey", "Torreón")) << t;
  EXPECT_EQ(t.find("Saltillo"), std::string::npos) << t;
}

// The printout of one trip: its block once, its stops in stored order with
// the vehicle's unit, nothing of another trip.
TEST_F(ReportesTest, ATripPrintsItsBlockOnceAndEveryStopWithItsUnit) {
  const long other = tripMade("U01", "C01", day(2024, 3, 1), "Monterrey");
  stop(other, day(2024, 3, 1), "Saltillo", "999");
  const long id = tripMade("U02", "C02", day(2024, 3, 4), "Torreón", [] {
    VIA.HORA = tripstest::hhmm(6, 30);
    VIA.RECORRIDO = dec("310.25");
  });
  // The stop of 5 March is stored before that of 4 March, so the expected order can be met only by
  // stored order, not by date.
  stop(id, day(2024, 3, 5), "Zacatecas", "12500.5");
  stop(id, day(2024, 3, 4), "Saltillo", "12400");
  const std::string t = print([this, id] {
    // The report takes no argument, so one of the trip's stops is made the current record first.
    // The other trip's stop has ID 1 and these two have 2 and 3.
    cl::FileManager& fm = cl::access(dict::viaparadas);
    fm.Open();
    dict::VIP.ID = 3;  // one of the trip's stops, as the list leaves it
    ASSERT_EQ(fm.TryFetch(dict::VIP.KeyId), cl::LevelBenign);
    // Guards the fixed ID above: if the numbering changed, the report would start from another
    // trip's stop.
    ASSERT_EQ(dict::VIP.VIAJE.get(), tripstest::Decimal(id));
    cl::RequestCode = cl::ProcessRecord;
    trips::reporteFormaViaje();
    fm.Close();
  });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  for (const char* s :
       {"Transportes del Norte", "Viaje realizado", "Unidad:", "Camioneta", "Origen:", "Torreón",
        "Chofer:", "Ana López", "Recorrido:", "310.25", "Inicio:", "04/03/2024", "06:30", "Fecha",
        "Hora", "Lugar", "12,500.50", "12,400.00"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(occurrences(t, "Unidad:"), 1) << t;
  // One for the trip's distance in the block and one for each of its two stops: 1 + 2 = 3.
  EXPECT_EQ(occurrences(t, "MILLAS"), 3) << t;
  EXPECT_TRUE(before(t, "Zacatecas", "12,400.00")) << t;
  EXPECT_EQ(t.find("999"), std::string::npos) << t;
}

}  // namespace
