// The logbook filter window: the filter texts it builds from its choices,
// the groups its criteria show, its buttons by the user's rights, the
// spreadsheet it writes and the query and report of each order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "logbook/filtrobitacora.h"
#include "logbook_fixture.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/opens.h"
#include "testutil/sheet.h"

namespace {

using logbook::FiltroBitacoraCriteria;
using logbooktest::day;

// One set of choices with the three filter texts expected from it. The name becomes part of the
// test's name, so it must be unique and hold only letters, digits or underscores.
struct FilterCase {
  const char* name;
  FiltroBitacoraCriteria criteria;
  std::string detail, vehicles, drivers;
};

std::vector<FilterCase> filterCases() {
  // The filters compare dates as plain day numbers, so the expected texts need the numbers as
  // text.
  const std::string d1 = std::to_string(day(2024, 3, 1));
  const std::string d31 = std::to_string(day(2024, 3, 31));
  // Left at its defaults, which select everything: all three filters come out empty.
  FiltroBitacoraCriteria all;
  // A vehicle or driver condition starts with a blank of its own and a date condition does not.
  // That is why this text opens with a blank, and why the joined texts below have two blanks after
  // "and".
  FiltroBitacoraCriteria oneDriver;
  oneDriver.choferes = "Específico";
  oneDriver.choferEspecifico = "C7";
  // The day goes into the detail filter only; the vehicle range goes into both the detail and the
  // vehicle filter, under different field names.
  FiltroBitacoraCriteria dayAndVehicles;
  dayAndVehicles.fechas = "Específica";
  dayAndVehicles.fechaEspecifica = day(2024, 3, 1);
  dayAndVehicles.unidades = "Rango";
  dayAndVehicles.unidadInicial = "A";
  dayAndVehicles.unidadFinal = "M";
  // The expected text for this case spells out 77860 and 77890 instead of calling day(), so a
  // shift in the day numbering fails here even if day() shifts with it.
  FiltroBitacoraCriteria march2014;
  march2014.fechas = "Rango";
  march2014.fechaInicial = day(2014, 3, 1);
  march2014.fechaFinal = day(2014, 3, 31);
  march2014.unidades = "Específica";
  march2014.unidadEspecifica = "T-01";
  // A quote inside a code would end the quoted text early, so O'B must come out as 'O''B' in the
  // detail and the vehicle filter alike.
  FiltroBitacoraCriteria quoted;
  quoted.fechas = "Rango";
  quoted.fechaInicial = day(2024, 3, 1);
  quoted.fechaFinal = day(2024, 3, 31);
  quoted.unidades = "Específica";
  quoted.unidadEspecifica = "O'B";
  quoted.choferes = "Rango";
  quoted.choferInicial = "C1";
  quoted.choferFinal = "C5";
  // The order leaves no trace in any of the three texts; it only chooses the query, the report and
  // the sheet's sorting.
  quoted.orden = "Chofer";
  // Hidden values are not used: the criterion is "Todas" again.
  FiltroBitacoraCriteria hidden = quoted;
  // Only the three choices are reset; the dates, O'B and the range C1 to C5 are still filled in
  // from the copy.
  hidden.fechas = "Todas";
  hidden.unidades = "Todas";
  hidden.choferes = "Todos";
  return {
      {"Everything", all, "", "", ""},
      {"OnlyADriver", oneDriver, " bit:chofer = 'C7'", "", " CHO:CODIGO = 'C7'"},
      {"ADayAndAVehicleRange", dayAndVehicles,
       "bit:Fecha = " + d1 + " and  bit:unidad >= 'A' and bit:unidad <= 'M'",
       " UNI:CODIGO >= 'A' and UNI:CODIGO <= 'M'", ""},
      {"DayNumbersAsInTheRuntime", march2014,
       "bit:Fecha >= 77860 and bit:Fecha <= 77890 and  bit:unidad = 'T-01'", " UNI:CODIGO = 'T-01'",
       ""},
      {"QuotesDoubledAndEveryCriterion", quoted,
       "bit:Fecha >= " + d1 + " and bit:Fecha <= " + d31 +
           " and  bit:unidad = 'O''B' and  bit:chofer >= 'C1' and bit:chofer <= 'C5'",
       " UNI:CODIGO = 'O''B'", " CHO:CODIGO >= 'C1' and CHO:CODIGO <= 'C5'"},
      {"HiddenValuesUnused", hidden, "", "", ""},
  };
}

// The three builders work from the criteria alone, so these cases need no working folder or
// tables.
class FiltroBitacoraFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FiltroBitacoraFilters, BuildsTheDetailAndMasterFilters) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(logbook::detailFilter(c.criteria), c.detail);
  EXPECT_EQ(logbook::vehicleMasterFilter(c.criteria), c.vehicles);
  EXPECT_EQ(logbook::driverMasterFilter(c.criteria), c.drivers);
}

// Names each case after its name field, so a failure reads as "OnlyADriver" and not as an index.
INSTANTIATE_TEST_SUITE_P(Choices, FiltroBitacoraFilters, ::testing::ValuesIn(filterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class FiltroBitacoraTest : public logbooktest::LogbookTest {
 protected:
  void SetUp() override {
    LogbookTest::SetUp();
    opened_.clear();
    // From here on a file the program opens is noted in opened_ instead; the former hook is kept
    // for TearDown.
    oldHook_ = testutil::catchOpens(opened_);
  }
  void TearDown() override {
    // The hook writes into a member of this object, so it has to be replaced before the object is
    // destroyed.
    pf::setOpenHook(oldHook_);
    LogbookTest::TearDown();
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

TEST_F(FiltroBitacoraTest, OpensOnEverythingByDateAndTheCriteriaShowTheirGroups) {
  rt::TestDriver d;
  d.wait("filtroBitacora")
      .expect("caption", "Consulta de bitácora")
      .expect("value", "?LOC:FECHAS", "Todas")
      .expect("value", "?LOC:CHOFERES", "Todos")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("value", "?VER", "Revisar")
      .expect("value", "?CANCEL", "Volver");
  // The driver keeps its steps across statements, so these checks join the same script, before the
  // first choice is changed.
  for (const char* g : {"?RANGOFECHAS", "?FECHAESPECIFICA", "?RANGOUNIDADES", "?UNIDADESPECIFICA",
                        "?RANGOCHOFERES", "?CHOFERESPECIFICO"})
    d.expect("hidden", g);
  // Within one criterion the specific and the range group exclude each other, while the groups of
  // different criteria can show together.
  d.set("?LOC:CHOFERES", "Específico")
      .expect("visible", "?CHOFERESPECIFICO")
      .expect("hidden", "?RANGOCHOFERES")
      .set("?LOC:CHOFERES", "Rango")
      .expect("visible", "?RANGOCHOFERES")
      .expect("hidden", "?CHOFERESPECIFICO")
      .set("?LOC:FECHAS", "Específica")
      .expect("visible", "?FECHAESPECIFICA")
      .set("?LOC:UNIDADES", "Rango")
      .expect("visible", "?RANGOUNIDADES")
      .screenshot(path("filtrobitacora.png"))
      .set("?LOC:UNIDADES", "Todas")
      .expect("hidden", "?RANGOUNIDADES")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(logbook::filtroBitacora)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  keepScreenshot(path("filtrobitacora.png"));
}

// By vehicle: the descriptions and names, not the codes; an entry without a
// date has no first cell, one whose vehicle is gone an empty second.
TEST_F(FiltroBitacoraTest, SpreadsheetHasOneRowPerEntryInTheChosenOrder) {
  addEntry({day(2024, 3, 10), 9, 30, "U02", "C2", "Cambio de llanta"});
  // Day 0 stands for no date. The 300 letter note is longer than the 255 characters a cell
  // receives, and the temporary string lives until addEntry returns, so the pointer holds for the
  // whole call.
  addEntry({0, 7, 0, "U01", "C1", std::string(300, 'n').c_str()});
  addEntry({day(2024, 3, 5), 18, 45, "U99", "C9", "Sin unidad"});
  rt::TestDriver d;
  d.wait("filtroBitacora")
      .set("?LOC:ORDEN", "Unidad")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(logbook::filtroBitacora)) << d.error() << "\n" << d.transcriptText();
  // Exactly one open is expected, of the sheet in the test's working folder.
  ASSERT_EQ(opened_, std::vector<std::string>{path("bitacora.xls")});

  testutil::Sheet s = testutil::readSheet(path("bitacora.xls"));
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  EXPECT_EQ(text(1, 1), "Transportes del Norte");
  EXPECT_EQ(text(2, 1), "Bitácora");
  const char* headers[] = {"Fecha", "Unidad", "Chofer", "Notas"};
  // The titles take rows 1 and 2, the headers row 4 and the entries start at row 5; sheet columns
  // count from 1, the array from 0.
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(text(4, c), headers[c - 1]) << c;
  // Three entries from row 5 on end at row 7. By vehicle code they stand U01, U02, U99, which is
  // the order of the checks below.
  EXPECT_EQ(s.lastRow, 7);
  EXPECT_FALSE(s.has(5, 1));
  EXPECT_EQ(text(5, 2), "Camión de reparto");
  EXPECT_EQ(text(5, 3), "Juan Pérez");
  EXPECT_EQ(text(5, 4), std::string(255, 'n'));
  // The sheet holds the day number less 36161: 10 March 2024 is day 81522, so the cell holds
  // 45361.
  EXPECT_EQ(s.numbers[std::make_pair(6, 1)], day(2024, 3, 10) - 36161);
  EXPECT_EQ(s.formats[std::make_pair(6, 1)], 12);
  EXPECT_EQ(text(6, 2), "Camioneta d'Ávila");
  EXPECT_EQ(text(6, 4), "Cambio de llanta");
  // U99 and C9 have no record to take a name from; the entry keeps its row and its note all the
  // same.
  EXPECT_EQ(text(7, 2), "");
  EXPECT_EQ(text(7, 3), "");
  EXPECT_EQ(text(7, 4), "Sin unidad");
}

// Three entries whose dates, vehicles and drivers give three orders: each
// order of the window puts the sheet's rows in its own (equal values in the
// order they were entered).
TEST_F(FiltroBitacoraTest, SpreadsheetFollowsEachOrder) {
  // The notes X, Y and Z identify the entries. By vehicle, Y and Z share U01 and come before X; by
  // driver, X and Z share C1 and come before Y.
  addEntry({day(2024, 3, 1), 8, 0, "U02", "C1", "X"});
  addEntry({day(2024, 3, 2), 8, 0, "U01", "C2", "Y"});
  addEntry({day(2024, 3, 3), 8, 0, "U01", "C1", "Z"});
  struct Case {
    const char* orden;
    std::vector<std::string> notes;
  };
  for (const Case& c : {Case{"Fecha", {"X", "Y", "Z"}}, Case{"Unidad", {"Y", "Z", "X"}},
                        Case{"Chofer", {"X", "Z", "Y"}}}) {
    SCOPED_TRACE(c.orden);
    // Each pass expects a single path, so the one noted by the pass before must go.
    opened_.clear();
    rt::TestDriver d;
    d.wait("filtroBitacora")
        .set("?LOC:ORDEN", c.orden)
        .press("?EXCEL")
        .answer("Aceptar", "Conversión finalizada")
        .press("?CANCEL");
    ASSERT_TRUE(d.run(logbook::filtroBitacora)) << d.error() << "\n" << d.transcriptText();
    ASSERT_EQ(opened_, std::vector<std::string>{path("bitacora.xls")});
    // Every pass writes the same file name, so the sheet is read before the next order replaces
    // it.
    testutil::Sheet s = testutil::readSheet(path("bitacora.xls"));
    EXPECT_EQ(s.lastRow, 7);
    std::vector<std::string> notes;
    for (int row = 5; row <= s.lastRow; ++row) notes.push_back(s.texts[std::make_pair(row, 4)]);
    EXPECT_EQ(notes, c.notes);
  }
}

// Each order opens its query and its report with the window's filters; a
// driver code that does not exist opens the driver lookup, and cancelling it
// keeps the code as typed.
TEST_F(FiltroBitacoraTest, EachOrderOpensItsQueryAndReport) {
  cl::iniManager().Init(path("DemoMarvesta.INI"));
  // Only this entry is both of U02 and of C2: the second fails on the vehicle, the third on the
  // driver. Each query must therefore show one row.
  addEntry({day(2024, 3, 10), 9, 30, "U02", "C2", "Cambio de llanta"});
  addEntry({day(2024, 3, 2), 7, 0, "U01", "C2", "Golpe"});
  addEntry({day(2024, 3, 3), 7, 0, "U02", "C1", "Otra"});
  struct Case {
    const char* order;
    const char* query;
    const char* rows;       // of the (upper) list
    const char* lowerRows;  // nullptr: no lower list
  };
  rt::TestDriver d;
  // C9 is no driver and brings up the lookup; C2 exists, so setting it goes on without one. The
  // choices are made once, as the window stays open through all three orders.
  d.wait("filtroBitacora")
      .set("?LOC:UNIDADES", "Específica")
      .set("?LOC:UNIDADESPECIFICA", "U02")
      .set("?LOC:CHOFERES", "Específico")
      .set("?LOC:CHOFERESPECIFICO", "C9")
      .wait("SelectChofer")
      .press("?Close")
      .wait("filtroBitacora")
      .expect("value", "?LOC:CHOFERESPECIFICO", "C9")
      .set("?LOC:CHOFERESPECIFICO", "C2");
  for (Case c : {Case{"Fecha", "BrowseConsultaBitacora", "1", nullptr},
                 Case{"Unidad", "consultaBitacoraUnidad", "1", "1"},
                 Case{"Chofer", "consultaBitacoraChofer", "1", "1"}}) {
    // By date the upper list holds the entries themselves; by vehicle or driver it holds the one
    // master that passes, with its entry in the lower list.
    d.set("?LOC:ORDEN", c.order).press("?VER").wait(c.query).expect("rows", "?BROWSE:1", c.rows);
    if (c.lowerRows) d.expect("rows", "?LIST", c.lowerRows);
    d.press("?CLOSE").wait("filtroBitacora");
    d.press("?REPORTE").wait("PrintPreview").close().wait("filtroBitacora");
  }
  d.press("?CANCEL");
  ASSERT_TRUE(d.run(logbook::filtroBitacora)) << d.error() << "\n" << d.transcriptText();
  cl::iniManager().Kill();
  // All three reports show the same preview window, so only their names in the transcript tell
  // that each order ran its own.
  for (const char* name :
       {"BrowseConsultaBitacora", "ReporteBitacoraFecha", "consultaBitacoraUnidad",
        "ReporteBitacoraUnidad", "consultaBitacoraChofer", "ReporteBitacoraChofer"})
    EXPECT_NE(d.transcriptText().find(std::string("open ") + name), std::string::npos) << name;
}

}  // namespace
