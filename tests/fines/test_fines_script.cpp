// The fines as a user reaches them: logged in on the main window, through
// its menu, the toolbar's capture window and the reports menu, played by a
// UI script.

#include <gtest/gtest.h>

#include <fstream>

#include "classlib/inimanager.h"
#include "fines/registerfines.h"
#include "fines_fixture.h"
#include "people/registerpeople.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "vehicles/registervehicles.h"

namespace {

// Runs the real login and menus against a fresh working folder. SetUp prepares the user, the
// registered procedures and the settings file; play() then wraps a test's steps between logging in
// and leaving the program.
class FinesScriptTest : public finestest::FinesTest {
 protected:
  void SetUp() override {
    FinesTest::SetUp();
    // The script answers the file dialog itself.
    pf::setFileDialogResponder({});
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    // The user and password given here must match the ones play() types, or the script never gets
    // past Login.
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    // The script starts with "call ProgramMain", a procedure looked up by name, so the
    // registrations must be done before play() runs.
    shell::RegisterShellProcedures();
    vehicles::RegisterVehicleProcedures();
    people::RegisterPeopleProcedures();
    fines::RegisterFineProcedures();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldHook_ = pf::setOpenHook([this](const std::string& what) {
      opened_.push_back(what);
      return true;
    });
  }
  void TearDown() override {
    pf::setOpenHook(oldHook_);
    cl::iniManager().Kill();
    FinesTest::TearDown();
  }

  // The body must start and end on the Inicio window and finish with a line break, because the
  // closing "transcript" command is appended directly to it. The result is that of runUiScript,
  // which the tests expect to be 0.
  int play(const std::string& body) {
    const std::string script = path("infracciones.txt");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the script is read back.
    std::ofstream(script) << "call ProgramMain\n"
                             "wait logo\n"
                             "close\n"
                             "wait Login\n"
                             "set ?LOC:USUARIO Admin\n"
                             "set ?LOC:PASSWORD Secreta\n"
                             "set ?GLO:FECHA 15/03/2024\n"
                             "press ?OK\n"
                             "wait Inicio\n"
                          << body << "transcript " << path("infracciones.log")
                          << "\nwait Inicio\npress ?Menu:Salir\n";
    return rt::runUiScript(script);
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

// One fine is followed through the program: entered from the menu, found again through the toolbar
// and marked as paid, then queried, printed and exported. The steps depend on each other. The
// second query filters on INF:Pagada, so it finds the fine just because the earlier change set the
// flag. The "expect call" lines check the exact arguments the filter window passed, leading blanks
// included.
TEST_F(FinesScriptTest, FineFromTheMenuThenQueriedReportedAndExported) {
  ASSERT_EQ(play(R"(press ?Menu:BrowseInfracciones
wait BrowseInfracciones
expect rows ?Browse:1 0
press ?Insert:2
wait UpdateInfracciones
expect caption Altas
expect ?INF:ID 1
expect ?INF:FECHA 15/03/2024
set ?INF:DOCUMENTO F-77
set ?INF:UNIDAD U01
set ?INF:CHOFER C2
expect ?CHO:NOMBRE María López
set ?INF:LUGAR Periférico
set ?INF:AGENTE Oficial Díaz
set ?INF:MOTIVO VELOCIDAD
set ?INF:IMPORTE 1500
set ?INF:PLAZO 20
set ?INF:NOTAS Radar fijo
press ?OK
wait BrowseInfracciones
expect rows ?Browse:1 1
press ?Print
wait PrintPreview
close
wait BrowseInfracciones
press ?Close
wait Inicio
press ?Tool:menuCaptura
wait menuCaptura
press ?BrowseInfracciones
wait BrowseInfracciones
expect row ?Browse:1 1: 1 | F-77 | 15/03/2024 | U01 | Camión de reparto | C2 | María López | Periférico | Oficial Díaz | VELOCIDAD | 1,500.00
activate ?Browse:1 1
wait UpdateInfracciones
expect caption Modificaciones
set ?INF:PAGADA 1
press ?OK
wait BrowseInfracciones
press ?Close
wait menuCaptura
press ?Volver
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroInfracciones
wait filtroInfracciones
set ?LOC:MOTIVOS VELOCIDAD
set ?LOC:ORDEN Motivo
press ?VER
wait consultaInfraccionesMotivo
expect rows ?BROWSE:1 1
expect rows ?LIST 1
expect ?LOC:TOTALIMPORTE 1,500.00
expect ?INF:NOTAS Radar fijo
press ?CLOSE
wait filtroInfracciones
expect call consultaInfraccionesMotivo " inf:motivo = 'VELOCIDAD'" " MOI:Concepto = 'VELOCIDAD' AND MOI:TIPO = 300"
set ?LOC:PAGADAS Pagadas
set ?LOC:ORDEN Pagadas
press ?VER
wait consultaInfraccionesPagadas
expect ?TAB:2 Por Pagadas
expect ?SUMAS 1,500.00
press ?CLOSE
wait filtroInfracciones
expect call consultaInfraccionesPagadas Pagadas " inf:motivo = 'VELOCIDAD' and  INF:Pagada"
press ?REPORTE
wait PrintPreview
close
wait filtroInfracciones
expect call ReporteInfraccionesPagadas " inf:motivo = 'VELOCIDAD' and  INF:Pagada"
press ?EXCEL
answer Aceptar Conversión finalizada
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0);
  // The one file handed over is the spreadsheet; the two printed previews are closed without
  // opening anything.
  EXPECT_EQ(opened_, std::vector<std::string>{path("infracciones.xls")});
  EXPECT_EQ(fines("PAGADA = 1"), 1);
}

// A fine's amount and term typed at the keyboard after Enter are stored.
TEST_F(FinesScriptTest, AFinesNumbersTypedAfterEnterAreStored) {
  // "type" sends keys to whatever has the focus, so the focus is checked before each number. The
  // term is still being edited when ?OK is pressed, and must be stored all the same. The table
  // keeps the amount in hundredths, so 1500 is looked up as 150000, while the term stays 20.
  ASSERT_EQ(play(R"(press ?Menu:BrowseInfracciones
wait BrowseInfracciones
press ?Insert:2
wait UpdateInfracciones
set ?INF:DOCUMENTO F-77
set ?INF:UNIDAD U01
set ?INF:CHOFER C2
set ?INF:LUGAR Periférico
set ?INF:AGENTE Oficial Díaz
set ?INF:MOTIVO VELOCIDAD
key Enter
expect focus ?INF:IMPORTE
type 1500
key Enter
expect focus ?INF:PLAZO
type 20
press ?OK
wait BrowseInfracciones
expect rows-in mq000029.tps "select * from infracciones where DOCUMENTO = 'F-77' and IMPORTE = 150000 and PLAZO = 20" 1
press ?Close
)"),
            0);
}

}  // namespace
