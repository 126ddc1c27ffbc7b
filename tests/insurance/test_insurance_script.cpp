// The insurance area as a user reaches it from the main window, played by a
// UI script: the dashboard's expiring policy through the policy form, a
// vehicle's new policy from the vehicle form, a payment from the menu, and
// the policy filter window with its query.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "insurance/registerinsurance.h"
#include "insurance_fixture.h"
#include "people/registerpeople.h"
#include "runtime/uiscript.h"
#include "shell/firststart.h"
#include "shell/procedures.h"
#include "testutil/uiscript.h"
#include "vehicles/registervehicles.h"

namespace {

using insurancetest::day;

class InsuranceScriptTest : public insurancetest::InsuranceTest {
 protected:
  void SetUp() override {
    InsuranceTest::SetUp();
    // The first start writes the defaults row the login keeps.
    ASSERT_TRUE(exec("mq000019.tps", "DELETE FROM \"default\""));
    ASSERT_EQ(shell::WriteFirstStart({"Admin", "Secreta", "Transportes del Norte"}), 0);
    shell::RegisterShellProcedures();
    vehicles::RegisterVehicleProcedures();
    people::RegisterPeopleProcedures();
    insurance::RegisterInsuranceProcedures();
    oldOpen_ = pf::setOpenHook([](const std::string&) { return true; });
    // P-1 of U01 falls due within a month of the working date.
    policy("U01", "ASE01", "P-1", day(2023, 4, 1), day(2024, 4, 1), "0");
    coverage("P-1", "ROBO TOTAL", "100");
  }
  void TearDown() override {
    pf::setOpenHook(oldOpen_);
    InsuranceTest::TearDown();
  }

  int play(const std::string& body) {
    const std::string script = path("seguros.txt");
    // The screenshots land in the test's folder.
    std::string lines = body;
    for (std::size_t at = 0; (at = lines.find("screenshot ", at)) != std::string::npos;)
      at = lines.insert(at + 11, dir_ + "/").find('\n', at);
    return testutil::playLoggedIn(script, path("seguros.log"), lines);
  }

  pf::OpenHook oldOpen_;
};

TEST_F(InsuranceScriptTest, PoliciesFromTheDashboardAndTheVehicleFormPaymentsAndQueries) {
  const int rc = play(R"(press ?Tab:3
expect rows ?ListPolizas 1
pick ?ListPolizas 1
press ?ViewPoliza
wait UpdatePolizas
expect caption Consulta
expect ?POL:NUMERO P-1
expect ?ASE:NOMBRE Seguros Atlas
expect ?POL:IMPORTE 100.00
expect disabled ?InsertCobertura
press ?OK
wait Inicio
press ?ChangePoliza
wait UpdatePolizas
expect caption Modificaciones
press ?InsertCobertura
wait UpdateCoberturas
set ?COB:COBERTURA DAÑOS MATERIALES
set ?COB:PRIMA 50
press ?OK
wait UpdatePolizas
expect ?POL:IMPORTE 150.00
press ?OK
wait Inicio
expect rows-in mq000052.tps "SELECT 1 FROM polizas WHERE IMPORTE = 15000 AND UNIDAD = 'U01'" 1
press ?Menu:BrowseUnidades
wait BrowseUnidades
pick ?Browse:1 2
press ?Change
wait UpdateUnidades
press ?Tab:2
expect rows ?ListPolizas 0
press ?InsertPolizas
wait UpdatePolizas
expect caption Altas
set ?POL:ASEGURADORA ASE02
set ?POL:NUMERO P-2
press ?InsertCobertura
wait UpdateCoberturas
set ?COB:PRIMA 75.25
press ?OK
wait UpdatePolizas
expect ?POL:IMPORTE 75.25
screenshot polizas.png
press ?OK
wait UpdateUnidades
expect rows ?ListPolizas 1
press ?OK
wait BrowseUnidades
press ?Close
wait Inicio
expect rows-in mq000052.tps "SELECT 1 FROM polizas WHERE NUMERO = 'P-2' AND UNIDAD = 'U02' AND IMPORTE = 7525" 1
press ?Menu:browsePagoSeguros
wait browsePagoSeguros
press ?Insert
wait UpdatepagoSeguros
set ?PSE:UNIDAD U02
set ?PSE:POLIZA P-2
set ?PSE:TIPO Prima
set ?PSE:IMPORTE 75.25
screenshot pago.png
press ?OK
wait browsePagoSeguros
expect rows ?Browse:1 1
press ?Close
wait Inicio
press ?Tool:menuReportes
wait menuReportes
press ?filtroPolizas
wait filtroPolizas
set ?LOC:UNIDADES Específica
set ?LOC:UNIDADESPECIFICA U02
screenshot filtro.png
press ?VER
wait BrowseConsultaPolizas
expect call BrowseConsultaPolizas Vencimiento " pol:unidad = 'U02'"
expect rows ?Browse:1 1
expect ?Tab:1 Por Vencimiento
press ?Close
wait filtroPolizas
press ?CANCEL
wait menuReportes
press ?Volver
)");
  EXPECT_EQ(rc, 0) << testutil::slurp(path("seguros.log"));
  EXPECT_EQ(count("mq000048.tps", "pagoSeguros", "UNIDAD = 'U02' AND POLIZA = 'P-2'"), 1);
  for (const char* png : {"polizas.png", "pago.png", "filtro.png"})
    EXPECT_GT(std::filesystem::file_size(path(png)), 1000u) << png;
}

// A coverage's numbers typed at the keyboard: each field reached by Tab or
// Enter takes the number typed over what it showed.
TEST_F(InsuranceScriptTest, ACoveragesNumbersTypedAfterTabAndEnterAreStored) {
  const int rc = play(R"(press ?Tab:3
pick ?ListPolizas 1
press ?ChangePoliza
wait UpdatePolizas
press ?InsertCobertura
wait UpdateCoberturas
set ?COB:COBERTURA CRISTALES
key Enter
expect focus ?COB:DEDUCIBLE
type 5
key Tab
expect focus ?COB:LIMITEMAXIMO
type 1000
key Tab
expect focus ?COB:PRIMA
expect ?COB:PRIMA 0.00
type 77
press ?OK
wait UpdatePolizas
expect ?POL:IMPORTE 177.00
press ?OK
wait Inicio
)");
  EXPECT_EQ(rc, 0) << testutil::slurp(path("seguros.log"));
  EXPECT_EQ(count("mq000010.tps", "coberturas",
                  "POLIZA = 'P-1' AND COBERTURA = 'CRISTALES' AND DEDUCIBLE = 500 AND "
                  "LIMITEMAXIMO = 100000 AND PRIMA = 7700"),
            1);
}

}  // namespace
