// The logbook as a user reaches it: logged in on the main window, through
// its menu, the toolbar's capture window and the reports menu, played by a
// UI script.

#include <gtest/gtest.h>

#include <fstream>

#include "classlib/inimanager.h"
#include "logbook/registerlogbook.h"
#include "logbook_fixture.h"
#include "people/registerpeople.h"
#include "runtime/desktop.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/opens.h"
#include "testutil/uiscript.h"
#include "vehicles/registervehicles.h"

namespace {

// Plays UI scripts against the whole program, from login to the logbook's windows, and checks what
// the user sees as well as what is left behind. SetUp prepares a first-started installation and
// registers the procedures the scripts open; play runs one script body and returns 0 when every
// step held. Files the program opens are caught in opened_, so a test can compare them afterwards.
class LogbookScriptTest : public logbooktest::LogbookTest {
 protected:
  void SetUp() override {
    LogbookTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    shell::RegisterShellProcedures();
    vehicles::RegisterVehicleProcedures();
    people::RegisterPeopleProcedures();
    logbook::RegisterLogbookProcedures();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    // Keeps the hook that was in place so TearDown can put it back; from here on each opened path
    // lands in opened_.
    oldHook_ = testutil::catchOpens(opened_);
  }
  void TearDown() override {
    // The catching hook fills this object's opened_, and gtest builds a new fixture for each test,
    // so the hook must not outlive it.
    pf::setOpenHook(oldHook_);
    cl::iniManager().Kill();
    LogbookTest::TearDown();
  }

  // The second path is the run's log, which a test can print when the result is not 0.
  int play(const std::string& body) {
    return testutil::playLoggedIn(path("bitacora.txt"), path("bitacora.log"), body);
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

TEST_F(LogbookScriptTest, EntryRecordedFromTheMenuThenQueriedReportedAndExported) {
  // One entry is followed through every window. The filter's order picks the procedure: Unidad
  // opens consultaBitacoraUnidad, Fecha BrowseConsultaBitacora, and Chofer with ?REPORTE prints
  // ReporteBitacoraChofer. Choosing U02 must reach them as the condition bit:unidad = 'U02'.
  ASSERT_EQ(play(R"(press ?Menu:BrowseBitacora
wait BrowseBitacora
expect rows ?Browse:1 0
press ?Insert:3
wait UpdateBitacora
expect caption Altas
expect ?BIT:FECHA 15/03/2024
set ?BIT:HORA 10:15
set ?BIT:UNIDAD U02
expect ?UNI:DESCRIPCION Camioneta d'Ávila
set ?BIT:CHOFER C1
set ?BIT:NOTA Golpe en la puerta trasera
press ?OK
wait BrowseBitacora
expect rows ?Browse:1 1
press ?Print
wait PrintPreview
close
wait BrowseBitacora
press ?Close
wait Inicio
press ?Tool:menuCaptura
wait menuCaptura
press ?BrowseBitacora
wait BrowseBitacora
expect row ?Browse:1 1: 1 | 15/03/2024 | 10:15 | U02 | Camioneta d'Ávila | C1 | Juan Pérez
expect ?BIT:NOTA Golpe en la puerta trasera
press ?View:2
wait UpdateBitacora
expect caption Consulta
press ?OK
wait BrowseBitacora
press ?Close
wait menuCaptura
press ?Volver
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroBitacora
wait filtroBitacora
set ?LOC:UNIDADES Específica
set ?LOC:UNIDADESPECIFICA U02
set ?LOC:ORDEN Unidad
press ?VER
wait consultaBitacoraUnidad
expect rows ?BROWSE:1 1
expect rows ?LIST 1
expect ?BIT:NOTA Golpe en la puerta trasera
press ?CLOSE
wait filtroBitacora
expect call consultaBitacoraUnidad " bit:unidad = 'U02'" " UNI:CODIGO = 'U02'"
set ?LOC:ORDEN Fecha
press ?VER
wait BrowseConsultaBitacora
expect ?TAB:2 Por Fecha
expect rows ?BROWSE:1 1
press ?CLOSE
wait filtroBitacora
set ?LOC:ORDEN Chofer
press ?REPORTE
wait PrintPreview
close
wait filtroBitacora
expect call ReporteBitacoraChofer " bit:unidad = 'U02'"
press ?EXCEL
answer Aceptar Conversión finalizada
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0);
  // Comparing the whole list also proves that the previews opened no file: only the export did,
  // once.
  EXPECT_EQ(opened_, std::vector<std::string>{path("bitacora.xls")});
  // Still one row, so viewing the entry and pressing ?OK added none.
  EXPECT_EQ(entries(), 1);
}

// The entry's time typed at the keyboard after Enter, in a new entry and
// over the one a change shows, is the time stored.
TEST_F(LogbookScriptTest, ATimeTypedAfterEnterIsStored) {
  // Keys go to the control with the focus, so the focus is checked first. On the change, 11:30
  // must replace the 10:15 shown, not be added to it.
  ASSERT_EQ(play(R"(press ?Menu:BrowseBitacora
wait BrowseBitacora
press ?Insert:3
wait UpdateBitacora
expect focus ?BIT:FECHA
key Enter
key Enter
expect focus ?BIT:HORA
type 10:15
set ?BIT:UNIDAD U02
set ?BIT:CHOFER C1
set ?BIT:NOTA Golpe en la puerta trasera
press ?OK
wait BrowseBitacora
expect row ?Browse:1 1: 1 | 15/03/2024 | 10:15 | U02 | Camioneta d'Ávila | C1 | Juan Pérez
press ?Change:3
wait UpdateBitacora
expect focus ?BIT:FECHA
key Enter
key Enter
expect ?BIT:HORA 10:15
type 11:30
press ?OK
wait BrowseBitacora
expect row ?Browse:1 1: 1 | 15/03/2024 | 11:30 | U02 | Camioneta d'Ávila | C1 | Juan Pérez
press ?Close
)"),
            0)
      << testutil::slurp(path("bitacora.log"));
}

}  // namespace
