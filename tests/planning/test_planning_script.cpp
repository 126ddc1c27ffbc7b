// The planning area as a user reaches it: logged in on the main window,
// through its menu, the toolbar's mechanics window, the dashboard's lists
// and the reports menu, played by a UI script.

#include <gtest/gtest.h>

#include <fstream>

#include "classlib/inimanager.h"
#include "planning/registerplanning.h"
#include "planning_fixture.h"
#include "runtime/desktop.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/files.h"
#include "testutil/opens.h"
#include "testutil/uiscript.h"

namespace {

// Plays whole user journeys across the main window, the planning lists, the filter windows and
// their queries, written as a UI script. play() runs a script body after login, with the date
// fixed at 15/03/2014, and returns 0 when every step held; on failure the test prints the log.
// SetUp writes the first start and registers the procedures of both areas before any script runs,
// because the script moves between their windows. Afterwards the tests check what was stored and
// which files were opened.
class PlanningScriptTest : public planningtest::PlanningTest {
 protected:
  void SetUp() override {
    PlanningTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    // The script starts on the shell's main window and goes on to planning windows, so both sets
    // of procedures must be registered before it plays.
    shell::RegisterShellProcedures();
    planning::RegisterPlanningProcedures();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldHook_ = testutil::catchOpens(opened_);
  }
  void TearDown() override {
    // The catching hook was given this fixture's vector, so it must not stay in place after the
    // test.
    pf::setOpenHook(oldHook_);
    cl::iniManager().Kill();
    PlanningTest::TearDown();
  }

  // The fixed date keeps the dashboard's list the same on any day the test runs: a service due on
  // 22/03/2014 is 7 days ahead and falls within its 31 days.
  int play(const std::string& body) {
    return testutil::playLoggedIn(path("planeacion.txt"), path("planeacion.log"), body,
                                  "15/03/2014");
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

// A service due within 31 days shows on the dashboard, and leaves it once
// changed from there to a later date with its distance group off; a
// programme added from the mechanics window shows with its line.
TEST_F(PlanningScriptTest, ServicesAndProgrammesFromTheMenusAndTheDashboardThenTheirQueries) {
  // Next values come from the last ones: 01/03/2014 plus 3 weeks is 22/03/2014, and 45000 + 5000
  // is 50,000. With the last date moved to 2015 the next becomes 22/03/2015, and with the distance
  // group off the query shows 45000 with nothing added. The later filter on March 2014 therefore
  // keeps vehicle U1 above but lists no service beside it. The string is split to insert the
  // screenshot's path, and the second part starts with a line break so that the next command has
  // its own line.
  ASSERT_EQ(play(R"(expect rows ?ListServicios 0
press ?Menu:BrowseServiciosProgramados
wait BrowseServiciosProgramados
press ?Insert
wait UpdateServicios
expect caption Alta
set ?SER:CODIGO ACEITE
set ?SER:UNIDAD U1
set ?SER:PRIORIDAD ALTA
set ?SER:FECHAULTIMOSERVICIO 01/03/2014
set ?SER:PERIODICIDAD 3
set ?SER:UNIDADTIEMPO SEMANAS
set ?SER:DISTANCIAULTIMOSERVICIO 45000
set ?SER:DISTANCIA 5000
press ?OK
wait BrowseServiciosProgramados
expect row ?Browse:1 1: ACEITE | Cambio de aceite | U1 | Camión de reparto | MOTOR | ALTA
press ?Close
wait Inicio
press ?Actualizar
expect rows ?ListServicios 1
expect row ?ListServicios 1: U1 | Camión de reparto | ACEITE | Cambio de aceite | 50,000.00 | KILOMETROS | 22/03/2014 | ALTA
pick ?ListServicios 1
press ?ChangeServicio
wait UpdateServicios
expect caption Modificaciones
set ?SER:FECHAULTIMOSERVICIO 01/03/2015
press ?SER:PROGRAMARDISTANCIA
press ?OK
wait Inicio
expect rows ?ListServicios 0
press ?Tool:MenuMecanica
wait MenuMecanica
press ?BrowseProgramacionReparaciones
wait BrowseProgramacionReparaciones
press ?Insert
wait UpdateProgramacionReparaciones
set ?PRE:UNIDAD U2
set ?PRE:FECHA 20/03/2014
set ?PRE:SOLICITA 1
press ?Insert
wait UpdateDetallesProgramacionReparaciones
set ?DPR:DESCRIPCION Cambiar balatas
set ?DPR:TIPO CORRECTIVA
press ?OK
wait UpdateProgramacionReparaciones
press ?OK
wait BrowseProgramacionReparaciones
expect row ?Browse:1 1: 20/03/2014 | U2 | Camioneta | 1 | Ana Ruiz
expect rows ?Detalles 1
press ?Close
wait MenuMecanica
press ?Volver
wait Inicio
press ?Actualizar
set ?Sheet 2
expect row ?ListProgramas 1: U2 | Camioneta | 20/03/2014
expect row ?ListDetalles 1: Cambiar balatas | CORRECTIVA
screenshot )" + path("inicio.png") +
                 R"(
press ?ViewPrograma
wait UpdateProgramacionReparaciones
expect caption Consulta
expect rows ?ListDetalles 1
press ?OK
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroServiciosPendientes
wait filtroServiciosPendientes
set ?LOC:ORDEN Unidad
press ?VER
wait consultaServiciosUnidad
expect rows ?Upper 3
expect row ?Lower 1: Cambio de aceite | 22/03/2015 | 45000 | KILOMETROS | MOTOR | ALTA
close
wait filtroServiciosPendientes
press ?REPORTE
wait PrintPreview
close
wait filtroServiciosPendientes
expect call ReporteServiciosUnidad ""
press ?EXCEL
answer Aceptar Conversión finalizada
set ?LOC:FECHAS Rango
set ?LOC:FECHAINICIAL 01/03/2014
set ?LOC:FECHAFINAL 31/03/2014
set ?LOC:UNIDADES Específica
set ?LOC:UNIDADESPECIFICA U1
press ?VER
wait consultaServiciosUnidad
expect rows ?Upper 1
expect rows ?Lower 0
close
wait filtroServiciosPendientes
expect call consultaServiciosUnidad "SER:ProximaFecha >= 77860 and SER:ProximaFecha <= 77890 and  ser:unidad = 'U1'" " UNI:Codigo = 'U1'"
press ?CANCEL
wait menuReportes
press ?filtroProgramacionReparacion
wait filtroProgramacionReparacion
set ?MENUUNIDADES Específica
set ?UNIDADE U2
set ?LOC:ORDEN Solicitante
press ?VER
wait consultaRPsolicita
expect rows ?Upper 2
expect row ?Lower 1: 20/03/2014 | U2 | Camioneta
close
wait filtroProgramacionReparacion
expect call consultaRPsolicita "pre:unidad = 'U2        '" ""
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0)
      << testutil::slurp(path("planeacion.log"));
  // The sheet was exported once, so exactly one file was opened; the queries and the preview open
  // none.
  EXPECT_EQ(opened_, std::vector<std::string>{path("serviciosPendientes.xls")});
  // Still one service: the change made from the dashboard updated the record and did not add
  // another.
  EXPECT_EQ(services(), 1);
  EXPECT_EQ(programmes(), 1);
  EXPECT_EQ(programmeLines(), 1);
  keepScreenshot(path("inicio.png"));
}

// A service's period and distances typed at the keyboard, each field
// reached by Enter, are stored as typed; in a change too, over the period
// the field shows.
TEST_F(PlanningScriptTest, AServicesNumbersTypedAfterEnterAreStored) {
  // Setting a check box leaves the focus on the field before it. The first Enter therefore lands
  // on the box itself and the next one on the number, which is why the script presses more than
  // once and checks the focus before typing. After the distance box the calendar button comes in
  // between and costs one more Enter. In the change, 4 typed over the shown 3 must be stored as 4,
  // not joined to it. The rows are counted in the table itself, so the test does not depend on
  // what the form displays.
  ASSERT_EQ(play(R"(press ?Menu:BrowseServiciosProgramados
wait BrowseServiciosProgramados
press ?Insert
wait UpdateServicios
set ?SER:CODIGO ACEITE
set ?SER:UNIDAD U1
set ?SER:PRIORIDAD ALTA
set ?SER:PROGRAMARTIEMPO 1
key Enter
expect focus ?SER:PROGRAMARTIEMPO
key Enter
expect focus ?SER:PERIODICIDAD
type 3
set ?SER:UNIDADTIEMPO SEMANAS
set ?SER:FECHAULTIMOSERVICIO 01/03/2014
set ?SER:PROGRAMARDISTANCIA 1
key Enter
expect focus ?CALENDAR
key Enter
expect focus ?SER:PROGRAMARDISTANCIA
key Enter
expect focus ?SER:DISTANCIA
type 5000
set ?SER:DISTANCIAANTICIPACION 500
key Enter
expect focus ?SER:DISTANCIAULTIMOSERVICIO
type 45000
press ?OK
wait BrowseServiciosProgramados
expect rows-in mq000058.tps "select * from servicios where PERIODICIDAD = 3 and DISTANCIA = 5000 and DISTANCIAULTIMOSERVICIO = 45000" 1
pick ?Browse:1 1
press ?Change
wait UpdateServicios
set ?SER:PRIORIDAD ALTA
key Enter
key Enter
expect focus ?SER:PERIODICIDAD
expect ?SER:PERIODICIDAD 3
type 4
press ?OK
wait BrowseServiciosProgramados
expect rows-in mq000058.tps "select * from servicios where PERIODICIDAD = 4" 1
press ?Close
)"),
            0)
      << testutil::slurp(path("planeacion.log"));
}

}  // namespace
