// The claims filter window: the filter texts it builds, the type list, its
// buttons by the claims option's rights, the spreadsheet, and the query and
// report of each order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "claims/filtrosiniestros.h"
#include "claims_fixture.h"
#include "classlib/inimanager.h"
#include "runtime/testdriver.h"
#include "testutil/opens.h"
#include "testutil/sheet.h"

namespace {

using claims::FiltroSiniestrosCriteria;
using claimstest::day;

// Tests the claims filter window in two parts. The first compares the filter texts built from a
// set of criteria, one for the claims and one each for vehicles, drivers and types, without
// opening a window. The second drives filtroSiniestros itself, to check its buttons under limited
// rights, the spreadsheet it writes and the query and report it opens for each order. Files the
// window opens are caught in opened_.
struct FilterCase {
  const char* name;
  FiltroSiniestrosCriteria criteria;
  std::string detail, vehicles, drivers, types;
};

// Runs when the tests are registered, before any SetUp, so it must not depend on tables or on the
// session.
std::vector<FilterCase> filterCases() {
  // The filter texts hold dates as day numbers, not as written dates.
  const std::string d1 = std::to_string(day(2024, 3, 1));
  const std::string d31 = std::to_string(day(2024, 3, 31));
  // Left at its defaults: nothing limits the claims, and the master filter for types still keeps
  // to list 400.
  FiltroSiniestrosCriteria all;
  FiltroSiniestrosCriteria type;
  type.tipo = "CHOQUE";
  // Starts as a copy of the criteria above; its type is replaced below.
  FiltroSiniestrosCriteria datesAndType = type;
  datesAndType.fechas = "Rango";
  datesAndType.fechaInicial = day(2024, 3, 1);
  datesAndType.fechaFinal = day(2024, 3, 31);
  // The apostrophe must be doubled inside the quoted text, giving 'D''AÑOS'; otherwise it would
  // end the text early.
  datesAndType.tipo = "D'AÑOS";
  FiltroSiniestrosCriteria codes;
  codes.fechas = "Específica";
  codes.fechaEspecifica = day(2024, 3, 1);
  codes.unidades = "Específica";
  codes.unidadEspecifica = "U01";
  codes.choferes = "Rango";
  codes.choferInicial = "C1";
  codes.choferFinal = "C5";
  // The texts are compared exactly, blanks included. The parts for type, vehicle and driver begin
  // with a blank and the date part does not, so joining them with " and " leaves two blanks. Dates
  // limit only the claims and never the lists of vehicles, drivers or types.
  return {
      {"Everything", all, "", "", "", " TSI:TIPO = 400"},
      {"OnlyAType", type, " sin:tipo = 'CHOQUE'", "", "",
       " TSI:Concepto = 'CHOQUE' AND TSI:TIPO = 400"},
      {"DatesAndAQuotedType", datesAndType,
       "sin:Fecha >= " + d1 + " and sin:Fecha <= " + d31 + " and  sin:tipo = 'D''AÑOS'", "", "",
       " TSI:Concepto = 'D''AÑOS' AND TSI:TIPO = 400"},
      {"ADayAVehicleAndDrivers", codes,
       "sin:Fecha = " + d1 +
           " and  sin:unidad = 'U01' and  sin:chofer >= 'C1' and sin:chofer <= 'C5'",
       " UNI:CODIGO = 'U01'", " CHO:CODIGO >= 'C1' and CHO:CODIGO <= 'C5'", " TSI:TIPO = 400"},
  };
}

class FiltroSiniestrosFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FiltroSiniestrosFilters, BuildsTheDetailAndMasterFilters) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(claims::detailFilter(c.criteria), c.detail);
  EXPECT_EQ(claims::vehicleMasterFilter(c.criteria), c.vehicles);
  EXPECT_EQ(claims::driverMasterFilter(c.criteria), c.drivers);
  EXPECT_EQ(claims::typeMasterFilter(c.criteria), c.types);
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Choices, FiltroSiniestrosFilters, ::testing::ValuesIn(filterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class FiltroSiniestrosTest : public claimstest::ClaimsTest {
 protected:
  void SetUp() override {
    ClaimsTest::SetUp();
    opened_.clear();
    // Keeps the hook that was in place, so that TearDown can restore it before opened_ is
    // destroyed.
    oldHook_ = testutil::catchOpens(opened_);
  }
  void TearDown() override {
    pf::setOpenHook(oldHook_);
    ClaimsTest::TearDown();
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

// The types are list 400's, striped; the print right of another option
// counts for nothing.
TEST_F(FiltroSiniestrosTest, OffersTheClaimTypesAndFollowsTheClaimsRights) {
  // The fixture's session is an administrator's; with that off, the rights set below decide the
  // buttons. Option 22 may view and export, so ?VER and ?EXCEL are enabled. Printing is granted
  // only to option 20, so ?REPORTE must stay disabled.
  shell::IsAdministrator = 0;
  shell::CanView[22] = 1;
  shell::CanPrint[20] = 1;
  shell::CanExport[22] = 1;
  rt::TestDriver d;
  d.wait("filtroSiniestros")
      .expect("caption", "Consulta de siniestros")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .check([](rt::Window& w) {
        const auto& types = w.listRows(w.control("?LOC:TIPOS"));
        // The fixture adds four codes; the one of list 300 must not be offered.
        ASSERT_EQ(types.size(), 3u);
        EXPECT_EQ(types[0][0].text, "CHOQUE");
        EXPECT_EQ(types[0][0].background, cl::kStripeColour);
        // A row without a stripe has -1 here, not cl::kWhite as in the claims list.
        EXPECT_EQ(types[1][0].background, -1);
        EXPECT_EQ(types[2][0].text, "ROBO");
      })
      .expect("enabled", "?VER")
      .expect("disabled", "?REPORTE")
      .expect("enabled", "?EXCEL")
      .set("?LOC:FECHAS", "Rango")
      .set("?LOC:CHOFERES", "Específico")
      .screenshot(path("filtrosiniestros.png"))
      .press("?CANCEL");
  ASSERT_TRUE(d.run(claims::filtroSiniestros)) << d.error() << "\n" << d.transcriptText();
  keepScreenshot(path("filtrosiniestros.png"));
}

// By type: the claims in the order of their type's text; an insurer that
// is not there leaves its cell empty; zero amounts are written.
TEST_F(FiltroSiniestrosTest, SpreadsheetHasOneRowPerClaimInTheChosenOrder) {
  // The description of 300 characters is longer than the 255 the sheet is expected to keep. The
  // temporary string lives until addClaim returns, by which time the claim is stored.
  addClaim({day(2024, 3, 10), "U01", "C1", "ROBO", "A1", "1000.10", "800", "200.10",
            std::string(300, 'd').c_str()});
  // Has no date, an unknown insurer and zero amounts, to show which cells are left empty and which
  // are written.
  addClaim({0, "U02", "C2", "CHOQUE", "Z9", "0", "0", "0", "Sin fecha"});
  rt::TestDriver d;
  d.wait("filtroSiniestros")
      .set("?LOC:ORDEN", "Tipo")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(claims::filtroSiniestros)) << d.error() << "\n" << d.transcriptText();
  ASSERT_EQ(opened_, std::vector<std::string>{path("siniestros.xls")});

  testutil::Sheet s = testutil::readSheet(path("siniestros.xls"));
  // Looking up a missing cell gives an empty text or 0 and also adds the entry to the map, so
  // these helpers cannot tell a missing cell from an empty one.
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  auto number = [&s](int row, int col) { return s.numbers[std::make_pair(row, col)]; };
  EXPECT_EQ(text(1, 1), "Transportes del Norte");
  EXPECT_EQ(text(2, 1), "Siniestros");
  const char* headers[] = {"Fecha",  "Unidad", "Chofer",   "Lugar",     "Tipo",       "Aseguradora",
                           "Agente", "Daños",  "Cubierto", "Deducible", "Descripción"};
  for (int c = 1; c <= 11; ++c) EXPECT_EQ(text(4, c), headers[c - 1]) << c;
  // The headers are in row 4 and the claims start in row 5. CHOQUE sorts before ROBO, so the claim
  // added second is in row 5 and the first in row 6.
  EXPECT_EQ(s.lastRow, 6);
  EXPECT_FALSE(s.has(5, 1));
  EXPECT_EQ(text(5, 5), "CHOQUE");
  EXPECT_EQ(text(5, 6), "");
  // Has to come before number(5, 8), which would itself add the entry and make this check pass.
  EXPECT_TRUE(s.numbers.count(std::make_pair(5, 8)));
  EXPECT_EQ(number(5, 8), 0);
  // The sheet's day count is 36161 lower than the program's day number.
  EXPECT_EQ(number(6, 1), day(2024, 3, 10) - 36161);
  EXPECT_EQ(text(6, 2), "Camión de reparto");
  EXPECT_EQ(text(6, 3), "Juan Pérez");
  EXPECT_EQ(text(6, 4), "Carretera federal 57");
  EXPECT_EQ(text(6, 6), "Seguros Atlas");
  EXPECT_EQ(text(6, 7), "Lic. Ramos");
  EXPECT_DOUBLE_EQ(number(6, 8), 1000.10);
  EXPECT_DOUBLE_EQ(number(6, 10), 200.10);
  EXPECT_EQ(text(6, 11), std::string(255, 'd'));
}

// Each order opens its query and its report with the window's filters.
TEST_F(FiltroSiniestrosTest, EachOrderOpensItsQueryAndReport) {
  cl::iniManager().Init(path("DemoMarvesta.INI"));
  addClaim({day(2024, 3, 10), "U01", "C1", "ROBO", "A1", "100", "80", "20"});
  addClaim({day(2024, 3, 2), "U02", "C2", "CHOQUE", "A2", "50", "50", "0"});
  struct Case {
    const char* order;
    const char* query;
    const char* report;
    const char* rows;       // of the (upper) list
    const char* lowerRows;  // nullptr: no lower list
  };
  // One driver collects the steps of all four orders, so the filter window stays open throughout
  // and keeps the type chosen at the start.
  rt::TestDriver d;
  d.wait("filtroSiniestros").set("?LOC:TIPOS", "ROBO");
  for (Case c : {Case{"Fecha", "BrowseConsultaSiniestros", "ReporteSiniestrosFecha", "1", nullptr},
                 Case{"Unidad", "consultaSiniestrosUnidad", "ReporteSiniestrosUnidad", "2", "1"},
                 Case{"Chofer", "consultaSiniestrosChoder", "ReporteSiniestrosChofer", "2", "1"},
                 Case{"Tipo", "consultaSiniestrosTipo", "ReporteSiniestrosTipo", "1", "1"}}) {
    // Only the ROBO claim of U01 and C1 passes the filter. By vehicle or driver the upper list
    // still shows both rows, as neither was limited, while by type the filter cuts the upper list
    // to ROBO too.
    d.set("?LOC:ORDEN", c.order).press("?VER").wait(c.query).expect("rows", "?BROWSE:1", c.rows);
    if (c.lowerRows) d.expect("rows", "?LIST", c.lowerRows);
    d.press("?CLOSE").wait("filtroSiniestros");
    d.press("?REPORTE").wait("PrintPreview").close().wait("filtroSiniestros");
  }
  d.press("?CANCEL");
  ASSERT_TRUE(d.run(claims::filtroSiniestros)) << d.error() << "\n" << d.transcriptText();
  cl::iniManager().Kill();
  // Every report shows the same PrintPreview window, so only the transcript tells which one was
  // opened.
  for (const char* name :
       {"BrowseConsultaSiniestros", "ReporteSiniestrosFecha", "consultaSiniestrosUnidad",
        "ReporteSiniestrosUnidad", "consultaSiniestrosChoder", "ReporteSiniestrosChofer",
        "consultaSiniestrosTipo", "ReporteSiniestrosTipo"})
    EXPECT_NE(d.transcriptText().find(std::string("open ") + name), std::string::npos) << name;
}

}  // namespace
