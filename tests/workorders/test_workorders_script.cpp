// The work-order area as a user reaches it from the main window, played by a
// UI script: an in-house order with spare-part, service, tyre and labour
// lines, a workshop's order with a vehicle-part line, the printout of one,
// and the filter window's spreadsheet, queries and report.

#include <gtest/gtest.h>

#include <fstream>

#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/files.h"
#include "testutil/uiscript.h"
#include "workorders/registerworkorders.h"
#include "workorders_fixture.h"

namespace {

using dict::OTP;
using wotest::dec;

// Each test hands play() a script that logs in and drives the windows. It then reads the stored
// tables back through the fixture's helpers, so what the screens show and what reaches the files
// are checked separately.
class WorkOrdersScriptTest : public wotest::PrintTest {
 protected:
  // The base set-up has already filled the session globals by hand and stored a defaults row. Both
  // are cleared here because these tests log in and take their defaults from the first start. A
  // failed ASSERT ends set-up early and gtest then skips the test body.
  void SetUp() override {
    PrintTest::SetUp();
    shell::ResetSession();
    // The first start writes the defaults row the login keeps; then its
    // tax rate.
    ASSERT_TRUE(exec(dict::default_.fileName, "DELETE FROM \"default\""));
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    // Raw SQL sees the number in hundredths, so 1600 is a rate of 16.00, the same rate the fixture
    // writes as dec("16.00").
    ASSERT_TRUE(exec(dict::default_.fileName, "UPDATE \"default\" SET TASAIVA = 1600"));
    shell::RegisterShellProcedures();
    workorders::RegisterWorkOrderProcedures();
  }

  // Returns 0 when the whole script passed. The date given here is the one a new order must show
  // in ?OTP:EXPEDICION, not the 1 March 2014 that the fixture puts in its globals.
  int play(const std::string& body) {
    return testutil::playLoggedIn(path("ordenes.txt"), path("ordenes.log"), body, "15/03/2014");
  }
};

TEST_F(WorkOrdersScriptTest, OrdersWithEveryKindOfLineThenPrintedQueriedExportedAndReported) {
  // The first order adds up to 2 x 15.00 + 300 + 80 + 450 = 860.00, with 16% tax of 137.60, giving
  // 997.60. The second has 2 x 12.50 = 25.00, or 29.00 with tax. The query by date therefore
  // totals 1,026.60, while the query by vehicle shows 997.60 and then 29.00 as the picked row
  // changes.
  ASSERT_EQ(play(R"(press ?Menu:browseOT
wait browseOT
expect rows ?Browse:1 0
press ?Insert:3
wait updateOT
expect caption Altas
expect ?OTP:EXPEDICION 15/03/2014
set ?OTP:DESCRIPCION Frenos y afinación
set ?OTP:UNIDAD A01
expect ?OTP:KILOMETRAJE 85,000
set ?OTP:ASIGNADO 1
expect visible ?ListRefacciones
press ?InsertRefaccion
wait updateRefaccionesOT
set ?OTR:REFACCION R001
set ?OTR:CANTIDAD 2
set ?OTR:PRECIO 15.00
expect ?OTR:IMPORTE 30.00
press ?OK
wait updateOT
press ?InsertServicio
wait UpdateServiciosOrden
set ?ORS:SERVICIO S01
expect ?SEP:DESCRIPCION Afinación mayor
set ?ORS:IMPORTE 300
press ?OK
wait updateOT
press ?InsertLlanta
wait UpdateLlantasOrden
set ?ORL:SERIE 1001
expect ?LLA:MARCA Firestone
set ?ORL:DESCRIPCION Vulcanizado
set ?ORL:PRECIO 80
press ?OK
wait updateOT
press ?InsertManoObra
wait UpdateManoObraOrden
set ?OMO:DESCRIPCION Cambio de balatas
set ?OMO:IMPORTE 450
press ?OK
wait updateOT
expect ?OTP:SUBTOTAL 860.00
expect ?OTP:IMPUESTOS 137.60
expect ?OTP:TOTAL 997.60
press ?OK
wait browseOT
press ?Insert:3
wait updateOT
set ?OTP:UNIDAD B02
set ?OTP:EMPRESA T01
expect visible ?ListPartes
press ?InsertParte
wait UpdatePartesOT
set ?XPA1:CODIGO 1
set ?XPA1:CANTIDAD 2
set ?XPA1:PRECIO 12.50
expect ?LOC:IMPORTE 25.00
press ?OK
wait updateOT
expect ?OTP:TOTALREFACCIONES 25.00
press ?OK
wait browseOT
expect rows ?Browse:1 2
pick ?Browse:1 1
press ?Print
wait PrintPreview
set ?Output Texto
press ?Print
wait browseOT
press ?Close
wait Inicio
press ?Tool:MenuMecanica
wait MenuMecanica
press ?browseOT
wait browseOT
expect rows ?Browse:1 2
press ?Close
wait MenuMecanica
press ?Volver
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroOT
wait filtroOT
press ?EXCEL
answer Aceptar Conversión finalizada
press ?VER
wait consultaOTFecha
expect rows ?BROWSE:1 2
expect ?LOC:TOTAL 1,026.60
press ?CLOSE
wait filtroOT
set ?LOC:ORDEN Unidad
press ?VER
wait consultaOTUnidad
expect rows ?LISTUNIDADES 2
expect ?LOC:TOTAL 997.60
pick ?LISTUNIDADES 2
expect rows ?BROWSE:OT 1
expect ?LOC:TOTAL 29.00
press ?Close
wait filtroOT
press ?REPORTE
wait PrintPreview
set ?Output Texto
press ?Print
wait filtroOT
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0);
  EXPECT_EQ(orders(), 2);
  // One line each of spare part, service, tyre and labour; the second order has just its vehicle
  // part.
  EXPECT_EQ(linesOf(1), 4);
  EXPECT_EQ(linesOf(2), 1);
  // stored() loads the order into the global OTP buffer that the next expectations read, so it
  // must succeed first, and be called again before looking at order 2.
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(OTP.TOTAL.get(), dec("997.60"));
  EXPECT_EQ(OTP.FOLIO.get(), 1);
  ASSERT_TRUE(stored(2));
  EXPECT_EQ(OTP.TOTALREFACCIONES.get(), dec("25.00"));
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("ordenestrabajo.xls"), std::string::npos);
  // The filter window was left on Unidad when ?REPORTE was pressed, hence the title by vehicle.
  // A01 and B02 have one order each, which gives two subtotals, and the grand total is 997.60 +
  // 29.00.
  const std::string report = testutil::slurp(path(out_));
  EXPECT_NE(report.find("Ordenes de trabajo por unidad"), std::string::npos) << report;
  EXPECT_EQ(testutil::occurrences(report, "Subtotal:"), 2) << report;
  EXPECT_NE(report.find("1,026.60"), std::string::npos) << report;
}

// A spare-part line and a labour line typed at the keyboard: each number
// after Enter replaces what its field showed.
TEST_F(WorkOrdersScriptTest, LineNumbersTypedAfterEnterAreStored) {
  // No ?OK is pressed on the labour form: the second Enter after 150 closes it. The subtotal is 2
  // x 15 + 150 = 180.00. The rows-in queries read raw hundredths, so 2 is matched as 200, 15 as
  // 1500 and 150 as 15000.
  ASSERT_EQ(play(R"(press ?Menu:browseOT
wait browseOT
press ?Insert:3
wait updateOT
set ?OTP:DESCRIPCION Frenos
set ?OTP:UNIDAD A01
set ?OTP:ASIGNADO 1
press ?InsertRefaccion
wait updateRefaccionesOT
set ?OTR:REFACCION R001
key Enter
expect focus ?OTR:CANTIDAD
type 2
key Enter
expect focus ?OTR:PRECIO
type 15
key Enter
expect ?OTR:IMPORTE 30.00
press ?OK
wait updateOT
press ?InsertManoObra
wait UpdateManoObraOrden
expect focus ?OMO:DESCRIPCION
type Balatas
key Enter
expect focus ?OMO:IMPORTE
type 150
key Enter
key Enter
wait updateOT
expect ?OTP:SUBTOTAL 180.00
press ?OK
wait browseOT
expect rows-in mq000045.tps "select * from otrefa where CANTIDAD = 200 and PRECIO = 1500" 1
expect rows-in mq000040.tps "select * from ordenManoObra where IMPORTE = 15000" 1
press ?Close
)"),
            0)
      << testutil::slurp(path("ordenes.log"));
}

// A spare-part line posts no stock: Enter passes through the quantity a new
// line opens with, and a negative quantity is stored with its amount.
TEST_F(WorkOrdersScriptTest, SparePartLinesTakeAQuantityOfZeroOrBelow) {
  // The second line gives -0.50 x 0.05 = -0.025, which must round away from zero to -0.03. The
  // first line, 0 x 4.00, adds nothing, so the order's spare-part total is -0.03 as well.
  ASSERT_EQ(play(R"(press ?Menu:browseOT
wait browseOT
press ?Insert:3
wait updateOT
set ?OTP:UNIDAD A01
set ?OTP:ASIGNADO 1
press ?InsertRefaccion
wait updateRefaccionesOT
set ?OTR:REFACCION R001
select ?OTR:CANTIDAD
expect ?OTR:CANTIDAD 0.00
key Enter
expect focus ?OTR:PRECIO
set ?OTR:PRECIO 4.00
press ?OK
wait updateOT
press ?InsertRefaccion
wait updateRefaccionesOT
set ?OTR:REFACCION R002
set ?OTR:CANTIDAD -0.50
set ?OTR:PRECIO 0.05
expect ?OTR:IMPORTE -0.03
press ?OK
wait updateOT
expect rows ?ListRefacciones 2
expect ?OTP:TOTALREFACCIONES -0.03
press ?OK
wait browseOT
press ?Close
)"),
            0);
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(OTP.TOTALREFACCIONES.get(), dec("-0.03"));
  // The line with quantity zero is kept as a record too, not dropped on saving.
  EXPECT_EQ(linesOf(1), 2);
}

}  // namespace
