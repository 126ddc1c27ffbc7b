// The purchase-order filter window: the filter texts it builds, its
// criteria, lookups and rights, what each order opens, and the spreadsheet
// "ordeccompras.xls".

#include <gtest/gtest.h>

#include "orders_fixture.h"
#include "purchasing/filtroordenc.h"
#include "purchasing/registerorders.h"
#include "runtime/testdriver.h"
#include "testutil/sheet.h"

namespace {

using dict::OCO;
using octest::day;
using octest::dec;
using purchasing::FiltroOrdenCCriteria;

// The same criteria feed three filters: for the orders, for the creditors and for the statuses.
// Dates touch the orders' filter alone, while a creditor or a status also narrows its own master
// list.
TEST(FiltroOrdenCFilters, TheTextsFollowTheChoices) {
  struct Case {
    const char* what;
    FiltroOrdenCCriteria c;
    // With no choice made the orders' filter is empty, but the two masters keep their fixed
    // condition on TIPO.
    const char *orders, *creditors, *statuses;
  };
  // Starts from default criteria and applies the case's changes, so each case states just what
  // differs from an untouched window.
  auto with = [](auto set) {
    FiltroOrdenCCriteria c;
    set(c);
    return c;
  };
  // The texts are compared to the exact blank. The creditor and status conditions start with a
  // blank of their own, which gives two blanks after "and" and a leading blank when the status
  // stands alone.
  const Case cases[] = {
      {"all", {}, "", "COM:TIPO = 'ACREEDOR'", "EOC:TIPO = 3200"},
      {"every criterion", with([](FiltroOrdenCCriteria& c) {
         // Dates appear in the filter as day numbers: 1 July 2014 is 77982 and 31 July, 30 days
         // later, is 78012. Dates left unset count as 0, so an empty range asks for orders dated 0
         // and is not dropped.
         c.fechas = "Rango";
         c.fechaInicial = day(2014, 7, 1);
         c.fechaFinal = day(2014, 7, 31);
         c.acreedores = "Rango";
         c.acreedorInicial = "A001";
         c.acreedorFinal = "A010";
         // Reaches two filters: oco:estatus for the orders and EOC:CONCEPTO for the statuses.
         c.estatus = "S";
       }),
       "oco:Fecha >= 77982 and oco:Fecha <= 78012 and  oco:Acreedor >= 'A001' and oco:Acreedor "
       "<= 'A010' and  oco:estatus = 'S'",
       "COM:CODIGO >= 'A001' and COM:CODIGO <= 'A010' AND COM:TIPO = 'ACREEDOR'",
       "EOC:CONCEPTO = 'S' AND EOC:TIPO = 3200"},
      {"only a status", with([](FiltroOrdenCCriteria& c) { c.estatus = "SURTIDA"; }),
       " oco:estatus = 'SURTIDA'", "COM:TIPO = 'ACREEDOR'",
       "EOC:CONCEPTO = 'SURTIDA' AND EOC:TIPO = 3200"},
      {"an empty date range", with([](FiltroOrdenCCriteria& c) { c.fechas = "Rango"; }),
       "oco:Fecha >= 0 and oco:Fecha <= 0", "COM:TIPO = 'ACREEDOR'", "EOC:TIPO = 3200"},
      {"one date, one creditor with a quote", with([](FiltroOrdenCCriteria& c) {
         // The single date and the single creditor use members separate from those of the ranges.
         // The quote in O'B is doubled in both filters that hold it, and here the code is not
         // padded with blanks.
         c.fechas = "Específica";
         c.fechaEspecifica = day(2014, 7, 1);
         c.acreedores = "Específico";
         c.acreedorEspecifico = "O'B";
       }),
       "oco:Fecha = 77982 and  oco:Acreedor = 'O''B'",
       "COM:CODIGO = 'O''B' AND COM:TIPO = 'ACREEDOR'", "EOC:TIPO = 3200"},
  };
  // All three texts are checked for each case, and the label tells which case failed.
  for (const Case& k : cases) {
    EXPECT_EQ(purchasing::OrderFilter(k.c), k.orders) << k.what;
    EXPECT_EQ(purchasing::CreditorMasterFilter(k.c), k.creditors) << k.what;
    EXPECT_EQ(purchasing::StatusMasterFilter(k.c), k.statuses) << k.what;
  }
}

class FiltroOrdenCTest : public octest::PrintTest {
 protected:
  void SetUp() override {
    // The base fixture's setup has to come before the registration of the procedures this window
    // opens.
    PrintTest::SetUp();
    purchasing::RegisterPurchaseOrderProcedures();
  }
};

// The single date is entered, hidden by the change to Rango and expected back at the end, so
// hiding a group must not clear it. NADA belongs to no company: the lookup opens and its second
// row, A02, replaces the typed code.
TEST_F(FiltroOrdenCTest, CriteriaShowTheirGroupsAndACodeOfNoCompanyOpensTheLookup) {
  rt::TestDriver d;
  d.wait("filtroOrdenC")
      .expect("caption", "Consulta de órdenes de compra")
      .expect("value", "?LOC:FECHAS", "Todas")
      .expect("value", "?LOC:ACREEDORES", "Todos")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("value", "?VER", "Revisar")
      .expect("hidden", "?LOC:FECHAINICIAL")
      .expect("hidden", "?LOC:ACREEDORESPECIFICO")
      .check([](rt::Window& w) {
        // The statuses are listed alphabetically.
        EXPECT_EQ(column(w, "?LOC:TIPOG", 0), "AUTORIZADA,PENDIENTE,SURTIDA");
      })
      .set("?LOC:FECHAS", "Específica")
      .set("?LOC:FECHAESPECIFICA", "01/07/2014")
      .set("?LOC:FECHAS", "Rango")
      .expect("visible", "?LOC:FECHAINICIAL")
      .expect("hidden", "?LOC:FECHAESPECIFICA")
      .set("?LOC:ACREEDORES", "Específico")
      .expect("visible", "?LOC:ACREEDORESPECIFICO")
      // A workshop's code is taken as it is; a code of no company asks.
      .set("?LOC:ACREEDORESPECIFICO", "T01")
      .expect("value", "?LOC:ACREEDORESPECIFICO", "T01")
      .set("?LOC:ACREEDORESPECIFICO", "NADA")
      .wait("SelectCompania")
      .pick("?Browse:1", 2)
      .press("?Select:2")
      .wait("filtroOrdenC")
      .expect("value", "?LOC:ACREEDORESPECIFICO", "A02")
      .set("?LOC:FECHAS", "Específica")
      .expect("value", "?LOC:FECHAESPECIFICA", "01/07/2014")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(purchasing::filtroOrdenC)) << d.error();
}

// Opened to view, no lookup opens: a code of no company keeps the focus on
// its entry as a cancelled lookup does, a lookup button changes nothing.
TEST_F(FiltroOrdenCTest, OpenedToViewItsLookupsAnswerCancelled) {
  rt::TestDriver d;
  d.wait("filtroOrdenC")
      .set("?LOC:ACREEDORES", "Específico")
      .set("?LOC:ACREEDORESPECIFICO", "NADA")
      .expect("focus", "?LOC:ACREEDORESPECIFICO")
      .expect("value", "?LOC:ACREEDORESPECIFICO", "NADA")
      .press("?CALLLOOKUP:3")
      .expect("value", "?LOC:ACREEDORESPECIFICO", "NADA")
      .set("?LOC:ACREEDORES", "Rango")
      .set("?LOC:ACREEDORINICIAL", "A01")
      .press("?CALLLOOKUP")
      .expect("value", "?LOC:ACREEDORINICIAL", "A01")
      .expect("caption", "Consulta de órdenes de compra")
      .press("?CANCEL");
  // The request is set inside the function the driver runs, right before the window starts, so the
  // window opens with the view request.
  ASSERT_TRUE(d.run([] {
    cl::RequestCode = cl::ViewRecord;
    purchasing::filtroOrdenC();
  })) << d.error()
      << "\n"
      << d.transcriptText();
}

// Folios follow the order of creation, 1 to 3, while the dates are 10 July, 10 August and 20 July;
// by date the query must therefore show 1, 3, 2.
TEST_F(FiltroOrdenCTest, EachOrderOpensItsQueryAndItsReport) {
  order("A01", "100.00", [] { OCO.FECHA = day(2014, 7, 10); });
  // The one order outside July and the one with status SURTIDA, so the date range drops it and the
  // status filter leaves it alone.
  order("A02", "40.00", [] {
    OCO.FECHA = day(2014, 8, 10);
    OCO.ESTATUS = "SURTIDA";
  });
  // With July chosen, this is the one order left for the second creditor, hence the list "3" and
  // the total 7.00.
  order("A02", "7.00", [] { OCO.FECHA = day(2014, 7, 20); });
  rt::TestDriver d;
  // On the second Ver, with a July range by creditor, two messages holding the creditors' filter
  // and then the orders' filter have to be answered before consultaOcAcreedor appears. The query
  // by status opens without any. The report at the end follows the order still chosen, Estatus, as
  // its caption shows.
  d.wait("filtroOrdenC")
      .press("?VER")
      .wait("BrowseConsultaOrdenC")
      .expect("value", "?TAB:1", "Por Fecha")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 0), "1,3,2"); })
      .press("?CLOSE")
      .wait("filtroOrdenC")
      .set("?LOC:FECHAS", "Rango")
      .set("?LOC:FECHAINICIAL", "01/07/2014")
      .set("?LOC:FECHAFINAL", "31/07/2014")
      .set("?LOC:ORDEN", "Acreedor")
      .press("?VER")
      .answer("Aceptar", "COM:TIPO = 'ACREEDOR'")
      .answer("Aceptar", "oco:Fecha >= 77982")
      .wait("consultaOcAcreedor")
      .pick("?BROWSE:1", 2)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?LIST", 0), "3"); })
      .expect("value", "?LOC:TOTALIMPORTE", "7.00")
      .press("?CLOSE")
      .wait("filtroOrdenC")
      .set("?LOC:FECHAS", "Todas")
      .set("?LOC:TIPOG", "SURTIDA")
      .set("?LOC:ORDEN", "Estatus")
      .press("?VER")
      .wait("consultaOcEstatus")
      .check([](rt::Window& w) {
        // The status chosen in the window limits the upper list to one row, and the lower list
        // shows that status's orders.
        EXPECT_EQ(column(w, "?BROWSE:1", 0), "SURTIDA");
        EXPECT_EQ(column(w, "?LIST", 0), "2");
      })
      .press("?CLOSE")
      .wait("filtroOrdenC")
      .press("?REPORTE")
      .wait("PrintPreview")
      .expect("caption", "Vista previa - Ordenes de compra por estatus")
      .close()
      .wait("filtroOrdenC")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(purchasing::filtroOrdenC)) << d.error();
}

// The order created first belongs to A02 and the second to A01, so sorting by creditor reverses
// the folios: folio 2 is on row 5 and folio 1 on row 6.
TEST_F(FiltroOrdenCTest, TheSheetHasOneRowPerOrderInTheChosenOrder) {
  order("A02", "0", [] {
    OCO.FECHA = day(2014, 1, 1);
    // Selects the requester, whose name the sheet shows: Ana López here, Juan Pérez for the order
    // that leaves the field as the fixture sets it.
    OCO.SOLICITA = 2;
    OCO.SUMAREFACCIONES = dec("150.50");
    OCO.PORCIMPUESTOS = dec("16.00");
  });
  // A date of 0 stands for no date and must leave its cell out instead of writing a zero.
  order("A01", "99.99", [] { OCO.FECHA = 0; });
  rt::TestDriver d;
  d.wait("filtroOrdenC")
      .set("?LOC:ORDEN", "Acreedor")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(purchasing::filtroOrdenC)) << d.error();
  // Checked before reading: the export has to have opened exactly one file.
  ASSERT_EQ(opened_.size(), 1u);
  const testutil::Sheet s = testutil::readSheet(path("ordeccompras.xls"));
  EXPECT_EQ(s.texts.at({1, 1}), "Transportes del Norte");
  EXPECT_EQ(s.texts.at({2, 1}), "Ordenes de compra");
  EXPECT_EQ(s.texts.at({4, 1}), "Folio");
  EXPECT_EQ(s.texts.at({4, 8}), "% Impuestos");
  EXPECT_EQ(s.texts.at({4, 11}), "Total");
  // Headings on row 4, then one row for each of the two orders.
  EXPECT_EQ(s.lastRow, 6);
  // By creditor: A01 first.
  EXPECT_EQ(s.numbers.at({5, 1}), 2);
  EXPECT_FALSE(s.has(5, 2)) << "no date, no cell";
  EXPECT_EQ(s.texts.at({5, 3}), "Juan Pérez");
  // The creditor's name is written, not the code A01.
  EXPECT_EQ(s.texts.at({5, 4}), "Llantera Alfa");
  EXPECT_DOUBLE_EQ(s.numbers.at({5, 11}), 99.99);
  // The sheet counts days from another origin than the program. The date is 181 days before 1
  // July, so 77982 - 181 = 77801 in the filters' numbering, and 41640 in the sheet, a difference
  // of 36161.
  EXPECT_EQ(s.numbers.at({6, 2}), 41640) << "1 January 2014";
  EXPECT_EQ(s.formats.at({6, 2}), 12);
  EXPECT_EQ(s.texts.at({6, 3}), "Ana López");
  EXPECT_EQ(s.texts.at({6, 5}), "PENDIENTE");
  // The amounts set on the order land in their own columns: the parts' sum in column 6 and the tax
  // percentage in column 8.
  EXPECT_DOUBLE_EQ(s.numbers.at({6, 6}), 150.50);
  EXPECT_DOUBLE_EQ(s.numbers.at({6, 8}), 16.00);
  EXPECT_FALSE(s.has(6, 11)) << "a zero total, no cell";
}

}  // namespace
