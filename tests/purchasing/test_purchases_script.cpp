// Purchases and stock movements as a user reaches them: logged in on the
// main window, through its menus and the reports menu, played by a UI
// script.

#include <gtest/gtest.h>

#include <fstream>

#include "purchases_fixture.h"
#include "purchasing/registerorders.h"
#include "purchasing/registerpurchases.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/uiscript.h"

namespace {

class PurchasesScriptTest : public purchasestest::PurchasesTest {
 protected:
  void SetUp() override {
    PurchasesTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    shell::RegisterShellProcedures();
    purchasing::RegisterPurchaseOrderProcedures();
    purchasing::RegisterPurchaseProcedures();
  }

  int play(const std::string& body) {
    return testutil::playLoggedIn(path("compras.txt"), path("compras.log"), body);
  }

  // Where a screenshot goes: VZ_SHOTS names a folder to keep them in.
  std::string shot(const char* name) const {
    const char* keep = std::getenv("VZ_SHOTS");
    return keep ? std::string(keep) + "/" + name : path(name);
  }
};

// A purchase imported from order 7 with its tyre's serial entered, printed
// from the list; an exit of a part; the purchase found by the filter; the
// inventory closed.
TEST_F(PurchasesScriptTest, APurchaseAMovementTheFilterAndTheClosingFromTheMenus) {
  ASSERT_EQ(play(std::string(R"(press ?Menu:BrowseCompras
wait BrowseCompras
expect rows ?Browse:1 0
press ?Insert:3
wait UpdateCompras
expect caption Altas
expect ?COMP:FECHA 15/03/2024
set ?COMP:ORDENCOMPRA 7
answer Aceptar Registre los números de serie
expect ?COMP:ACREEDOR AC2
pick ?ListLlantas 1
press ?ChangeLlantas
wait UpdateLlantasCompra
set ?LLC:SERIE 901
press ?OK
wait UpdateCompras
expect row ?ListLlantas 1: 901 | MICHELIN | 295/80R22.5 | RADIAL | 1,500.00
expect ?COMP:TOTAL 1,553.33
screenshot )") + shot("updatecompras.png") +
                 R"(
press ?OK
wait BrowseCompras
expect row ?Browse:1 1: 1 | 7 | 15/03/2024 | AC2 | Llantas y Rines | 1,553.33
press ?Print
wait PrintPreview
close
wait BrowseCompras
press ?Close
wait Inicio
press ?Menu:browseESrefacciones
wait browseESrefacciones
press ?Insert:3
wait Updateensarefa
set ?ENS:REFACCION FIL-01
set ?ENS:CONCEPTO Consumo de taller
set ?ENS:TIPO SALIDA
set ?ENS:CANTIDAD 1
set ?ENS:COSTO 10
screenshot )" + shot("updateensarefa.png") +
                 R"(
press ?OK
wait browseESrefacciones
expect rows ?Browse:1 1
screenshot )" + shot("browseesrefacciones.png") +
                 R"(
press ?Close
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroCompras
wait filtroCompras
set ?LOC:ACREEDORES Específico
set ?LOC:ACREEDORESPECIFICO AC2
screenshot )" + shot("filtrocompras.png") +
                 R"(
press ?VER
wait BrowseConsultaCompras
expect call BrowseConsultaCompras Fecha " comp:Acreedor = 'AC2'"
expect rows ?Browse:1 1
expect ?LOC:TOTAL 1,553.33
press ?Close
wait filtroCompras
press ?CANCEL
wait menuReportes
press ?Volver
wait Inicio
press ?Menu:cierreInventario
wait cierreInventario
screenshot )" + shot("cierreinventario.png") +
                 R"(
press ?OK
answer Aceptar Cierre terminado
)"),
            0);
  EXPECT_EQ(stock("FIL-01"), "0.00|0.00|4.00");
  EXPECT_EQ(rows("mq000031.tps", "llantas", "SERIE = 901 AND UBICACION = 'BODEGA'"), 1);
  EXPECT_EQ(ledger().size(), 2u);  // one opening row per part after the closing
  EXPECT_EQ(rows("mq000016.tps", "datosoc"), 0);
  EXPECT_EQ(rows("mq000015.tps", "datoscom", "COMPRA = 1"), 3);
}

// A stock movement's quantity and cost typed at the keyboard, each after
// Enter, are stored as typed.
TEST_F(PurchasesScriptTest, AMovementsNumbersTypedAfterEnterAreStored) {
  ASSERT_EQ(play(R"(press ?Menu:browseESrefacciones
wait browseESrefacciones
press ?Insert:3
wait Updateensarefa
set ?ENS:REFACCION FIL-01
set ?ENS:CONCEPTO Consumo de taller
set ?ENS:TIPO SALIDA
key Enter
expect focus ?ENS:CANTIDAD
type 1
key Enter
expect focus ?ENS:COSTO
type 10
press ?OK
wait browseESrefacciones
expect rows-in mq000023.tps "select * from ensarefa where CANTIDAD = 100 and COSTO = 1000" 1
press ?Close
)"),
            0)
      << testutil::slurp(path("compras.log"));
}

}  // namespace
