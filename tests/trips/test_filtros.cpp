// The two trip filter windows: the filter texts they build, their groups,
// code entries and rights, the query and report of each order, and the
// worksheets they write.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/inimanager.h"
#include "runtime/desktop.h"
#include "testutil/selected.h"
#include "testutil/sheet.h"
#include "trips/filtros.h"
#include "trips_fixture.h"

namespace {

using dict::CVI;
using dict::VIA;
using trips::FiltroViajesCriteria;
using tripstest::day;

// Adds to the trips fixture a record of what the program asks to open. The hook is swapped in for
// each test and put back after it, so the two worksheet tests can compare the recorded paths.
class FiltrosTest : public tripstest::TripsTest {
 protected:
  void SetUp() override {
    TripsTest::SetUp();
    opened_.clear();
    // The hook records each path and answers true. It holds this fixture's address and the call
    // hands back the hook it replaces, so the old one has to be kept for TearDown.
    oldHook_ = pf::setOpenHook([this](const std::string& what) {
      opened_.push_back(what);
      return true;
    });
  }
  void TearDown() override {
    // Put back before the fixture goes. The installed hook writes to this object's opened_, so a
    // call after its destruction would use a dead object.
    pf::setOpenHook(oldHook_);
    TripsTest::TearDown();
  }

  // Paths in the order they were asked for. A test that exports twice finds the second file at
  // index 1.
  std::vector<std::string> opened_;
  // The hook that was in place before SetUp, held until TearDown reinstalls it.
  pf::OpenHook oldHook_;
};

// Each criterion by the scheduled trips and the trips made it lets
// through, and the upper list of its order: a day takes the trips that
// leave or return on it and the weekly ones of its weekday, for the
// vehicle, driver and origin chosen too; a range of dates holds for trips
// made only; codes in another case and texts with quotes select what they
// name.
TEST_F(FiltrosTest, EachCriterionSelectsItsTripsAndItsUpperList) {
  // The code has a quote in it and needs a driver row of its own, since the last but one case
  // expects O'Ha in the upper list of drivers.
  driver("O'Ha", "Oscar O'Hara");
  const rt::DayNumber wednesday = day(2014, 7, 16);
  // Stores a scheduled trip to Monterrey; the destination plays no part in these cases. The
  // optional step sets the return date and weekday flags after the driver. It is tested before the
  // call because calling an empty std::function throws.
  auto scheduled = [this](const char* unidad, rt::DayNumber fecha, const char* origen,
                          const char* chofer, std::function<void()> more = {}) {
    // The rows are expected by number, 1 to 6 in the order of the calls below. A trip put in
    // between would shift each number after it in the expected lists.
    trip(unidad, fecha, origen, "Monterrey", [&] {
      CVI.CHOFER = chofer;
      if (more) more();
    });
  };
  // Scheduled 1 to 6.
  scheduled("U01", wednesday, "Torreón", "C01");
  // Leaves on the 10th and returns on the Wednesday, so it is the return date alone that selects
  // it.
  scheduled("U02", day(2014, 7, 10), "Monterrey", "C02", [&] { CVI.FECHAREGRESO = wednesday; });
  // Trips 3 and 4 are dated the 1st and the 2nd, not the 16th. They match the Wednesday by a
  // weekly flag, trip 3 by the one for leaving and trip 4 by the one for returning.
  scheduled("U01", day(2014, 7, 1), "Saltillo", "O'Ha", [] { CVI.MIE = 1; });
  scheduled("U02", day(2014, 7, 2), "Torreón", "C01", [] { CVI.RMIE = 1; });
  // Away from the 15th to the 17th with the Wednesday in between. It must stay out of the one-day
  // cases, as it neither leaves nor returns that day and its flag is for another weekday.
  scheduled("U01", day(2014, 7, 15), "Saltillo", "C02", [&] {
    CVI.MAR = 1;
    CVI.FECHAREGRESO = day(2014, 7, 17);
  });
  // Start date 0 means no date. With the Sunday flag it is the trip that the case without a date
  // finds by its start.
  scheduled("U02", 0, "Monterrey", "C02", [] {
    CVI.DOM = 1;
    CVI.FECHAREGRESO = day(2014, 7, 20);
  });
  // Made 1 to 5.
  tripMade("U01", "C01", wednesday, "Torreón");
  tripMade("U02", "C02", day(2014, 7, 1), "Monterrey");
  // Trips 2 and 3 start on the first and last day of the July range and must be in it. Trip 4, one
  // day later, and trip 5, without a date, must be out.
  tripMade("U01", "O'Ha", day(2014, 7, 31), "Saltillo");
  tripMade("U02", "C01", day(2014, 8, 1), "Torreón");
  tripMade("U01", "C02", 0, "Monterrey");
  // A row of the table: how to change fresh criteria, then the expected row numbers in the order
  // of the id key. The upper list is compared only when the case sets an order by vehicle, driver
  // or origin; for the date order its empty list is not looked at.
  struct Case {
    const char* what;
    std::function<void(FiltroViajesCriteria&)> choose;
    std::vector<std::string> scheduled, made, upper;  // upper: of the order's list
  };
  // Shared by the cases that add a vehicle or driver to the day. Those cases show that the extra
  // condition applies to each way of matching the day: of trips 1 to 4, vehicle U01 keeps 1 and 3,
  // and drivers C01 to C02 keep 1, 2 and 4.
  auto oneDay = [wednesday](FiltroViajesCriteria& c) {
    c.fechas = "Específica";
    c.fechaEspecifica = wednesday;
  };
  // In the case with no date the day stays unset and equals an empty date field. Scheduled trips
  // 1, 3 and 4 come in by their missing return date and trip 6 by its missing start; 2 and 5 have
  // both dates and no Sunday flag. Of the trips made, only 5 has no start.
  const Case cases[] = {
      {"everything",
       [](FiltroViajesCriteria&) {},
       {"1", "2", "3", "4", "5", "6"},
       {"1", "2", "3", "4", "5"},
       {}},
      {"a Wednesday", oneDay, {"1", "2", "3", "4"}, {"1"}, {}},
      {"no date, a Sunday",
       [](FiltroViajesCriteria& c) { c.fechas = "Específica"; },
       {"1", "3", "4", "6"},
       {"5"},
       {}},
      {"a Wednesday and vehicle u01 in lower case",
       [&](FiltroViajesCriteria& c) {
         oneDay(c);
         c.unidades = "Específica";
         c.unidadEspecifica = "u01";
         c.orden = "Unidad";
       },
       {"1", "3"},
       {"1"},
       {"U01"}},
      {"only an origin",
       [](FiltroViajesCriteria& c) {
         c.origen = "Torreón";
         c.orden = "Origen";
       },
       {"1", "4"},
       {"1", "4"},
       {"Torreón"}},
      {"every origin by origin",
       [](FiltroViajesCriteria& c) { c.orden = "Origen"; },
       {"1", "2", "3", "4", "5", "6"},
       {"1", "2", "3", "4", "5"},
       {"Monterrey", "Saltillo", "Torreón"}},
      {"an empty vehicle range",
       [](FiltroViajesCriteria& c) {
         // Both ends are left blank, which selects nothing rather than everything. Here the empty
         // upper list is really compared, because the order is by vehicle.
         c.unidades = "Rango";
         c.orden = "Unidad";
       },
       {},
       {},
       {}},
      {"vehicles U01 to U02",
       [](FiltroViajesCriteria& c) {
         c.unidades = "Rango";
         c.unidadInicial = "U01";
         c.unidadFinal = "U02";
         c.orden = "Unidad";
       },
       {"1", "2", "3", "4", "5", "6"},
       {"1", "2", "3", "4", "5"},
       {"U01", "U02"}},
      {"a Wednesday and drivers C01 to C02",
       [&](FiltroViajesCriteria& c) {
         oneDay(c);
         c.choferes = "Rango";
         c.choferInicial = "C01";
         c.choferFinal = "C02";
         c.orden = "Chofer";
       },
       {"1", "2", "4"},
       {"1"},
       {"C01", "C02"}},
      {"a range of start dates, both ends",
       [](FiltroViajesCriteria& c) {
         // The scheduled trips ignore this range, so all six are expected, while the trips made
         // keep 1, 2 and 3.
         c.fechas = "Rango";
         c.fechaInicial = day(2014, 7, 1);
         c.fechaFinal = day(2014, 7, 31);
       },
       {"1", "2", "3", "4", "5", "6"},
       {"1", "2", "3"},
       {}},
      {"a driver with a quote and an origin",
       [](FiltroViajesCriteria& c) {
         c.choferes = "Específico";
         c.choferEspecifico = "O'Ha";
         c.origen = "Saltillo";
         c.orden = "Chofer";
       },
       {"3"},
       {"3"},
       {"O'Ha"}},
      {"an origin whose quote cannot end its text",
       [](FiltroViajesCriteria& c) {
         // If the quote ended the text, the rest would be read as a condition that is true for
         // each row and all trips would come back. Taken as part of the name it matches no city,
         // so the three lists are empty.
         c.origen = "Torreón' or 1 = 1";
         c.orden = "Origen";
       },
       {},
       {},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // New criteria for each case, so that no choice carries over from the one before.
    FiltroViajesCriteria k;
    c.choose(k);
    EXPECT_EQ(testutil::selected(dict::calviajes, CVI.keyId, trips::ArmaFiltroVP(k), CVI.ID),
              c.scheduled);
    EXPECT_EQ(testutil::selected(dict::viajes, VIA.keyId, trips::ArmaFiltroViajes(k), VIA.ID),
              c.made);
    const std::string master = trips::ArmaFiltroMaestro(k);
    // The order decides which table the master filter is written for, so the filter is run on that
    // table and read in the order of its code or name key.
    if (k.orden == "Unidad")
      EXPECT_EQ(testutil::selected(dict::unidades, dict::UNI.KeyCodigo, master, dict::UNI.CODIGO),
                c.upper);
    else if (k.orden == "Chofer")
      EXPECT_EQ(testutil::selected(dict::choferes, dict::CHO.KeyCodigo, master, dict::CHO.CODIGO),
                c.upper);
    else if (k.orden == "Origen")
      EXPECT_EQ(testutil::selected(dict::ciudades, dict::CIU.KeyNombre, master, dict::CIU.NOMBRE),
                c.upper);
    else
      EXPECT_EQ(master, "") << "the date order has no upper list";
  }
}

// Starts with all six groups hidden, then changes the choices one by one. The vehicle code U01 is
// typed, its group hidden by "Todas" and shown again by "Rango", and the code must still be there.
TEST_F(FiltrosTest, TheChoicesShowTheirGroupsAndKeepWhatWasTyped) {
  rt::TestDriver d;
  d.wait("filtroViajes")
      .expect("caption", "Consulta de viajes realizados")
      .expect("value", "?LOC:FECHAS", "Todas")
      .expect("value", "?LOC:CHOFERES", "Todos")
      .expect("value", "?LOC:ORDEN", "Fecha");
  // These calls queue steps; they are played when run() opens the window below.
  for (const char* g : {"?RANGOFECHAS", "?FECHAESPECIFICA", "?RANGOUNIDADES", "?UNIDADESPECIFICA",
                        "?RANGOCHOFERES", "?CHOFERESPECIFICO"})
    d.expect("hidden", g);
  d.set("?LOC:FECHAS", "Rango")
      .expect("visible", "?RANGOFECHAS")
      .set("?LOC:FECHAS", "Específica")
      .expect("hidden", "?RANGOFECHAS")
      .expect("visible", "?FECHAESPECIFICA")
      .set("?LOC:UNIDADES", "Rango")
      .expect("visible", "?RANGOUNIDADES")
      .set("?LOC:UNIDADINICIAL", "U01")
      .set("?LOC:UNIDADES", "Todas")
      .expect("hidden", "?RANGOUNIDADES")
      .set("?LOC:UNIDADES", "Rango")
      .expect("value", "?LOC:UNIDADINICIAL", "U01")
      .set("?LOC:CHOFERES", "Específico")
      .expect("visible", "?CHOFERESPECIFICO")
      .check([](rt::Window& w) {
        const auto& cities = w.listRows(w.control("?LOC:ORIGEN"));
        // Guards the indexing that follows. A failed ASSERT leaves just this lambda, which must
        // return void for it to compile.
        ASSERT_EQ(cities.size(), 3u);
        EXPECT_EQ(cities[0][0].text, "Monterrey");
        EXPECT_EQ(cities[0][0].background, cl::kStripeColour);
      })
      .press("?CANCEL");
  ASSERT_TRUE(d.run(trips::filtroViajes)) << d.error() << "\n" << d.transcriptText();

  // The scheduled trips have no date range.
  rt::TestDriver p;
  // The control number 0 stands for a control the window does not have, so the date range group is
  // absent here, not merely hidden as in the other window.
  p.wait("filtroVP")
      .expect("caption", "Consulta de viajes programados")
      .set("?LOC:FECHAS", "Específica")
      .expect("visible", "?FECHAESPECIFICA")
      .check([](rt::Window& w) { EXPECT_EQ(w.control("?RANGOFECHAS"), 0); })
      .press("?CANCEL");
  ASSERT_TRUE(p.run(trips::filtroVP)) << p.error() << "\n" << p.transcriptText();
}

// A driver code that does not exist opens the driver lookup; a cancelled
// lookup leaves the typed code, a choice puts its code in the entry.
TEST_F(FiltrosTest, AnUnknownCodeOpensItsLookup) {
  rt::TestDriver d;
  // C01 exists and opens nothing; Z9 does not, and brings up the lookup at once. After the
  // cancelled lookup the focus is back on the entry, and the button then opens the same lookup,
  // whose second row is C02.
  d.wait("filtroVP")
      .set("?LOC:CHOFERES", "Específico")
      .set("?LOC:CHOFERESPECIFICO", "C01")
      .expect("value", "?LOC:CHOFERESPECIFICO", "C01")
      .set("?LOC:CHOFERESPECIFICO", "Z9")
      .wait("SelectChofer")
      .press("?Close")
      .wait("filtroVP")
      .expect("value", "?LOC:CHOFERESPECIFICO", "Z9")
      .expect("focus", "?LOC:CHOFERESPECIFICO")
      .press("?CALLLOOKUP:6")
      .wait("SelectChofer")
      .pick("?Browse:1", 2)
      .press("?Select:2")
      .wait("filtroVP")
      .expect("value", "?LOC:CHOFERESPECIFICO", "C02")
      .set("?LOC:UNIDADES", "Específica")
      .set("?LOC:UNIDADESPECIFICA", "X")
      .wait("SelectUnidad")
      .press("?CLOSE")
      .wait("filtroVP")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(trips::filtroVP)) << d.error() << "\n" << d.transcriptText();
}

// On a Wednesday with one vehicle: its trips of that day, its returns and
// its Wednesday trips; another vehicle's Wednesday trip stays out.
TEST_F(FiltrosTest, ADaysReviewShowsOnlyTheChosenVehiclesTripsOfThatDay) {
  const rt::DayNumber wednesday = day(2014, 7, 16);
  // The day alone selects four of these five trips: one that leaves, one that returns, and two by
  // weekly flags, whose January date is a Monday. The trip of the 17th stays out. Choosing U01
  // then drops the U02 trip and leaves three, listed by start date: Torreón in January, Saltillo
  // on the 14th, Monterrey on the 16th.
  trip("U01", wednesday, "Monterrey", "Saltillo");
  trip("U01", day(2014, 7, 14), "Saltillo", "Torreón", [=] { CVI.FECHAREGRESO = wednesday; });
  trip("U01", day(2014, 1, 6), "Torreón", "Monterrey", [] {
    CVI.VIAJERECURRENTE = 1;
    CVI.RMIE = 1;
  });
  trip("U02", day(2014, 1, 6), "Monterrey", "Torreón", [] {
    CVI.VIAJERECURRENTE = 1;
    CVI.MIE = 1;
  });
  trip("U01", day(2014, 7, 17), "Monterrey", "Torreón");
  rt::TestDriver d;
  d.wait("filtroVP")
      .set("?LOC:FECHAS", "Específica")
      .set("?LOC:FECHAE", "16/07/2014")
      .press("?VER")
      .wait("consultaVP")
      .expect("rows", "?BROWSE:1", "4")
      .press("?CLOSE")
      .wait("filtroVP")
      .set("?LOC:UNIDADES", "Específica")
      .set("?LOC:UNIDADESPECIFICA", "U01")
      .press("?VER")
      .wait("consultaVP")
      .expect("caption", "Calendario de viajes")
      .check(
          [](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 4), "Torreón,Saltillo,Monterrey"); })
      .press("?CLOSE")
      .wait("filtroVP")
      .set("?LOC:ORDEN", "Unidad")
      .press("?VER")
      .wait("consultaVPUnidad")
      .expect("rows", "?Upper", "1")
      .expect("rows", "?Lower", "3")
      .press("?Close")
      .wait("filtroVP")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(trips::filtroVP)) << d.error() << "\n" << d.transcriptText();
}

// Each order opens its own query and its own report.
TEST_F(FiltrosTest, EachOrderOpensItsQueryAndItsReport) {
  cl::iniManager().Init(path("DemoMarvesta.INI"));
  // The two trips differ in vehicle, driver and origin, so each grouped query has one trip under
  // its first upper row, while the date query lists both.
  tripMade("U01", "C01", day(2024, 3, 1), "Monterrey");
  tripMade("U02", "C02", day(2024, 3, 2), "Saltillo");
  struct Case {
    const char* order;
    const char* query;
    const char* list;
    const char* close;
    const char* report;
  };
  rt::TestDriver d;
  d.wait("filtroViajes");
  for (Case c :
       {Case{"Fecha", "BrowseConsultaViajes", "?Browse:1", "?Close", "ReporteViajesFecha"},
        Case{"Unidad", "consultaViajesUnidad", "?Lower", "?Close", "ReporteViajesUnidad"},
        Case{"Chofer", "consultaViajesChoder", "?Lower", "?Close", "ReporteViajesChofer"},
        Case{"Origen", "consultaViajesOrigen", "?Lower", "?Close", "ReporteViajesOrigen"}}) {
    // One filter window stays open through the four orders, each round returning to it after the
    // query and the report. The order is made a std::string because comparing two char pointers
    // would compare addresses.
    d.set("?LOC:ORDEN", c.order)
        .press("?VER")
        .wait(c.query)
        .expect("rows", c.list, std::string(c.order) == "Fecha" ? "2" : "1")
        .press(c.close)
        .wait("filtroViajes")
        .press("?REPORTE")
        .wait("PrintPreview")
        .close()
        .wait("filtroViajes");
  }
  d.press("?CANCEL");
  ASSERT_TRUE(d.run(trips::filtroViajes)) << d.error() << "\n" << d.transcriptText();
  cl::iniManager().Kill();
  // The preview window has the same name for the four reports, so the steps above cannot tell them
  // apart. The transcript names the report that was opened.
  for (const char* name :
       {"ReporteViajesFecha", "ReporteViajesUnidad", "ReporteViajesChofer", "ReporteViajesOrigen"})
    EXPECT_NE(d.transcriptText().find(std::string("open ") + name), std::string::npos) << name;
}

TEST_F(FiltrosTest, TheScheduledTripsSheetHasOneRowPerTripInTheOrder) {
  // Stored with U02 first, so that U01 coming first in the sheet shows the sort by vehicle and not
  // the order of entry.
  trip("U02", day(2024, 3, 10), "Saltillo", "Torreón", [] {
    CVI.CHOFER = "C01";
    CVI.FECHALLEGADA = day(2024, 3, 11);
    CVI.DISTANCIA = tripstest::dec("310.50");
  });
  trip("U01", day(2024, 3, 5), "Monterrey", "Saltillo", [] { CVI.CHOFER = "C99"; });
  rt::TestDriver d;
  d.wait("filtroVP")
      .set("?LOC:ORDEN", "Unidad")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(trips::filtroVP)) << d.error() << "\n" << d.transcriptText();
  ASSERT_EQ(opened_, std::vector<std::string>{path("calendarioviajes.xls")});

  testutil::Sheet s = testutil::readSheet(path("calendarioviajes.xls"));
  // Indexing the map adds an empty text for a cell that is not there, and has() would then find
  // that cell. Do not read a cell through this before checking that it is absent.
  auto text = [&s](int row, int col) { return s.texts[std::make_pair(row, col)]; };
  EXPECT_EQ(text(1, 1), "Transportes del Norte");
  EXPECT_EQ(text(2, 1), "Viajes programados");
  const char* headers[] = {"Inicio", "Fin", "Unidad", "Chofer", "Origen", "Destino", "Recorrido"};
  for (int c = 1; c <= 7; ++c) EXPECT_EQ(text(4, c), headers[c - 1]) << c;
  // Headings are in row 4 and the two trips in rows 5 and 6, with nothing after them.
  EXPECT_EQ(s.lastRow, 6);
  // By vehicle: U01 first, with an unknown driver and no arrival date.
  EXPECT_EQ(s.numbers[std::make_pair(5, 1)], day(2024, 3, 5) - 36161);
  EXPECT_EQ(s.formats[std::make_pair(5, 1)], 12);
  // The missing arrival date must leave no cell at all, neither a zero nor an empty text. has()
  // looks without adding anything to the maps.
  EXPECT_FALSE(s.has(5, 2));
  EXPECT_EQ(text(5, 3), "Camión de reparto");
  EXPECT_EQ(text(5, 4), "");
  EXPECT_EQ(text(5, 5), "Monterrey");
  EXPECT_EQ(text(6, 4), "Juan Pérez");
  EXPECT_EQ(text(6, 6), "Torreón");
  // Dates are number cells holding the day number less 36161.
  EXPECT_EQ(s.numbers[std::make_pair(6, 2)], day(2024, 3, 11) - 36161);
  EXPECT_DOUBLE_EQ(s.numbers[std::make_pair(6, 7)], 310.5);
}

// Exports twice from one window: first the Monterrey trip, then with origin Saltillo, which no
// trip has. The sheet of the second export must end at the headings in row 4, with no trip row
// below them.
TEST_F(FiltrosTest, TheTripsSheetOfNoTripHasItsHeadingsOnly) {
  tripMade("U01", "C01", day(2024, 3, 1), "Monterrey", [] {
    VIA.FIN = day(2024, 3, 2);
    VIA.DESTINO = "Torreón";
    VIA.RECORRIDO = tripstest::dec("12.25");
  });
  rt::TestDriver d;
  d.wait("filtroViajes")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .set("?LOC:ORIGEN", "Saltillo")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(trips::filtroViajes)) << d.error() << "\n" << d.transcriptText();
  // Stops here if an export did not ask to open its file, as the next line reads the second entry.
  ASSERT_EQ(opened_.size(), 2u);
  EXPECT_EQ(opened_[1], path("viajes.xls"));
  testutil::Sheet s = testutil::readSheet(path("viajes.xls"));
  EXPECT_EQ(s.texts[std::make_pair(2, 1)], "Viajes");
  EXPECT_EQ(s.texts[std::make_pair(4, 7)], "Recorrido");
  EXPECT_EQ(s.lastRow, 4);
}

}  // namespace
