// The fines queries: the fines a filter selects in one list with the sum of
// their amounts, and under their vehicle, reason or driver with the sum of
// that one's fines.

#include <gtest/gtest.h>

#include <string>

#include "fines/consultainfracciones.h"
#include "fines_fixture.h"
#include "runtime/testdriver.h"
#include "testutil/files.h"

namespace {

using finestest::day;

class ConsultaInfraccionesTest : public finestest::FinesTest {
 protected:
  // U01: two fines (C1 paid, C2); U02: one (C1); one without a vehicle,
  // one of a vehicle that is gone without a driver or a reason.
  void SetUp() override {
    FinesTest::SetUp();
    addFine({day(2024, 3, 10), "U01", "C1", "VELOCIDAD", "1000.10", 1, "Exceso", "Autopista"});
    addFine({day(2024, 3, 2), "U02", "C1", "SEMAFORO", "500", 0, "Cruce", "Centro"});
    addFine({day(2024, 3, 5), "U01", "C2", "SEMAFORO", "250.25", 0});
    addFine({day(2024, 3, 6), "", "C2", "ESTACIONAMIENTO", "99.99", 2});
    addFine({day(2024, 3, 7), "U99", "", "", "10", 0});
  }
};

// Each order sorts by its column; any other name keeps the date order. The
// sum covers every fine the filter keeps, also after a header sort.
TEST_F(ConsultaInfraccionesTest, ByDateSortsByTheOrdersColumnAndSumsTheSelection) {
  struct Case {
    const char* order;
    const char* ids;
  };
  // Ties in the list's own order, by date.
  for (Case c :
       {Case{"Fecha", "2,3,4,5,1"}, Case{"Motivo", "5,4,2,3,1"}, Case{"Unidad", "4,3,1,2,5"},
        Case{"Chofer", "5,2,1,3,4"}, Case{"Pagadas", "2,3,4,5,1"}, Case{"motivo", "2,3,4,5,1"}}) {
    rt::TestDriver d;
    d.wait("BrowseConsultaInfracciones")
        .expect("caption", "Consulta de infracciones")
        .expect("value", "?TAB:2", std::string("Por ") + c.order)
        .expect("value", "?SUMAS", "1,860.34")
        .check([this, c](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 0), c.ids) << c.order; })
        .header("?BROWSE:1", 12)
        .expect("value", "?SUMAS", "1,860.34")
        .press("?CLOSE");
    ASSERT_TRUE(d.run([c] { fines::BrowseConsultaInfracciones(c.order, ""); }))
        << c.order << d.error() << "\n"
        << d.transcriptText();
  }

  rt::TestDriver none;
  none.wait("BrowseConsultaInfracciones")
      .expect("rows", "?BROWSE:1", "0")
      .expect("value", "?SUMAS", "0.00")
      .expect("disabled", "?VIEW:2")
      .press("?CLOSE");
  ASSERT_TRUE(none.run([] { fines::BrowseConsultaInfracciones("Fecha", "inf:Fecha = 1"); }))
      << none.error();
}

// "Ver" shows the fine, a double click changes it and the sum follows; a
// change that leaves the filter takes the row and its amount away. The
// keys reach nothing, and the payment column shows nothing.
TEST_F(ConsultaInfraccionesTest, ByPaymentChangesThroughADoubleClickAndKeepsTheSumInStep) {
  rt::TestDriver d;
  d.wait("consultaInfraccionesPagadas")
      .expect("caption", "Consulta de infracciones pagadas")
      .expect("value", "?TAB:2", "Por Pagadas")
      .expect("rows", "?BROWSE:1", "3")
      .expect("value", "?SUMAS", "760.25")
      .expect("row", "?BROWSE:1",
              "1: 2 | 02/03/2024 | F-100 | U02 | Camioneta | C1 | Juan Pérez | Centro | "
              "Oficial Ruiz | SEMAFORO |  | 500.00")
      .expect("hidden", "?CHANGE:3")
      .key(rt::KeyDelete)
      .key(rt::KeyInsert)
      .press("?VIEW:2")
      .wait("UpdateInfracciones")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("consultaInfraccionesPagadas")
      .activate("?BROWSE:1", 1)
      .wait("UpdateInfracciones")
      .expect("caption", "Modificaciones")
      .set("?INF:IMPORTE", "600")
      .press("?OK")
      .wait("consultaInfraccionesPagadas")
      .expect("value", "?SUMAS", "860.25")
      .activate("?BROWSE:1", 2)
      .wait("UpdateInfracciones")
      .set("?INF:PAGADA", "1")
      .press("?OK")
      .wait("consultaInfraccionesPagadas")
      .expect("rows", "?BROWSE:1", "2")
      .expect("value", "?SUMAS", "610.00")
      .activate("?BROWSE:1", 1)
      .wait("UpdateInfracciones")
      .set("?INF:IMPORTE", "1")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .wait("consultaInfraccionesPagadas")
      .expect("value", "?SUMAS", "610.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { fines::consultaInfraccionesPagadas("Pagadas", " ~INF:Pagada"); }))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(fines(), 5);
}

// The sum covers the selected vehicle's fines that pass the filter; a
// vehicle without fines shows an empty list, blank place and notes, 0.00.
TEST_F(ConsultaInfraccionesTest, ByVehicleSumsTheSelectedVehiclesFines) {
  rt::TestDriver d;
  d.wait("consultaInfraccionesUnidad")
      .expect("caption", "Infracciones")
      .expect("value", "?TAB:2", "Por unidad")
      .expect("rows", "?BROWSE:1", "2")
      .expect("rows", "?LIST", "2")
      .expect("row", "?LIST", "1: 10/03/2024 | Juan Pérez | VELOCIDAD | Oficial Ruiz | 1,000.10")
      .expect("value", "?LOC:TOTALIMPORTE", "1,250.35")
      .expect("value", "?INF:LUGAR", "Autopista")
      .expect("value", "?INF:NOTAS", "Exceso")
      .pick("?LIST", 2)
      .expect("value", "?INF:LUGAR", "Av. Juárez")
      .expect("value", "?INF:NOTAS", "")
      .pick("?BROWSE:1", 2)
      .expect("rows", "?LIST", "1")
      .expect("value", "?LOC:TOTALIMPORTE", "500.00")
      .expect("value", "?INF:NOTAS", "Cruce")
      .press("?VIEW")
      .wait("UpdateInfracciones")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("consultaInfraccionesUnidad")
      .expect("value", "?INF:NOTAS", "Cruce")
      .screenshot(path("consultaunidad.png"))
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { fines::consultaInfraccionesUnidad("", ""); })) << d.error() << "\n"
                                                                        << d.transcriptText();
  keepScreenshot(path("consultaunidad.png"));

  rt::TestDriver none;
  none.wait("consultaInfraccionesUnidad")
      .expect("rows", "?LIST", "0")
      .expect("value", "?LOC:TOTALIMPORTE", "0.00")
      .expect("value", "?INF:LUGAR", "")
      .expect("value", "?INF:NOTAS", "")
      .expect("disabled", "?VIEW")
      .press("?CLOSE");
  ASSERT_TRUE(none.run([] {
    fines::consultaInfraccionesUnidad("inf:Fecha = " + std::to_string(day(2024, 3, 9)),
                                      " UNI:CODIGO = 'U01'");
  })) << none.error()
      << "\n"
      << none.transcriptText();
}

// Delete on a detail row asks and deletes through the form; the list and
// the sum follow. Opened to view, nothing opens.
TEST_F(ConsultaInfraccionesTest, ByDriverDeletesThroughTheKeyUnlessOpenedToView) {
  rt::TestDriver d;
  d.wait("consultaInfraccionesChofer")
      .expect("value", "?TAB:2", "Por chofer")
      .expect("rows", "?LIST", "2")
      .expect("value", "?LOC:TOTALIMPORTE", "1,500.10")
      .expect("row", "?LIST",
              "1: 10/03/2024 | Camión de reparto | VELOCIDAD | Oficial Ruiz | 1,000.10")
      .select("?LIST")
      .key(rt::KeyDelete)
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", "?LIST", "1")
      .expect("value", "?LOC:TOTALIMPORTE", "500.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { fines::consultaInfraccionesChofer("", ""); })) << d.error() << "\n"
                                                                        << d.transcriptText();
  EXPECT_EQ(fines(), 4);

  rt::TestDriver view;
  view.wait("consultaInfraccionesChofer")
      .select("?LIST")
      .key(rt::KeyDelete)
      .key(rt::KeyInsert)
      .press("?VIEW")
      .press("?CLOSE");
  ASSERT_TRUE(view.run([] {
    cl::RequestCode = cl::ViewRecord;
    fines::consultaInfraccionesChofer("", "");
  })) << view.error()
      << "\n"
      << view.transcriptText();
  EXPECT_EQ(view.transcriptText().find("open UpdateInfracciones"), std::string::npos)
      << view.transcriptText();
  EXPECT_EQ(fines(), 4);
}

// With the filter window's master filter only list 300's entries are
// reasons; without one, every entry of the code table is.
TEST_F(ConsultaInfraccionesTest, ByReasonListsTheReasonsItsMasterFilterLeaves) {
  rt::TestDriver d;
  d.wait("consultaInfraccionesMotivo")
      .expect("value", "?TAB:2", "Por motivo")
      .check([this](rt::Window& w) {
        EXPECT_EQ(column(w, "?BROWSE:1", 0), "ESTACIONAMIENTO,SEMAFORO,VELOCIDAD");
      })
      .expect("rows", "?LIST", "1")
      .expect("value", "?LOC:TOTALIMPORTE", "99.99")
      .pick("?BROWSE:1", 2)
      .expect("row", "?LIST", "1: 02/03/2024 | Camioneta | Juan Pérez | Oficial Ruiz | 500.00")
      .expect("value", "?LOC:TOTALIMPORTE", "750.25")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { fines::consultaInfraccionesMotivo("", " MOI:TIPO = 300"); }))
      << d.error() << "\n"
      << d.transcriptText();

  rt::TestDriver all;
  all.wait("consultaInfraccionesMotivo")
      .check([this](rt::Window& w) {
        EXPECT_EQ(column(w, "?BROWSE:1", 0), "ESTACIONAMIENTO,ROBO,SEMAFORO,VELOCIDAD");
      })
      .pick("?BROWSE:1", 2)
      .expect("rows", "?LIST", "0")
      .expect("value", "?LOC:TOTALIMPORTE", "0.00")
      .press("?CLOSE");
  ASSERT_TRUE(all.run([] { fines::consultaInfraccionesMotivo("", ""); })) << all.error();
}

}  // namespace
