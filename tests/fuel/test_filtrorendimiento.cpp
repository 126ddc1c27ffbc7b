// The efficiency filter window and its query by date: the detail filter
// always ends with the full-tank condition, the outputs it opens, the
// worksheet with the stored efficiency, the buttons and the query's actions
// by the user's rights, and the efficiency the fuel-load form stores.

#include <gtest/gtest.h>

#include <string>

#include "fuel/browseconsultacargas.h"
#include "fuel/filtrocargas.h"
#include "fuel_fixture.h"
#include "runtime/testdriver.h"

namespace {

using fuel::FiltroCargasCriteria;
using fueltest::day;

constexpr const char* kList = "?Browse:1";
// Columns of the query.
constexpr std::size_t kFecha = 0, kFolio = 1, kUnidad = 2, kRendimiento = 6;

// Each case is checked twice: against a literal text and against detailFilter of the same
// criteria. The condition follows " and " when there is something before it and stands alone when
// the plain text is empty, so no text begins with a stray "and".
TEST(FiltroRendimientoFilters, TheFullTankConditionEndsEveryDetailFilter) {
  struct Case {
    const char* what;
    FiltroCargasCriteria c;
    const char* detail;
  };
  FiltroCargasCriteria all;
  FiltroCargasCriteria dates;
  dates.fechas = "Rango";
  dates.fechaInicial = day(2014, 1, 1);
  dates.fechaFinal = day(2014, 1, 31);
  FiltroCargasCriteria quoted;
  quoted.unidades = "Específica";
  quoted.unidadEspecifica = "A'1";
  FiltroCargasCriteria fuelOnly;
  fuelOnly.combustible = "DIESEL";
  // Every condition at its widest: day numbers of five digits, both code
  // ranges and a fuel, all written at their full widths.
  FiltroCargasCriteria longest = dates;
  // Copied from dates, this already holds the January range. The ten-character vehicle codes fill
  // their fields, and the shorter G01, G99 and DIESEL are padded to full width.
  longest.unidades = "Rango";
  longest.unidadInicial = "AAAAAAAAAA";
  longest.unidadFinal = "ZZZZZZZZZZ";
  longest.estaciones = "Rango";
  longest.estacionInicial = "G01";
  longest.estacionFinal = "G99";
  longest.combustible = "DIESEL";
  const Case cases[] = {
      {"initial values", all, "CAR:TanqueLleno "},
      {"a date range alone", dates,
       "car:Fecha >= 77801 and car:Fecha <= 77831 and CAR:TanqueLleno "},
      {"a code with a quote", quoted, " car:unidad = 'A''1       ' and CAR:TanqueLleno "},
      {"a fuel alone", fuelOnly,
       " CAR:Combustible = 'DIESEL                                  ' and CAR:TanqueLleno "},
      {"the longest", longest,
       "car:Fecha >= 77801 and car:Fecha <= 77831 and  car:unidad >= 'AAAAAAAAAA' and "
       "car:unidad <= 'ZZZZZZZZZZ' and  car:estacion >= 'G01       ' and car:estacion <= "
       "'G99       ' and  CAR:Combustible = 'DIESEL                                  ' and "
       "CAR:TanqueLleno "},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fuel::detailFilterRendimiento(c.c), c.detail) << c.what;
    // The fuel-load window's filter is the same without the condition.
    const std::string plain = fuel::detailFilter(c.c);
    EXPECT_EQ(fuel::detailFilterRendimiento(c.c),
              plain + (plain.empty() ? "" : " and ") + "CAR:TanqueLleno ")
        << c.what;
  }
  // The sum is 237 characters of plain filter, 5 for the joining " and " and 16 for the condition
  // with its trailing space. A shorter buffer would cut the text at its end, which is where the
  // full-tank condition stands.
  EXPECT_EQ(fuel::detailFilterRendimiento(longest).size(), 258u);
}

// The tests rest on seven loads from the base fixture. Folios 1 and 3 belong to A01, 4 to A'1, 5
// and 6 to B02, all with a full tank; 2 and 7 lack it, so an unfiltered query that lost the
// condition would show them.
class FiltroRendimientoTest : public fueltest::RendimientoTest {};

TEST_F(FiltroRendimientoTest, InitialValuesListEveryFullTankLoadInDateOrder) {
  rt::TestDriver d;
  d.wait("filtroRendimiento")
      .expect("caption", "Consulta de rendimiento de combustible")
      .expect("value", "?LOC:FECHAS", "Todas")
      .expect("value", "?LOC:UNIDADES", "Todas")
      .expect("value", "?LOC:ESTACIONES", "Todas")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("hidden", "?RANGOESTACIONES")
      .press("?VER")
      .wait("BrowseConsultaRendimiento")
      .expect("caption", "Rendimiento de combustible")
      .expect("value", "?Tab:1", "Por Fecha")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, kList, kFolio), "1,4,5,6,3");
        EXPECT_EQ(column(w, kList, kFecha),
                  "01/01/2014,10/01/2014,12/01/2014,20/01/2014,01/02/2014");
        EXPECT_EQ(column(w, kList, kRendimiento), "8.50,7.00,6.75,5.50,9.25");
        EXPECT_EQ(w.control("?LOC:TOTAL1"), 0) << "no sums";
        EXPECT_EQ(w.control("?LOC:TOTAL2"), 0) << "no sums";
      })
      .press("?Close")
      .wait("filtroRendimiento")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroRendimiento)) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// The other full-tank loads each fail a condition: 3 is of February, 4 belongs to A'1, which sorts
// before A01, 5 is PREMIUM, and 6 was filled at the workshop, outside G01 to G02. If the end of
// the filter were lost, 2 would join 1.
TEST_F(FiltroRendimientoTest, TheLongestFilterKeepsItsFullTankCondition) {
  // Folio 2 passes every other condition of the filter.
  rt::TestDriver d;
  d.wait("filtroRendimiento")
      .set("?LOC:FECHAS", "Rango")
      .set("?LOC:FECHAINICIAL", "01/01/2014")
      .set("?LOC:FECHAFINAL", "31/01/2014")
      .set("?LOC:UNIDADES", "Rango")
      .set("?LOC:UNIDADINICIAL", "A01")
      .set("?LOC:UNIDADFINAL", "B02")
      .set("?LOC:ESTACIONES", "Rango")
      .set("?LOC:ESTACIONINICIAL", "G01")
      .set("?LOC:ESTACIONFINAL", "G02")
      .set("?LOC:COMBUSTIBLE", "DIESEL")
      .press("?VER")
      .wait("BrowseConsultaRendimiento")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, kList, kFolio), "1"); })
      .press("?Close")
      .wait("filtroRendimiento")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroRendimiento)) << d.error();
}

// The apostrophe is doubled in the filter text. A'1 has one full-tank load, folio 4, so a second
// value in either column would mean that the comparison let another vehicle through.
TEST_F(FiltroRendimientoTest, ACodeWithAQuoteSelectsOnlyItsLoads) {
  rt::TestDriver d;
  d.wait("filtroRendimiento")
      .set("?LOC:UNIDADES", "Específica")
      .set("?LOC:UNIDADESPECIFICA", "A'1")
      .press("?VER")
      .wait("BrowseConsultaRendimiento")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, kList, kUnidad), "A'1");
        EXPECT_EQ(column(w, kList, kRendimiento), "7.00");
      })
      .press("?Close")
      .wait("filtroRendimiento")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroRendimiento)) << d.error();
}

// The order set in the filter window chooses the procedure. Date order, the window's initial
// value, is covered by the test of the initial values. A fresh driver in each pass keeps one
// case's script out of the next.
TEST_F(FiltroRendimientoTest, EachOrderOpensItsEfficiencyQuery) {
  struct Case {
    const char* orden;
    const char* procedure;
    const char* caption;
  };
  const Case cases[] = {
      {"Unidad", "consultaRendimientoUnidad", "Rendimientos de combustible"},
      {"Estación", "consultaRendimientoEstacion", "Rendimiento de combustible"},
      {"Combustible", "consultaRendimientoCombustible", "Rendimientos"},
  };
  for (const Case& c : cases) {
    rt::TestDriver d;
    d.wait("filtroRendimiento")
        .set("?LOC:ORDEN", c.orden)
        .press("?VER")
        .wait(c.procedure)
        .expect("caption", c.caption)
        .press("?Close")
        .wait("filtroRendimiento")
        .press("?CANCEL");
    EXPECT_TRUE(d.run(fuel::filtroRendimiento)) << c.orden << ": " << d.error();
  }
}

TEST_F(FiltroRendimientoTest, TheSheetHoldsTheFullTankLoadsWithTheirStoredEfficiency) {
  rt::TestDriver d;
  d.wait("filtroRendimiento")
      .set("?LOC:ORDEN", "Unidad")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .wait("filtroRendimiento")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroRendimiento)) << d.error();
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("rendimientosCombustible.xls"), std::string::npos);
  // Cells are keyed by row and column, both counted from 1: company, title and headings fill rows
  // 1 to 3 and data starts at row 4. The at calls throw for a missing cell, so an absent value
  // fails the test instead of reading as empty.
  const Sheet s = readSheet("rendimientosCombustible.xls");
  EXPECT_EQ(s.texts.at({1, 1}), "Transportes del Norte");
  EXPECT_EQ(s.texts.at({2, 1}), "Rendimientos de combustible");
  const char* headers[] = {"Fecha",    "Unidad", "Estación", "Combustible",
                           "Cantidad", "Precio", "Importe",  "Rendimiento"};
  for (int c = 1; c <= 8; ++c) EXPECT_EQ(s.texts.at({3, c}), headers[c - 1]) << c;
  EXPECT_EQ(s.texts.count({3, 9}), 0u);
  // Sorted by vehicle code: A'1, A01 (1, 3), B02 (5, 6); 2 and 7 are left out.
  ASSERT_EQ(s.lastRow, 3 + 5);
  const char* units[] = {"Unidad A'1", "Unidad A01", "Unidad A01", "Unidad B02", "Unidad B02"};
  const double efficiencies[] = {7.00, 8.50, 9.25, 6.75, 5.50};
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(s.texts.at({4 + r, 2}), units[r]) << r;
    EXPECT_DOUBLE_EQ(s.numbers.at({4 + r, 8}), efficiencies[r]) << r;
  }
  // Row 8 is the fifth load, folio 6. The sheet gives the company's name for a workshop too,
  // though the query by station lists fuel stations alone.
  EXPECT_EQ(s.texts.at({8, 3}), "Taller Sur");
}

// Buttons, keys, double-click and popup are all tried, since each is a separate way to the form or
// to a deletion. The right-click menu offers just the view, and the list must still have five rows
// after that form is cancelled.
TEST_F(FiltroRendimientoTest, AViewOnlyUserCannotChangeLoadsByAnyWay) {
  shell::IsAdministrator = 0;
  shell::CanView[19] = 1;
  rt::TestDriver d;
  d.wait("BrowseConsultaRendimiento")
      .expect("rows", kList, "5")
      .expect("disabled", "?Insert:4")
      .expect("disabled", "?Change:4")
      .expect("disabled", "?Delete:4")
      .expect("enabled", "?View:3")
      .pick(kList, 1)
      .key(rt::KeyInsert)
      .key(rt::KeyDelete)
      .key(rt::KeyCtrlEnter)
      .activate(kList, 1)
      .check([](rt::Window& w) { w.screenListMouse(w.control(kList), rt::KeyMouseRight); })
      .popup("&Ver")
      .wait("UpdateCargas")
      .press("?CANCEL")
      .wait("BrowseConsultaRendimiento")
      .expect("rows", kList, "5")
      .expect("disabled", "?Delete:4")
      .press("?Close");
  ASSERT_TRUE(d.run([] { fuel::BrowseConsultaRendimiento("Fecha", "CAR:TanqueLleno "); }))
      << d.error() << "\n"
      << d.transcriptText();
  const std::string t = d.transcriptText();
  EXPECT_NE(t.find("popup \"&Ver\" ->"), std::string::npos) << t;
  // Only the view the popup chose opened the form.
  std::size_t forms = 0;
  // Counts the openings of the form, resuming one character past each match. More than one would
  // mean that a blocked key or the double-click had opened it as well.
  for (std::size_t at = t.find("open UpdateCargas"); at != std::string::npos;
       at = t.find("open UpdateCargas", at + 1))
    ++forms;
  EXPECT_EQ(forms, 1u) << t;
  EXPECT_EQ(rows("mq000007.tps", "cargas"), 7);
}

// Date order is 1,4,5,6,3, so row 2 is folio 4 and row 3 is folio 5. Cancelling the insert leaves
// the selection on row 2, which is why Ctrl+Enter then opens folio 4. The popup deletes folio 5,
// and the later delete key is answered No, which leaves four rows.
TEST_F(FiltroRendimientoTest, AnAdministratorReachesTheFormByKeysPopupAndDoubleClick) {
  rt::TestDriver d;
  d.wait("BrowseConsultaRendimiento")
      .pick(kList, 2)
      .key(rt::KeyInsert)
      .wait("UpdateCargas")
      .expect("caption", "Altas")
      .press("?CANCEL")
      .wait("BrowseConsultaRendimiento")
      .key(rt::KeyCtrlEnter)
      .wait("UpdateCargas")
      .check([](rt::Window&) { EXPECT_EQ(dict::CAR.FOLIO.get(), 4); })
      .press("?CANCEL")
      .wait("BrowseConsultaRendimiento")
      .key(rt::KeyShiftEnter)
      .wait("UpdateCargas")
      .press("?CANCEL")
      .wait("BrowseConsultaRendimiento")
      .activate(kList, 3)
      .wait("UpdateCargas")
      .check([](rt::Window&) { EXPECT_EQ(dict::CAR.FOLIO.get(), 5); })
      .press("?CANCEL")
      .wait("BrowseConsultaRendimiento")
      .check([](rt::Window& w) { w.screenListMouse(w.control(kList), rt::KeyMouseRight); })
      .popup("&Borrar")
      .answer("Sí", "eliminar")
      .wait("BrowseConsultaRendimiento")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, kList, kFolio), "1,4,6,3"); })
      .key(rt::KeyDelete)
      .answer("No", "eliminar")
      .wait("BrowseConsultaRendimiento")
      .expect("rows", kList, "4")
      .press("?Close");
  ASSERT_TRUE(d.run([] { fuel::BrowseConsultaRendimiento("Fecha", "CAR:TanqueLleno "); }))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_NE(d.transcriptText().find("popup \"&Agregar\" \"&Cambiar\" \"&Borrar\" \"&Ver\""),
            std::string::npos)
      << d.transcriptText();
  // 7 - 1 = 6: the confirmed deletion reached the table, while the refused one and the cancelled
  // forms left it alone.
  EXPECT_EQ(rows("mq000007.tps", "cargas"), 6);
}

TEST_F(FiltroRendimientoTest, TheFormsEfficiencyShowsAndZeroWhereItCannotBeWorkedOut) {
  // A'1 runs 450 on 45 litres with a full tank, then nothing; C03 runs 300
  // without a full tank, which the query never lists.
  struct Fill {
    const char* unit;
    const char* tank;
    const char* current;
  };
  // The distance is the new reading less the vehicle's last one: 10450 - 10000 = 450, and 450 /
  // 45.00 = 10.00. The second load repeats the reading, so its distance is 0 and its efficiency
  // 0.00. C03's load is saved with the tank flag at 0.
  const Fill fills[] = {{"A'1", "1", "10450"}, {"A'1", "1", "10450"}, {"C03", "0", "10300"}};
  rt::TestDriver d;
  d.wait("BrowseConsultaRendimiento").expect("rows", kList, "5");
  // The loop adds steps to the script that run plays later, so the three loads are saved one after
  // another within a single opening of the query.
  for (const Fill& f : fills)
    d.press("?Insert:4")
        .wait("UpdateCargas")
        .set("?CAR:UNIDAD", f.unit)
        .set("?CAR:ESTACION", "G01")
        .set("?CAR:COMBUSTIBLE", "DIESEL")
        .set("?CAR:CANTIDAD", "45.00")
        .set("?CAR:TANQUELLENO", f.tank)
        .set("?CAR:PRECIO_UNITARIO", "20.00")
        .set("?CAR:KILOMETRAJE_ACTUAL", f.current)
        .press("?OK")
        .wait("BrowseConsultaRendimiento");
  d.check([](rt::Window& w) {
     // The new loads are dated on the working date, after every other one.
     EXPECT_EQ(column(w, kList, kFolio), "1,4,5,6,3,8,9");
     EXPECT_EQ(column(w, kList, kRendimiento), "8.50,7.00,6.75,5.50,9.25,10.00,0.00");
   }).press("?Close");
  ASSERT_TRUE(d.run([] { fuel::BrowseConsultaRendimiento("Fecha", "CAR:TanqueLleno "); }))
      << d.error() << "\n"
      << d.transcriptText();
  // Folio 10 is C03's load. It must be in the table, since its absence from the list could
  // otherwise mean that it was not saved.
  EXPECT_EQ(rows("mq000007.tps", "cargas", "FOLIO = 10 AND TANQUELLENO = 0"), 1);
}

TEST_F(FiltroRendimientoTest, TheOrderNameGivesTheTabAndTheFirstSort) {
  struct Case {
    const char* orden;
    const char* filter;
    const char* tab;
    const char* folios;
  };
  // Equal keys stay in folio order. By station, G01 gives 1,4, G02 gives 3,5 and the workshop T01
  // gives 6; by fuel, DIESEL gives 1,4,6, MAGNA 3 and PREMIUM 5. Unlike the two-list queries by
  // station and fuel, this one keeps the workshop's load and the fuel outside the code list.
  const Case cases[] = {
      {"Unidad", "CAR:TanqueLleno ", "Por Unidad", "4,1,3,5,6"},
      {"Estación", "CAR:TanqueLleno ", "Por Estación", "1,4,3,5,6"},
      {"Combustible", "CAR:TanqueLleno ", "Por Combustible", "1,4,6,3,5"},
      // Another name keeps folio order; an empty filter lists every load.
      {"Otra", "", "Por Otra", "1,2,3,4,5,6,7"},
  };
  for (const Case& c : cases) {
    rt::TestDriver d;
    d.wait("BrowseConsultaRendimiento")
        .expect("value", "?Tab:1", c.tab)
        .check([&c](rt::Window& w) { EXPECT_EQ(column(w, kList, kFolio), c.folios) << c.orden; })
        .press("?Close");
    EXPECT_TRUE(d.run([&c] { fuel::BrowseConsultaRendimiento(c.orden, c.filter); }))
        << c.orden << ": " << d.error();
  }
}

TEST_F(FiltroRendimientoTest, AHeaderSortKeepsTheFilter) {
  rt::TestDriver d;
  d.wait("BrowseConsultaRendimiento")
      .check([](rt::Window& w) {
        std::string err;
        // Headers are counted from 1 and the columns read by column from 0, hence the + 1: column
        // 6 is header 7. Seven values after the click would mean that the sort had dropped the
        // filter.
        EXPECT_TRUE(w.clickHeader(w.control(kList), kRendimiento + 1, &err)) << err;
      })
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, kList, kRendimiento), "5.50,6.75,7.00,8.50,9.25");
      })
      .press("?Close");
  ASSERT_TRUE(d.run([] { fuel::BrowseConsultaRendimiento("Fecha", "CAR:TanqueLleno "); }))
      << d.error();
}

}  // namespace
