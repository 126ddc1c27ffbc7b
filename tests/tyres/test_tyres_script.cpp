// The tyre area as a user reaches it: logged in on the main window, through
// its menus, the toolbar's mechanics, inventory and reports windows, played
// by a UI script.

#include <gtest/gtest.h>

#include <fstream>

#include "classlib/inimanager.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/uiscript.h"
#include "tyres/registertyres.h"
#include "tyres_fixture.h"

namespace {

// The fixture prepares a company that can be logged into and registers the procedures of the shell
// and of the tyre area, since the scripts start in the main window and walk into the tyre windows
// from there. Each test hands play() a script, then checks the tables, or queries them from within
// the script.
class TyresScriptTest : public tyrestest::TyresTest {
 protected:
  void SetUp() override {
    TyresTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    shell::RegisterShellProcedures();
    tyres::RegisterTyreProcedures();
    // The INI manager is global and its file lies in the test's folder, so TearDown ends it before
    // the base class cleans up.
    cl::iniManager().Init(path("DemoMarvesta.INI"));
  }
  void TearDown() override {
    cl::iniManager().Kill();
    TyresTest::TearDown();
  }

  int play(const std::string& body) {
    // The body is played after the login, and the result is 0 when every step held. The log tells
    // where a failed script stopped, which is why the tests print it.
    return testutil::playLoggedIn(path("llantas.txt"), path("llantas.log"), body);
  }
};

// A tyre enters the stock, is mounted on a vehicle, queried, reported and
// exported, and leaves the stock.
TEST_F(TyresScriptTest, TyreStockedMountedReportedAndTakenOutFromTheMainWindow) {
  // One tyre, 7001, carries the whole story, so each window depends on what the one before it
  // stored. The side typed as "d" is listed as "D", the labour of 150 is the total of the query by
  // vehicle, and that query is called with two empty texts because no filter was set. The tyre's
  // type is never entered, so the last row shows a blank between size and reason.
  ASSERT_EQ(play(R"(press ?Menu:browseInventarioLlantas
wait browseInventarioLlantas
expect rows ?Browse:1 0
press ?Insert:3
wait UpdateLlantas
expect caption Nueva llanta
set ?LLA:SERIE 7001
set ?LLA:UBICACION BODEGA
set ?LLA:MARCA MICHELIN
set ?LLA:MEDIDA 295/80R22.5
set ?LLA:ESTATUS NUEVA
set ?LLA:COSTO 4500
press ?OK
wait browseInventarioLlantas
expect row ?Browse:1 1: 7001 | BODEGA |  |  | MICHELIN | 295/80R22.5 |  |  | NUEVA
press ?Delete:3
answer Aceptar Esta Ficha no puede ser usada para Borrar un registro
expect rows ?Browse:1 1
press ?Close
wait Inicio
press ?Tool:MenuMecanica
wait MenuMecanica
press ?BrowseMontajeLlantas
wait BrowseMontajeLlantas
press ?Insert:3
wait UpdateMontajes
expect caption Nuevo montaje
set ?MON:UNIDAD U01
set ?MON:LLANTA 7001
set ?MON:EJE 2
set ?MON:LADO d
set ?MON:TALLER TAL01
set ?MON:MANOOBRA 150
press ?OK
wait BrowseMontajeLlantas
expect row ?Browse:1 1: Montaje | U01 | Camión de reparto | 15/03/2024 | 10,000 | KILOMETROS | 2 | D | Taller | TAL01 | Taller Rodríguez | 150.00
press ?Print
wait PrintPreview
close
wait BrowseMontajeLlantas
press ?Close
wait MenuMecanica
press ?Volver
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroMontajes
wait filtroMontajes
set ?LOC:ORDEN Unidad
press ?VER
wait consultaMDUnidad
expect ?LOC:TOTALIMPORTE 150.00
press ?CLOSE
wait filtroMontajes
expect call consultaMDUnidad "" ""
press ?EXCEL
answer Aceptar Conversión finalizada
press ?CANCEL
wait menuReportes
press ?filtroeInventarioLlantas
wait filtroeInventarioLlantas
set ?LOC:MARCA MICHELIN
set ?LOC:ESTATUS NUEVA
set ?LOC:ORDEN Estatus
press ?VER
wait browseConsultaLlantasEstatus
expect rows ?BROWSE:1 1
expect rows ?LIST 1
press ?CLOSE
wait filtroeInventarioLlantas
press ?REPORTE
wait PrintPreview
close
wait filtroeInventarioLlantas
press ?CANCEL
wait menuReportes
press ?Volver
wait Inicio
press ?Tool:menuInventarios
wait menuInventarios
press ?browseSalidaLlantas
wait browseSalidaLlantas
press ?INSERT:3
wait UpdatesalLantas
set ?SLA:SERIE 7001
set ?SLA:MOTIVO DESECHO
set ?SLA:AUTORIZA 1
press ?OK
wait browseSalidaLlantas
expect row ?BROWSE:1 1: 15/03/2024 | 7001 | DESECHO | Juan Pérez
press ?CLOSE
wait menuInventarios
press ?Volver
wait Inicio
press ?Menu:filtroSalLlantas
wait filtroSalLlantas
press ?VER
wait consultaSalLlantas
expect row ?BROWSE:1 1: 15/03/2024 | 7001 | MICHELIN | 295/80R22.5 |  | DESECHO | Juan Pérez
press ?CLOSE
wait filtroSalLlantas
press ?CANCEL
)"),
            0)
      << testutil::slurp(path("llantas.log"));
  // The mountings were the one spreadsheet exported; the reports were closed in the preview.
  EXPECT_EQ(opened_, std::vector<std::string>{path("montajes.xls")});
  // The tyre was still on U01 when it left, so its row goes although no dismounting took place.
  EXPECT_EQ(tyres(), 0);
  EXPECT_EQ(mountings(), 1);
  EXPECT_EQ(exits(), 1);
  // Axle 2 held 3 tyres, the mounting made it 4, and the exit did not take it back to 3.
  EXPECT_EQ(mounted(1), (std::vector<int>{2, 4})) << "an exit leaves the axle counts";
}

// A tyre's cost and a mounting's labour typed at the keyboard after Enter
// are what is stored.
TEST_F(TyresScriptTest, CostAndLabourTypedAfterEnterAreStored) {
  // "type" sends keystrokes to the control that has the focus, unlike "set", which names its
  // control; hence the focus is checked before typing. Enter moves on from a field, and also from
  // the button ?BuscarTaller without opening its lookup. The queries read the tables directly,
  // where amounts are kept in hundredths: 4500 is stored as 450000 and 150 as 15000.
  ASSERT_EQ(play(R"(press ?Menu:browseInventarioLlantas
wait browseInventarioLlantas
press ?Insert:3
wait UpdateLlantas
set ?LLA:SERIE 7001
set ?LLA:UBICACION BODEGA
set ?LLA:MARCA MICHELIN
set ?LLA:MEDIDA 295/80R22.5
set ?LLA:ESTATUS NUEVA
set ?LLA:RECORRIDOCOMPRA 0
key Enter
expect focus ?LLA:COSTO
type 4500
press ?OK
wait browseInventarioLlantas
expect rows-in mq000031.tps "select * from llantas where SERIE = 7001 and COSTO = 450000" 1
press ?Close
wait Inicio
press ?Tool:MenuMecanica
wait MenuMecanica
press ?BrowseMontajeLlantas
wait BrowseMontajeLlantas
press ?Insert:3
wait UpdateMontajes
set ?MON:UNIDAD U01
set ?MON:LLANTA 7001
set ?MON:EJE 2
set ?MON:LADO d
set ?MON:TALLER TAL01
key Enter
expect focus ?BuscarTaller
key Enter
expect focus ?MON:MANOOBRA
type 150
press ?OK
wait BrowseMontajeLlantas
expect rows-in mq000036.tps "select * from montajes where LLANTA = 7001 and MANOOBRA = 15000" 1
press ?Close
wait MenuMecanica
press ?Volver
)"),
            0)
      << testutil::slurp(path("llantas.log"));
}

}  // namespace
