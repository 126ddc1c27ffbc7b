// The oil filter window: the filter texts it builds from its choices, the
// groups its options show, its buttons by the user's rights, and the
// spreadsheet it writes.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "oils/filtroaceites.h"
#include "oils_fixture.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/opens.h"
#include "testutil/selected.h"
#include "testutil/sheet.h"

namespace {

using oils::FiltroAceitesCriteria;
using oilstest::day;

// Records what the window asks the desktop to open, so that a test can check the spreadsheet's
// path.
class FiltroAceitesTest : public oilstest::OilsTest {
 protected:
  // The base fixture is set up first; the hook goes in last and the one it replaces is kept for
  // TearDown.
  void SetUp() override {
    OilsTest::SetUp();
    opened_.clear();
    oldHook_ = testutil::catchOpens(opened_);
  }
  // The hook fills a member of this fixture, so the old one is put back before the rest is torn
  // down.
  void TearDown() override {
    pf::setOpenHook(oldHook_);
    OilsTest::TearDown();
  }

  // The paths passed to the hook, in the order they were opened.
  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

// Each criterion by the loads it lets through and the vehicles and oils the
// queries list above them: a date range takes both its ends, a code typed
// in another case the same rows, an oil its own loads and not those of an
// oil whose code begins the same.
TEST_F(FiltroAceitesTest, EachCriterionSelectsItsLoadsVehiclesAndOils) {
  // The quote in this code would end a quoted value in a filter text too early if it were copied
  // in as it is.
  add(dict::unidades, [] { dict::UNI.CODIGO = "A'1"; });
  add(dict::refacciones, [] {
    // Begins with the whole of ACE-15W40, so a filter that compared only the beginning of a code
    // would mix the two oils.
    dict::REF.CODIGO = "ACE-15W40-SINTET";  // 16 characters
    // Without this mark the part would be missing from the oils listed above the loads.
    dict::REF.ACEITE = 1;
  });
  // Loads 1 to 6.
  addLoad({day(2024, 2, 29), "U01", "ACE-15W40", "MOTOR", "1", "1", "1"});
  // The first day of March must be inside the range and 29 February, the load before it, outside.
  addLoad({day(2024, 3, 1), "U01", "ACE-ATF", "MOTOR", "1", "1", "1"});
  addLoad({day(2024, 3, 15), "A'1", "ACE-15W40", "MOTOR", "1", "1", "1"});
  // The last day of March is inside the range, and the load of 1 April after it is outside.
  addLoad({day(2024, 3, 31), "U02", "ACE-ATF", "MOTOR", "1", "1", "1"});
  addLoad({day(2024, 4, 1), "U02", "ACE-15W40", "MOTOR", "1", "1", "1"});
  addLoad({day(2024, 3, 10), "U01", "ACE-15W40-SINTET", "MOTOR", "1", "1", "1"});
  // One set of choices with what it must select: loads by their ID, vehicles and oils by their
  // code, each in key order.
  struct Case {
    const char* what;
    std::function<void(FiltroAceitesCriteria&)> choose;
    std::vector<std::string> loads, vehicles, oils;
  };
  // What the upper lists show when vehicle or oil is left open. The date does not narrow them, so
  // the March case expects these full lists too.
  const std::vector<std::string> vehicles = {"A'1", "U01", "U02"};
  const std::vector<std::string> oils = {"ACE-15W40", "ACE-15W40-SINTET", "ACE-ATF"};
  const Case cases[] = {
      {"everything", [](FiltroAceitesCriteria&) {}, {"1", "2", "3", "4", "5", "6"}, vehicles, oils},
      {"March, both ends",
       [](FiltroAceitesCriteria& c) {
         // A range reads fecha1 and fecha2, and both days count: loads 2 and 4 fall on the ends
         // themselves.
         c.fechas = "Rango";
         c.fecha1 = day(2024, 3, 1);
         c.fecha2 = day(2024, 3, 31);
       },
       {"2", "3", "4", "6"},
       vehicles,
       oils},
      {"March and vehicle u01 typed in lower case",
       [](FiltroAceitesCriteria& c) {
         c.fechas = "Rango";
         c.fecha1 = day(2024, 3, 1);
         c.fecha2 = day(2024, 3, 31);
         c.unidades = "Específica";
         // U01 has loads 1, 2 and 6, and load 1 is of 29 February, so 2 and 6 remain. The vehicle
         // list shrinks to U01 although the code was typed as u01.
         c.unidadE = "u01";
       },
       {"2", "6"},
       {"U01"},
       oils},
      {"only an oil of sixteen characters",
       [](FiltroAceitesCriteria& c) { c.aceite = "ACE-15W40-SINTET"; },
       {"6"},
       vehicles,
       {"ACE-15W40-SINTET"}},
      {"only an oil another's code begins with",
       [](FiltroAceitesCriteria& c) { c.aceite = "ACE-15W40"; },
       {"1", "3", "5"},
       vehicles,
       {"ACE-15W40"}},
      {"a part that is no oil",
       [](FiltroAceitesCriteria& c) { c.aceite = "FIL-01"; },
       {},
       vehicles,
       {}},
      {"one day, vehicles A'1 to U01 and an oil",
       [](FiltroAceitesCriteria& c) {
         // A single day reads fechaE alone. On 1 March there is just load 2, which also fits the
         // vehicle range and the oil.
         c.fechas = "Específica";
         c.fechaE = day(2024, 3, 1);
         c.unidades = "Rango";
         // The range of vehicles takes both ends as well: A'1 and U01 are in, U02 is out.
         c.unidad1 = "A'1";
         c.unidad2 = "U01";
         c.aceite = "ACE-ATF";
       },
       {"2"},
       {"A'1", "U01"},
       {"ACE-ATF"}},
      {"choices that are none restrict nothing",
       [](FiltroAceitesCriteria& c) {
         // The date and the vehicle are filled in on purpose: if an unknown choice still used
         // them, just load 2 would be left instead of all six.
         c.fechas = "Hoy";
         c.fechaE = day(2024, 3, 1);
         c.unidades = "Otra";
         c.unidadE = "U01";
       },
       {"1", "2", "3", "4", "5", "6"},
       vehicles,
       oils},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Fresh criteria for each case, so that no choice is carried over from the one before.
    FiltroAceitesCriteria k;
    c.choose(k);
    // The same criteria go through three builders, and each text is run against its own table, so
    // what is compared is the rows selected and not the wording of the filter.
    EXPECT_EQ(testutil::selected(dict::aceites, dict::ACE.KeyId, oils::loadFilter(k), dict::ACE.ID),
              c.loads);
    EXPECT_EQ(testutil::selected(dict::unidades, dict::UNI.KeyCodigo, oils::vehicleMasterFilter(k),
                                 dict::UNI.CODIGO),
              c.vehicles);
    // A part that is no oil gives an empty list here even though the part exists, because the oil
    // mark is required along with the code.
    EXPECT_EQ(testutil::selected(dict::refacciones, dict::REF.KeyCodigo, oils::oilMasterFilter(k),
                                 dict::REF.CODIGO),
              c.oils);
  }
}

TEST_F(FiltroAceitesTest, OpensOnEverythingByDateAndTheOptionsShowTheirGroups) {
  rt::TestDriver d;
  // Each menu shows the group that belongs to its choice and hides the other: a range shows two
  // ends, a specific choice one field, and Todas neither.
  d.wait("filtroAceites")
      .expect("caption", "Consulta de aceites y otros liquidos")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("value", "?VER", "Revisar")
      .expect("value", "?CANCEL", "Volver")
      .expect("hidden", "?RANGOFECHAS")
      .expect("hidden", "?FECHAESPECIFICA")
      .expect("hidden", "?RANGOUNIDADES")
      .expect("hidden", "?UNIDADESPECIFICA")
      .set("?MENUFECHAS", "Rango")
      .expect("visible", "?RANGOFECHAS")
      .expect("hidden", "?FECHAESPECIFICA")
      .set("?MENUUNIDADES", "Específica")
      .expect("visible", "?UNIDADESPECIFICA")
      .check([](rt::Window& w) {
        // The picker leaves out parts without the oil mark, so two rows remain.
        const auto& oils = w.listRows(w.control("?LOC:ACEITE"));
        ASSERT_EQ(oils.size(), 2u) << "only the parts marked as oil";
        EXPECT_EQ(oils[0][0].background, cl::kStripeColour);
        EXPECT_EQ(w.listRows(w.control("?UNIDADE")).size(), 2u);
      })
      .set("?MENUFECHAS", "Todas")
      .expect("hidden", "?RANGOFECHAS")
      .set("?MENUUNIDADES", "Rango")
      .screenshot(path("filtroaceites.png"))
      .press("?CANCEL");
  ASSERT_TRUE(d.run(oils::filtroAceites)) << d.error() << "\n" << d.transcriptText();
  // Called only after the script has passed, when the picture has been taken.
  keepScreenshot(path("filtroaceites.png"));
}

// The loads are stored as U02, U01, U99 and the sheet is asked for by vehicle, so its rows must
// come out in another order than they were stored.
TEST_F(FiltroAceitesTest, SpreadsheetHasItsHeadingsInRow4AndOneRowPerLoadInTheOrder) {
  addLoad({day(2024, 3, 10), "U02", "ACE-15W40", "MOTOR", "2", "40", "80"});
  // A day of 0 means no date, which must leave the cell out and not write a number.
  addLoad({0, "U01", "ACE-ATF", "TRANSMISION", "1.5", "20", "30"});
  addLoad({day(2024, 3, 5), "U99", "", "MOTOR", "1", "10", "10"});
  {
    // The notes are not among the values given to addLoad, so the first load is fetched and
    // written again with them.
    cl::FileManager& fm = cl::access(dict::aceites);
    fm.Open();
    dict::ACE.ID = 1;
    // Fetched before the change, so that the update writes the load's other fields back as they
    // were.
    ASSERT_EQ(fm.TryFetch(dict::ACE.KeyId), cl::LevelBenign);
    // Far longer than the 255 characters that the sheet is expected to keep.
    dict::ACE.NOTAS = std::string(1000, 'n');
    ASSERT_EQ(fm.Update(), cl::LevelBenign);
    fm.Close();
  }
  rt::TestDriver d;
  // The order set here also decides the order of the sheet's rows.
  d.wait("filtroAceites")
      .set("?LOC:ORDEN", "Unidad")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(oils::filtroAceites)) << d.error() << "\n" << d.transcriptText();
  // The finished file is opened once, under the very path it is read from below.
  ASSERT_EQ(opened_, std::vector<std::string>{path("aceites.xls")});

  testutil::Sheet s = testutil::readSheet(path("aceites.xls"));
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  // Indexing adds a zero for a cell that is not there, so the missing date is looked for with
  // count and not through this.
  auto number = [&s](int row, int col) { return s.numbers[std::make_pair(row, col)]; };
  EXPECT_EQ(text(1, 1), "Transportes del Norte");
  EXPECT_EQ(text(2, 1), "Aceites y otros líquidos");
  // Column 7 has no heading of its own: it holds the unit of the odometer in column 6.
  const char* headers[] = {"Fecha", "Unidad",          "Concepto", "Aceite",
                           "Tipo",  "Recorrido",       "",         "Cantidad",
                           "U.M.",  "Precio unitario", "Importe",  "Notas"};
  for (int c = 1; c <= 12; ++c) EXPECT_EQ(text(4, c), headers[c - 1]) << c;
  // Headings in row 4 and three loads below them end at row 7.
  EXPECT_EQ(s.lastRow, 7);
  // By vehicle: U01 (no date: no first cell), U02, U99 (no vehicle, no oil).
  EXPECT_EQ(s.numbers.count(std::make_pair(5, 1)), 0u);
  EXPECT_EQ(text(5, 2), "Camión de reparto");
  EXPECT_EQ(text(6, 4), "Aceite de motor 15W40");
  // The sheet counts its days from another start than the table, a fixed 36161 days apart.
  EXPECT_EQ(number(6, 1), day(2024, 3, 10) - 36161);
  EXPECT_EQ(number(6, 6), 12345);
  EXPECT_EQ(text(6, 7), "KILOMETROS");
  EXPECT_EQ(number(6, 8), 2);
  EXPECT_EQ(text(6, 9), "LITROS");
  EXPECT_EQ(number(6, 11), 80);
  // The 1000 characters of notes are cut to their first 255.
  EXPECT_EQ(text(6, 12), std::string(255, 'n'));
  EXPECT_EQ(text(7, 2), "");
  // The type is stored in the load, so it is there even though the vehicle and the oil are not.
  EXPECT_EQ(text(7, 5), "MOTOR");
}

// Each order opens its query and its report with the window's filters; any
// other order text opens nothing.
TEST_F(FiltroAceitesTest, EachOrderOpensItsQueryAndReport) {
  cl::iniManager().Init(path("DemoMarvesta.INI"));
  addLoad({day(2024, 3, 10), "U02", "ACE-15W40", "MOTOR", "2", "40", "80"});
  addLoad({day(2024, 3, 2), "U01", "ACE-ATF", "MOTOR", "1", "40", "35"});
  // One order of the window, the query it must open and the row counts expected there.
  struct Case {
    const char* order;
    const char* query;
    const char* rows;       // of the (upper) list
    const char* lowerRows;  // nullptr: no lower list
  };
  rt::TestDriver d;
  // The vehicle stays chosen through all three orders, so each query and report gets the same
  // filter.
  d.wait("filtroAceites").set("?MENUUNIDADES", "Específica").set("?UNIDADE", "U02");
  // By oil the upper list still has both oils, as the vehicle does not narrow them; the first,
  // ACE-15W40, has the one load of U02 below it.
  for (Case c : {Case{"Fecha", "consultaAYLfecha", "1", nullptr},
                 Case{"Unidad", "consultaAYLUnidad", "1", "1"},
                 Case{"Aceite", "consultaAYLaceite", "2", "1"}}) {
    // Each round adds its steps to the one script, which is not played until run, and ends back on
    // the filter window where the next begins.
    d.set("?LOC:ORDEN", c.order).press("?VER").wait(c.query).expect("rows", "?BROWSE:1", c.rows);
    if (c.lowerRows) d.expect("rows", "?LIST", c.lowerRows);
    d.press("?CLOSE").wait("filtroAceites");
    d.press("?REPORTE").wait("PrintPreview").close().wait("filtroAceites");
  }
  // No window is waited for after these two buttons: the next press goes to the filter window
  // again, so nothing may have opened over it.
  d.set("?LOC:ORDEN", "Otro").press("?VER").press("?REPORTE").press("?CANCEL");
  ASSERT_TRUE(d.run(oils::filtroAceites)) << d.error() << "\n" << d.transcriptText();
  cl::iniManager().Kill();
  // The transcript has a line for each window or report opened, which tells the three reports
  // apart where the script saw just a preview.
  for (const char* name : {"consultaAYLfecha", "reporteAYLfecha", "consultaAYLUnidad",
                           "reporteAYLunidad", "consultaAYLaceite", "reporteAYLaceite"})
    EXPECT_NE(d.transcriptText().find(std::string("open ") + name), std::string::npos) << name;
}

}  // namespace
