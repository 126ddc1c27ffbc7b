// The reports of the scheduled services and of the repair programmes, run
// through their preview to the text writer and read back.

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "classlib/inimanager.h"
#include "planning/reporteprogramas.h"
#include "planning/reporteservicios.h"
#include "planning_fixture.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"
#include "testutil/nopreview.h"

namespace {

using planningtest::day;
using testutil::occurrences;

// Fixture for reading a report back as plain text. The ini manager works on a file of the test,
// file dialogs are answered without a user, and print() turns a report call into a string that the
// tests search.
class ReportsTest : public planningtest::PlanningTest {
 protected:
  void SetUp() override {
    PlanningTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    // The path answered here is the one print() reads back. The lambda captures this, so TearDown
    // has to restore the old responder; left installed, it would point into a fixture already
    // destroyed.
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path("salida.txt"));
    });
  }
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    PlanningTest::TearDown();
  }

  // Plays the preview for a report: waits for its window, picks the text output, prints, and
  // returns what the file then holds. The check is an EXPECT because an ASSERT cannot leave a
  // function that returns a value, so the file is read even after a failed run.
  std::string print(const std::function<void()>& report) {
    rt::TestDriver d;
    d.wait("PrintPreview").set("?Output", "Texto").press("?Print");
    EXPECT_TRUE(d.run(report)) << d.error() << "\n" << d.transcriptText();
    return testutil::slurp(path("salida.txt"));
  }

  // Compares the first place of each text, so a text that also stands further up counts from
  // there. If either is missing the result is false, and an absent line cannot pass for a right
  // order.
  static bool before(const std::string& text, const char* a, const char* b) {
    std::size_t i = text.find(a), j = text.find(b);
    return i != std::string::npos && j != std::string::npos && i < j;
  }

  // Four services over three vehicles, two of them for U2. One has 0 for its next date, meaning
  // none, and two share 02/04/2014, so grouping by vehicle or by date gives three headings either
  // way.
  void addServices() {
    addService({"FRENOS", "U2", "ALTA", day(2014, 4, 2), 9000});
    addService({"ACEITE", "U1", "NORMAL", 0, 50000});
    addService({"LLANTAS", "U9", "BAJA", day(2014, 4, 2), 1200});
    addService({"ACEITE", "U2", "MEDIA", day(2014, 5, 1), 12000});
  }

  pf::FileDialogResponder oldDialog_;
};

// One heading per vehicle, the stored code with a blank description for a
// vehicle gone; the next distance with the vehicle's unit; no sums.
TEST_F(ReportsTest, ServicesByVehicleUnderOneHeadingEach) {
  addServices();
  const std::string t = print([] { planning::ReporteServiciosUnidad(""); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  for (const char* s : {"Transportes del Norte", "15/03/2014", "Servicios programados por unidad",
                        "Página:", "Próximo servicio", "Recorrido", "Prioridad", "50000"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  // U1, U2 and U9 make three headings. U2 has two services, so its description appearing once
  // shows that the heading is not repeated for each service.
  EXPECT_EQ(occurrences(t, "Unidad:"), 3) << t;
  EXPECT_EQ(occurrences(t, "Camioneta"), 1) << t;
  EXPECT_TRUE(before(t, "Camión de reparto", "Camioneta")) << t;
  EXPECT_TRUE(before(t, "Camioneta", "Revisión de frenos")) << t;
  EXPECT_TRUE(before(t, "9000", "MILLAS")) << t;
  // A vehicle gone: its code, no description and no unit.
  const std::size_t at = t.find("Rotación de llantas");
  // This has to stop the test: substr throws when its start is npos.
  ASSERT_NE(at, std::string::npos) << t;
  // Cuts the text from the description to the end of its line, so the checks below look at this
  // row and not at the units of other vehicles.
  const std::string line = t.substr(at, t.find('\n', at) - at);
  EXPECT_NE(line.find("1200"), std::string::npos) << line;
  EXPECT_EQ(line.find("KILOMETROS"), std::string::npos) << line;
  EXPECT_NE(t.find("Unidad: U9"), std::string::npos) << t;
  EXPECT_EQ(t.find("Total"), std::string::npos) << t;
}

// A service without a type (one the type's key leaves out) prints first,
// under a blank type.
TEST_F(ReportsTest, ServicesByTypePrintTheVehicleOnASecondLineTheUntypedFirst) {
  addServices();
  addService({"XYZ", "U1", "BAJA", day(2014, 6, 1), 100});  // no type
  const std::string t = print([] { planning::ReporteServiciosTipo(""); });
  // Five services fall under three headings: the blank type, MOTOR and SEGURIDAD.
  EXPECT_EQ(occurrences(t, "Tipo:"), 3) << t;
  EXPECT_TRUE(before(t, "XYZ", "MOTOR")) << t;
  EXPECT_TRUE(before(t, "MOTOR", "SEGURIDAD")) << t;
  EXPECT_TRUE(before(t, "Código / Unidad", "Cambio de aceite")) << t;
  // The vehicle under each service, a vehicle gone with its code only.
  EXPECT_TRUE(before(t, "Rotación de llantas", "U9")) << t;
}

// The heading's label and date apart; a service without a next date (one
// the date's key leaves out) first, under a blank date.
TEST_F(ReportsTest, ServicesByNextDateOneHeadingPerDateTheUndatedFirstWithoutDistances) {
  addServices();
  const std::string t = print([] { planning::ReporteServiciosFecha(""); });
  // The headings are the blank date, 02/04/2014 with two services, and 01/05/2014.
  EXPECT_EQ(occurrences(t, "Próximo servicio:"), 3) << t;
  EXPECT_NE(t.find("Próximo servicio: 02/04/2014"), std::string::npos) << t;
  EXPECT_NE(t.find("Próximo servicio: 01/05/2014"), std::string::npos) << t;
  // Cambio de aceite is printed twice, once undated and once under May; before() takes the first,
  // which is the undated one.
  EXPECT_TRUE(before(t, "Cambio de aceite", "02/04/2014")) << t;
  EXPECT_TRUE(before(t, "02/04/2014", "Revisión de frenos")) << t;
  EXPECT_TRUE(before(t, "Rotación de llantas", "01/05/2014")) << t;
  EXPECT_EQ(t.find("9000"), std::string::npos) << t;
  EXPECT_EQ(t.find("MILLAS"), std::string::npos) << t;

  // The argument narrows the records: U2 keeps its brakes and oil services, while the tyres of U9
  // drop out.
  const std::string one = print([] { planning::ReporteServiciosFecha(" ser:unidad = 'U2'"); });
  EXPECT_EQ(one.find("Rotación de llantas"), std::string::npos) << one;
  EXPECT_NE(one.find("Revisión de frenos"), std::string::npos) << one;
}

TEST_F(ReportsTest, ProgrammesByVehicleAndByRequesterUnderTheirHeadings) {
  addProgramme("U2", day(2014, 3, 20), 2);
  addProgramme("U9", day(2014, 3, 1), 7);
  addProgramme("U2", day(2014, 3, 5), 1);
  std::string t = print([] { planning::reporteRPunidad(""); });
  for (const char* s : {"Reparaciones programadas por unidad", "Fecha", "Solicita", "Página:"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(occurrences(t, "Unidad:"), 2) << t;
  EXPECT_TRUE(before(t, "Camioneta", "Beto Gil")) << t;
  // Within U2 the programme of 20/03 comes before that of 05/03: the order in which they were
  // added, not that of their dates.
  EXPECT_TRUE(before(t, "Beto Gil", "Ana Ruiz")) << t;
  EXPECT_TRUE(before(t, "Ana Ruiz", "U9")) << t;

  t = print([] { planning::reporteRPsolicita(""); });
  // Requesters 1, 2 and 7 each get a heading, and the programme of 7 comes last.
  EXPECT_EQ(occurrences(t, "Solicita:"), 3) << t;
  EXPECT_TRUE(before(t, "Ana Ruiz", "05/03/2014")) << t;
  EXPECT_TRUE(before(t, "Beto Gil", "20/03/2014")) << t;
  EXPECT_TRUE(before(t, "20/03/2014", "U9")) << t;
}

TEST_F(ReportsTest, ProgrammesByDateWithoutGroupsAndTheirFilter) {
  addProgramme("U2", day(2014, 3, 20), 2);
  addProgramme("U9", day(2014, 3, 1), 7);
  addProgramme("U1", day(2014, 3, 5), 1);
  std::string t = print([] { planning::reporteRPfecha(""); });
  EXPECT_EQ(occurrences(t, "Unidad:"), 0) << t;
  // The programmes were added as 20, 1 and 5 March, so this order can only come from the report's
  // sorting.
  EXPECT_TRUE(before(t, "01/03/2014", "05/03/2014")) << t;
  EXPECT_TRUE(before(t, "Camión de reparto", "Ana Ruiz")) << t;
  EXPECT_TRUE(before(t, "05/03/2014", "20/03/2014")) << t;

  t = print([] { planning::reporteRPfecha(" pre:Solicita = '2'"); });
  EXPECT_EQ(t.find("U9"), std::string::npos) << t;
  EXPECT_NE(t.find("Beto Gil"), std::string::npos) << t;
}

TEST_F(ReportsTest, NothingSelectedOpensNoPreview) {
  addProgramme("U2", day(2014, 3, 20), 2);
  // Two ways to have nothing to print: a filter that no stored programme meets, and an empty
  // filter over a table without services.
  for (const std::function<void()>& report :
       std::vector<std::function<void()>>{[] { planning::reporteRPunidad("pre:Fecha = 1"); },
                                          [] { planning::ReporteServiciosUnidad(""); }}) {
    testutil::expectNoPreview(report);
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
}

}  // namespace
