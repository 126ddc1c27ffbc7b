// The fuel-load filter window: the filter texts it builds, the groups its
// criteria show, its buttons by the user's rights, the query by date it
// opens and the worksheet it writes.

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "fuel/browseconsultacargas.h"
#include "fuel/filtrocargas.h"
#include "fuel_fixture.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "shell/filterwindow.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace {

using dict::CAR;
using dict::COM;
using dict::UNI;
using fuel::FiltroCargasCriteria;
using rt::Decimal;

// The result of dateFromYmd is dereferenced without a check, so y, m and d must form a real
// calendar date.
rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }

// The texts are compared character by character. Codes are padded to 10 characters and fuels to
// 40, and the apostrophe's doubling does not count towards that width: A'1 becomes eleven
// characters between its quotes. The vehicle, station and fuel conditions of the detail text begin
// with a space of their own, which makes the gap after a joining "and" double. The master text is
// about the table the order names, so the fuel of the quoted case appears in the detail text
// alone.
TEST(FiltroCargasFilters, DetailAndMasterTexts) {
  struct Case {
    const char* what;
    FiltroCargasCriteria c;
    const char* detail;
    const char* master;
  };
  FiltroCargasCriteria all;
  FiltroCargasCriteria january;
  // Both ends are part of the range. 1 January 2014 is day number 77801 and 31 January is 77801 +
  // 30 = 77831. The master text, which is for the vehicle table, leaves the dates out.
  january.fechas = "Rango";
  january.fechaInicial = day(2014, 1, 1);
  january.fechaFinal = day(2014, 1, 31);
  january.unidades = "Específica";
  january.unidadEspecifica = "A01";
  january.orden = "Unidad";
  FiltroCargasCriteria fuelOnly;
  fuelOnly.combustible = "DIESEL";
  fuelOnly.orden = "Combustible";
  FiltroCargasCriteria quoted;
  quoted.unidades = "Rango";
  quoted.unidadInicial = "A'1";
  quoted.unidadFinal = "Z";
  quoted.combustible = "O'Neil";
  quoted.orden = "Unidad";
  // The dates are left at 0, and a range still writes its condition: Fecha >= 0 and Fecha <= 0,
  // not an empty text that would let every date through.
  FiltroCargasCriteria emptyRange;
  emptyRange.fechas = "Rango";
  emptyRange.estaciones = "Específica";
  emptyRange.estacionEspecifica = "G01";
  emptyRange.orden = "Estación";
  // With no fuel chosen the master text keeps its condition on Tipo, so the upper list stays
  // limited to entries of that kind while the detail text is empty.
  FiltroCargasCriteria noFuel;
  noFuel.orden = "Combustible";
  const Case cases[] = {
      {"everything", all, "", ""},
      {"january, A01", january,
       "car:Fecha >= 77801 and car:Fecha <= 77831 and  car:unidad = 'A01       '",
       "UNI:Codigo = 'A01       '"},
      {"only a fuel", fuelOnly, " CAR:Combustible = 'DIESEL                                  '",
       " TIP2:Concepto = 'DIESEL                                  ' AND TIP2:Tipo = 1550"},
      {"quotes doubled", quoted,
       " car:unidad >= 'A''1       ' and car:unidad <= 'Z         ' and  CAR:Combustible = "
       "'O''Neil                                  '",
       "UNI:Codigo >= 'A''1       ' and UNI:Codigo <= 'Z         '"},
      {"range with no dates", emptyRange,
       "car:Fecha >= 0 and car:Fecha <= 0 and  car:Estacion = 'G01       '",
       " com:Codigo = 'G01       '"},
      {"fuels without a fuel", noFuel, "", " TIP2:Tipo = 1550"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fuel::detailFilter(c.c), c.detail) << c.what;
    EXPECT_EQ(fuel::masterFilter(c.c), c.master) << c.what;
  }
}

// Adds vehicles, a station, a fuel and five loads to the base fixture. The tests count on their
// sums: the quantities give 10 + 20 + 40 + 5 + 7 = 82 and the amounts 100 + 250 + 400 + 55 + 70 =
// 875. Changing a load changes the totals expected below.
class FiltroCargasTest : public fueltest::FuelQueryTest {
 protected:
  void SetUp() override {
    FuelQueryTest::SetUp();
    for (const char* v : {"A01", "A'1", "B02"})
      add(dict::unidades, [v] {
        UNI.CODIGO = v;
        UNI.DESCRIPCION = std::string("Unidad ") + v;
        UNI.MEDICION = "KILOMETROS";
      });
    add(dict::companias, [] {
      COM.CODIGO = "G01";
      COM.NOMBRE = "Gasolinera Centro";
      COM.TIPO = "GASOLINERA";
    });
    add(dict::TipoCombustible, [] {
      dict::TIP2.TIPO = Decimal(1550);
      dict::TIP2.CONCEPTO = "DIESEL";
    });
    add(dict::default_, [] {
      dict::DEF.UNIDADCARGA = "Litros";
      dict::DEF.FECHAACTUAL = day(2014, 1, 15);
    });
    // Loads: A01 on 1 and 31 January and 1 February; A'1 and B02 in January.
    struct Load {
      const char* unit;
      rt::DayNumber date;
      int qty;
      int amount;
    };
    // The array order fixes the folios the tests expect, 1 to 5 from top to bottom, since no folio
    // is set here. Load 3, on 1 February, lies one day past the January ranges.
    const Load loads[] = {{"A01", day(2014, 1, 1), 10, 100},
                          {"A01", day(2014, 1, 31), 20, 250},
                          {"A01", day(2014, 2, 1), 40, 400},
                          {"A'1", day(2014, 1, 10), 5, 55},
                          {"B02", day(2014, 1, 12), 7, 70}};
    for (const Load& l : loads)
      add(dict::cargas, [&l] {
        CAR.FECHA = l.date;
        CAR.UNIDAD = l.unit;
        CAR.ESTACION = "G01";
        CAR.COMBUSTIBLE = "DIESEL";
        CAR.CANTIDAD = Decimal(l.qty);
        CAR.PRECIO_UNITARIO = Decimal(10);
        CAR.IMPORTE = Decimal(l.amount);
      });
  }

  using FuelQueryTest::column;
  // A function of this name hides the base class's column with three arguments. The
  // using-declaration above brings that one back; without it the call in this body would not
  // compile.
  static std::string column(rt::Window& w, std::size_t col) { return column(w, "?Browse:1", col); }
};

// The script goes through the filter window, so the typed dates and code become the filter text.
// A01's loads of 1 and 31 January pass, both ends included: 10 + 20 = 30.00 and 100 + 250 =
// 350.00. The February load would raise them to 70.00 and 750.00.
TEST_F(FiltroCargasTest, JanuaryAndA01ListTheMatchingLoadsWithTheirSums) {
  rt::TestDriver d;
  d.wait("filtroCargas")
      .expect("caption", "Consulta de cargas de combustible")
      .expect("hidden", "?RANGOFECHAS")
      .set("?LOC:FECHAS", "Rango")
      .expect("visible", "?RANGOFECHAS")
      .expect("hidden", "?FECHAESPECIFICA")
      .set("?LOC:FECHAINICIAL", "01/01/2014")
      .set("?LOC:FECHAFINAL", "31/01/2014")
      .set("?LOC:UNIDADES", "Específica")
      .expect("visible", "?UNIDADESPECIFICA")
      .set("?LOC:UNIDADESPECIFICA", "A01")
      .press("?VER")
      .wait("BrowseConsultaCargas")
      .expect("value", "?Tab:1", "Por Fecha")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, 0), "01/01/2014,31/01/2014");
        EXPECT_EQ(column(w, 3), "A01,A01");
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL1")), "30.00");
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL2")), "350.00");
      })
      .press("?Close")
      .wait("filtroCargas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroCargas)) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(FiltroCargasTest, ACodeWithAQuoteSelectsOnlyItsLoads) {
  rt::TestDriver d;
  d.wait("filtroCargas")
      .set("?LOC:UNIDADES", "Específica")
      .set("?LOC:UNIDADESPECIFICA", "A'1")
      .press("?VER")
      .wait("BrowseConsultaCargas")
      .check([](rt::Window& w) {
        // An undoubled apostrophe would end the quoted code after the A. The one load with amount
        // 55 shows that the whole code was compared.
        EXPECT_EQ(column(w, 3), "A'1");
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL2")), "55.00");
      })
      .press("?Close")
      .wait("filtroCargas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroCargas)) << d.error();
}

TEST_F(FiltroCargasTest, SpreadsheetWritesTheColumnsAndDateSerials) {
  rt::TestDriver d;
  d.wait("filtroCargas")
      .set("?LOC:FECHAS", "Específica")
      .set("?LOC:FECHAESPECIFICA", "01/01/2014")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .wait("filtroCargas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroCargas)) << d.error();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("cargasCombustible.xls"), std::string::npos);
  std::ifstream in(path("cargasCombustible.xls"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), {});
  for (const char* text :
       {"Transportes del Norte", "Cargas de combustible", "Fecha", "Unidad", "Combustible",
        "Cantidad", "Precio", "Importe", "Unidad A01", "Gasolinera Centro", "DIESEL"})
    EXPECT_NE(bytes.find(text), std::string::npos) << text;
  EXPECT_EQ(bytes.find("Unidad B02"), std::string::npos);
  // 1 January 2014 is serial 41640 in the spreadsheet's count of days and day number 77801 in the
  // program, a difference of 36161. The search is for the eight bytes of that double as they lie
  // in memory.
  double serial = 41640;
  std::string serialBytes(sizeof serial, '\0');
  std::memcpy(serialBytes.data(), &serial, sizeof serial);
  EXPECT_NE(bytes.find(serialBytes), std::string::npos);
}

TEST_F(FiltroCargasTest, ASpreadsheetThatCannotBeWrittenIsNotOpened) {
  // A folder in the file's place: the file cannot be created.
  std::filesystem::create_directory(path("cargasCombustible.xls"));
  rt::TestDriver d;
  d.wait("filtroCargas")
      .press("?EXCEL")
      .answer("Aceptar", "cargasCombustible.xls")
      .wait("filtroCargas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroCargas)) << d.error();
  EXPECT_TRUE(opened_.empty());
  for (const auto& m : d.messages()) EXPECT_NE(m.request.text, "Conversión finalizada");
}

// A link planted under the sheet's name in the shared folder is replaced by
// the sheet; the file it pointed to is left as it was.
TEST_F(FiltroCargasTest, ASpreadsheetReplacesALinkPlantedUnderItsName) {
  const std::string victim = path("ajeno.txt");
  std::ofstream(victim) << "del usuario";
  std::filesystem::create_symlink(victim, path("cargasCombustible.xls"));
  rt::TestDriver d;
  d.wait("filtroCargas")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .wait("filtroCargas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroCargas)) << d.error();
  std::ifstream in(victim, std::ios::binary);
  EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), {}), "del usuario");
  // is_symlink looks at the entry itself, not at what it points to, so this shows that the link is
  // gone; the text found next shows that the sheet took its name.
  EXPECT_FALSE(std::filesystem::is_symlink(path("cargasCombustible.xls")));
  std::ifstream sheet(path("cargasCombustible.xls"), std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(sheet)), {});
  EXPECT_NE(bytes.find("Cargas de combustible"), std::string::npos);
}

// Disabled buttons alone would not show that the keys are blocked too, so insert, delete and
// Ctrl+Enter are pressed on a selected row. The count is checked in the list and again in the
// table.
TEST_F(FiltroCargasTest, AViewOnlyUserCannotChangeLoadsFromTheQuery) {
  shell::IsAdministrator = 0;
  shell::CanView[19] = 1;
  rt::TestDriver d;
  d.wait("BrowseConsultaCargas")
      .expect("rows", "?Browse:1", "5")
      .expect("disabled", "?Insert:4")
      .expect("disabled", "?Change:4")
      .expect("disabled", "?Delete:4")
      .expect("enabled", "?View:3")
      .pick("?Browse:1", 1)
      .key(rt::KeyInsert)
      .key(rt::KeyDelete)
      .key(rt::KeyCtrlEnter)
      .expect("disabled", "?Change:4")
      .expect("rows", "?Browse:1", "5")
      .press("?Close");
  ASSERT_TRUE(d.run([] { fuel::BrowseConsultaCargas("Fecha", ""); })) << d.error();
  EXPECT_EQ(rows("mq000007.tps", "cargas"), 5);
}

TEST_F(FiltroCargasTest, AnotherOrderNameKeepsFolioOrderAndAHeaderSortKeepsTheFilter) {
  rt::TestDriver d;
  d.wait("BrowseConsultaCargas")
      .expect("value", "?Tab:1", "Por Otra")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, 1), "1,2,4,5");
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL2")), "475.00");
        std::string err;
        // Header 11 is the amount: 55, 70, 100, 250 puts the folios at 4,5,1,2. The unchanged sum
        // of 475 shows that the filter held, since load 3 with its 400 would raise it to 875.
        EXPECT_TRUE(w.clickHeader(w.control("?Browse:1"), 11, &err)) << err;
      })
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, 1), "4,5,1,2");
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL2")), "475.00");
      })
      .press("?Close");
  ASSERT_TRUE(d.run([] {
    fuel::BrowseConsultaCargas("Otra",
                               "car:Fecha >= 77801 and car:Fecha <= 77831 and car:Importe < 300");
  })) << d.error();
}

// Row 5 in vehicle order is B02's load of 7 for 70. Once the deletion is confirmed, the totals
// drop from 82 to 75 and from 875 to 805.
TEST_F(FiltroCargasTest, DeletingFromTheQueryLowersTheSums) {
  rt::TestDriver d;
  d.wait("BrowseConsultaCargas")
      .expect("value", "?Tab:1", "Por Unidad")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, 3), "A'1,A01,A01,A01,B02");
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL2")), "875.00");
      })
      .expect("enabled", "?Delete:4")
      .pick("?Browse:1", 5)
      .press("?Delete:4")
      .answer("Sí")
      .wait("BrowseConsultaCargas")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, 3), "A'1,A01,A01,A01");
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL1")), "75.00");
        EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL2")), "805.00");
      })
      .press("?Close");
  ASSERT_TRUE(d.run([] { fuel::BrowseConsultaCargas("Unidad", ""); })) << d.error();
}

// Leaving the lookup by its close button keeps the unknown ZZZ, while selecting row 3 (A'1, A01,
// B02) replaces X with B02. G01 exists, so the script goes on with no lookup step in between.
TEST_F(FiltroCargasTest, AnUnknownCodeOpensTheLookupAndAKnownOneDoesNot) {
  rt::TestDriver d;
  d.wait("filtroCargas")
      .set("?LOC:UNIDADES", "Rango")
      .set("?LOC:UNIDADINICIAL", "ZZZ")
      .wait("SelectUnidad")
      .press("?CLOSE")
      .wait("filtroCargas")
      .expect("value", "?LOC:UNIDADINICIAL", "ZZZ")
      .set("?LOC:UNIDADFINAL", "X")
      .wait("SelectUnidad")
      .pick("?BROWSE:1", 3)
      .press("?SELECT:2")
      .wait("filtroCargas")
      .expect("value", "?LOC:UNIDADFINAL", "B02")
      // A station code passes whatever the company's kind.
      .set("?LOC:ESTACIONES", "Específica")
      .set("?LOC:ESTACIONESPECIFICA", "G01")
      .expect("value", "?LOC:ESTACIONESPECIFICA", "G01")
      // Back to "Todas": the group hides and its values stay.
      .set("?LOC:UNIDADES", "Todas")
      .expect("hidden", "?RANGOUNIDADES")
      .set("?LOC:UNIDADES", "Rango")
      .expect("value", "?LOC:UNIDADINICIAL", "ZZZ")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroCargas)) << d.error();
}

// The worksheet writer of the family, fed with rows of its own.
TEST_F(FiltroCargasTest, ASheetStopsAtTheFormatsLastRowAndSaysSo) {
  shell::SheetLayout layout;
  layout.fileName = "prueba.xls";
  layout.title = "Prueba";
  layout.columns = {{"Fecha"}, {"Valor"}};
  int n = 0;
  shell::SheetResult result = shell::SheetResult::Failed;
  rt::TestDriver d;
  d.answer("Aceptar", "16384").answer("Aceptar", "Conversión finalizada");
  ASSERT_TRUE(d.run([&] {
    result = shell::ExportSheet(layout, [&n](std::vector<shell::SheetCell>& cells) {
      // This end lies above the sheet's limit and serves as a stop: were the limit ignored, the
      // callback would still end and the checks below would fail.
      if (n == 20000) return false;
      ++n;
      cells = {shell::SheetCell::ofDate(77801), shell::SheetCell::ofNumber(n)};
      return true;
    });
  })) << d.error();
  EXPECT_EQ(result, shell::SheetResult::Truncated);
  // Title and headings take rows 1 to 3, which leaves 16384 - 3 = 16381 rows of data. One more
  // call finds that there is a row too many, hence 16382.
  EXPECT_EQ(n, 16384 - 3 + 1);  // the row past the last was asked for, not written
  EXPECT_EQ(opened_.size(), 1u);
}

TEST_F(FiltroCargasTest, AZeroDateWritesNoCell) {
  // Writes the same one-row sheet with nothing but the date changed, so that a difference in file
  // size comes from that cell alone. The done flag ends the rows after the first.
  auto sizeWith = [this](rt::DayNumber date) {
    shell::SheetLayout layout;
    layout.fileName = "fecha.xls";
    layout.columns = {{"Fecha"}};
    bool done = false;
    rt::TestDriver d;
    d.answer("Aceptar", "Conversión finalizada");
    EXPECT_TRUE(d.run([&] {
      shell::ExportSheet(layout, [&](std::vector<shell::SheetCell>& cells) {
        if (done) return false;
        done = true;
        cells = {shell::SheetCell::ofDate(date)};
        return true;
      });
    })) << d.error();
    return std::filesystem::file_size(path("fecha.xls"));
  };
  const auto withDate = sizeWith(77801);
  const auto without = sizeWith(0);
  // The record is a 4-byte header and 15 bytes of row, column, cell attributes and value: 2 + 2 +
  // 3 + 8. A zero date written as a number would give both files the same size.
  EXPECT_EQ(withDate - without, 19u);  // one NUMBER record
}

}  // namespace
