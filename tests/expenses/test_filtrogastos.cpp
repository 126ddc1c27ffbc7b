// The expense filter window: the exact filter texts and upper-list texts,
// the buttons by the rights of its option, the query and the report of the
// chosen order, and the worksheet.

#include <gtest/gtest.h>

#include "expenses/filtrogastos.h"
#include "expenses_fixture.h"
#include "testutil/sheet.h"

namespace {

using expenses::GastosCriteria;
using expensestest::day;

// Checks the expense filter window from its text builders up to its queries and its worksheet. The
// first test compares the builders' texts character by character, with no window open. The others
// queue steps on a TestDriver, and run then plays them against filtroGastos over the four expenses
// SetUp stores. A hook stands in for opening files, so the worksheet test can see what would have
// been opened and read it back from the test's folder.
TEST(ExpenseFilters, FilterAndUpperListTexts) {
  struct Case {
    const char* what;
    GastosCriteria c;
    const char* filter;
    const char* vehicles;
    const char* creditors;
    const char* types;
  };
  // A criterion holds its choice, the two ends of a range and the single value, in that order; the
  // choice decides which of them count. The creditor's word is Específico, while days and vehicles
  // use Específica.
  GastosCriteria oneCreditor;
  oneCreditor.acreedores = {"Específico", "", "", "P01"};
  GastosCriteria everything;
  // Dates enter the filter as day numbers: 1 January 2014 is 77801 and the 31st, 30 days on, is
  // 77831.
  everything.fechas = {"Rango", day(2014, 1, 1), day(2014, 1, 31), 0};
  // The quote in the code must come out doubled, as 'U''1', or it would end the text literal
  // early.
  everything.unidades = {"Específica", "", "", "U'1"};
  everything.acreedores = {"Rango", "A", "B", ""};
  everything.tipo = "PEAJE";
  GastosCriteria typeAfterDay;
  typeAfterDay.fechas = {"Específica", 0, 0, day(2014, 3, 15)};
  typeAfterDay.unidades = {"Rango", "U01", "U02", ""};
  typeAfterDay.tipo = "LA'VADO";
  GastosCriteria onlyType;
  onlyType.tipo = "PEAJE";
  // Blanks count in these texts. The vehicle, creditor and type parts begin with a blank of their
  // own and the date part does not, so a part after " and " shows two blanks and a part standing
  // alone starts with one.
  const Case cases[] = {
      {"nothing restricted", {}, "", "", "COM:TIPO = 'ACREEDOR'", "TGA:TIPO = 3300"},
      {"one creditor", oneCreditor, " gdi:Acreedor = 'P01'", "",
       " COM:CODIGO = 'P01' AND COM:TIPO = 'ACREEDOR'", "TGA:TIPO = 3300"},
      {"every criterion", everything,
       "gdi:Fecha >= 77801 and gdi:Fecha <= 77831 and  gdi:unidad = 'U''1' and  gdi:Acreedor >= "
       "'A' and gdi:Acreedor <= 'B' and  gdi:Tipo = 'PEAJE'",
       "UNI:CODIGO = 'U''1'", "COM:CODIGO >= 'A' and COM:CODIGO <= 'B' AND COM:TIPO = 'ACREEDOR'",
       "TGA:TIPO = 3300 AND TGA:CONCEPTO = 'PEAJE'"},
      {"a day, a range and a type", typeAfterDay,
       "gdi:Fecha = 77874 and  gdi:unidad >= 'U01' and gdi:unidad <= 'U02' and  gdi:Tipo = "
       "'LA''VADO'",
       "UNI:CODIGO >= 'U01' and UNI:CODIGO <= 'U02'", "COM:TIPO = 'ACREEDOR'",
       "TGA:TIPO = 3300 AND TGA:CONCEPTO = 'LA''VADO'"},
      {"the type alone", onlyType, " gdi:Tipo = 'PEAJE'", "", "COM:TIPO = 'ACREEDOR'",
       "TGA:TIPO = 3300 AND TGA:CONCEPTO = 'PEAJE'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(expenses::gastosFilter(c.c), c.filter) << c.what;
    // The upper lists take only their own criterion, so a date never narrows them. With nothing
    // chosen the vehicle text is empty, but the creditor and type texts keep their fixed
    // condition.
    EXPECT_EQ(expenses::gastosVehicleMaster(c.c.unidades), c.vehicles) << c.what;
    EXPECT_EQ(expenses::gastosCreditorMaster(c.c.acreedores), c.creditors) << c.what;
    EXPECT_EQ(expenses::gastosTypeMaster(c.c.tipo), c.types) << c.what;
  }
}

// A text cell's text; "" for none.
std::string cell(const testutil::Sheet& s, int row, int col) {
  // The map's at() would throw for a cell the sheet lacks, so cells expected to be blank are read
  // through here.
  auto it = s.texts.find({row, col});
  return it == s.texts.end() ? "" : it->second;
}

class FiltroGastosTest : public expensestest::ExpensesTest {
 protected:
  void SetUp() override {
    ExpensesTest::SetUp();
    // Notes each name it is given and reports success without opening anything.
    oldOpen_ = pf::setOpenHook([this](const std::string& what) {
      opened_.push_back(what);
      return true;
    });
    // March adds up to 100 + 250.50 + 7 = 357.50, and the -5 of April must stay out of it. U09 and
    // GONE are codes without a vehicle or creditor row, and the last expense has no type.
    expense(day(2014, 3, 15), "U01", "ACR01", "PEAJE", "100", "Cuota");
    expense(day(2014, 3, 1), "U02", "ACR02", "LAVADO", "250.50", "Lavado");
    expense(day(2014, 4, 1), "U09", "ACR01", "PEAJE", "-5", "Ajuste");
    expense(day(2014, 3, 20), "U01", "GONE", "", "7", "Otro");
  }
  void TearDown() override {
    pf::setOpenHook(oldOpen_);
    ExpensesTest::TearDown();
  }
  std::vector<std::string> opened_;
  pf::OpenHook oldOpen_;
};

// March by date lists the month's expenses with their total; by creditor
// the upper list holds the creditors only; a type chosen from its list
// reaches the lower list.
TEST_F(FiltroGastosTest, QueriesOfTheOrderShowTheSelectedExpenses) {
  // The window stays open between the queries, so the March range set for the first also holds for
  // the other two. By creditor, ACR01 therefore shows 100.00 without April's -5, and the expense
  // of GONE drops out because the upper list has no row for it.
  rt::TestDriver d;
  d.wait("filtroGastos")
      .expect("caption", "Consulta de gastos diversos")
      .expect("value", "?LOC:ACREEDORES", "Todos")
      .expect("hidden", "?RANGOACREEDORES")
      .expect("hidden", "?ACREEDORESPECIFICO")
      .expect("rows", "?LOC:TIPO", "3")
      .set("?LOC:ACREEDORES", "Específico")
      .expect("visible", "?ACREEDORESPECIFICO")
      .expect("hidden", "?RANGOACREEDORES")
      .set("?LOC:ACREEDORES", "Todos")
      .set("?LOC:FECHAS", "Rango")
      .set("?LOC:FECHAINICIAL", "01/03/2014")
      .set("?LOC:FECHAFINAL", "31/03/2014")
      .press("?VER")
      .wait("BrowseConsultaGastosD")
      .expect("value", "?Tab:1", "Por Fecha")
      .expect("rows", "?Browse:1", "3")
      .expect("row", "?Browse:1",
              "1: 01/03/2014 | U02 | Camioneta | ACR02 | Casetas del Norte |  | Lavado | LAVADO | "
              "250.50")
      .expect("value", "?LOC:TOTAL", "357.50")
      .press("?Close")
      .wait("filtroGastos")
      .set("?LOC:ORDEN", "Acreedor")
      .press("?VER")
      .wait("consultaGDAcreedor")
      .expect("rows", "?Browse:1", "2")
      .expect("row", "?Browse:1", "1: ACR01 | Papelería Central")
      .expect("rows", "?Browse:2", "1")
      .expect("value", "?LOC:TOTALIMPORTE", "100.00")
      .press("?Close")
      .wait("filtroGastos")
      .set("?LOC:TIPO", "LAVADO")
      .set("?LOC:ORDEN", "Tipo")
      .press("?VER")
      .wait("consultaGDtipo")
      .expect("rows", "?Browse:1", "1")
      .expect("value", "?LOC:TOTALIMPORTE", "250.50")
      .press("?Close")
      .wait("filtroGastos")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(expenses::filtroGastos)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(FiltroGastosTest, AnUnknownCreditorOpensTheCreditorLookup) {
  // Closing the lookup without a choice keeps the typed ZZZ, while TAL01 is accepted with no
  // lookup in between.
  rt::TestDriver d;
  d.wait("filtroGastos")
      .set("?LOC:ACREEDORES", "Rango")
      .set("?LOC:ACREEDORINICIAL", "ZZZ")
      .wait("SelectCompania")
      .expect("caption", "Elija un acreedor")
      .close()
      .wait("filtroGastos")
      .expect("value", "?LOC:ACREEDORINICIAL", "ZZZ")
      .set("?LOC:ACREEDORFINAL", "TAL01")
      .expect("value", "?LOC:ACREEDORFINAL", "TAL01")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(expenses::filtroGastos)) << d.error() << "\n" << d.transcriptText();
}

TEST_F(FiltroGastosTest, WorksheetInCreditorOrderWithItsDateOnEveryRow) {
  // No dates are set here, so the April expense is exported too.
  rt::TestDriver d;
  d.wait("filtroGastos")
      .set("?LOC:ORDEN", "Acreedor")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .wait("filtroGastos")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(expenses::filtroGastos)) << d.error();
  // Exactly one file may be handed over for opening; the check also guards the index below.
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("gastosDiversos.xls"), std::string::npos);
  const testutil::Sheet s = testutil::readSheet(path("gastosDiversos.xls"));
  EXPECT_EQ(s.texts.at({1, 1}), "Transportes del Norte");
  EXPECT_EQ(s.texts.at({2, 1}), "Gastos diversos");
  EXPECT_EQ(s.texts.at({3, 4}), "Acreedor");
  // Three heading rows and four expenses make seven. The order is by creditor code, not name:
  // ACR01, ACR02, GONE, which puts Papelería before Casetas.
  EXPECT_EQ(s.lastRow, 7);
  // ACR01 (two rows), ACR02, then the creditor that no longer exists.
  EXPECT_EQ(s.numbers.at({4, 1}), 41713) << "15 March 2014";
  EXPECT_EQ(s.formats.at({4, 1}), 12);
  EXPECT_EQ(s.texts.at({4, 4}), "Papelería Central");
  EXPECT_EQ(s.texts.at({6, 4}), "Casetas del Norte");
  EXPECT_EQ(cell(s, 7, 4), "") << "a creditor gone has no name";
  // The last row lacks only its creditor; its vehicle U01 still gives a description.
  EXPECT_EQ(s.texts.at({7, 2}), "Camión de reparto");
  EXPECT_EQ(s.numbers.at({6, 7}), 250.5);
  // Row 5 is the second expense of ACR01, the one of 1 April.
  EXPECT_EQ(cell(s, 5, 2), "") << "no vehicle U09";
}

}  // namespace
