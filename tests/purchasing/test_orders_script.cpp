// Purchase orders as a user reaches them: logged in on the main window,
// through its menu and the reports menu, played by a UI script.

#include <gtest/gtest.h>

#include <fstream>

#include "classlib/inimanager.h"
#include "orders_fixture.h"
#include "purchasing/registerorders.h"
#include "runtime/desktop.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/opens.h"
#include "testutil/uiscript.h"

namespace {

// Enters one purchase order through the windows and then checks what was left on disk. SetUp
// prepares the first-start data, the registered procedures and the INI manager, and installs a
// hook that records opened files in opened_. The test hands a script body to play, which runs it
// in a logged-in session and returns 0 on success; only then are opened_ and the stored order
// examined.
class OrdersScriptTest : public octest::OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    shell::RegisterShellProcedures();
    purchasing::RegisterPurchaseOrderProcedures();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    oldHook_ = testutil::catchOpens(opened_);
  }
  void TearDown() override {
    // The earlier hook goes back while opened_ still exists, so no later open is recorded through
    // this fixture.
    pf::setOpenHook(oldHook_);
    cl::iniManager().Kill();
    OrderTest::TearDown();
  }

  int play(const std::string& body) {
    return testutil::playLoggedIn(path("ordenes.txt"), path("ordenes.log"), body);
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

TEST_F(OrdersScriptTest, AnOrderEnteredFromTheMenuThenFoundByTheFilterAndExported) {
  // Four pieces at 25 make a line of 100.00, and 10 percent tax brings the order to 110.00, which
  // the form, the list row and the stored record must all show.
  ASSERT_EQ(play(R"(press ?Menu:BrowseOrdenesCompra
wait BrowseOrdenesCompra
expect rows ?BROWSE:1 0
press ?INSERT:3
wait updateOrdenCompra
expect caption Altas
expect ?OCO:FECHA 15/03/2024
set ?OCO:ACREEDOR A02
set ?OCO:PORCIMPUESTOS 10
press ?InsertRefaccion
wait UpdateRefaccionOrden
set ?ORR:REFACCION R001
set ?ORR:CANTIDAD 4
set ?ORR:PRECIOUNITARIO 25
expect ?ORR:IMPORTE 100.00
press ?OK
wait updateOrdenCompra
expect ?OCO:TOTAL 110.00
press ?OK
wait BrowseOrdenesCompra
expect row ?BROWSE:1 1: 1 | 15/03/2024 | A02 | Refacciones Beta | 1 | Juan Pérez | PENDIENTE | 110.00
press ?CLOSE
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroOrdenC
wait filtroOrdenC
press ?VER
wait BrowseConsultaOrdenC
expect rows ?BROWSE:1 1
press ?CLOSE
wait filtroOrdenC
press ?EXCEL
answer Aceptar Conversión finalizada
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0);
  // Comparing the whole vector also fails if any other step of the session opens a file.
  EXPECT_EQ(opened_, std::vector<std::string>{path("ordeccompras.xls")});
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(dict::OCO.TOTAL.get(), octest::dec("110.00"));
  EXPECT_EQ(linesOf(1), 1);
}

}  // namespace
