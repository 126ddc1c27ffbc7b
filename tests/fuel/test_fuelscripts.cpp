// The fuel-load filter window driven by UI scripts: the filter texts its
// three buttons hand the queries and reports, a report taken through the
// preview to a PDF file, and the worksheet handed to the desktop.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "fuel/registerfuel.h"
#include "fuel_fixture.h"
#include "runtime/testdriver.h"
#include "runtime/uiscript.h"
#include "testutil/files.h"

namespace {

using dict::CAR;
using fueltest::day;
using rt::Decimal;

class FuelScripts : public fueltest::FuelQueryTest {
 protected:
  void SetUp() override {
    FuelQueryTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    shell::GLO.FECHA = day(2024, 3, 15);
    for (const char* v : {"U01", "U02"})
      add(dict::unidades, [v] {
        dict::UNI.CODIGO = v;
        dict::UNI.DESCRIPCION = std::string("Unidad ") + v;
        dict::UNI.MEDICION = "KILOMETROS";
      });
    add(dict::companias, [] {
      dict::COM.CODIGO = "G01";
      dict::COM.NOMBRE = "Gasolinera Centro";
      dict::COM.TIPO = "GASOLINERA";
    });
    for (const char* f : {"DIESEL", "MAGNA"})
      add(dict::TipoCombustible, [f] {
        dict::TIP2.TIPO = Decimal(1550);
        dict::TIP2.CONCEPTO = f;
      });
    struct Load {
      const char* unit;
      rt::DayNumber date;
      const char* fuel;
    };
    // U01 twice in March, once in April; U02 in March.
    const Load loads[] = {{"U01", day(2024, 3, 2), "DIESEL"},
                          {"U01", day(2024, 3, 20), "MAGNA"},
                          {"U02", day(2024, 3, 10), "DIESEL"},
                          {"U01", day(2024, 4, 5), "DIESEL"}};
    for (const Load& l : loads)
      add(dict::cargas, [&l] {
        CAR.FECHA = l.date;
        CAR.UNIDAD = l.unit;
        CAR.ESTACION = "G01";
        CAR.COMBUSTIBLE = l.fuel;
        CAR.CANTIDAD = Decimal(40);
        CAR.PRECIO_UNITARIO = Decimal(10);
        CAR.IMPORTE = Decimal(400);
      });
    fuel::RegisterFuelProcedures();
  }
  void TearDown() override {
    cl::iniManager().Kill();
    FuelQueryTest::TearDown();
  }

  // Plays the script; its error, empty when every line ran.
  std::string play(const std::string& script) {
    std::vector<rt::DriverStep> steps;
    std::string error;
    if (!rt::parseUiScript(script, &steps, &error)) return "parse: " + error;
    rt::TestDriver d;
    for (rt::DriverStep& s : steps) d.add(std::move(s));
    d.run();
    transcript_ = d.transcriptText();
    return d.error();
  }

  std::string transcript_;
};

// "R&evisar" by vehicle for March 2024 and U01: the date condition, " and ",
// then the vehicle condition with its own leading blank; the vehicles'
// filter for the upper list. By date, the flat query gets the order too.
// The table files are read while the query is open.
TEST_F(FuelScripts, ReviewHandsTheQueriesTheirFilterTexts) {
  EXPECT_EQ(play(R"(call filtroCargas
wait filtroCargas
expect label ?VER R&evisar
expect icon ?VER ver.ico
set ?LOC:FECHAS Rango
set ?LOC:FECHAINICIAL 01/03/2024
set ?LOC:FECHAFINAL 31/03/2024
set ?LOC:UNIDADES Específica
set ?LOC:UNIDADESPECIFICA U01
set ?LOC:ORDEN Unidad
press ?VER
wait consultaCargasUnidad
expect call consultaCargasUnidad "car:Fecha >= 81513 and car:Fecha <= 81543 and  car:unidad = 'U01       '" "UNI:Codigo = 'U01       '"
expect rows-in mq000007.tps "select * from cargas where UNIDAD = 'U01'" 3
exec sqlite3 -readonly )" +
                 path("mq000007.tps") + R"( "select count(*) from cargas"
close
wait filtroCargas
set ?LOC:UNIDADES Todas
set ?LOC:FECHAS Específica
set ?LOC:FECHAESPECIFICA 10/03/2024
set ?LOC:ORDEN Fecha
press ?VER
wait BrowseConsultaCargas
expect call BrowseConsultaCargas Fecha "car:Fecha = 81522"
expect row ?Browse:1 1: 10/03/2024 | 3 |  | U02 | Unidad U02 | G01 | Gasolinera Centro | DIESEL | 40.00 | 10.00 | 400.00
close
wait filtroCargas
press ?CANCEL
)"),
            "")
      << transcript_;
  EXPECT_NE(transcript_.find("call filtroCargas 0\nopen filtroCargas"), std::string::npos);
  EXPECT_NE(transcript_.find("call consultaCargasUnidad 0 \"car:Fecha >= 81513 and car:Fecha <= "
                             "81543 and  car:unidad = 'U01       '\" \"UNI:Codigo = 'U01       '\""
                             "\nopen consultaCargasUnidad"),
            std::string::npos)
      << transcript_;
}

// "&Reporte" and "R&evisar" with only a fuel: the fuel condition alone, with
// its leading blank; the fuels' filter over TIP2. The report goes through
// the preview: the printer dialog cancelled, then a PDF file.
TEST_F(FuelScripts, AReportByFuelReachesAPdfThroughThePreview) {
  const std::string pdf = path("diesel.pdf"), text = path("diesel.txt");
  const std::string fuel = "'DIESEL                                  '";
  EXPECT_EQ(play(R"(call filtroCargas
wait filtroCargas
expect label ?REPORTE &Reporte
set ?LOC:COMBUSTIBLE DIESEL
set ?LOC:ORDEN Combustible
press ?REPORTE
wait PrintPreview
set ?Output Impresora
press ?Print
answer-printer cancel
expect caption Vista previa - Cargas por tipo de combustible
set ?Output PDF
press ?Print
answer-file )" + pdf +
                 R"(
wait filtroCargas
expect call ReporteCargasCombustible " CAR:Combustible = )" +
                 fuel + R"("
exec pdftotext -layout )" +
                 pdf + " " + text + R"(
press ?VER
wait consultaCargasCombustible
expect call consultaCargasCombustible " CAR:Combustible = )" +
                 fuel + "\" \" TIP2:Concepto = " + fuel + R"( AND TIP2:Tipo = 1550"
close
wait filtroCargas
press ?CANCEL
)"),
            "")
      << transcript_;
  EXPECT_NE(transcript_.find("dialog printer \"Cargas Report\" -> cancel\n"), std::string::npos)
      << transcript_;
  EXPECT_NE(transcript_.find("dialog save-file \"Guardar como\" -> \"" + pdf + "\"\n"),
            std::string::npos);
  const std::string printed = testutil::slurp(text);
  EXPECT_NE(printed.find("Unidad U02"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("MAGNA"), std::string::npos) << printed;
}

// "E&xcel" with every criterion as it opens: every load in the sheet, the
// message without a caption, the file handed to the desktop.
TEST_F(FuelScripts, ExcelWritesEveryLoadAndHandsTheSheetToTheDesktop) {
  EXPECT_EQ(play(R"(call filtroCargas
wait filtroCargas
expect label ?EXCEL E&xcel
expect icon ?EXCEL excel.ico
press ?EXCEL
answer Aceptar caption="" Conversión finalizada
expect opened cargasCombustible.xls
press ?CANCEL
)"),
            "")
      << transcript_;
  EXPECT_NE(transcript_.find("message \"Conversión finalizada\" -> Aceptar\nopen-with \"" +
                             path("cargasCombustible.xls") + "\"\n"),
            std::string::npos)
      << transcript_;
  EXPECT_EQ(readSheet("cargasCombustible.xls").lastRow, 3 + 4);
}

}  // namespace

// A load entered at the keyboard: Enter from "Fecha:" field by field, each
// number typed over what the field showed.
TEST_F(FuelScripts, ALoadTypedAfterEnterStoresTheTypedNumbers) {
  EXPECT_EQ(play(R"(call UpdateCargas 1
wait UpdateCargas
expect focus ?CAR:FECHA
key Enter
expect focus ?CALENDAR
key Enter
expect focus ?CAR:REFERENCIA
type F-7
key Enter
type U02
key Enter
expect focus ?CAR:ESTACION
type G01
key Enter
type MAGNA
key Enter
expect focus ?CAR:CANTIDAD
type 30
key Enter
key Enter
expect focus ?CAR:PRECIO_UNITARIO
expect ?CAR:PRECIO_UNITARIO 0.00
type 12
key Enter
expect focus ?CAR:KILOMETRAJE_ACTUAL
type 500
press ?OK
expect rows-in mq000007.tps "select * from cargas where UNIDAD = 'U02' and REFERENCIA = 'F-7' and CANTIDAD = 3000 and PRECIO_UNITARIO = 1200 and IMPORTE = 36000 and KILOMETRAJE_ACTUAL = 500" 1
)"),
            "")
      << transcript_;
}
