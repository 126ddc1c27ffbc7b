// The two filter windows: the filter texts they build from their choices,
// the groups their criteria show, their buttons by the user's rights, the
// query and report each order opens, and the spreadsheets they write.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "planning/filtroprogramacion.h"
#include "planning/filtroservicios.h"
#include "planning/registerplanning.h"
#include "planning_fixture.h"
#include "runtime/desktop.h"
#include "runtime/testdriver.h"
#include "testutil/opens.h"
#include "testutil/sheet.h"

namespace {

using planning::FiltroProgramacionCriteria;
using planning::FiltroServiciosCriteria;
using planningtest::day;

// Tests the two filter windows on two levels. Tables pair criteria with the exact texts expected,
// and the parameterised tests hand them straight to the filter builders, with no window open. The
// fixture's tests then play UI steps against the windows: the steps are queued on a driver first,
// and run() opens the window and plays them, so an expectation or check is reached during run().
// The fixture also catches the files the windows open, so an exported sheet can be read back cell
// by cell. Expected rows and ids depend on the order in which a test adds its records.
struct ServiceFilterCase {
  const char* name;
  FiltroServiciosCriteria criteria;
  std::string filter, master;
};

// A vehicle or type clause starts with its own space and clauses are joined by " and ", hence the
// double space in "and  ser:". The second text depends on the order: by Unidad it can limit the
// vehicles, by Tipo the types, and with the default order it stays empty.
std::vector<ServiceFilterCase> serviceFilterCases() {
  FiltroServiciosCriteria all;
  // Dates enter the filter as day numbers: 1 March 2014 is 77860, so 31 March is 77860 + 30 =
  // 77890, both ends included.
  FiltroServiciosCriteria marchU1;
  marchU1.fechas = "Rango";
  marchU1.fechaInicial = day(2014, 3, 1);
  marchU1.fechaFinal = day(2014, 3, 31);
  marchU1.unidades = "Específica";
  marchU1.unidadEspecifica = "U1";
  marchU1.orden = "Unidad";
  FiltroServiciosCriteria typed;
  typed.fechas = "Específica";
  typed.fechaEspecifica = day(2014, 3, 15);
  typed.unidades = "Rango";
  // The quote inside the code must come out doubled, as 'A''1', or it would end the literal early.
  // The vehicle range reaches the service filter only, because this case is ordered by type.
  typed.unidadInicial = "A'1";
  typed.unidadFinal = "U9";
  typed.tipo = "SEGURIDAD";
  typed.orden = "Tipo";
  // Ordered by vehicle with no vehicle chosen: the type limits the services, while the master text
  // stays empty and so keeps every vehicle.
  FiltroServiciosCriteria typeOnly;
  typeOnly.tipo = "MOTOR";
  typeOnly.orden = "Unidad";
  // Ordering by type keeps the condition tis:Tipo = 1700 in the master text even when no type is
  // chosen; a chosen type is put in front of it.
  FiltroServiciosCriteria anyType;
  anyType.orden = "Tipo";
  return {
      {"Everything", all, "", ""},
      {"MarchAndOneVehicle", marchU1,
       "SER:ProximaFecha >= 77860 and SER:ProximaFecha <= 77890 and  ser:unidad = 'U1'",
       " UNI:Codigo = 'U1'"},
      {"OneDateVehiclesAndType", typed,
       "SER:ProximaFecha = " + std::to_string(day(2014, 3, 15)) +
           " and  ser:unidad >= 'A''1' and ser:unidad <= 'U9' and  ser:tipo = 'SEGURIDAD'",
       " tis:Concepto = 'SEGURIDAD' AND tis:Tipo = 1700"},
      {"OnlyAType", typeOnly, " ser:tipo = 'MOTOR'", ""},
      {"AnyTypeByType", anyType, "", " tis:Tipo = 1700"},
  };
}

class ServiceFilters : public ::testing::TestWithParam<ServiceFilterCase> {};

// The comparison is of whole texts, so spacing and letter case count: a builder that only moved a
// space would fail here although the query meant the same.
TEST_P(ServiceFilters, BuildsTheServiceAndMasterFilters) {
  const ServiceFilterCase& c = GetParam();
  EXPECT_EQ(planning::ArmaFiltroServicios(c.criteria), c.filter);
  EXPECT_EQ(planning::ArmaFiltroListaServicios(c.criteria), c.master);
}

// The case's name becomes the end of the test's name, so within a table it must be unique and free
// of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(Choices, ServiceFilters, ::testing::ValuesIn(serviceFilterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

struct ProgrammeFilterCase {
  const char* name;
  FiltroProgramacionCriteria criteria;
  std::string filter, master;
};

// Vehicle codes are padded with spaces to ten characters here, unlike in the service filter: U1
// gets eight spaces. The padding is counted before quotes are doubled, so U'9, three characters
// long, gets seven and is then written U''9.
std::vector<ProgrammeFilterCase> programmeFilterCases() {
  const std::string march1 = std::to_string(day(2014, 3, 1));
  const std::string march31 = std::to_string(day(2014, 3, 31));
  FiltroProgramacionCriteria all;
  // Ordered by requester with no person chosen: the date limits the programmes and the master text
  // stays empty.
  FiltroProgramacionCriteria oneDate;
  oneDate.fechas = "Específica";
  oneDate.fechaE = day(2014, 3, 15);
  oneDate.orden = "Solicitante";
  FiltroProgramacionCriteria everything;
  everything.fechas = "Rango";
  everything.fecha1 = day(2014, 3, 1);
  everything.fecha2 = day(2014, 3, 31);
  everything.unidades = "Específica";
  everything.unidadE = "U1";
  // The same id is written in two ways: quoted in the programme filter, as '7', and as a plain
  // number in the master text, as pers:id = 7.
  everything.persona = 7;
  everything.orden = "Solicitante";
  // With the default order a chosen person still limits the programmes, but there is no master
  // list to limit, so the second text is empty.
  FiltroProgramacionCriteria person;
  person.persona = 7;
  FiltroProgramacionCriteria range;
  range.unidades = "Rango";
  range.unidad1 = "U1";
  range.unidad2 = "U'9";
  range.orden = "Unidad";
  FiltroProgramacionCriteria allByVehicle;
  allByVehicle.orden = "Unidad";
  return {
      {"Everything", all, "", ""},
      {"OneDateNoPerson", oneDate, "pre:Fecha = " + std::to_string(day(2014, 3, 15)), ""},
      {"DatesVehicleAndPerson", everything,
       "pre:Fecha >= " + march1 + " and pre:Fecha <= " + march31 +
           " and pre:unidad = 'U1        ' and  pre:Solicita = '7'",
       "pers:id = 7"},
      {"OnlyAPerson", person, " pre:Solicita = '7'", ""},
      {"VehicleRange", range, "pre:Unidad >= 'U1        ' and pre:unidad <= 'U''9       '",
       "UNI:CODIGO >= 'U1        ' and UNI:CODIGO <= 'U''9       '"},
      {"EveryVehicle", allByVehicle, "", ""},
  };
}

class ProgrammeFilters : public ::testing::TestWithParam<ProgrammeFilterCase> {};

TEST_P(ProgrammeFilters, BuildsTheProgrammeAndMasterFilters) {
  const ProgrammeFilterCase& c = GetParam();
  EXPECT_EQ(planning::ArmaFiltroProgramas(c.criteria), c.filter);
  EXPECT_EQ(planning::ArmaFiltroListaProgramas(c.criteria), c.master);
}

INSTANTIATE_TEST_SUITE_P(Choices, ProgrammeFilters, ::testing::ValuesIn(programmeFilterCases()),
                         [](const auto& info) { return std::string(info.param.name); });

class FilterWindowsTest : public planningtest::PlanningTest {
 protected:
  // The base fixture is set up first and torn down last, so the settings and the open hook exist
  // only within its lifetime. The hook found here is kept for TearDown to put back.
  void SetUp() override {
    PlanningTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    opened_.clear();
    oldHook_ = testutil::catchOpens(opened_);
  }
  // The hook must go back before the fixture ends, because the one in place records into a vector
  // that belongs to this test.
  void TearDown() override {
    pf::setOpenHook(oldHook_);
    cl::iniManager().Kill();
    PlanningTest::TearDown();
  }

  // Paths of the files the windows asked to open, in the order of the calls.
  std::vector<std::string> opened_;
  pf::OpenHook oldHook_;
};

// The date and vehicle criteria switch their groups independently: choosing a range of dates
// leaves the vehicle groups alone, and going back to "Todas" hides the range again. The unknown
// code X9 is replaced by the code of the row picked in the lookup, U2.
TEST_F(FilterWindowsTest, PendingServicesOpensOnEverythingAndItsCriteriaShowTheirGroups) {
  rt::TestDriver d;
  d.wait("filtroServiciosPendientes")
      .expect("caption", "Consulta de servicios programados")
      .expect("value", "?LOC:FECHAS", "Todas")
      .expect("value", "?LOC:UNIDADES", "Todas")
      .expect("value", "?LOC:TIPOS", "")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("value", "?VER", "Revisar")
      .expect("hidden", "?RANGOFECHAS")
      .expect("hidden", "?FECHAESPECIFICA")
      .expect("hidden", "?RANGOUNIDADES")
      .expect("hidden", "?UNIDADESPECIFICA")
      .set("?LOC:FECHAS", "Rango")
      .expect("visible", "?RANGOFECHAS")
      .set("?LOC:UNIDADES", "Específica")
      .expect("visible", "?UNIDADESPECIFICA")
      .expect("hidden", "?RANGOUNIDADES")
      .check([](rt::Window& w) {
        const auto& types = w.listRows(w.control("?LOC:TIPOS"));
        // The fatal check leaves the lambda when the size is wrong, so the indexing below never
        // touches a missing row. It does not end the test by itself.
        ASSERT_EQ(types.size(), 2u) << "the service types only";
        EXPECT_EQ(types[0][0].text, "MOTOR");
        // The stripe falls on the first row, not the second.
        EXPECT_EQ(types[0][0].background, cl::kStripeColour);
      })
      // A code no vehicle has opens the lookup.
      .set("?LOC:UNIDADESPECIFICA", "X9")
      .wait("SelectUnidad")
      .pick("?BROWSE:1", 2)
      .press("?SELECT:2")
      .wait("filtroServiciosPendientes")
      .expect("value", "?LOC:UNIDADESPECIFICA", "U2")
      .set("?LOC:FECHAS", "Todas")
      .expect("hidden", "?RANGOFECHAS")
      .screenshot(path("filtroServiciosPendientes.png"))
      .press("?CANCEL");
  ASSERT_TRUE(d.run(planning::filtroServiciosPendientes)) << d.error() << "\n"
                                                          << d.transcriptText();
  keepScreenshot(path("filtroServiciosPendientes.png"));
}

// The date and vehicle options are set to different kinds here, one date and a range of vehicles,
// to show that each shows its own group and not the other's.
TEST_F(FilterWindowsTest, ProgrammeFilterOpensOnEverythingAndItsOptionsShowTheirGroups) {
  rt::TestDriver d;
  d.wait("filtroProgramacionReparacion")
      .expect("caption", "Consulta de reparaciones programadas")
      .expect("value", "?MENUFECHAS", "Todas")
      .expect("value", "?MENUUNIDADES", "Todas")
      .expect("value", "?LOC:ORDEN", "Fecha")
      .expect("value", "?VER", "Revisar")
      .expect("value", "?CANCEL", "Volver")
      .expect("hidden", "?RANGOFECHAS")
      .expect("hidden", "?FECHAESPECIFICA")
      .expect("hidden", "?RANGOUNIDADES")
      .expect("hidden", "?UNIDADESPECIFICA")
      .set("?MENUFECHAS", "Específica")
      .expect("visible", "?FECHAESPECIFICA")
      .expect("hidden", "?RANGOFECHAS")
      .set("?MENUUNIDADES", "Rango")
      .expect("visible", "?RANGOUNIDADES")
      .check([](rt::Window& w) {
        // The drop lists offer the fixture's three vehicles and two people, with no row for
        // "none".
        EXPECT_EQ(w.listRows(w.control("?UNIDAD2")).size(), 3u);
        EXPECT_EQ(w.listRows(w.control("?LOC:PERSONA")).size(), 2u);
      })
      .screenshot(path("filtroProgramacionReparacion.png"))
      .press("?CANCEL");
  ASSERT_TRUE(d.run(planning::filtroProgramacionReparacion)) << d.error() << "\n"
                                                             << d.transcriptText();
  keepScreenshot(path("filtroProgramacionReparacion.png"));
}

// Each order opens its query and its report; any other text opens nothing.
TEST_F(FilterWindowsTest, EachOrderOpensItsQueryAndReport) {
  // Two services and two programmes, all on known vehicles, give the by-date queries two rows
  // each. The other orders count master rows instead, which do not depend on these records.
  addService({"ACEITE", "U1", "NORMAL", day(2014, 3, 20), 50000});
  addService({"FRENOS", "U2", "ALTA", day(2014, 4, 2), 9000});
  addProgramme("U1", day(2014, 3, 10), 1);
  addProgramme("U2", day(2014, 3, 11), 2);
  struct Case {
    const char* window;
    const char* order;
    const char* query;
    const char* list;
    const char* rows;
    const char* report;
  };
  // The by-date queries are a single list, so their rows are the records. The others count the
  // master list above: three vehicles, two types or two people, since no filter is set.
  const Case cases[] = {
      {"filtroServiciosPendientes", "Fecha", "BrowseConsultaServicios", "?Browse:1", "2",
       "ReporteServiciosFecha"},
      {"filtroServiciosPendientes", "Unidad", "consultaServiciosUnidad", "?Upper", "3",
       "ReporteServiciosUnidad"},
      {"filtroServiciosPendientes", "Tipo", "consultaServiciosTipo", "?Upper", "2",
       "ReporteServiciosTipo"},
      {"filtroProgramacionReparacion", "Fecha", "consultaRPfecha", "?Browse:1", "2",
       "reporteRPfecha"},
      {"filtroProgramacionReparacion", "Unidad", "consultaRPUnidad", "?Upper", "3",
       "reporteRPunidad"},
      {"filtroProgramacionReparacion", "Solicitante", "consultaRPsolicita", "?Upper", "2",
       "reporteRPsolicita"},
  };
  // The windows are opened by name through CallProcedure below, so their names must be registered
  // before any run.
  planning::RegisterPlanningProcedures();
  // One run per window plays its three orders in a row, which also shows that the window is usable
  // again after each query and preview is closed.
  for (const char* window : {"filtroServiciosPendientes", "filtroProgramacionReparacion"}) {
    rt::TestDriver d;
    d.wait(window);
    for (const Case& c : cases) {
      // Converting to a string compares the names by their text; two char pointers would be
      // compared by address.
      if (std::string(c.window) != window) continue;
      d.set("?LOC:ORDEN", c.order)
          .press("?VER")
          .wait(c.query)
          .expect("rows", c.list, c.rows)
          .close()
          .wait(window)
          .press("?REPORTE")
          .wait("PrintPreview")
          .close()
          .wait(window);
    }
    d.press("?CANCEL");
    ASSERT_TRUE(d.run([window] { cl::CallProcedure(window, 0); })) << d.error() << "\n"
                                                                   << d.transcriptText();
    for (const Case& c : cases) {
      if (std::string(c.window) != window) continue;
      EXPECT_NE(d.transcriptText().find(std::string("open ") + c.query), std::string::npos);
      // Every report ends in the same PrintPreview window, so the transcript's "open" entry is
      // what tells which report was run.
      EXPECT_NE(d.transcriptText().find(std::string("open ") + c.report), std::string::npos);
    }
  }
}

// Row 4 holds the headings, each service a row from row 5 in the order
// chosen; an empty next date writes no cell.
TEST_F(FilterWindowsTest, PendingServicesSheetFromRow5WithNoCellForAnEmptyDate) {
  // Added out of vehicle order on purpose: sorted by Unidad they become U1, U2, U9 in rows 5 to 7.
  // U9 is in no vehicle record, so its description has nothing to come from.
  addService({"FRENOS", "U2", "ALTA", day(2014, 4, 2), 9000});
  addService({"ACEITE", "U1", "NORMAL", 0, 50000});
  addService({"LLANTAS", "U9", "BAJA", day(2014, 3, 20), 1200});
  rt::TestDriver d;
  d.wait("filtroServiciosPendientes")
      .set("?LOC:ORDEN", "Unidad")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(planning::filtroServiciosPendientes)) << d.error() << "\n"
                                                          << d.transcriptText();
  // Comparing the whole vector also proves that the export opened one file and no other.
  ASSERT_EQ(opened_, std::vector<std::string>{path("serviciosPendientes.xls")});
  testutil::Sheet s = testutil::readSheet(path("serviciosPendientes.xls"));
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  auto number = [&s](int row, int col) { return s.numbers[std::make_pair(row, col)]; };
  EXPECT_EQ(text(1, 1), "Transportes del Norte");
  EXPECT_EQ(text(2, 1), "Servicios pendientes");
  const char* headers[] = {"Servicio", "Unidad", "Fecha",    "Distancia",
                           "Medición", "Tipo",   "Prioridad"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(text(4, c), headers[c - 1]) << c;
  EXPECT_EQ(text(3, 4), "Próximo");  // over the next-distance column
  // Four rows of titles and headings plus three services make 7.
  EXPECT_EQ(s.lastRow, 7);
  // U1 (no date), U2, U9 (no such vehicle).
  EXPECT_EQ(text(5, 1), "Cambio de aceite");
  EXPECT_EQ(text(5, 2), "Camión de reparto");
  // Asks whether the cell exists at all, since an empty date must leave a gap and not a cell
  // holding 0 or a negative serial.
  EXPECT_FALSE(s.has(5, 3));
  EXPECT_EQ(number(5, 4), 50000);
  EXPECT_EQ(text(5, 5), "KILOMETROS");
  EXPECT_EQ(text(5, 6), "MOTOR");
  EXPECT_EQ(text(5, 7), "NORMAL");
  // A day number becomes a spreadsheet serial by taking off 36161: 2 April 2014 is 77892, which
  // gives 41731.
  EXPECT_EQ(number(6, 3), day(2014, 4, 2) - 36161);
  EXPECT_EQ(s.formats[std::make_pair(6, 3)], 12);
  EXPECT_EQ(text(6, 5), "MILLAS");
  EXPECT_EQ(text(7, 1), "Rotación de llantas");
  // The service is still exported when its vehicle is gone; only the description is blank.
  EXPECT_EQ(text(7, 2), "");
}

TEST_F(FilterWindowsTest, ProgrammeSheetWithItsDatesAsSerialsAndNoCellForNone) {
  // Ids follow the order of adding: 1 for U2, 2 for U9 and 3 for U1. By date they are written as
  // 2, 3, 1, because the missing date is stored as 0 and sorts first. Vehicle U9 and person 7 do
  // not exist.
  addProgramme("U2", day(2014, 3, 20), 2);
  addProgramme("U9", 0, 1);
  addProgramme("U1", day(2014, 3, 1), 7);
  rt::TestDriver d;
  d.wait("filtroProgramacionReparacion")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .set("?MENUFECHAS", "Rango")
      .set("?FECHA1", "01/01/2015")
      .set("?FECHA2", "31/01/2015")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  std::vector<testutil::Sheet> sheets;
  // Takes the place of the fixture's hook to read each sheet at the moment it is opened, so the
  // first result is kept whatever the second export writes. It refers to a local vector, which
  // must outlive run(); TearDown then puts the earlier hook back.
  pf::setOpenHook([&sheets](const std::string& what) {
    sheets.push_back(testutil::readSheet(what));
    return true;
  });
  ASSERT_TRUE(d.run(planning::filtroProgramacionReparacion)) << d.error() << "\n"
                                                             << d.transcriptText();
  // Two presses of the export button, two sheets: the second export, for January 2015, opens its
  // file although no programme falls in that month.
  ASSERT_EQ(sheets.size(), 2u);
  testutil::Sheet& s = sheets[0];
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  EXPECT_EQ(text(2, 1), "Reparaciones programadas");
  EXPECT_EQ(text(4, 1), "Id");
  EXPECT_EQ(text(4, 4), "Solicitante");
  EXPECT_EQ(s.lastRow, 7);
  // In date order: the programme without a date first, with no date cell.
  EXPECT_EQ(s.numbers[std::make_pair(5, 1)], 2);
  EXPECT_FALSE(s.has(5, 2));
  EXPECT_EQ(text(5, 3), "");
  EXPECT_EQ(text(5, 4), "Ana Ruiz");
  // 1 March 2014 is 77860, so the cell holds 77860 - 36161 = 41699.
  EXPECT_EQ(s.numbers[std::make_pair(6, 2)], day(2014, 3, 1) - 36161);
  EXPECT_EQ(text(6, 4), "");
  EXPECT_EQ(text(7, 3), "Camioneta");
  // Nothing matches: the titles and the headings only.
  EXPECT_EQ(sheets[1].lastRow, 4);
}

}  // namespace
