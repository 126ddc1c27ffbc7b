// The fines filter window: the filter texts it builds, the reason list,
// its buttons by the fines option's rights, the spreadsheet, and the query
// and report of each order.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "fines/filtroinfracciones.h"
#include "fines_fixture.h"
#include "runtime/testdriver.h"
#include "testutil/sheet.h"

namespace {

using fines::FiltroInfraccionesCriteria;
using finestest::day;

// One choice of criteria with the two texts it must give. The name becomes the last part of the
// test's name, so it may hold just letters, digits and underscores and must not repeat.
struct FilterCase {
  const char* name;
  FiltroInfraccionesCriteria criteria;
  std::string detail, reasons;
};

// The expected texts are compared character for character, blanks included. A vehicle, driver,
// reason or payment condition starts with a blank of its own, the date condition does not, and
// conditions are joined with " and ". So dates plus paid gives two blanks before INF:Pagada, while
// unpaid alone gives " ~INF:Pagada" with one blank in front.
std::vector<FilterCase> filterCases() {
  // The filter holds the day as a plain number, not as a formatted date, so the expected text is
  // built from day() too.
  const std::string d1 = std::to_string(day(2024, 3, 1));
  const std::string d31 = std::to_string(day(2024, 3, 31));
  const std::string dates = "inf:Fecha >= " + d1 + " and inf:Fecha <= " + d31;
  FiltroInfraccionesCriteria all;
  // Untouched criteria and an explicit "Todas" must filter alike: both expect an empty detail
  // text.
  FiltroInfraccionesCriteria allPayments;
  allPayments.pagadas = "Todas";
  FiltroInfraccionesCriteria range;
  range.fechas = "Rango";
  range.fechaInicial = day(2024, 3, 1);
  range.fechaFinal = day(2024, 3, 31);
  range.pagadas = "Todas";
  FiltroInfraccionesCriteria rangePaid = range;
  rangePaid.pagadas = "Pagadas";
  FiltroInfraccionesCriteria unpaid;
  unpaid.pagadas = "Por pagar";
  FiltroInfraccionesCriteria reasonPaid;
  // The apostrophe must come out doubled in both texts, as 'D''ALTO', or it would end the quoted
  // value early.
  reasonPaid.motivo = "D'ALTO";
  reasonPaid.pagadas = "Pagadas";
  // Sets a criterion of each kind, to pin their order in the text: date, vehicle, driver, reason,
  // payment.
  FiltroInfraccionesCriteria codes;
  codes.fechas = "Específica";
  codes.fechaEspecifica = day(2024, 3, 1);
  codes.unidades = "Rango";
  codes.unidadInicial = "U01";
  codes.unidadFinal = "U05";
  codes.choferes = "Específico";
  codes.choferEspecifico = "C1";
  codes.motivo = "SEMAFORO";
  codes.pagadas = "Por pagar";
  return {
      {"Everything", all, "", " MOI:TIPO = 300"},
      {"EveryPayment", allPayments, "", " MOI:TIPO = 300"},
      {"DatesOnly", range, dates, " MOI:TIPO = 300"},
      {"DatesAndPaid", rangePaid, dates + " and  INF:Pagada", " MOI:TIPO = 300"},
      {"OnlyUnpaid", unpaid, " ~INF:Pagada", " MOI:TIPO = 300"},
      {"AQuotedReasonAndPaid", reasonPaid, " inf:motivo = 'D''ALTO' and  INF:Pagada",
       " MOI:Concepto = 'D''ALTO' AND MOI:TIPO = 300"},
      {"EveryCriterion", codes,
       "inf:Fecha = " + d1 +
           " and  inf:unidad >= 'U01' and inf:unidad <= 'U05' and  inf:chofer = 'C1' and  "
           "inf:motivo = 'SEMAFORO' and  ~INF:Pagada",
       " MOI:Concepto = 'SEMAFORO' AND MOI:TIPO = 300"},
  };
}

class FiltroInfraccionesFilters : public ::testing::TestWithParam<FilterCase> {};

TEST_P(FiltroInfraccionesFilters, BuildsTheDetailAndReasonFilters) {
  const FilterCase& c = GetParam();
  EXPECT_EQ(fines::detailFilter(c.criteria), c.detail);
  EXPECT_EQ(fines::reasonMasterFilter(c.criteria), c.reasons);
}

INSTANTIATE_TEST_SUITE_P(Choices, FiltroInfraccionesFilters, ::testing::ValuesIn(filterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class FiltroInfraccionesTest : public finestest::FinesTest {
 protected:
  void SetUp() override {
    FinesTest::SetUp();
    opened_.clear();
    // The hook keeps a pointer to this fixture, so TearDown must put the old one back before the
    // fixture is destroyed. It opens nothing itself; it notes the name and returns true.
    oldHook_ = pf::setOpenHook([this](const std::string& what) {
      opened_.push_back(what);
      return true;
    });
  }
  void TearDown() override {
    pf::setOpenHook(oldHook_);
    FinesTest::TearDown();
  }

  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

// The reasons are list 300's, striped; the payment list stays shown; the
// rights of another option count for nothing.
TEST_F(FiltroInfraccionesTest, OffersTheReasonsAndFollowsTheFinesRights) {
  shell::IsAdministrator = 0;
  // View is granted at 21, print and export at its neighbours 22 and 20. A button that looked at
  // the wrong index would come out enabled, so ?VER must be enabled while ?REPORTE and ?EXCEL are
  // not.
  shell::CanView[21] = 1;
  shell::CanPrint[22] = 1;
  shell::CanExport[20] = 1;
  rt::TestDriver d;
  d.wait("filtroInfracciones")
      .expect("caption", "Consulta de infracciones")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .check([this](rt::Window& w) {
        EXPECT_EQ(column(w, "?LOC:MOTIVOS", 0), "ESTACIONAMIENTO,SEMAFORO,VELOCIDAD");
        const auto& reasons = w.listRows(w.control("?LOC:MOTIVOS"));
        // Checked before the rows are indexed; a failure leaves just this lambda. The stripe
        // starts on the first row, and -1 is what an unstriped row carries.
        ASSERT_EQ(reasons.size(), 3u);
        EXPECT_EQ(reasons[0][0].background, cl::kStripeColour);
        EXPECT_EQ(reasons[1][0].background, -1);
      })
      .expect("visible", "?LOC:PAGADAS")
      .expect("enabled", "?VER")
      .expect("disabled", "?REPORTE")
      .expect("disabled", "?EXCEL")
      .set("?LOC:FECHAS", "Rango")
      .set("?LOC:CHOFERES", "Específico")
      .expect("visible", "?LOC:PAGADAS")
      .screenshot(path("filtroinfracciones.png"))
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fines::filtroInfracciones)) << d.error() << "\n" << d.transcriptText();
  keepScreenshot(path("filtroinfracciones.png"));
}

// By payment: the unpaid fines first; a paid fine's last cell says "Si",
// an unpaid one has none; the notes are cut at 255 characters.
TEST_F(FiltroInfraccionesTest, SpreadsheetHasOneRowPerFineInTheChosenOrder) {
  // The 300-character note is a temporary that lives until the end of this statement, so the fine
  // has to be built inside the call and not kept in a variable first.
  addFine({day(2024, 3, 10), "U01", "C1", "VELOCIDAD", "1000.10", 1, std::string(300, 'n').c_str(),
           "Autopista", "F-1", 15});
  // The edge cases in one fine: no date, a vehicle code whose description comes out blank, and a
  // zero amount. It is added second but must be listed first, because it is unpaid.
  addFine({0, "U99", "C2", "SEMAFORO", "0", 0, "", "", "F-2", 0});
  rt::TestDriver d;
  d.wait("filtroInfracciones")
      .set("?LOC:ORDEN", "Pagadas")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fines::filtroInfracciones)) << d.error() << "\n" << d.transcriptText();
  ASSERT_EQ(opened_, std::vector<std::string>{path("infracciones.xls")});

  testutil::Sheet s = testutil::readSheet(path("infracciones.xls"));
  // Looking up a missing cell with [] adds an empty one and returns "" or 0. These helpers
  // therefore can't tell a blank cell from an absent one; has() and count() are used where that
  // matters.
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  auto number = [&s](int row, int col) { return s.numbers[std::make_pair(row, col)]; };
  EXPECT_EQ(text(1, 1), "Transportes del Norte");
  EXPECT_EQ(text(2, 1), "Infracciones");
  const char* headers[] = {"Fecha",  "Documento", "Unidad", "Chofer", "Lugar", "Agente",
                           "Motivo", "Importe",   "Plazo",  "Notas",  "Pagada"};
  // Sheet columns count from 1 and the array from 0. The headers stand in row 4, so the two fines
  // fill rows 5 and 6.
  for (int c = 1; c <= 11; ++c) EXPECT_EQ(text(4, c), headers[c - 1]) << c;
  EXPECT_EQ(s.lastRow, 6);
  EXPECT_FALSE(s.has(5, 1));
  EXPECT_EQ(text(5, 2), "F-2");
  EXPECT_EQ(text(5, 3), "");
  EXPECT_EQ(text(5, 4), "María López");
  // Must come before number(5, 8), which would itself create the entry. Together the two lines
  // show that a zero amount is written as 0 and not left out, unlike the zero date.
  EXPECT_TRUE(s.numbers.count(std::make_pair(5, 8)));
  EXPECT_EQ(number(5, 8), 0);
  EXPECT_FALSE(s.has(5, 11));
  // The date is written as a number, the day number less a fixed offset, and not as text.
  EXPECT_EQ(number(6, 1), day(2024, 3, 10) - 36161);
  EXPECT_EQ(text(6, 3), "Camión de reparto");
  EXPECT_EQ(text(6, 5), "Autopista");
  EXPECT_EQ(text(6, 6), "Oficial Ruiz");
  EXPECT_EQ(text(6, 7), "VELOCIDAD");
  EXPECT_DOUBLE_EQ(number(6, 8), 1000.10);
  EXPECT_EQ(number(6, 9), 15);
  EXPECT_EQ(text(6, 10), std::string(255, 'n'));
  EXPECT_EQ(text(6, 11), "Si");
}

// Each order opens its query and its report with the window's filters.
TEST_F(FiltroInfraccionesTest, EachOrderOpensItsQueryAndReport) {
  cl::iniManager().Init(path("DemoMarvesta.INI"));
  addFine({day(2024, 3, 10), "U01", "C1", "VELOCIDAD", "100", 1});
  addFine({day(2024, 3, 2), "U02", "C2", "SEMAFORO", "50", 0});
  addFine({day(2024, 3, 3), "U02", "C2", "VELOCIDAD", "70", 0});
  // The row counts are texts because the driver compares them as texts.
  struct Case {
    const char* order;
    const char* query;
    const char* report;
    const char* rows;       // of the (upper) list
    const char* lowerRows;  // nullptr: no lower list
  };
  rt::TestDriver d;
  // Set once, before the loop: the window stays open under the queries and previews, so both
  // choices hold for the five orders. Of the three fines just the last, of U02 and C2, is both
  // VELOCIDAD and unpaid.
  d.wait("filtroInfracciones").set("?LOC:MOTIVOS", "VELOCIDAD").set("?LOC:PAGADAS", "Por pagar");
  for (Case c :
       {Case{"Fecha", "BrowseConsultaInfracciones", "ReporteInfraccionesFecha", "1", nullptr},
        Case{"Unidad", "consultaInfraccionesUnidad", "ReporteInfraccionesUnidad", "2", "0"},
        Case{"Chofer", "consultaInfraccionesChofer", "ReporteInfraccionesChofer", "2", "0"},
        Case{"Motivo", "consultaInfraccionesMotivo", "ReporteInfraccionesMotivo", "1", "1"},
        Case{"Pagadas", "consultaInfraccionesPagadas", "ReporteInfraccionesPagadas", "1",
             nullptr}}) {
    // By date and by payment the single matching fine gives "1". By vehicle and by driver the
    // upper list has 2 rows although one fine matches, so it is not cut down to the matches. The
    // script selects no row there, so the lower count is the one the query opens with.
    d.set("?LOC:ORDEN", c.order).press("?VER").wait(c.query).expect("rows", "?BROWSE:1", c.rows);
    if (c.lowerRows) d.expect("rows", "?LIST", c.lowerRows);
    d.press("?CLOSE").wait("filtroInfracciones");
    // The preview has the same name for the five reports, so this step can't tell which report
    // ran; the transcript check at the end does.
    d.press("?REPORTE").wait("PrintPreview").close().wait("filtroInfracciones");
  }
  d.press("?CANCEL");
  ASSERT_TRUE(d.run(fines::filtroInfracciones)) << d.error() << "\n" << d.transcriptText();
  cl::iniManager().Kill();
  // Looks for an "open" entry for each query and report by name, which catches an order wired to
  // another order's report.
  const std::string& t = d.transcriptText();
  for (const char* name :
       {"BrowseConsultaInfracciones", "ReporteInfraccionesFecha", "consultaInfraccionesUnidad",
        "ReporteInfraccionesUnidad", "consultaInfraccionesChofer", "ReporteInfraccionesChofer",
        "consultaInfraccionesMotivo", "ReporteInfraccionesMotivo", "consultaInfraccionesPagadas",
        "ReporteInfraccionesPagadas"})
    EXPECT_NE(t.find(std::string("open ") + name), std::string::npos) << name;
}

}  // namespace
