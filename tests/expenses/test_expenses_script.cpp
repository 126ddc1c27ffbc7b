// The expense area as a user reaches it from the main window, played by a
// UI script: a new expense from the menu, the filter window's query by
// vehicle, and the cost summary of the month with its totals.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "expenses/registerexpenses.h"
#include "expenses_fixture.h"
#include "people/registerpeople.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "vehicles/registervehicles.h"

namespace {

using expensestest::day;

// Plays whole sessions of the program from a text script, from the login to the exit, then checks
// what they left in the tables and on disk. SetUp writes the user and the two expenses the scripts
// count on and registers the procedures the menu opens. play wraps a test's own steps in the login
// and exit steps, runs the lot and returns the runner's code. The transcript it asks for becomes
// the failure text.
class ExpensesScriptTest : public expensestest::ExpensesTest {
 protected:
  void SetUp() override {
    ExpensesTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    // The name and password must match those play types at the login.
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    shell::RegisterShellProcedures();
    vehicles::RegisterVehicleProcedures();
    people::RegisterPeopleProcedures();
    expenses::RegisterExpenseProcedures();
    oldOpen_ = pf::setOpenHook([](const std::string&) { return true; });
    // The query by U01 and the summary of March must find the first row only; the February one on
    // U02 shows just in the full list.
    expense(day(2024, 3, 1), "U01", "ACR01", "CASETAS", "100", "Caseta");
    expense(day(2024, 2, 1), "U02", "ACR02", "LAVADO", "40", "Lavado de febrero");
  }
  void TearDown() override {
    pf::setOpenHook(oldOpen_);
    ExpensesTest::TearDown();
  }

  int play(const std::string& body) {
    const std::string script = path("gastos.txt");
    std::string lines = body;
    // Puts the test's folder before each picture's name; 11 is the length of the searched word
    // with its blank. The search goes on from the line's end, so the inserted path is never
    // searched itself.
    for (std::size_t at = 0; (at = lines.find("screenshot ", at)) != std::string::npos;)
      at = lines.insert(at + 11, dir_ + "/").find('\n', at);
    // The unnamed stream closes with this statement, so the script is complete on disk before it
    // runs. The body must end in a line break, as the transcript step follows it directly.
    std::ofstream(script) << "call ProgramMain\n"
                             "wait logo\n"
                             "close\n"
                             "wait Login\n"
                             "set ?LOC:USUARIO Admin\n"
                             "set ?LOC:PASSWORD Secreta\n"
                             "set ?GLO:FECHA 15/03/2024\n"
                             "press ?OK\n"
                             "wait Inicio\n"
                          << lines << "transcript " << path("gastos.log")
                          << "\nwait Inicio\npress ?Menu:Salir\n";
    return rt::runUiScript(script);
  }

  pf::OpenHook oldOpen_;
};

TEST_F(ExpensesScriptTest, AnExpenseItsQueryByVehicleAndTheMonthsCostSummary) {
  // The stored 100.00 and the new 35.50 on U01 give the 135.50 expected in both the query and the
  // summary.
  const int rc = play(R"(press ?Menu:BrowseGastosDiversos
wait BrowseGastosDiversos
expect rows ?Browse:1 2
press ?Insert
wait Updategasdiv
expect ?GDI:FECHA 15/03/2024
set ?GDI:UNIDAD U01
set ?GDI:ACREEDOR ACR02
expect ?COM:NOMBRE Casetas del Norte
set ?GDI:TIPO LAVADO
set ?GDI:CONCEPTO Lavado de marzo
set ?GDI:IMPORTE 35.50
screenshot gasto.png
press ?OK
wait BrowseGastosDiversos
expect rows ?Browse:1 3
screenshot lista.png
press ?Close
wait Inicio
press ?Menu:filtroGastos
wait filtroGastos
set ?LOC:UNIDADES Específica
set ?LOC:UNIDADESPECIFICA U01
set ?LOC:ORDEN Unidad
screenshot filtro.png
press ?VER
wait consultaGDunidad
expect call consultaGDunidad " gdi:unidad = 'U01'" "UNI:CODIGO = 'U01'"
expect rows ?Browse:1 1
expect rows ?Browse:2 2
expect ?LOC:TOTALIMPORTE 135.50
screenshot consulta.png
press ?Close
wait filtroGastos
press ?CANCEL
wait Inicio
press ?Menu:filtroResumen
wait filtroResumen
press ?MENUFECHAS:RADIO2
set ?FECHA1 01/03/2024
set ?FECHA2 31/03/2024
screenshot resumen-filtro.png
press ?VER
wait consultaGeneralGastos
expect rows ?Browse:1 2
expect ?LOC:TDIV 135.50
expect ?LOC:ZTOTAL 135.50
screenshot resumen.png
press ?Close
wait filtroResumen
press ?CANCEL
)");
  EXPECT_EQ(rc, 0) << testutil::slurp(path("gastos.log"));
  // Amounts are stored in hundredths, so 35.50 is found as 3550.
  EXPECT_EQ(count("mq000026.tps", "gasdiv", "UNIDAD = 'U01' AND IMPORTE = 3550"), 1);
  for (const char* png : {"gasto.png", "lista.png", "filtro.png", "consulta.png", "resumen.png"})
    EXPECT_GT(std::filesystem::file_size(path(png)), 1000u) << png;
}

// An expense's amount typed at the keyboard after Enter is stored as typed.
TEST_F(ExpensesScriptTest, AnAmountTypedAfterEnterIsStored) {
  // Here the amount goes in by keystrokes over the 0.00 shown, not by a set step, and the script
  // itself checks the stored row.
  const int rc = play(R"(press ?Menu:BrowseGastosDiversos
wait BrowseGastosDiversos
press ?Insert
wait Updategasdiv
set ?GDI:UNIDAD U01
set ?GDI:ACREEDOR ACR02
set ?GDI:CONCEPTO Lavado de abril
set ?GDI:TIPO LAVADO
key Enter
expect focus ?GDI:IMPORTE
expect ?GDI:IMPORTE 0.00
type 35.50
press ?OK
wait BrowseGastosDiversos
expect rows-in mq000026.tps "select * from gasdiv where CONCEPTO = 'Lavado de abril' and IMPORTE = 3550" 1
press ?Close
)");
  EXPECT_EQ(rc, 0) << testutil::slurp(path("gastos.log"));
}

}  // namespace
