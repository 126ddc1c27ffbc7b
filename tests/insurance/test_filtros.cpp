// The filter windows of insurance payments, tax payments and policies: the
// exact filter texts, the groups their criteria show, the code checks, the
// buttons by the user's rights, the query of the order and the worksheets.

#include <gtest/gtest.h>

#include "insurance/filtros.h"
#include "insurance_fixture.h"
#include "testutil/selected.h"
#include "testutil/sheet.h"

namespace {

using insurance::CodeChoice;
using insurance::PagosCriteria;
using insurance::PolizasCriteria;
using insurancetest::day;

// A text cell's text; "" for none.
std::string cell(const testutil::Sheet& s, int row, int col) {
  // A lookup with at() would throw on a cell the sheet lacks; find lets a test compare such a cell
  // with "".
  auto it = s.texts.find({row, col});
  return it == s.texts.end() ? "" : it->second;
}

// Adds four insurance payments to the base fixture and records what the program asks to open. The
// tests name these payments by their ids, 1 to 4 in the order they are stored, so a payment added
// before them or between them would shift the expected lists.
class FiltrosTest : public insurancetest::InsuranceTest {
 protected:
  void SetUp() override {
    InsuranceTest::SetUp();
    // The hook keeps the requested name for the worksheet tests and returns true; the hook it
    // replaces is kept for TearDown.
    oldOpen_ = pf::setOpenHook([this](const std::string& what) {
      opened_.push_back(what);
      return true;
    });
    // Dates on both ends of January 2014, one inside it and one just after it. January therefore
    // holds payments 1, 2 and 4, with a total of 100 + 250.50 + 7 = 357.50.
    payment(day(2014, 1, 1), "U01", "P-1", "Prima", "100");
    payment(day(2014, 1, 31), "U02", "P-2", "Prima", "250.50");
    payment(day(2014, 2, 1), "U01", "P-1", "Deducible", "-5");
    // No vehicle has the code U09, so this payment shows up in lists by date but has no
    // description and no row among the vehicles.
    payment(day(2014, 1, 15), "U09", "P-9", "Prima", "7");
  }
  void TearDown() override {
    // The hook captures this fixture, so it must be replaced before the object goes away; the base
    // is torn down last, the reverse of SetUp.
    pf::setOpenHook(oldOpen_);
    InsuranceTest::TearDown();
  }
  std::vector<std::string> opened_;
  pf::OpenHook oldOpen_;
};

// Each payment criterion by the insurance and tax payments it lets through
// and the vehicles the query by vehicle lists: a range takes both its
// ends, a code in another case the same rows, one with a quote its own, an
// empty range of dates nothing.
TEST_F(FiltrosTest, EachPaymentCriterionSelectsItsPayments) {
  // In code order B falls between A'1 and U01, so a range over those two must also bring in a
  // vehicle that is neither of its ends.
  vehicle("A'1", "Con comilla");
  vehicle("B", "Otra");
  // Taxes 1 to 4, on the days and vehicles of the payments 1 to 4 but the
  // last, of A'1.
  tax(day(2014, 1, 1), "U01", "TENENCIA", "1");
  tax(day(2014, 1, 31), "U02", "TENENCIA", "1");
  tax(day(2014, 2, 1), "U01", "TENENCIA", "1");
  // The insurance payments have none for A'1, so the criterion with the quote expects an empty
  // list there and tax 4 here.
  tax(day(2014, 1, 15), "A'1", "TENENCIA", "1");
  // The two payment lists hold record ids as text, the last one vehicle codes; the vectors are
  // compared in order.
  struct Case {
    const char* what;
    PagosCriteria c;
    std::vector<std::string> seguros, impuestos, vehicles;
  };
  const std::vector<std::string> every = {"A'1", "B", "U01", "U02"};
  PagosCriteria january;
  // The fields are the choice, the first day, the last day and the single day; those the choice
  // does not use stay 0.
  january.fechas = {"Rango", day(2014, 1, 1), day(2014, 1, 31), 0};
  PagosCriteria oneVehicle;
  oneVehicle.unidades = {"Específica", "", "", "u01"};
  PagosCriteria dayAndRange;
  dayAndRange.fechas = {"Específica", 0, 0, day(2014, 1, 1)};
  // The fourth field belongs to "Específica" and must have no effect under "Rango". Payment 4
  // falls out by its day, the 15th, and payment 1 of U01 stays as the upper end of the range.
  dayAndRange.unidades = {"Rango", "A'1", "U01", "hidden"};
  PagosCriteria quoted;
  quoted.unidades = {"Específica", "", "", "A'1"};
  PagosCriteria emptyRange;
  // "Rango" with both days at 0 is still a restriction, unlike the default criteria: no payment
  // has a date of 0, so none passes.
  emptyRange.fechas = {"Rango", 0, 0, 0};
  const Case cases[] = {
      {"nothing restricted", {}, {"1", "2", "3", "4"}, {"1", "2", "3", "4"}, every},
      {"January, both ends", january, {"1", "2", "4"}, {"1", "2", "4"}, every},
      {"vehicle u01 typed in lower case", oneVehicle, {"1", "3"}, {"1", "3"}, {"U01"}},
      {"a day and a range of vehicles", dayAndRange, {"1"}, {"1"}, {"A'1", "B", "U01"}},
      {"a vehicle with a quote", quoted, {}, {"4"}, {"A'1"}},
      {"an empty range of dates", emptyRange, {}, {}, every},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(testutil::selected(dict::pagoSeguros, dict::PSE.keyId,
                                 insurance::pagoSegurosFilter(c.c), dict::PSE.ID),
              c.seguros);
    EXPECT_EQ(testutil::selected(dict::pagoImpuestos, dict::PIM.keyId,
                                 insurance::pagoImpuestosFilter(c.c), dict::PIM.ID),
              c.impuestos);
    // The vehicle list gets just the vehicle part of the criteria, so a case that restricts dates
    // alone still expects the four vehicles.
    EXPECT_EQ(testutil::selected(dict::unidades, dict::UNI.KeyCodigo,
                                 insurance::vehicleMasterFilter(c.c.unidades), dict::UNI.CODIGO),
              c.vehicles);
  }
}

// Each policy criterion by the policies it lets through and the insurers
// the query by insurer lists (companies of that kind only): insurer codes
// are matched whole, in any case, with their quotes.
TEST_F(FiltrosTest, EachPolicyCriterionSelectsItsPoliciesAndInsurers) {
  vehicle("B", "Otra");
  company("B'", "Seguros B", "ASEGURADORA");
  company("C01", "Seguros C", "ASEGURADORA");
  // AT01 sorts between ASE02 and B', inside the range tested below, so its kind alone keeps it
  // out.
  company("AT01", "Taller A", "TALLER");  // in a range of insurers, no insurer
  // Policies 1 to 4.
  policy("U01", "ASE01", "P-1", day(2013, 1, 31), day(2014, 1, 31), "1");
  policy("U02", "ASE02", "P-2", day(2013, 1, 1), day(2014, 1, 1), "1");
  policy("U01", "ASE02", "P-3", day(2013, 2, 1), day(2014, 2, 1), "1");
  policy("B", "B'", "P-4", day(2013, 1, 15), day(2014, 1, 15), "1");
  struct Case {
    const char* what;
    PolizasCriteria c;
    std::vector<std::string> policies, insurers;
  };
  PolizasCriteria expiring;
  expiring.vencimientos = {"Específico", 0, 0, day(2014, 1, 31)};
  expiring.aseguradoras = {"Específica", "", "", "ASE01"};
  PolizasCriteria ranges;
  // Policy 3 drops out by its expiry on 1 February. Policy 4 passes by expiry and insurer but
  // drops out by its vehicle B, which leaves 1 and 2.
  ranges.vencimientos = {"Rango", day(2014, 1, 1), day(2014, 1, 31), 0};
  ranges.unidades = {"Rango", "U01", "U02", ""};
  // A bound need not be an existing code: no company is called "A", and the range still starts at
  // ASE01.
  ranges.aseguradoras = {"Rango", "A", "B'", ""};
  PolizasCriteria lower;
  lower.aseguradoras = {"Específica", "", "", "ase02"};
  PolizasCriteria quote;
  quote.aseguradoras = {"Específica", "", "", "B'"};
  const Case cases[] = {
      {"nothing restricted", {}, {"1", "2", "3", "4"}, {"ASE01", "ASE02", "B'", "C01"}},
      {"one day, one insurer", expiring, {"1"}, {"ASE01"}},
      {"ranges, both ends", ranges, {"1", "2"}, {"ASE01", "ASE02", "B'"}},
      {"an insurer typed in lower case", lower, {"2", "3"}, {"ASE02"}},
      {"an insurer with a quote", quote, {"4"}, {"B'"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(testutil::selected(dict::polizas, dict::POL.keyId, insurance::polizasFilter(c.c),
                                 dict::POL.ID),
              c.policies);
    // The companies were stored through dict::companias and are read here through
    // dict::Aseguradoras; the workshops TAL01 and AT01 are in none of the expected lists.
    EXPECT_EQ(
        testutil::selected(dict::Aseguradoras, dict::ASE.KeyCodigo,
                           insurance::insurerMasterFilter(c.c.aseguradoras), dict::ASE.CODIGO),
        c.insurers);
  }
}

// January by date: the query lists the month's payments with their total;
// by vehicle, the upper list keeps to the chosen vehicle.
TEST_F(FiltrosTest, QueriesOfTheOrderShowTheSelectedPayments) {
  rt::TestDriver d;
  // The filter window comes back after each query with its choices kept. The second query
  // therefore still has the January range, and of U01's two payments it shows the 100.00 of 1
  // January, not the -5 of 1 February.
  d.wait("filtroPagoSeguros")
      .expect("caption", "Consulta de pagos de seguros")
      .expect("hidden", "?RANGOFECHAS")
      .expect("hidden", "?FECHAESPECIFICA")
      .expect("value", "?VER", "Revisar")
      .expect("icon", "?EXCEL", "excel.ico")
      .check([](rt::Window& w) {
        // The colour is read while the group of the date range is still hidden, so it must be set
        // before the group first shows.
        EXPECT_EQ(w.prop(w.control("?LOC:FECHAINICIAL"), rt::Prop::Color).toInt(), cl::kWhite);
        EXPECT_EQ(w.prop(w.control("?LOC:ORDEN"), rt::Prop::Color).toInt(), cl::kWhite);
      })
      .set("?LOC:FECHAS", "Rango")
      .expect("visible", "?RANGOFECHAS")
      .expect("hidden", "?FECHAESPECIFICA")
      .set("?LOC:FECHAINICIAL", "01/01/2014")
      .set("?LOC:FECHAFINAL", "31/01/2014")
      .press("?VER")
      .wait("consultaPagoSeguroFecha")
      .expect("rows", "?Browse:1", "3")
      .expect("row", "?Browse:1", "2: 15/01/2014 | U09 |  | P-9 | Prima | 7.00")
      .expect("value", "?LOC:TOTAL", "357.50")
      .press("?Close")
      .wait("filtroPagoSeguros")
      .set("?LOC:UNIDADES", "Específica")
      .set("?LOC:UNIDADESPECIFICA", "U01")
      .set("?LOC:ORDEN", "Unidad")
      .press("?VER")
      .wait("consultaPagoSeguroUnidad")
      .expect("rows", "?Browse:1", "1")
      .expect("rows", "?Browse:2", "1")
      .expect("value", "?LOC:TOTAL", "100.00")
      .press("?Close")
      .wait("filtroPagoSeguros")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(insurance::filtroPagoSeguros)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(FiltrosTest, AnUnknownVehicleOpensTheLookupAndAKnownOrBlankOneDoesNot) {
  rt::TestDriver d;
  // Closing the lookup without a choice leaves ZZZ in the field, whereas the policy form empties
  // its vehicle field in that case. U02 and the blank are followed by steps in the same window,
  // with no lookup between them.
  d.wait("filtroPagoImpuestos")
      .expect("caption", "Consulta de pagos de impuestos")
      .set("?LOC:UNIDADES", "Rango")
      .set("?LOC:UNIDADINICIAL", "ZZZ")
      .wait("SelectUnidad")
      .close()
      .wait("filtroPagoImpuestos")
      .expect("value", "?LOC:UNIDADINICIAL", "ZZZ")
      .set("?LOC:UNIDADFINAL", "U02")
      .expect("value", "?LOC:UNIDADFINAL", "U02")
      .set("?LOC:UNIDADINICIAL", "")
      .set("?LOC:UNIDADES", "Todas")
      .expect("hidden", "?RANGOUNIDADES")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(insurance::filtroPagoImpuestos)) << d.error() << "\n" << d.transcriptText();
}

TEST_F(FiltrosTest, PaymentWorksheetInVehicleOrderFromRowFour) {
  rt::TestDriver d;
  // No criterion is set, so the four payments go to the sheet: U01 twice, then U02 and U09, in
  // rows 4 to 7 under the company, the title and the headings.
  d.wait("filtroPagoSeguros")
      .set("?LOC:ORDEN", "Unidad")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .wait("filtroPagoSeguros")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(insurance::filtroPagoSeguros)) << d.error();
  // Stops the test here if nothing was opened, since the next line reads the first element.
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("pagoSeguros.xls"), std::string::npos);
  const testutil::Sheet s = testutil::readSheet(path("pagoSeguros.xls"));
  EXPECT_EQ(s.texts.at({1, 1}), "Transportes del Norte");
  EXPECT_EQ(s.texts.at({2, 1}), "Pago de seguros");
  EXPECT_EQ(s.texts.at({3, 3}), "Póliza");
  EXPECT_EQ(s.lastRow, 7);
  EXPECT_EQ(s.texts.at({4, 2}), "Camión de reparto");
  EXPECT_EQ(s.texts.at({6, 2}), "Camioneta");
  EXPECT_EQ(cell(s, 7, 2), "") << "a payment of no vehicle has no description";
  // Dates are written as Excel day numbers: 41640 is 1 January 2014, the earlier of U01's two
  // payments.
  EXPECT_EQ(s.numbers.at({4, 1}), 41640);
  EXPECT_EQ(s.formats.at({4, 1}), 12);
  EXPECT_EQ(s.numbers.at({6, 5}), 250.5);
}

TEST_F(FiltrosTest, PolicyWorksheetLeavesOutEmptyDatesAndMissingInsurers) {
  // P-1 has no start date and P-2 an insurer that no company has. P-1 is stored first but expires
  // a month later, so the order by expiry must turn the two around.
  policy("U01", "ASE01", "P-1", 0, day(2014, 3, 1), "10");
  policy("U02", "GONE", "P-2", day(2014, 1, 1), day(2014, 2, 1), "20");
  rt::TestDriver d;
  d.wait("filtroPolizas")
      .expect("caption", "Consulta de pólizas de seguro")
      .expect("value", "?LOC:VENCIMIENTOS", "Todos")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .wait("filtroPolizas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(insurance::filtroPolizas)) << d.error();
  const testutil::Sheet s = testutil::readSheet(path("polizas.xls"));
  EXPECT_EQ(s.texts.at({2, 1}), "Pólizas");
  // This sheet leaves row 3 blank, so its headings stand in row 4 and its policies start in row 5,
  // one row lower than in the payment sheet.
  EXPECT_FALSE(s.has(3, 1));
  EXPECT_EQ(s.texts.at({4, 6}), "Pago");
  // By expiry: P-2 first.
  EXPECT_EQ(s.texts.at({5, 3}), "P-2");
  // The policy of the missing insurer keeps its row; just the name is blank.
  EXPECT_EQ(cell(s, 5, 2), "");
  EXPECT_EQ(s.texts.at({6, 2}), "Seguros Atlas");
  EXPECT_FALSE(s.has(6, 4)) << "no start date, no cell";
  EXPECT_EQ(s.numbers.at({6, 7}), 10);
}

// The insurer query of "Todas" lists the insurers only.
TEST_F(FiltrosTest, InsurerQueryListsOnlyInsurers) {
  policy("U01", "ASE02", "P-1", day(2014, 1, 1), day(2014, 3, 1), "10");
  // TAL01 is a workshop, so this policy has no insurer row to appear under, although no criterion
  // excludes it.
  policy("U02", "TAL01", "P-2", day(2014, 1, 1), day(2014, 2, 1), "20");
  rt::TestDriver d;
  // ASE01 has no policies but is listed first, so the test picks row 2 to bring ASE02's single
  // policy and its 10.00 into the lower list.
  d.wait("filtroPolizas")
      .set("?LOC:ORDEN", "Aseguradora")
      .press("?VER")
      .wait("consultaPolizasAseguradora")
      .expect("rows", "?Browse:1", "2")
      .expect("row", "?Browse:1", "2: ASE02 | Aseguradora del Golfo")
      .pick("?Browse:1", 2)
      .expect("rows", "?Browse:2", "1")
      .expect("value", "?LOC:TOTAL", "10.00")
      .press("?Close")
      .wait("filtroPolizas")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(insurance::filtroPolizas)) << d.error() << "\n" << d.transcriptText();
}

}  // namespace
