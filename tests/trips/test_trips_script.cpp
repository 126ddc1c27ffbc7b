// The trips as a user reaches them: logged in on the main window, through
// its menu, the trips menu and the reports menu, played by a UI script.

#include <gtest/gtest.h>

#include <fstream>

#include "classlib/inimanager.h"
#include "runtime/desktop.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/files.h"
#include "trips/registertrips.h"
#include "trips_fixture.h"

namespace {

// Writes a UI script to a file, runs it from the login to the exit of the main window, and then
// checks the stored rows and the printed text. SetUp prepares what such a run needs: a user to log
// in, the registered procedures, the ini file, and handlers that stand in for opening files and
// for the file dialog. The play helper supplies the login and the exit, so a test writes only the
// part between them, which must start and end on the main window, Inicio.
class TripsScriptTest : public tripstest::TripsTest {
 protected:
  void SetUp() override {
    TripsTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    // The user and password must match those typed by the login lines in play; 0 means success.
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    // The script starts from a procedure name, "call ProgramMain", so the procedures are
    // registered before it is played.
    shell::RegisterShellProcedures();
    trips::RegisterTripProcedures();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldHook_ = pf::setOpenHook([this](const std::string& what) {
      opened_.push_back(what);
      return true;
    });
    // The printout goes to viaje.txt, one letter away from play's viajes.txt and viajes.log. The
    // names must stay distinct, or the printout would overwrite the script or its transcript.
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path("viaje.txt"));
    });
  }
  // Handlers go back in the reverse of the order they were set. Both capture this fixture, so
  // neither may stay installed after it.
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    pf::setOpenHook(oldHook_);
    cl::iniManager().Kill();
    TripsTest::TearDown();
  }

  // The body must end in a newline, because the transcript command is appended straight after it.
  // The unnamed stream is destroyed at the end of its statement, which flushes and closes the
  // script before it is run.
  int play(const std::string& body) {
    const std::string script = path("viajes.txt");
    std::ofstream(script) << "call ProgramMain\n"
                             "wait logo\n"
                             "close\n"
                             "wait Login\n"
                             "set ?LOC:USUARIO Admin\n"
                             "set ?LOC:PASSWORD Secreta\n"
                             "set ?GLO:FECHA 15/03/2024\n"
                             "press ?OK\n"
                             "wait Inicio\n"
                          << body << "transcript " << path("viajes.log")
                          << "\nwait Inicio\npress ?Menu:Salir\n";
    return rt::runUiScript(script);
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
  pf::FileDialogResponder oldDialog_;
};

TEST_F(TripsScriptTest, TripsScheduledAndMadeFromTheMenusThenQueriedAndPrinted) {
  // The raw string keeps spaces at line ends, and they count: the form's caption is "Nuevo " with
  // a trailing space. The stop is entered as 250 and shows as 250.00 with MILLAS, the unit of U02.
  ASSERT_EQ(play(R"(press ?Menu:browseCV
wait browseCV
expect rows ?BROWSE:1 0
press ?INSERT:3
wait Updatecalviajes
expect caption Nuevo 
set ?CVI:UNIDAD U01
set ?CVI:FECHA 15/03/2024
set ?CVI:HORA 07:30
set ?CVI:ORIGEN Monterrey
set ?CVI:CHOFER C01
set ?CVI:DESTINO Torreón
press ?INSERT
wait updateEscalaVP
set ?SCL:CIUDAD Saltillo
press ?OK
wait Updatecalviajes
expect rows ?LIST 1
press ?OK
wait browseCV
expect row ?BROWSE:1 1: 15/03/2024 | 07:30 | U01 | Camión de reparto | Monterrey | Torreón |  |  | 0.00 | 
expect rows ?LIST 1
expect ?CHO:NOMBRE Juan Pérez
press ?CLOSE
wait Inicio
press ?Tool:menuViajes
wait menuViajes
press ?BrowseViajes
wait BrowseViajes
expect rows ?Browse:1 0
press ?Insert
wait UpdateViajes
set ?VIA:UNIDAD U02
set ?VIA:CHOFER C02
set ?VIA:ORIGEN Saltillo
press ?Insert
wait UpdateEscalas
set ?VIP:FECHA 15/03/2024
set ?VIP:LUGAR Torreón
set ?VIP:KILOMETRAJE 250
press ?OK
wait UpdateViajes
press ?OK
wait BrowseViajes
expect rows ?Browse:1 1
set ?CurrentTab 2
expect row ?Browse:2 1: 15/03/2024 |  | Torreón | 250.00 | MILLAS
press ?Print
wait PrintPreview
set ?Output Texto
press ?Print
wait BrowseViajes
press ?Close
wait menuViajes
press ?Volver
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroVP
wait filtroVP
press ?VER
wait consultaVP
expect rows ?BROWSE:1 1
expect rows ?LIST 1
press ?CLOSE
wait filtroVP
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0)
      << testutil::slurp(path("viajes.log"));
  EXPECT_EQ(trips(), 1);
  // The stop-over was added before its trip was first saved, so this also shows that accepting the
  // trip kept it.
  EXPECT_EQ(stopOvers("CIUDAD = 'Saltillo'"), 1);
  EXPECT_EQ(stops("LUGAR = 'Torreón'"), 1);
  const std::string printed = testutil::slurp(path("viaje.txt"));
  EXPECT_NE(printed.find("Viaje realizado"), std::string::npos) << printed;
  EXPECT_NE(printed.find("Torreón"), std::string::npos) << printed;
}

// A stop's distance typed at the keyboard after Enter is stored as typed.
TEST_F(TripsScriptTest, AStopsDistanceTypedAfterEnterIsStored) {
  // Unlike set, type sends keys to whichever control has the focus, so the focus is checked first.
  // The query expects 25000 because the column holds hundredths: 250.00 × 100. It runs while the
  // browse is still open, after both forms have been accepted.
  ASSERT_EQ(play(R"(press ?Tool:menuViajes
wait menuViajes
press ?BrowseViajes
wait BrowseViajes
press ?Insert
wait UpdateViajes
set ?VIA:UNIDAD U02
set ?VIA:CHOFER C02
set ?VIA:ORIGEN Saltillo
press ?Insert
wait UpdateEscalas
set ?VIP:FECHA 15/03/2024
set ?VIP:LUGAR Torreón
key Enter
expect focus ?VIP:KILOMETRAJE
type 250
press ?OK
wait UpdateViajes
press ?OK
wait BrowseViajes
expect rows-in mq000067.tps "select * from viaparadas where LUGAR = 'Torreón' and KILOMETRAJE = 25000" 1
press ?Close
wait menuViajes
press ?Volver
)"),
            0)
      << testutil::slurp(path("viajes.log"));
}

}  // namespace
