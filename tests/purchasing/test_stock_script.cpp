// The spare-part stock as a user reaches it: logged in on the main window,
// the stock list and the kardex from the menu, then the stock filter from
// the reports menu, played by a UI script.

#include <gtest/gtest.h>

#include <fstream>

#include "purchasing/registerstock.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "stock_fixture.h"

namespace {

using stocktest::day;

// Runs one scripted session over two parts and three movements that SetUp stores directly in the
// tables. SetUp also writes the first-start data and registers the procedures, both of which must
// be done before play starts the program and logs in. The test only reads: it compares the figures
// in the list, the kardex and the filtered query with the stored rows.
class StockScriptTest : public stocktest::StockTest {
 protected:
  void SetUp() override {
    StockTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    // The user and password given here have to match those that play enters in the login window.
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    shell::RegisterShellProcedures();
    purchasing::RegisterStockProcedures();
    part("R001", "Filtro de aceite", "10.00", "10", "5", "3", "12");
    part("R002", "Banda", "7.50", "0", "2", "0", "2");
    movement("R001", day(2014, 3, 1), "EXISTENCIA INICIAL", "10", "0", "10", "10.00", "100.00");
    movement("R001", day(2014, 3, 5), "COMPRA 1", "5", "0", "15", "10.00", "50.00");
    movement("R001", day(2014, 3, 9), "REPARACION 7", "0", "3", "12", "10.00", "30.00");
  }

  // Wraps body between the login and the exit, and returns 0 when the whole script succeeds. The
  // body starts on the main window, must end with a line break, and must lead back to the main
  // window, which the closing lines wait for.
  int play(const std::string& body) {
    const std::string script = path("existencias.txt");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before the script is read.
    std::ofstream(script) << "call ProgramMain\n"
                             "wait logo\n"
                             "close\n"
                             "wait Login\n"
                             "set ?LOC:USUARIO Admin\n"
                             "set ?LOC:PASSWORD Secreta\n"
                             "set ?GLO:FECHA 15/03/2024\n"
                             "press ?OK\n"
                             "wait Inicio\n"
                          << body << "transcript " << path("existencias.log")
                          << "\nwait Inicio\npress ?Menu:Salir\n";
    return rt::runUiScript(script);
  }
};

TEST_F(StockScriptTest, TheStockAndTheKardexFromTheMenuThenTheFilteredQuery) {
  // Stock values are 12 x 10.00 = 120.00 and 2 x 7.50 = 15.00, together 135.00; the filter on R002
  // leaves 15.00. The kardex sums are 10 + 5 = 15 in and 3 out.
  ASSERT_EQ(play(R"(press ?Menu:BrowseConsultaInventarioRefacciones
wait BrowseConsultaInventarioRefacciones
expect rows ?BROWSE:1 2
expect row ?BROWSE:1 1: 1 | R001 | Filtro de aceite | PIEZA | 10.00 | 10.00 | 5.00 | 3.00 | 12.00 | 120.00
expect ?LOC:SUMACOSTO 135.00
press ?CLOSE
wait Inicio
press ?Menu:browseKardexRefacciones
wait browseKardexRefacciones
expect rows ?BROWSE:2 3
expect ?LOC:SUMAE 15.00
expect ?LOC:SUMAS 3.00
press ?CLOSE
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroInventarioRefacciones
wait filtroInventarioRefacciones
set ?MENUCODIGOS Específico
set ?CODIGOE R002
press ?VER
wait ConsultaInvRef
expect rows ?BROWSE:1 1
expect ?LOC:SUMACOSTO 15.00
press ?CLOSE
wait filtroInventarioRefacciones
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0);
}

}  // namespace
