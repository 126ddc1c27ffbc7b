// The mounting filter window, its queries, reports and spreadsheet: the
// filters it builds, what each order opens, the totals of labour, and who
// did the work on every row.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testutil/files.h"
#include "testutil/selected.h"
#include "tyres/consultamontajes.h"
#include "tyres/filtromontajes.h"
#include "tyres/reportemontajes.h"
#include "tyres_fixture.h"

namespace {

using testutil::occurrences;
using tyres::FiltroMontajesCriteria;
using tyrestest::day;

// One choice with its two expected results, because the same criteria yield two separate filters.
// The ids follow the order in which SetUp adds the mountings, 1 to 4, and are compared as text in
// key order.
struct FilterCase {
  const char* name;
  FiltroMontajesCriteria criteria;
  // What they select of the window tests' mountings (by id) and vehicles.
  std::vector<std::string> mountings, units;
};

// In these cases only the vehicle choice narrows the vehicle list: a type or a date leaves both
// U01 and U02 in it, even where one of them has no mounting that fits. The expected ids depend on
// the mountings in SetUp.
std::vector<FilterCase> filterCases() {
  FiltroMontajesCriteria all;
  FiltroMontajesCriteria type;
  type.tipo = "Montaje";
  // March holds mountings 1, 2 and 3, and only 2 of them is a dismounting. Number 4 is one as well
  // but has no date, so a date range leaves it out.
  FiltroMontajesCriteria datesAndType;
  datesAndType.fechas = "Rango";
  datesAndType.fecha1 = day(2024, 3, 1);
  datesAndType.fecha2 = day(2024, 3, 31);
  datesAndType.tipo = "Desmontaje";
  // No date is chosen here, so the undated mounting 4 is selected along with 1.
  FiltroMontajesCriteria oneVehicle;
  oneVehicle.unidades = "Específica";
  oneVehicle.unidadE = "U01";
  oneVehicle.orden = "Unidad";
  // The lower end has a quote in it, which the filters must carry without ending the text early.
  // It sorts before U01, so both vehicles are in the range, and the single date then leaves
  // mounting 1.
  FiltroMontajesCriteria dayAndRange;
  dayAndRange.fechas = "Específica";
  dayAndRange.fechaE = day(2024, 3, 1);
  dayAndRange.unidades = "Rango";
  dayAndRange.unidad1 = "A'1";
  dayAndRange.unidad2 = "U02";
  // The first and the last day are themselves dates of mountings, 1 and 3, so losing either end of
  // the range would show.
  FiltroMontajesCriteria march;
  march.fechas = "Rango";
  march.fecha1 = day(2024, 3, 1);
  march.fecha2 = day(2024, 3, 10);
  // Vehicle and type are stored as U02 and Montaje. Both must match in lower case, and in the
  // vehicle filter as well as in the mounting filter.
  FiltroMontajesCriteria lower;
  lower.unidades = "Específica";
  lower.unidadE = "u02";
  lower.tipo = "montaje";
  lower.orden = "Unidad";
  return {
      {"Everything", all, {"1", "2", "3", "4"}, {"U01", "U02"}},
      {"OnlyAType", type, {"1", "3"}, {"U01", "U02"}},
      {"DatesAndAType", datesAndType, {"2"}, {"U01", "U02"}},
      {"ADateRangeTakesBothEnds", march, {"1", "2", "3"}, {"U01", "U02"}},
      {"OneVehicle", oneVehicle, {"1", "4"}, {"U01"}},
      {"OneDateAndAVehicleRange", dayAndRange, {"1"}, {"U01", "U02"}},
      {"AVehicleAndATypeInLowerCase", lower, {"3"}, {"U02"}},
  };
}

class MontajesFiltroTest : public tyrestest::TyreReportTest {
 protected:
  void SetUp() override {
    TyreReportTest::SetUp();
    addTyre({5001, "UNIDAD", "U01", "MICHELIN", "295/80R22.5"});
    addTyre({5002, "UNIDAD", "U02", "BRIDGESTONE", "11R22.5"});
    // The values are date, type, vehicle, tyre, who did it, workshop, person, labour and axle. The
    // workshop and the person are both stored, and the text before them decides which one counts.
    addMounting({day(2024, 3, 1), "Montaje", "U01", 5001, "Taller", "TAL01", 0, "150", 1});
    // Its tyre has left the stock; done by the staff.
    addMounting({day(2024, 3, 5), "Desmontaje", "U02", 4999, "Empresa", "", 2, "0", 2});
    addMounting({day(2024, 3, 10), "Montaje", "U02", 5002, "Taller", "TAL01", 0, "80.50", 1});
    // No date, and done by neither.
    addMounting({0, "Desmontaje", "U01", 5001, "Otro", "TAL01", 1, "20", 2});
  }
};

// Each choice by the mountings its filter selects and the vehicles the
// query by vehicle lists above them.
TEST_F(MontajesFiltroTest, EachChoiceSelectsItsMountingsAndVehicles) {
  // Both filters come from the same criteria but run on different files, the mountings by id and
  // the vehicles by code. Each is printed on failure of its own check.
  for (const FilterCase& c : filterCases()) {
    SCOPED_TRACE(c.name);
    const std::string mountings = tyres::mountingFilter(c.criteria);
    const std::string vehicles = tyres::mountingVehicleFilter(c.criteria);
    EXPECT_EQ(testutil::selected(dict::montajes, dict::MON.KeyId, mountings, dict::MON.ID),
              c.mountings)
        << mountings;
    EXPECT_EQ(testutil::selected(dict::unidades, dict::UNI.KeyCodigo, vehicles, dict::UNI.CODIGO),
              c.units)
        << vehicles;
  }
}

// By type, the two dismountings come first, so row 3 is the first mounting of the other type. The
// total sums the listed rows: 250.50 with all four, and 230.50 by date, where the undated one with
// its 20 is neither listed nor counted.
TEST_F(MontajesFiltroTest, FlatQueriesListInTheirOrderWithTheTotalOfLabour) {
  rt::TestDriver d;
  d.wait("consultaMDtipo")
      .expect("caption", "Montaje y desmontaje de llantas")
      .expect("rows", "?BROWSE:1", "4")
      .expect(
          "row", "?BROWSE:1",
          "1: Desmontaje | 05/03/2024 | U02 | Camioneta | 10,000 | KILOMETROS | 2 | D | Empresa "
          "|  |  | 0.00")
      .expect("row", "?BROWSE:1",
              "3: Montaje | 01/03/2024 | U01 | Camión de reparto | 10,000 "
              "| KILOMETROS | 1 | D | Taller | TAL01 | Taller Rodríguez | 150.00")
      .expect("value", "?LOC:TOTAL", "250.50")
      .expect("value", "?CHANGE:3", "Editar")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { tyres::consultaMDtipo(""); })) << d.error() << "\n" << d.transcriptText();

  // By date: the mounting without a date is not in the date key.
  rt::TestDriver e;
  e.wait("consultaMDfecha")
      .expect("rows", "?BROWSE:1", "3")
      .expect("row", "?BROWSE:1",
              "1: 01/03/2024 | Montaje | U01 | Camión de reparto | 10,000 | KILOMETROS | 1 | D | "
              "Taller | TAL01 | Taller Rodríguez | 150.00")
      .expect("value", "?LOC:TOTAL", "230.50")
      .press("?CLOSE");
  ASSERT_TRUE(e.run([] { tyres::consultaMDfecha(""); })) << e.error() << "\n" << e.transcriptText();
}

// "Agregar" mounts through the form and the total follows; "Ver" shows the
// selected mounting; "Editar" is refused by the form.
TEST_F(MontajesFiltroTest, FlatQueryAddsAndShowsThroughTheMountingForm) {
  // A tyre still in the store, which the form can mount. Those of SetUp are already on vehicles.
  addTyre({5003, "BODEGA", "", "BRIDGESTONE", "11R22.5"});
  rt::TestDriver d;
  // The list by date starts with three rows and 230.50, so the new labour of 19.50 must bring it
  // to four rows and 250.00. Row 2 is still the mounting of 05/03/2024, done by person 2, whose
  // name the form has to show. After the refused edit the total is read again, to see that nothing
  // changed.
  d.wait("consultaMDfecha")
      .press("?INSERT:3")
      .wait("UpdateMontajes")
      .set("?MON:UNIDAD", "U01")
      .set("?MON:LLANTA", "5003")
      .set("?MON:EJE", "2")
      .set("?MON:LADO", "D")
      .set("?MON:TALLER", "TAL01")
      .set("?MON:MANOOBRA", "19.50")
      .press("?OK")
      .wait("consultaMDfecha")
      .expect("rows", "?BROWSE:1", "4")
      .expect("value", "?LOC:TOTAL", "250.00")
      .pick("?BROWSE:1", 2)
      .press("?VIEW:2")
      .wait("UpdateMontajes")
      .expect("caption", "Consulta del montaje")
      .expect("value", "?PERS:NOMBRE", "María López")
      .press("?OK")
      .wait("consultaMDfecha")
      .press("?CHANGE:3")
      .answer("Aceptar", "Esta Ficha no puede ser usada para Actualizar un registro")
      .expect("value", "?LOC:TOTAL", "250.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { tyres::consultaMDfecha(""); })) << d.error() << "\n" << d.transcriptText();
  // Counted in the file and not in the window: the four of SetUp and the new one, with the undated
  // mounting included. The tyre itself must have moved from the store to U01.
  EXPECT_EQ(mountings(), 5);
  EXPECT_EQ(tyre(5003), "UNIDAD|U01");
}

TEST_F(MontajesFiltroTest, FlatQueryChangesNeedTheRightsOfTheMountingOption) {
  // The rights have to be set before run, as the window is opened there. The right to add under
  // index 14 alone, without being administrator, enables neither adding nor editing, while viewing
  // stays open.
  shell::IsAdministrator = 0;
  shell::CanAdd[14] = 1;
  rt::TestDriver d;
  d.wait("consultaMDfecha")
      .expect("disabled", "?INSERT:3")
      .expect("disabled", "?CHANGE:3")
      .expect("enabled", "?VIEW:2")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { tyres::consultaMDfecha(""); })) << d.error() << "\n" << d.transcriptText();
}

// Every vehicle above, those without mountings too; below the selected
// vehicle's mountings with its unit and their tyre, and their total.
TEST_F(MontajesFiltroTest, QueryByVehicleFollowsTheSelectedVehicle) {
  // A vehicle without mountings, so that the last pick leads to an empty lower list.
  add(dict::unidades, [] {
    dict::UNI.CODIGO = "U03";
    dict::UNI.DESCRIPCION = "Remolque";
    dict::UNI.MEDICION = "MILLAS";
  });
  // U01 is selected at opening with 150 + 20 = 170.00. Picking U02 must replace the rows and the
  // total, not add to them, and U03 must bring the total back to 0.00. The row of tyre 4999 is
  // listed with its number but with brand and size empty.
  rt::TestDriver d;
  d.wait("consultaMDUnidad")
      .expect("rows", "?BROWSE:1", "3")
      .expect("rows", "?LIST", "2")
      .expect("value", "?LOC:TOTALIMPORTE", "170.00")
      .pick("?BROWSE:1", 2)
      .expect("rows", "?LIST", "2")
      .expect("row", "?LIST",
              "1: 05/03/2024 | Desmontaje | 10,000.00 | KILOMETROS | 2 | D | 4999 |  |  | 0.00")
      .expect("row", "?LIST",
              "2: 10/03/2024 | Montaje | 10,000.00 | KILOMETROS | 1 | D | 5002 | BRIDGESTONE | "
              "11R22.5 | 80.50")
      .expect("value", "?LOC:TOTALIMPORTE", "80.50")
      .pick("?BROWSE:1", 3)
      .expect("rows", "?LIST", "0")
      .expect("value", "?LOC:TOTALIMPORTE", "0.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { tyres::consultaMDUnidad("", ""); })) << d.error() << "\n"
                                                              << d.transcriptText();

  // The first filter acts on the mountings below and the second on the vehicles above. Of U02's
  // two mountings only the one of type Montaje is left, and the total follows the filtered rows.
  rt::TestDriver e;
  e.wait("consultaMDUnidad")
      .expect("rows", "?BROWSE:1", "1")
      .expect("rows", "?LIST", "1")
      .expect("value", "?LOC:TOTALIMPORTE", "80.50")
      .press("?CLOSE");
  ASSERT_TRUE(e.run([] {
    tyres::consultaMDUnidad(" MON:TIPO = 'Montaje        '", "UNI:CODIGO = 'U02       '");
  })) << e.error()
      << "\n"
      << e.transcriptText();
}

// By vehicle: a subtotal per vehicle before the one total; "Realiza" names
// the workshop of a workshop's mounting, the person of the staff's, and
// nobody for any other.
TEST_F(MontajesFiltroTest, ReportByVehicleSubtotalsEachVehicleAndNamesWhoDidTheWork) {
  // U01 comes first with 170.00, then U02 with 80.50, then the total of 250.50. The search is
  // case-sensitive, so Subtotal: is not counted as Total:.
  const std::string t = print([] { tyres::reporteMDunidad(""); });
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  for (const char* s : {"Transportes del Norte", "Montaje y desmontaje de llantas por unidad",
                        "Página:", "Realiza", "Costo", "MICHELIN", "KILOMETROS"})
    EXPECT_NE(t.find(s), std::string::npos) << s << "\n" << t;
  EXPECT_EQ(occurrences(t, "Unidad:"), 2) << t;
  EXPECT_EQ(occurrences(t, "Subtotal:"), 2) << t;
  EXPECT_EQ(occurrences(t, "Total:"), 1) << t;
  EXPECT_TRUE(before(t, "Camión de reparto", "170.00")) << t;
  EXPECT_TRUE(before(t, "170.00", "Camioneta")) << t;
  EXPECT_TRUE(before(t, "Camioneta", "80.50")) << t;
  EXPECT_TRUE(before(t, "Subtotal:", "250.50")) << t;
  // Three mountings carry the workshop's code, but only 1 and 3 were done by it. A third hit would
  // mean that mounting 4 prints a name.
  EXPECT_EQ(occurrences(t, "Taller Rodríguez"), 2) << t;
  EXPECT_EQ(occurrences(t, "María López"), 1) << t;
  EXPECT_EQ(occurrences(t, "Juan Pérez"), 0) << "a row done by neither names nobody\n" << t;
  // The mounting whose tyre left the stock prints no tyre.
  const std::size_t at = t.find("05/03/2024");
  ASSERT_NE(at, std::string::npos) << t;
  const std::string line = t.substr(at, t.find('\n', at) - at);
  EXPECT_EQ(line.find(" 0 "), std::string::npos) << line;
  EXPECT_NE(line.find("María López"), std::string::npos) << line;
}

TEST_F(MontajesFiltroTest, ReportByTypePutsDismountingsFirstAndByDateHasNoSubtotals) {
  // The dismountings add up to 0 + 20 = 20.00 and the mountings to 150 + 80.50 = 230.50. The
  // capital M keeps the search for Montaje from matching inside Desmontaje.
  std::string t = print([] { tyres::reporteMDtipo(""); });
  EXPECT_EQ(occurrences(t, "Subtotal:"), 2) << t;
  EXPECT_TRUE(before(t, "Desmontaje", "20.00")) << t;
  EXPECT_TRUE(before(t, "20.00", "Montaje")) << t;
  EXPECT_TRUE(before(t, "Montaje", "230.50")) << t;
  EXPECT_NE(t.find("250.50"), std::string::npos) << t;

  t = print([] { tyres::reporteMDtipo(" MON:TIPO = 'Montaje        '"); });
  EXPECT_EQ(occurrences(t, "230.50"), 2) << "one group: its subtotal is the total\n" << t;

  t = print([] { tyres::reporteMDfecha(""); });
  EXPECT_EQ(occurrences(t, "Subtotal:"), 0) << t;
  EXPECT_TRUE(before(t, "01/03/2024", "10/03/2024")) << t;
  EXPECT_NE(t.find("Montaje y desmontaje de llantas por fecha"), std::string::npos) << t;
}

// Each order opens its query and its report with the window's filters.
TEST_F(MontajesFiltroTest, EachOrderOpensItsQueryAndReport) {
  // The expected rows belong to the vehicle U02, which the window keeps chosen for all orders: two
  // mountings by date or by type, but one row by vehicle, where the upper list holds vehicles.
  struct Case {
    const char* order;
    const char* query;
    const char* rows;
  };
  rt::TestDriver d;
  d.wait("filtroMontajes")
      .expect("caption", "Consulta de montaje / desmontaje de llantas")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("value", "?LOC:MD", "")
      .expect("hidden", "?RANGOFECHAS")
      .expect("hidden", "?UNIDADESPECIFICA")
      .set("?MENUUNIDADES", "Específica")
      .expect("visible", "?UNIDADESPECIFICA")
      .set("?UNIDADE", "U02");
  // Each turn adds a query and a report to the script and goes back to the filter window, where
  // the next order is set.
  for (Case c : {Case{"Fecha", "consultaMDfecha", "2"}, Case{"Unidad", "consultaMDUnidad", "1"},
                 Case{"Tipo", "consultaMDtipo", "2"}}) {
    d.set("?LOC:ORDEN", c.order).press("?VER").wait(c.query).expect("rows", "?BROWSE:1", c.rows);
    d.press("?CLOSE").wait("filtroMontajes");
    d.press("?REPORTE").wait("PrintPreview").close().wait("filtroMontajes");
  }
  // An order that is none of the three opens nothing: the script presses both buttons and then
  // cancels without waiting for another window in between.
  d.set("?LOC:ORDEN", "Otro").press("?VER").press("?REPORTE").press("?CANCEL");
  ASSERT_TRUE(d.run(tyres::filtroMontajes)) << d.error() << "\n" << d.transcriptText();
  // The reports all end in the same preview window, so the transcript is what shows that the right
  // one was opened.
  for (const char* name : {"consultaMDfecha", "reporteMDfecha", "consultaMDUnidad",
                           "reporteMDunidad", "consultaMDtipo", "reporteMDtipo"})
    EXPECT_NE(d.transcriptText().find(std::string("open ") + name), std::string::npos) << name;
}

// The rows by vehicle are mounting 1 in row 5, 4 in row 6, 2 in row 7 and 3 in row 8. Within U01
// the dated one stands before the undated.
TEST_F(MontajesFiltroTest, SpreadsheetHasOneRowPerMountingWithWhoDidIt) {
  rt::TestDriver d;
  d.wait("filtroMontajes")
      .set("?LOC:ORDEN", "Unidad")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(tyres::filtroMontajes)) << d.error() << "\n" << d.transcriptText();
  ASSERT_EQ(opened_, std::vector<std::string>{path("montajes.xls")});
  testutil::Sheet s = testutil::readSheet(path("montajes.xls"));
  // The index operator gives "" or 0 for a cell that isn't in the file, so an absent cell has to
  // be checked with count, as for the missing date below.
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  auto number = [&s](int row, int col) { return s.numbers[std::make_pair(row, col)]; };
  EXPECT_EQ(text(1, 1), "Transportes del Norte");
  EXPECT_EQ(text(2, 1), "Montaje y desmontaje de llantas");
  // Column 8 has no header: it holds the unit of the distance in column 7, such as KILOMETROS
  // beside 10000.
  const char* headers[] = {"Fecha", "Unidad",    "Tipo", "Llanta",  "Eje",
                           "Lado",  "Recorrido", "",     "Realiza", "Costo"};
  for (int c = 1; c <= 10; ++c) EXPECT_EQ(text(4, c), headers[c - 1]) << c;
  EXPECT_EQ(s.lastRow, 8);
  // By vehicle: U01 (dated, then without a date), then U02.
  EXPECT_EQ(number(5, 1), day(2024, 3, 1) - 36161);
  EXPECT_EQ(text(5, 2), "Camión de reparto");
  EXPECT_EQ(number(5, 4), 5001);
  EXPECT_EQ(number(5, 7), 10000);
  EXPECT_EQ(text(5, 8), "KILOMETROS");
  EXPECT_EQ(text(5, 9), "Taller Rodríguez");
  EXPECT_EQ(number(5, 10), 150);
  EXPECT_EQ(s.numbers.count(std::make_pair(6, 1)), 0u) << "no date, no cell";
  // Mounting 4 again, done by neither, so the cell for who did it stays empty in spite of the
  // stored codes. The next row is the staff's and gets the person's name.
  EXPECT_EQ(text(6, 9), "");
  EXPECT_EQ(text(7, 9), "María López");
  EXPECT_EQ(number(8, 10), 80.5);
}

}  // namespace
