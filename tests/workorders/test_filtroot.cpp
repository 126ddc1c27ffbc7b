// The work-order filter window: the filter texts it builds, its criteria
// and rights, and the spreadsheet "ordenestrabajo.xls".

#include <gtest/gtest.h>

#include "runtime/testdriver.h"
#include "testutil/sheet.h"
#include "workorders/filtroot.h"
#include "workorders_fixture.h"

namespace {

using dict::OTP;
using workorders::FiltroOTCriteria;
using wotest::day;
using wotest::dec;

// Tests the filter window from its choices to its results. The criteria are first turned into
// filter texts without a window; then the window itself is driven to open the queries, the report
// and the spreadsheet with those filters. The same criteria feed three texts, for the orders, the
// vehicle list and the status list, so a change in one has to agree with the others. The window
// keeps its criteria while a query is open, and the later steps of a test build on the earlier
// ones.
TEST(FiltroOTFilters, TheTextsFollowTheChoices) {
  struct Case {
    const char* what;
    FiltroOTCriteria c;
    const char *orders, *vehicles, *statuses;
  };
  // Starts from default criteria and applies the given changes, so each case names just what
  // differs from the defaults.
  auto with = [](auto set) {
    FiltroOTCriteria c;
    set(c);
    return c;
  };
  // Three letters and 37 spaces make 40 characters, the width to which a status is padded in the
  // filter texts.
  const std::string abc = "'abc" + std::string(37, ' ') + "'";
  // The texts are compared character by character, so leading spaces and the double space before
  // otp:ESTATUS count. A specific date left empty becomes a comparison with 0 and does not drop
  // the condition.
  const Case cases[] = {
      {"all", {}, "", "", " est2:Tipo = 3100 "},
      {"dates, one vehicle and a status", with([](FiltroOTCriteria& c) {
         // Dates enter the text as day numbers: 1 January 2014 is 77801, and 31 January, thirty
         // days later, is 77831. Both ends belong to the range.
         c.fechas = "Rango";
         c.fecha1 = day(2014, 1, 1);
         c.fecha2 = day(2014, 1, 31);
         c.unidades = "Específica";
         c.unidadE = "A01";
         c.estatus = "abc";
       }),
       "otp:Expedicion >= 77801 and otp:Expedicion <= 77831 and otp:unidad = 'A01       ' and "
       " otp:ESTATUS = 'abc                                     '",
       "UNI:CODIGO = 'A01       '",
       "est2:Concepto = 'abc                                     ' and est2:Tipo = 3100 "},
      {"a range of vehicles", with([](FiltroOTCriteria& c) {
         // Both codes are padded to 10 characters and both comparisons include their end, so A01
         // and A99 themselves pass.
         c.unidades = "Rango";
         c.unidad1 = "A01";
         c.unidad2 = "A99";
       }),
       "otp:unidad >= 'A01       ' and otp:unidad <= 'A99       '",
       "UNI:CODIGO >= 'A01       ' and UNI:CODIGO <= 'A99       '", " est2:Tipo = 3100 "},
      {"only a status", with([](FiltroOTCriteria& c) { c.estatus = "ABIERTA"; }),
       " otp:ESTATUS = 'ABIERTA                                 '", "", nullptr},
      {"an empty specific date", with([](FiltroOTCriteria& c) { c.fechas = "Específica"; }),
       "otp:Expedicion = 0", "", nullptr},
      {"a quote in a code", with([](FiltroOTCriteria& c) {
         // A quote inside the code is doubled, or it would end the text early. The padding counts
         // the code's own three characters, so seven spaces follow.
         c.unidades = "Específica";
         c.unidadE = "A'1";
       }),
       "otp:unidad = 'A''1       '", "UNI:CODIGO = 'A''1       '", nullptr},
  };
  // Forty characters and the two quotes around them.
  EXPECT_EQ(abc.size(), 42u);
  for (const Case& k : cases) {
    EXPECT_EQ(workorders::workOrderFilter(k.c), k.orders) << k.what;
    EXPECT_EQ(workorders::vehicleListFilter(k.c), k.vehicles) << k.what;
    // A null here means the case says nothing about the status list.
    if (k.statuses) {
      EXPECT_EQ(workorders::statusListFilter(k.c), k.statuses) << k.what;
    }
  }
}

using FiltroOTTest = wotest::PrintTest;

TEST_F(FiltroOTTest, CriteriaShowTheirEntriesAndKeepWhatWasTyped) {
  rt::TestDriver d;
  // Choosing a kind of date or vehicle shows the entries that belong to it and hides the others.
  // The date typed under "Rango" must still be there after a change to "Específica" and back, so
  // hiding an entry must not clear it.
  d.wait("filtroOT")
      .expect("caption", "Consulta de órdenes de trabajo")
      .expect("value", "?MENUFECHAS", "Todas")
      .expect("value", "?MENUUNIDADES", "Todas")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("hidden", "?FECHA1")
      .expect("hidden", "?FECHAE")
      .expect("hidden", "?UNIDAD1")
      .expect("hidden", "?UNIDADE")
      .set("?MENUFECHAS", "Rango")
      .expect("visible", "?FECHA1")
      .expect("hidden", "?FECHAE")
      .set("?FECHA1", "01/01/2014")
      .set("?MENUFECHAS", "Específica")
      .expect("hidden", "?FECHA1")
      .expect("visible", "?FECHAE")
      .set("?MENUFECHAS", "Rango")
      .expect("value", "?FECHA1", "01/01/2014")
      .set("?MENUUNIDADES", "Específica")
      .expect("visible", "?UNIDADE")
      .check([](rt::Window& w) {
        // The drop lists are filled when the window is open: two vehicles and two statuses.
        EXPECT_EQ(w.listRows(w.control("?UNIDADE")).size(), 2u);
        EXPECT_EQ(w.listRows(w.control("?LOC:ESTATUS")).size(), 2u);
      })
      .expect("enabled", "?REPORTE")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(workorders::filtroOT)) << d.error();
}

TEST_F(FiltroOTTest, EachOrderOpensItsQueryAndItsReportWithTheFilters) {
  order("A01", "100.00", [] { OTP.EXPEDICION = day(2014, 1, 10); });
  order("A01", "40.00", [] { OTP.EXPEDICION = day(2014, 2, 10); });
  order("B02", "7.00", [] {
    OTP.EXPEDICION = day(2014, 1, 20);
    OTP.ESTATUS = "CERRADA";
  });
  rt::TestDriver d;
  // The criteria pile up over the three queries. January leaves orders 1 and 3, 100.00 + 7.00 =
  // 107.00. Adding vehicle A01 leaves order 1, since order 2 is from February. All vehicles with
  // status CERRADA leave order 3. The report is then asked for with the last choice, so its
  // caption names the status.
  d.wait("filtroOT")
      .set("?MENUFECHAS", "Rango")
      .set("?FECHA1", "01/01/2014")
      .set("?FECHA2", "31/01/2014")
      .press("?VER")
      .wait("consultaOTFecha")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 0), "1,3"); })
      .expect("value", "?LOC:TOTAL", "107.00")
      .press("?CLOSE")
      .wait("filtroOT")
      .set("?MENUUNIDADES", "Específica")
      .set("?UNIDADE", "A01")
      .set("?LOC:ORDEN", "Unidad")
      .press("?VER")
      .wait("consultaOTUnidad")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?LISTUNIDADES", 0), "A01");
        EXPECT_EQ(column(w, "?BROWSE:OT", 0), "1");
      })
      .press("?Close")
      .wait("filtroOT")
      .set("?MENUUNIDADES", "Todas")
      .set("?LOC:ESTATUS", "CERRADA")
      .set("?LOC:ORDEN", "Estatus")
      .press("?VER")
      .wait("consultaOTEstatus")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?LISTUNIDADES", 0), "CERRADA");
        EXPECT_EQ(column(w, "?BROWSE:OT", 0), "3");
      })
      .expect("value", "?LOC:TOTAL", "7.00")
      .press("?Close")
      .wait("filtroOT")
      .press("?REPORTE")
      .wait("PrintPreview")
      .expect("caption", "Vista previa - Ordenes de trabajo por estatus")
      .close()
      .wait("filtroOT")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(workorders::filtroOT)) << d.error();
}

TEST_F(FiltroOTTest, TheSheetHasOneRowPerOrderInTheChosenOrder) {
  // Person and workshop are both given here, to see which of them the sheet shows. The total is
  // zero and must leave its cell empty.
  order("B02", "0", [] {
    OTP.EXPEDICION = day(2014, 1, 1);
    OTP.ASIGNADO = 1;
    OTP.EMPRESA = "T02";
    OTP.AUTORIZA = 2;
    OTP.NOTAS = "Urgente";
    OTP.TOTALMANOOBRA = dec("150.50");
  });
  order("A01", "99.99", [] {
    OTP.EXPEDICION = day(2014, 2, 1);
    OTP.ASIGNADO = 2;
    OTP.DESCRIPCION = "Frenos";
  });
  // A code without a vehicle and an order without a date, for the cells that must stay empty.
  order("ZZZ", "1.00", [] { OTP.EXPEDICION = 0; });
  rt::TestDriver d;
  // By vehicle the rows run A01, B02, ZZZ, that is orders 2, 1 and 3, which differs from the
  // storing sequence and so proves the sorting.
  d.wait("filtroOT")
      .set("?LOC:ORDEN", "Unidad")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(workorders::filtroOT)) << d.error();
  // The finished spreadsheet is opened once for the user.
  ASSERT_EQ(opened_.size(), 1u);
  const testutil::Sheet s = testutil::readSheet(path("ordenestrabajo.xls"));
  EXPECT_EQ(s.texts.at({1, 1}), "Transportes del Norte");
  EXPECT_EQ(s.texts.at({2, 1}), "Ordenes de trabajo");
  // An empty row separates the titles from the headings in row 4.
  EXPECT_FALSE(s.has(3, 1));
  EXPECT_EQ(s.texts.at({4, 1}), "Folio");
  EXPECT_EQ(s.texts.at({4, 9}), "Asignado");
  EXPECT_EQ(s.texts.at({4, 21}), "Notas");
  // Headings in row 4 and three orders below them end at row 7.
  EXPECT_EQ(s.lastRow, 7);
  // By vehicle code: A01, B02, then the code without a vehicle.
  EXPECT_EQ(s.numbers.at({5, 1}), 2);
  EXPECT_EQ(s.texts.at({5, 3}), "Camión de volteo");
  EXPECT_EQ(s.texts.at({5, 4}), "Frenos");
  EXPECT_EQ(s.texts.at({5, 9}), "Ana López");
  EXPECT_DOUBLE_EQ(s.numbers.at({5, 19}), 99.99);
  EXPECT_EQ(s.numbers.at({6, 1}), 1);
  // The date is stored as a spreadsheet day number and not as text, so it needs the cell format
  // checked next to be shown as a date.
  EXPECT_EQ(s.numbers.at({6, 2}), 41640) << "1 January 2014";
  EXPECT_EQ(s.formats.at({6, 2}), 12);
  EXPECT_EQ(s.texts.at({6, 9}), "Taller Norte") << "the workshop prevails";
  EXPECT_DOUBLE_EQ(s.numbers.at({6, 13}), 150.50);
  EXPECT_EQ(s.texts.at({6, 20}), "Ana López");
  EXPECT_EQ(s.texts.at({6, 21}), "Urgente");
  EXPECT_FALSE(s.has(7, 2)) << "no date, no cell";
  EXPECT_FALSE(s.has(7, 3)) << "no vehicle, no description";
  EXPECT_FALSE(s.has(6, 19)) << "a zero total, no cell";
  EXPECT_FALSE(s.has(5, 21)) << "no notes, no cell";
}

TEST_F(FiltroOTTest, AFilterThatMatchesNothingWritesTheHeadingsOnly) {
  // One order exists but has not the status asked for, so the empty result comes from the filter
  // and not from an empty table.
  order("A01", "1.00");
  rt::TestDriver d;
  d.wait("filtroOT")
      .set("?LOC:ESTATUS", "CERRADA")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(workorders::filtroOT)) << d.error();
  const testutil::Sheet s = testutil::readSheet(path("ordenestrabajo.xls"));
  // The export still finishes with its message and a readable file, whose last row is the one of
  // the headings.
  EXPECT_EQ(s.lastRow, 4);
  EXPECT_EQ(s.texts.at({4, 19}), "Total");
}

}  // namespace
