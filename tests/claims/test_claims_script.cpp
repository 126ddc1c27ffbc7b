// The claims as a user reaches them: logged in on the main window, through
// its menu, the toolbar's capture window and the reports menu, played by a
// UI script.

#include <gtest/gtest.h>

#include <fstream>

#include "claims/registerclaims.h"
#include "claims_fixture.h"
#include "classlib/inimanager.h"
#include "people/registerpeople.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/opens.h"
#include "testutil/uiscript.h"
#include "vehicles/registervehicles.h"

namespace {

// Plays the claims through the whole application, from the main window's menus down to the stored
// rows. SetUp registers the procedures of the shell, vehicles, people and claims, so that the
// scripts can reach their windows, and each test gives play() the steps that follow the login.
// Files the program opens are caught in opened_. The scripts check the windows as they go; the
// tests then check files and tables.
class ClaimsScriptTest : public claimstest::ClaimsTest {
 protected:
  void SetUp() override {
    // Runs first because it adds the defaults row and installs the dialog responder that the next
    // lines take away again.
    ClaimsTest::SetUp();
    // The script answers the file dialog itself.
    pf::setFileDialogResponder({});
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    shell::RegisterShellProcedures();
    vehicles::RegisterVehicleProcedures();
    people::RegisterPeopleProcedures();
    claims::RegisterClaimProcedures();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    // The hook fills opened_, a member of this fixture, so TearDown has to put the old hook back
    // before the object goes.
    oldHook_ = testutil::catchOpens(opened_);
  }
  void TearDown() override {
    pf::setOpenHook(oldHook_);
    cl::iniManager().Kill();
    ClaimsTest::TearDown();
  }

  // Returns 0 when the whole script has played; the transcript is left in siniestros.log.
  int play(const std::string& body) {
    return testutil::playLoggedIn(path("siniestros.txt"), path("siniestros.log"), body);
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

TEST_F(ClaimsScriptTest, ClaimWithAPictureFromTheMenuThenQueriedReportedAndExported) {
  // The picture has to exist before the script runs; its path is spliced into the text as the
  // answer to the file dialog.
  const std::string photo = picture("golpe.png", 40, 30);
  // The "expect call" lines compare the arguments exactly, leading blank included: first the
  // filter on claims, then the one on types. The claim's time is never set, so its cell in the
  // list stays empty.
  ASSERT_EQ(play(R"(press ?Menu:BrowseSiniestros
wait BrowseSiniestros
expect rows ?Browse:1 0
press ?Insert:3
wait UpdateSiniestros
expect caption Altas
expect ?SIN:FECHA 15/03/2024
set ?SIN:UNIDAD U01
set ?SIN:CHOFER C2
set ?SIN:ASEGURADORA A1
expect ?COM:NOMBRE Seguros Atlas
set ?SIN:TIPO CHOQUE
set ?SIN:LUGAR Periférico
set ?SIN:MONTODANOS 1500
set ?SIN:MONTOCUBIERTO 1000
set ?SIN:MONTODEDUCIBLE 500
set ?SIN:DESCRIPCION Golpe en la defensa
press ?INSERT
wait UpdateImagenSin
press ?LOOKUPFILE
answer-file )" + photo +
                 R"(
set ?ISI:DESCRIPCION Defensa
press ?OK
wait UpdateSiniestros
expect rows ?LIST 1
press ?OK
wait BrowseSiniestros
expect rows ?Browse:1 1
press ?Print
wait PrintPreview
close
wait BrowseSiniestros
press ?Close
wait Inicio
press ?Tool:menuCaptura
wait menuCaptura
press ?BrowseSiniestros
wait BrowseSiniestros
expect row ?Browse:1 1: 1 | 15/03/2024 |  | U01 | Camión de reparto | C2 | María López | CHOQUE | Periférico
expect ?SIN:DESCRIPCION Golpe en la defensa
press ?View:2
wait UpdateSiniestros
expect caption Consulta
expect rows ?LIST 1
press ?OK
wait BrowseSiniestros
press ?Close
wait menuCaptura
press ?Volver
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroSiniestros
wait filtroSiniestros
set ?LOC:TIPOS CHOQUE
set ?LOC:ORDEN Tipo
press ?VER
wait consultaSiniestrosTipo
expect rows ?BROWSE:1 1
expect rows ?LIST 1
expect ?LOC:TOTALDANOS 1,500.00
expect ?COM:NOMBRE Seguros Atlas
press ?CLOSE
wait filtroSiniestros
expect call consultaSiniestrosTipo " sin:tipo = 'CHOQUE'" " TSI:Concepto = 'CHOQUE' AND TSI:TIPO = 400"
set ?LOC:ORDEN Unidad
press ?REPORTE
wait PrintPreview
close
wait filtroSiniestros
expect call ReporteSiniestrosUnidad " sin:tipo = 'CHOQUE'"
press ?EXCEL
answer Aceptar Conversión finalizada
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0);
  // The spreadsheet is the one file opened in the whole run; the two previews are closed without
  // output.
  EXPECT_EQ(opened_, std::vector<std::string>{path("siniestros.xls")});
  EXPECT_EQ(claims(), 1);
  // The picture was added while its claim was still unsaved, yet it must end up stored under claim
  // number 1.
  EXPECT_EQ(pictures("SINESTRO = 1"), 1);
}

// A claim's three amounts typed at the keyboard, each after Enter, are
// stored as typed.
TEST_F(ClaimsScriptTest, AClaimsAmountsTypedAfterEnterAreStored) {
  // The table keeps amounts in hundredths, so 1500 typed is looked for as 150000. The "type" steps
  // go to whichever field has the focus, hence the focus check after each Enter.
  ASSERT_EQ(play(R"(press ?Menu:BrowseSiniestros
wait BrowseSiniestros
press ?Insert:3
wait UpdateSiniestros
set ?SIN:UNIDAD U01
set ?SIN:CHOFER C2
set ?SIN:ASEGURADORA A1
set ?SIN:TIPO CHOQUE
set ?SIN:LUGAR Periférico
set ?SIN:AGENTE Oficial Díaz
key Enter
expect focus ?SIN:MONTODANOS
type 1500
key Enter
expect focus ?SIN:MONTOCUBIERTO
type 1000
key Enter
expect focus ?SIN:MONTODEDUCIBLE
type 500
set ?SIN:DESCRIPCION Golpe en la defensa
press ?OK
wait BrowseSiniestros
expect rows-in mq000061.tps "select * from siniestros where MONTODANOS = 150000 and MONTOCUBIERTO = 100000 and MONTODEDUCIBLE = 50000" 1
press ?Close
)"),
            0)
      << testutil::slurp(path("siniestros.log"));
}

}  // namespace
