/*
 * Checks how the choices of the repair query window become filter texts, and what the window and
 * its spreadsheet export do with them. The two parameterized suites compare the exact texts of
 * ArmaFiltro, for the repairs, and ArmaFiltroLista, for the master list of the chosen order. A
 * further test applies the ArmaFiltro texts to stored repairs and compares the folios selected, so
 * meaning is checked as well as wording. The remaining tests drive the window: its hidden groups,
 * the vehicle lookup, and the export, whose sheet is read back from disk.
 */
#include <gtest/gtest.h>

#include "repairs/filtroreparaciones.h"
#include "repairs_fixture.h"
#include "runtime/testdriver.h"
#include "testutil/selected.h"
#include "testutil/sheet.h"

namespace {

using repairs::FiltroReparacionesCriteria;
using repairtest::day;

// --- The filter texts ----------------------------------------------------------------

struct FilterCase {
  // Becomes part of the test's name, so it must be unique in the suite and hold letters, digits or
  // underscores, without blanks.
  const char* name;
  // Changes a freshly built criteria object, so whatever it leaves alone keeps its default.
  std::function<void(FiltroReparacionesCriteria&)> choose;
  // Compared character by character, blanks included.
  const char* filtro;
};

class ArmaFiltro : public ::testing::TestWithParam<FilterCase> {};

// The clauses come in a fixed order, date, vehicle, workshop, type, status, whatever the order of
// the assignments.
TEST_P(ArmaFiltro, JoinsTheClausesOfTheChoicesInTheirOrder) {
  FiltroReparacionesCriteria c;
  GetParam().choose(c);
  EXPECT_EQ(repairs::ArmaFiltro(c), GetParam().filtro);
}

// The date clause starts without a blank and the others with one, and they are joined by " and ".
// That is why two blanks follow "and" before REP:unidad, and why a vehicle filter without a date
// begins with a blank.
INSTANTIATE_TEST_SUITE_P(
    Cases, ArmaFiltro,
    ::testing::Values(
        FilterCase{"Everything", [](FiltroReparacionesCriteria&) {}, ""},
        FilterCase{"DateVehicleAndType",
                   [](FiltroReparacionesCriteria& c) {
                     c.fechas = "Específica";
                     // Dates go into the text as day numbers: 1 March 2014 is 77860, so the 15th
                     // is 77874 and the 31st is 77890.
                     c.fechaEspecifica = day(2014, 3, 15);
                     c.unidades = "Específica";
                     c.unidadEspecifica = "U1";
                     c.tipo = "X";
                   },
                   "REP:Fecha = 77874 and  REP:unidad = 'U1' and  REP:tipo = 'X'"},
        FilterCase{"AVehicleAloneBeginsWithItsBlank",
                   [](FiltroReparacionesCriteria& c) {
                     c.unidades = "Específica";
                     // A quote inside a value is doubled, or it would end the quoted text early:
                     // O'B becomes 'O''B'.
                     c.unidadEspecifica = "O'B";
                   },
                   " REP:unidad = 'O''B'"},
        FilterCase{"AnEmptyDateRangeIsDayZero",
                   [](FiltroReparacionesCriteria& c) { c.fechas = "Rango"; },
                   "REP:Fecha >= 0 and REP:Fecha <= 0"},
        FilterCase{"RangesOfVehiclesAndWorkshopsAndAStatus",
                   [](FiltroReparacionesCriteria& c) {
                     c.unidades = "Rango";
                     c.unidadInicial = "A";
                     c.unidadFinal = "M";
                     c.talleres = "Rango";
                     c.tallerInicial = "T01";
                     c.tallerFinal = "T09";
                     c.estatus = "ABIERTA";
                   },
                   " REP:unidad >= 'A' and REP:unidad <= 'M' and  REP:empresa >= 'T01' and "
                   "REP:empresa <= 'T09' and  REP:estatus = 'ABIERTA'"},
        FilterCase{"OneWorkshopAfterADateRange",
                   [](FiltroReparacionesCriteria& c) {
                     c.fechas = "Rango";
                     c.fechaInicial = day(2014, 3, 1);
                     c.fechaFinal = day(2014, 3, 31);
                     // The workshop choice is spelled with a final o, unlike the "Específica" of
                     // dates and vehicles.
                     c.talleres = "Específico";
                     c.tallerEspecifico = "T01";
                   },
                   "REP:Fecha >= 77860 and REP:Fecha <= 77890 and  REP:empresa = 'T01'"},
        FilterCase{"TextsOtherThanTheChoicesAskForNothing",
                   [](FiltroReparacionesCriteria& c) {
                     c.fechas = "Hoy";
                     // The feminine form is not a choice for workshops, so the code T01 set below
                     // it is ignored.
                     c.talleres = "Específica";
                     c.tallerEspecifico = "T01";
                   },
                   ""}),
    [](const auto& info) { return std::string(info.param.name); });

struct MasterCase {
  const char* name;
  std::function<void(FiltroReparacionesCriteria&)> choose;
  // The expected filter of the upper list; blank where the order has no such list or nothing
  // limits it.
  const char* filtro2;
};

class ArmaFiltroLista : public ::testing::TestWithParam<MasterCase> {};

// A criterion limits the master list just when the order is by that same criterion; types and
// statuses also need the number of their code list.
TEST_P(ArmaFiltroLista, LimitsTheMasterListOfTheOrder) {
  FiltroReparacionesCriteria c;
  GetParam().choose(c);
  EXPECT_EQ(repairs::ArmaFiltroLista(c), GetParam().filtro2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArmaFiltroLista,
    ::testing::Values(
        MasterCase{"DateOrderHasNone",
                   [](FiltroReparacionesCriteria& c) {
                     // A vehicle is chosen, but the order is still the default by date, which has
                     // no master list, so the choice yields no text here.
                     c.unidades = "Específica";
                     c.unidadEspecifica = "U1";
                   },
                   ""},
        MasterCase{"AllVehicles", [](FiltroReparacionesCriteria& c) { c.orden = "Unidad"; }, ""},
        MasterCase{"VehicleRange",
                   [](FiltroReparacionesCriteria& c) {
                     c.orden = "Unidad";
                     c.unidades = "Rango";
                     c.unidadInicial = "A";
                     c.unidadFinal = "B";
                   },
                   " UNI:CODIGO >= 'A' and UNI:Codigo <= 'B'"},
        MasterCase{"OneWorkshop",
                   [](FiltroReparacionesCriteria& c) {
                     c.orden = "Taller";
                     c.talleres = "Específico";
                     c.tallerEspecifico = "T'1";
                   },
                   " COM:Codigo = 'T''1'"},
        MasterCase{"AnyType", [](FiltroReparacionesCriteria& c) { c.orden = "Tipo"; },
                   " TIP4:tipo = 1600"},
        MasterCase{"OneType",
                   [](FiltroReparacionesCriteria& c) {
                     // The entry's name is joined to the list number 1600, which is present with
                     // or without a chosen type; the status list does the same with 1650.
                     c.orden = "Tipo";
                     c.tipo = "PREVENTIVA";
                   },
                   " TIP4:Concepto = 'PREVENTIVA' and tip4:tipo = 1600"},
        MasterCase{"OneStatus",
                   [](FiltroReparacionesCriteria& c) {
                     c.orden = "Estatus";
                     c.estatus = "ABIERTA";
                   },
                   " ese:Concepto = 'ABIERTA' and ese:tipo = 1650"},
        MasterCase{"AnyStatus", [](FiltroReparacionesCriteria& c) { c.orden = "Estatus"; },
                   " ese:tipo = 1650"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- The window ------------------------------------------------------------------------

class FiltroReparacionesTest : public repairtest::RepairTest {};

// Each criterion by the repairs its filter lets through: a range takes both
// of its ends, a specific value itself alone, in whatever case it is typed;
// a text that is none of the choices restricts nothing.
TEST_F(FiltroReparacionesTest, EachCriterionSelectsItsRepairs) {
  // Has a folio of its own, set explicitly on storing, so the expected lists below can name
  // repairs by fixed numbers.
  struct Repair {
    int folio;
    rt::DayNumber fecha;
    const char *unidad, *empresa, *tipo, *estatus;
  };
  // The rows sit on the edges of the ranges: folios 1 and 3 on the first and last day of March,
  // folio 4 one day later. Folio 5 has day zero, blank fields and a quote in its vehicle code.
  for (Repair r : {Repair{1, day(2014, 3, 1), "U1", "T01", "PREVENTIVA", "ABIERTA"},
                   Repair{2, day(2014, 3, 10), "U2", "T02", "CORRECTIVA", "TERMINADA"},
                   Repair{3, day(2014, 3, 31), "U1", "T09", "CORRECTIVA", "ABIERTA"},
                   Repair{4, day(2014, 4, 1), "U3", "G01", "PREVENTIVA", "TERMINADA"},
                   Repair{5, 0, "O'B", "", "", ""}})
    add(dict::reparaciones, [r] {
      dict::REP.FOLIO = r.folio;
      dict::REP.FECHA = r.fecha;
      dict::REP.UNIDAD = r.unidad;
      dict::REP.EMPRESA = r.empresa;
      dict::REP.TIPO = r.tipo;
      dict::REP.ESTATUS = r.estatus;
    });
  struct Case {
    const char* what;
    std::function<void(FiltroReparacionesCriteria&)> choose;
    // In ascending order, because the rows are read by KeyFolio.
    std::vector<std::string> folios;
  };
  const Case cases[] = {
      {"everything", [](FiltroReparacionesCriteria&) {}, {"1", "2", "3", "4", "5"}},
      {"March",
       [](FiltroReparacionesCriteria& c) {
         c.fechas = "Rango";
         c.fechaInicial = day(2014, 3, 1);
         c.fechaFinal = day(2014, 3, 31);
       },
       {"1", "2", "3"}},
      {"one day",
       [](FiltroReparacionesCriteria& c) {
         c.fechas = "Específica";
         c.fechaEspecifica = day(2014, 3, 10);
       },
       {"2"}},
      {"vehicles U1 to U2",
       [](FiltroReparacionesCriteria& c) {
         // Both ends belong to the range: U1 gives folios 1 and 3, U2 gives folio 2, while U3 lies
         // above it and O'B below.
         c.unidades = "Rango";
         c.unidadInicial = "U1";
         c.unidadFinal = "U2";
       },
       {"1", "2", "3"}},
      {"vehicle u1 typed in lower case",
       [](FiltroReparacionesCriteria& c) {
         // The text keeps the lower case as typed; it is the comparison with the stored code that
         // disregards case.
         c.unidades = "Específica";
         c.unidadEspecifica = "u1";
       },
       {"1", "3"}},
      {"a vehicle with a quote",
       [](FiltroReparacionesCriteria& c) {
         c.unidades = "Específica";
         c.unidadEspecifica = "O'B";
       },
       {"5"}},
      {"workshops T01 to T09",
       [](FiltroReparacionesCriteria& c) {
         // T02 falls between the two ends as text; G01 and the blank workshop of folio 5 sort
         // before T01.
         c.talleres = "Rango";
         c.tallerInicial = "T01";
         c.tallerFinal = "T09";
       },
       {"1", "2", "3"}},
      {"workshop T09",
       [](FiltroReparacionesCriteria& c) {
         c.talleres = "Específico";
         c.tallerEspecifico = "T09";
       },
       {"3"}},
      {"a type", [](FiltroReparacionesCriteria& c) { c.tipo = "PREVENTIVA"; }, {"1", "4"}},
      {"a status in March",
       [](FiltroReparacionesCriteria& c) {
         // Folios 2 and 4 are both TERMINADA, but 4 is dated 1 April, so the two clauses together
         // leave folio 2.
         c.estatus = "TERMINADA";
         c.fechas = "Rango";
         c.fechaInicial = day(2014, 3, 1);
         c.fechaFinal = day(2014, 3, 31);
       },
       {"2"}},
      {"a choice of no criterion",
       [](FiltroReparacionesCriteria& c) {
         c.fechas = "Hoy";
         c.talleres = "Específica";
         c.tallerEspecifico = "T01";
       },
       {"1", "2", "3", "4", "5"}},
  };
  for (const Case& c : cases) {
    FiltroReparacionesCriteria criteria;
    c.choose(criteria);
    const std::string f = repairs::ArmaFiltro(criteria);
    // The filter is evaluated against the table itself; on a mismatch the message shows the case
    // and the text that was built.
    EXPECT_EQ(testutil::selected(dict::reparaciones, dict::REP.KeyFolio, f, dict::REP.FOLIO),
              c.folios)
        << c.what << ": " << f;
  }
}

TEST_F(FiltroReparacionesTest, OpensWithEveryGroupHiddenAndShowsTheOneAsked) {
  rt::TestDriver d;
  d.wait("filtroReparaciones")
      .expect("caption", "Consulta de reparaciones")
      .expect("value", "?LOC:FECHAS", "Todas")
      .expect("value", "?LOC:UNIDADES", "Todas")
      .expect("value", "?LOC:TALLERES", "Todos")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("value", "?LOC:TIPOR", "")
      .expect("enabled", "?REPORTE");
  for (const char* g : {"?RANGOFECHAS", "?FECHAESPECIFICA", "?RANGOUNIDADES", "?UNIDADESPECIFICA",
                        "?RANGOTALLERES", "?TALLERESPECIFICO"})
    d.expect("hidden", g);
  d.set("?LOC:TALLERES", "Específico")
      .expect("visible", "?TALLERESPECIFICO")
      .expect("hidden", "?RANGOTALLERES")
      .set("?LOC:TALLERESPECIFICO", "T01")
      .expect("value", "?LOC:TALLERESPECIFICO", "T01")
      .set("?LOC:TALLERES", "Todos")
      .expect("hidden", "?TALLERESPECIFICO")
      .set("?LOC:TIPOR", "PREVENTIVA")
      .expect("value", "?LOC:TIPOR", "PREVENTIVA")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(repairs::filtroReparaciones)) << d.error() << "\n" << d.transcriptText();
}

// A code that no vehicle has opens the vehicle lookup; its choice replaces
// the code.
TEST_F(FiltroReparacionesTest, AnUnknownVehicleCodeOpensTheLookup) {
  rt::TestDriver d;
  // U2 exists and is accepted without a lookup. Q9 is not found, so SelectUnidad opens and its
  // first row, U1, takes the place of the typed code.
  d.wait("filtroReparaciones")
      .set("?LOC:UNIDADES", "Específica")
      .set("?LOC:UNIDADESPECIFICA", "U2")
      .expect("value", "?LOC:UNIDADESPECIFICA", "U2")
      .set("?LOC:UNIDADESPECIFICA", "Q9")
      .wait("SelectUnidad")
      .pick("?BROWSE:1", 1)
      .press("?SELECT:2")
      .wait("filtroReparaciones")
      .expect("value", "?LOC:UNIDADESPECIFICA", "U1")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(repairs::filtroReparaciones)) << d.error() << "\n" << d.transcriptText();
}

// --- The spreadsheet -------------------------------------------------------------------

class ExportaExcelTest : public FiltroReparacionesTest {
 protected:
  void storeRepairs() {
    struct Row {
      int person;
      const char* workshop;
      const char* unit;
      rt::DayNumber date;
    };
    // Folios 1, 2 and 3 are dated the 2nd, 1st and 3rd, so order by date differs from order by
    // folio. Folio 2 combines a person, no workshop and a vehicle that is not stored.
    for (Row r : {Row{0, "T01", "U2", day(2014, 3, 2)}, Row{2, "", "GONE", day(2014, 3, 1)},
                  Row{0, "T01", "U1", day(2014, 3, 3)}})
      add(dict::reparaciones, [r] {
        dict::REP.ASIGNADO = r.person;
        dict::REP.EMPRESA = r.workshop;
        dict::REP.UNIDAD = r.unit;
        dict::REP.FECHA = r.date;
        dict::REP.DESCRIPCION = "Frenos";
        dict::REP.TOTAL = repairtest::dec("116.00");
        dict::REP.TIPO = "CORRECTIVA";
      });
  }

  // Runs the window once: opens it, lets the caller make its choices, exports, confirms the
  // closing message and cancels. The steps are just queued until run, so the sheet can be read
  // only after it.
  testutil::Sheet exportWith(const std::function<void(rt::TestDriver&)>& choose) {
    rt::TestDriver d;
    // Must come before the caller's steps, which act on the controls of this window.
    d.wait("filtroReparaciones");
    choose(d);
    d.press("?EXCEL").answer("Aceptar", "Conversión finalizada").press("?CANCEL");
    EXPECT_TRUE(d.run(repairs::filtroReparaciones)) << d.error() << "\n" << d.transcriptText();
    return testutil::readSheet(path("reparaciones.xls"));
  }
};

// Column 5 names who did the repair: the person when one is named, else
// the workshop; a repair whose vehicle is gone still gives its row.
TEST_F(ExportaExcelTest, WritesOneRowPerRepairFromRowFourInTheChosenOrder) {
  storeRepairs();
  const testutil::Sheet s = exportWith([](rt::TestDriver&) {});
  EXPECT_EQ(s.texts.at({1, 1}), "Transportes del Norte");
  EXPECT_EQ(s.texts.at({2, 1}), "Reparaciones de unidades");
  EXPECT_EQ(s.texts.at({3, 5}), "Taller o empleado");
  // Rows 1 to 3 hold the titles, so three repairs end at row 6.
  EXPECT_EQ(s.lastRow, 6);
  // By date: folio 2, 1, 3.
  EXPECT_EQ(s.numbers.at({4, 1}), 2);
  // Dates are written shifted by a fixed offset: 77860 - 36161 = 41699 for 1 March 2014.
  EXPECT_EQ(s.numbers.at({4, 3}), day(2014, 3, 1) - 36161);
  // The cell of the vehicle's name is blank, because GONE has no vehicle row to take it from.
  EXPECT_EQ(s.texts.at({4, 4}), "");
  EXPECT_EQ(s.texts.at({4, 5}), "Ana López");
  EXPECT_EQ(s.texts.at({5, 5}), "Taller Norte");
  EXPECT_EQ(s.texts.at({5, 4}), "Camión U2");
  EXPECT_EQ(s.numbers.at({6, 13}), 116);
  EXPECT_EQ(s.texts.at({6, 15}), "CORRECTIVA");
  // One export leads to one opening, and its text must name the file just written.
  ASSERT_EQ(opened_.size(), 1u);
  EXPECT_NE(opened_[0].find("reparaciones.xls"), std::string::npos);
}

TEST_F(ExportaExcelTest, AFilterThatMatchesNothingLeavesOnlyTheTitles) {
  storeRepairs();
  const testutil::Sheet s = exportWith([](rt::TestDriver& d) {
    d.set("?LOC:UNIDADES", "Específica")
        .set("?LOC:UNIDADESPECIFICA", "U1")
        .set("?LOC:ORDEN", "Unidad");
  });
  // Of the three repairs just folio 3 is of U1, so one row follows the titles, now with the order
  // by vehicle.
  EXPECT_EQ(s.lastRow, 4);
  EXPECT_EQ(s.numbers.at({4, 1}), 3);
  const testutil::Sheet none = exportWith([](rt::TestDriver& d) {
    d.set("?LOC:FECHAS", "Específica").set("?LOC:FECHAESPECIFICA", "01/01/2000");
  });
  // Nothing matches the date, so the sheet ends with the titles; the row written to the same path
  // by the first export must be gone too.
  EXPECT_EQ(none.lastRow, 3);
}

}  // namespace
