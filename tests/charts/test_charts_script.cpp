// The charts as a user reaches them from the main window, played by a UI
// script: the chart menu from the toolbar, the expenses chart of a year and
// its picture saved.

#include <gtest/gtest.h>

#include <QImage>
#include <filesystem>
#include <fstream>

#include "charts/registercharts.h"
#include "expenses/expenses_fixture.h"
#include "platform/chart.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"

namespace {

using expensestest::day;

// Plays UI scripts against the main window and then reads the chart and picture they leave behind.
// Each test hands play() only the steps between login and exit; play() puts the login before them
// and the exit after them, runs the script and returns its result code. SetUp must first write the
// user that the login needs and register the procedures that the menus open.
class ChartsScriptTest : public expensestest::ExpensesTest {
 protected:
  void SetUp() override {
    ExpensesTest::SetUp();
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    shell::RegisterShellProcedures();
    charts::RegisterChartProcedures();
    expense(day(2023, 5, 2), "U01", "ACR01", "PEAJE", "10");
    // The two February 2024 amounts make 80.50 + 19.50 = 100.00, the value the chart test expects;
    // the 2023 expense must stay out of it.
    expense(day(2024, 2, 10), "U01", "ACR01", "PEAJE", "80.50");
    expense(day(2024, 2, 20), "U02", "ACR02", "LAVADO", "19.50");
  }

  // The body must end with a line break and with the main window in front again, because the
  // transcript command and "wait Inicio" follow it directly.
  int play(const std::string& body) {
    const std::string script = path("graficos.txt");
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before runUiScript reads it.
    std::ofstream(script) << "call ProgramMain\n"
                             "wait logo\n"
                             "close\n"
                             "wait Login\n"
                             "set ?LOC:USUARIO Admin\n"
                             "set ?LOC:PASSWORD Secreta\n"
                             "set ?GLO:FECHA 15/03/2024\n"
                             "press ?OK\n"
                             "wait Inicio\n"
                          << body << "transcript " << path("graficos.log")
                          << "\nwait Inicio\npress ?Menu:Salir\n";
    return rt::runUiScript(script);
  }
};

TEST_F(ChartsScriptTest, TheExpensesChartOfAYearFromTheChartMenu) {
  // The answer has no extension; the picture is looked for below as gastos.jpg.
  pf::setFileDialogResponder(
      [this](const pf::FileDialogRequest&) { return std::optional<std::string>(path("gastos")); });
  const int rc = play(R"(press ?Tool:menuGraficos
wait menuGraficos
press ?GRAFICO6
wait graficoAnualGastosDiversos
expect ?LOC:ANO:2 2023
set ?LOC:ANO:2 2024
press ?BUTTON1
press ?GRABAR
answer Aceptar "Gráfico guardado"
close
wait menuGraficos
press ?BUTTON10
)");
  EXPECT_EQ(rc, 0) << testutil::slurp(path("graficos.log"));
  const pf::ChartState* s = pf::chartState(10);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->title, "Gastos diversos 2024");
  ASSERT_EQ(s->values.size(), 12u);
  // The months count from 0, so index 1 is February.
  EXPECT_DOUBLE_EQ(s->values[1], 100.0);
  // An absent or unreadable picture loads as a null QImage of size 0 x 0, so the size also shows
  // that the file was written.
  EXPECT_EQ(QImage(QString::fromStdString(path("gastos.jpg"))).size(), QSize(800, 600));
}

// The year typed over the one shown, the field reached by the keyboard.
TEST_F(ChartsScriptTest, AYearTypedAfterTheKeyboardReachesItIsCharted) {
  // Leaving the year field and coming back must make the typed 2024 replace the 2023 shown, not
  // add to it.
  const int rc = play(R"(press ?Tool:menuGraficos
wait menuGraficos
press ?GRAFICO6
wait graficoAnualGastosDiversos
expect ?LOC:ANO:2 2023
key Tab
key Shift+Tab
expect focus ?LOC:ANO:2
type 2024
press ?BUTTON1
expect ?LOC:ANO:2 2024
close
wait menuGraficos
press ?BUTTON10
)");
  EXPECT_EQ(rc, 0) << testutil::slurp(path("graficos.log"));
  const pf::ChartState* s = pf::chartState(10);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->title, "Gastos diversos 2024");
}

}  // namespace
