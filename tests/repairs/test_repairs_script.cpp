// The repair area as a user reaches it from the main window, played by a UI
// script: a repair with its lines entered by hand, one filled from a work
// order, and the filter window's spreadsheet, queries and report.

#include <gtest/gtest.h>

#include <fstream>

#include "repairs/registerrepairs.h"
#include "repairs_fixture.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/uiscript.h"

namespace {

// Plays the scripts after the program's own first start has run, so the login they pass through
// meets the defaults row written there instead of whatever RepairTest::SetUp put in that table.
class RepairsScriptTest : public repairtest::RepairTest {
 protected:
  void SetUp() override {
    // Has to come first: the DELETE and the first start below work on the tables the base set-up
    // leaves behind.
    RepairTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec(dict::default_.fileName, "DELETE FROM \"default\""));
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    // Both sets are registered before play runs, because the scripts pass through the shell's
    // menus (Inicio, MenuMecanica, menuReportes) and open the repair windows from them.
    shell::RegisterShellProcedures();
    repairs::RegisterRepairProcedures();
  }

  // Returns 0 when the script ran to its end as expected. Script and log names lie under the
  // test's own path, and the fixed date is the one a new repair takes, which is why the browse row
  // can be expected with 15/03/2014.
  int play(const std::string& body) {
    return testutil::playLoggedIn(path("reparaciones.txt"), path("reparaciones.log"), body,
                                  "15/03/2014");
  }
};

TEST_F(RepairsScriptTest, RepairsEnteredByHandAndFromAWorkOrderThenQueriedExportedAndPrinted) {
  // Stored before the script starts, since the second repair is filled by typing this folio.
  storeWorkOrder(57, "0", "T01");
  // Repair 2's row adds up: 72.00 + 150.00 + 300.00 + 80.00 = 602.00, and 66.22 of tax makes
  // 668.22. The same total must return in the query for U2, where repair 1 is left out, and in the
  // per-unit query once its second row is picked. After a window closes the script waits for the
  // one beneath, so the next step cannot reach the wrong window.
  ASSERT_EQ(play(R"(press ?Menu:BrowseReparaciones
wait BrowseReparaciones
expect rows ?Browse:1 0
press ?Insert:3
wait UpdateReparaciones
expect caption Altas
set ?REP:DESCRIPCION Cambio de aceite y frenos
set ?REP:UNIDAD U1
set ?REP:ASIGNADO 1
expect visible ?GrupoRefacciones
press ?InsertRefacciones
wait UpdateRefaccionReparacion
set ?RERE:CODIGO A
set ?RERE:CANTIDAD 2
set ?RERE:PRECIO 10.50
expect ?LOC:IMPORTE 21.00
press ?OK
wait UpdateReparaciones
press ?InsertManoObra
wait UpdateManoObraReparacion
set ?MOR:DESCRIPCION Ajuste de frenos
set ?MOR:IMPORTE 50
press ?OK
wait UpdateReparaciones
press ?InsertServicios
wait UpdateServiciosReparacion
set ?SPR:SERVICIO S1
expect ?SEP:DESCRIPCION Afinación mayor
set ?SPR:IMPORTE 30
press ?OK
wait UpdateReparaciones
press ?InsertLlantas
wait UpdateLlantasReparacion
set ?LLR:SERIE 100
expect ?LLA:MARCA Firestone
set ?LLR:DESCRIPCION Vulcanizado
set ?LLR:PRECIO 40
press ?OK
wait UpdateReparaciones
expect rows ?ListRefacciones 1
expect rows ?ListManoObra 1
expect rows ?ListServicios 1
expect rows ?ListLlantas 1
set ?REP:ESTATUS ABIERTA
press ?OK
wait BrowseReparaciones
expect rows ?Browse:1 1
press ?Insert:3
wait UpdateReparaciones
set ?REP:ORDEN 57
expect disabled ?REP:ORDEN
expect visible ?GrupoPartes
expect rows ?ListPartes 3
press ?OK
wait BrowseReparaciones
expect rows ?Browse:1 2
expect row ?Browse:1 2: 2 | 57 | 15/03/2014 | U2 | Camión U2 | 72.00 | 150.00 | 300.00 | 80.00 | 0.00 | 66.22 | 668.22 |
pick ?Browse:1 2
press ?Print
wait PrintPreview
set ?Output Texto
press ?Print
wait BrowseReparaciones
press ?Close
wait Inicio
press ?Tool:MenuMecanica
wait MenuMecanica
press ?BrowseReparaciones
wait BrowseReparaciones
expect rows ?Browse:1 2
press ?Close
wait MenuMecanica
press ?Volver
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroReparaciones
wait filtroReparaciones
set ?LOC:UNIDADES Específica
set ?LOC:UNIDADESPECIFICA U2
press ?EXCEL
answer Aceptar Conversión finalizada
press ?VER
wait BrowseConsultaReparaciones
expect rows ?Browse:1 1
expect ?LOC:TOTAL 668.22
press ?Close
wait filtroReparaciones
set ?LOC:UNIDADES Todas
set ?LOC:ORDEN Unidad
press ?VER
wait consultaReparacionesUnidad
expect rows ?Upper 2
pick ?Upper 2
expect ?LOC:TOTAL 668.22
press ?Close
wait filtroReparaciones
set ?LOC:ORDEN Taller
press ?REPORTE
wait PrintPreview
set ?Output Texto
press ?Print
wait filtroReparaciones
press ?CANCEL
wait menuReportes
press ?Volver
)"),
            0);
  EXPECT_EQ(count(dict::reparaciones), 2);
  EXPECT_EQ(count(dict::refRepara, "REPARACION = 1"), 1);
  EXPECT_EQ(count(dict::parRepara, "REPARACION = 2"), 3);
  EXPECT_EQ(count(dict::kardex), 3);  // one by hand, two from the work order
  // The spreadsheet export is the one step of the script that opens a file; a second entry would
  // mean that a print to text opened one too.
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("reparaciones.xls"), std::string::npos);
  // The script prints to text twice, first repair 2 alone and later the filter's report. The title
  // checked below belongs to the later print, so the file is read after the whole script has
  // ended.
  const std::string report = testutil::slurp(path(outName_));
  EXPECT_NE(report.find("Reporte de reparaciones por taller"), std::string::npos) << report;
  EXPECT_NE(report.find("Taller Norte"), std::string::npos) << report;
  EXPECT_NE(report.find("668.22"), std::string::npos) << report;
}

// A labour line entered at the keyboard: the description, Enter, the
// amount typed over "0.00", Enter, and Enter on Aceptar.
TEST_F(RepairsScriptTest, ALabourLineTypedAfterEnterStoresTheTypedAmount) {
  ASSERT_EQ(play(R"(press ?Menu:BrowseReparaciones
wait BrowseReparaciones
press ?Insert:3
wait UpdateReparaciones
set ?REP:DESCRIPCION Afinación
set ?REP:UNIDAD U1
set ?REP:ASIGNADO 1
press ?InsertManoObra
wait UpdateManoObraReparacion
expect focus ?MOR:DESCRIPCION
type Afinacion
key Enter
expect focus ?MOR:IMPORTE
expect ?MOR:IMPORTE 0.00
type 150
key Enter
key Enter
wait UpdateReparaciones
expect rows ?ListManoObra 1
press ?OK
wait BrowseReparaciones
press ?Close
)"),
            0)
      << testutil::slurp(path("reparaciones.log"));
  // Amounts are stored in hundredths, so 150 becomes 15000. Had the typing been added to the
  // "0.00" instead of replacing it, this count would be 0.
  EXPECT_EQ(count(dict::moRepara, "DESCRIPCION = 'Afinacion' AND IMPORTE = 15000"), 1);
}

}  // namespace
