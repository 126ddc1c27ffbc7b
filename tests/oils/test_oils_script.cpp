// The oil area as a user reaches it: logged in on the main window, through
// its menu, the toolbar's mechanics window and the reports menu, played by
// a UI script.

#include <gtest/gtest.h>

#include <fstream>

#include "classlib/inimanager.h"
#include "oils/registeroils.h"
#include "oils_fixture.h"
#include "runtime/desktop.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/opens.h"
#include "testutil/uiscript.h"

namespace {

// Sets up what a logged-in session needs: the first-start data, the procedures of the shell and of
// the oil area, and the settings file.
class OilsScriptTest : public oilstest::OilsTest {
 protected:
  void SetUp() override {
    OilsTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    // Runs after the defaults row is deleted, so the row the login meets is the one written here.
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    // Both sets are registered before any script is played, as the script starts the windows from
    // menus and buttons.
    shell::RegisterShellProcedures();
    oils::RegisterOilProcedures();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldHook_ = testutil::catchOpens(opened_);
  }
  // Undone in the reverse order of SetUp, with the base fixture last.
  void TearDown() override {
    pf::setOpenHook(oldHook_);
    cl::iniManager().Kill();
    OilsTest::TearDown();
  }

  // Logs in, plays the body and returns 0 when each step passed; the log tells where it stopped.
  int play(const std::string& body) {
    return testutil::playLoggedIn(path("aceites.txt"), path("aceites.log"), body);
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

TEST_F(OilsScriptTest, LoadRecordedFromTheMenuThenQueriedReportedAndExportedFromTheReportsMenu) {
  // One load is followed through the whole area: 2.5 x 40 gives 100.00 in the form, then in the
  // list, and then as the total under its oil. The oil query lists both oils, and the first one
  // has the load.
  ASSERT_EQ(play(R"(press ?Menu:BrowseAceites
wait BrowseAceites
expect rows ?BROWSE:1 0
press ?INSERT:3
wait Updateaceites
expect caption Altas
set ?ACE:UNIDAD U01
set ?ACE:CODIGO ACE-15W40
set ?ACE:TIPO MOTOR
set ?ACE:CANTIDAD 2.5
set ?ACE:PRECIOUNITARIO 40
expect ?ACE:IMPORTE 100.00
press ?OK
wait BrowseAceites
expect rows ?BROWSE:1 1
press ?CLOSE
wait Inicio
press ?Tool:MenuMecanica
wait MenuMecanica
press ?BrowseAceites
wait BrowseAceites
expect row ?BROWSE:1 1: 15/03/2024 | Aceite de motor 15W40 | MOTOR | U01 | Camión de reparto | 10000 | KILOMETROS | 100.00
press ?VIEW:2
wait Updateaceites
expect caption Consulta
press ?OK
wait BrowseAceites
press ?CLOSE
wait MenuMecanica
press ?Volver
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroAceites
wait filtroAceites
set ?LOC:ORDEN Aceite
press ?VER
wait consultaAYLaceite
expect rows ?BROWSE:1 2
expect rows ?LIST 1
expect ?LOC:TOTALIMPORTE 100.00
press ?CLOSE
wait filtroAceites
set ?LOC:ORDEN Unidad
press ?REPORTE
wait PrintPreview
close
wait filtroAceites
press ?EXCEL
answer Aceptar Conversión finalizada
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0);
  // Of the whole session only the spreadsheet is handed to the desktop.
  EXPECT_EQ(opened_, std::vector<std::string>{path("aceites.xls")});
  EXPECT_EQ(loads(), 1);
  // The pair is the quantity taken out and the quantity left: 2.50 from 10.00 leaves 7.50.
  // Viewing, querying and printing afterwards must not move it.
  EXPECT_EQ(stock("ACE-15W40"), (std::pair<std::string, std::string>{"2.50", "7.50"}));
  EXPECT_EQ(ledger().size(), 1u);
}

// A load's numbers typed at the keyboard after Enter replace the "0.00"
// the fields showed.
TEST_F(OilsScriptTest, ALoadsNumbersTypedAfterEnterAreStored) {
  // The query looks at the stored values, which are in hundredths: 2.5 is 250, 40 is 4000 and the
  // amount of 100.00 is 10000. Digits added to the old "0.00" instead of replacing it would not
  // match.
  ASSERT_EQ(play(R"(press ?Menu:BrowseAceites
wait BrowseAceites
press ?INSERT:3
wait Updateaceites
set ?ACE:UNIDAD U01
set ?ACE:CODIGO ACE-15W40
set ?ACE:TIPO MOTOR
key Enter
expect focus ?ACE:CANTIDAD
type 2.5
key Enter
expect focus ?ACE:UM
key Enter
expect focus ?ACE:PRECIOUNITARIO
type 40
key Enter
expect ?ACE:IMPORTE 100.00
press ?OK
wait BrowseAceites
expect rows-in mq000002.tps "select * from aceites where CANTIDAD = 250 and PRECIOUNITARIO = 4000 and IMPORTE = 10000" 1
press ?CLOSE
)"),
            0)
      << testutil::slurp(path("aceites.log"));
}

}  // namespace
