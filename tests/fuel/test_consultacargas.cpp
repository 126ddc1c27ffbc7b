// The fuel-load queries by vehicle, station and fuel: the upper list under
// its own condition and the master filter, the lower list following its
// current row under the detail filter, and the sums.

#include <gtest/gtest.h>

#include <string>

#include "dictionary/codelists.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/consultacargas.h"
#include "fuel/filtrocargas.h"
#include "fuel/registerfuel.h"
#include "fuel_fixture.h"
#include "runtime/datetime.h"
#include "runtime/testdriver.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace {

using dict::CAR;
using dict::COM;
using dict::UNI;
using rt::Decimal;

// Five loads are stored against a few vehicles, stations and fuels, and each query window is
// checked for the link between its lists: the row chosen in ?Upper decides which loads ?Lower
// shows and what they add up to. A query takes two conditions, the first limiting the loads and
// the second the upper rows. Loads are recognised by folio, which follows the order of the table
// in SetUp, and sums() compares the folios and the total together. The last test opens the windows
// by name instead of by direct call.
rt::DayNumber day(int y, int m, int d) { return *rt::dateFromYmd(y, m, d); }

class ConsultaCargasTest : public fueltest::FuelQueryTest {
 protected:
  void SetUp() override {
    FuelQueryTest::SetUp();
    // C03 gets no load, so the tests can see the lower list become empty for a vehicle that is
    // itself listed.
    for (const char* v : {"A01", "B02", "C03"})
      add(dict::unidades, [v] {
        UNI.CODIGO = v;
        UNI.DESCRIPCION = std::string("Unidad ") + v;
        UNI.MEDICION = "KILOMETROS";
      });
    struct Company {
      const char* code;
      const char* kind;
    };
    // T01 is a company of another kind and must stay out of the list of stations.
    for (Company c : {Company{"G01", "GASOLINERA"}, Company{"T01", "TALLER"}})
      add(dict::companias, [c] {
        COM.CODIGO = c.code;
        COM.NOMBRE = std::string("Empresa ") + c.code;
        COM.TIPO = c.kind;
      });
    for (const char* f : {"DIESEL", "MAGNA"})
      add(dict::TipoCombustible, [f] {
        // Both fuels carry the same TIPO; CONCEPTO tells them apart, and it is the text that the
        // loads repeat.
        dict::TIP2.TIPO = Decimal(1550);
        dict::TIP2.CONCEPTO = f;
      });
    struct Load {
      const char* unit;
      const char* fuel;
      rt::DayNumber date;
      int amount;
    };
    // Loads 1 and 2 lie on the first and last day of January and load 3 on the day after, which
    // tests both ends of a date range. Load 5 names no vehicle, so it belongs to no row of the
    // vehicle query but still counts for its station and its fuel.
    const Load loads[] = {{"A01", "DIESEL", day(2014, 1, 1), 100},
                          {"A01", "MAGNA", day(2014, 1, 31), 250},
                          {"A01", "DIESEL", day(2014, 2, 1), 400},
                          {"B02", "DIESEL", day(2014, 1, 12), 70},
                          {"", "DIESEL", day(2014, 1, 13), 9}};
    for (const Load& l : loads)
      add(dict::cargas, [&l] {
        CAR.FECHA = l.date;
        CAR.UNIDAD = l.unit;
        CAR.ESTACION = "G01";
        CAR.COMBUSTIBLE = l.fuel;
        CAR.CANTIDAD = Decimal(1);
        CAR.IMPORTE = Decimal(l.amount);
      });
  }
  // The folios come joined by commas and the total as shown on screen, so no loads means "" and
  // "0.00".
  static void sums(rt::Window& w, const char* rows, const char* total) {
    EXPECT_EQ(column(w, "?Lower", 0), rows);
    EXPECT_EQ(w.screenText(w.control("?LOC:TOTAL2")), total);
  }
};

TEST_F(ConsultaCargasTest, ByVehicleTheLowerListFollowsTheUpperRow) {
  // Both bounds are included: loads 1 and 2 stay and load 3 of 1 February drops out, so A01 shows
  // 100 + 250 = 350.00 and not 750.00.
  const std::string january = "car:Fecha >= 77801 and car:Fecha <= 77831";
  rt::TestDriver d;
  d.wait("consultaCargasUnidad")
      .expect("value", "?Tab:1", "Por unidad")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Upper", 0), "A01,B02,C03");
        sums(w, "1,2", "350.00");
      })
      .pick("?Upper", 2)
      .check([](rt::Window& w) { sums(w, "4", "70.00"); })
      .pick("?Upper", 3)
      .check([](rt::Window& w) { sums(w, "", "0.00"); })
      .press("?Close");
  ASSERT_TRUE(d.run([&] { fuel::consultaCargasUnidad(january, ""); })) << d.error();
}

TEST_F(ConsultaCargasTest, AnEmptyUpperListShowsNoLoads) {
  // The vehicle buffer still names a vehicle with loads.
  UNI.CODIGO = "A01";
  rt::TestDriver d;
  d.wait("consultaCargasUnidad")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Upper", 0), "");
        sums(w, "", "0.00");
      })
      .press("?Close");
  // The second condition matches no vehicle while the first lets all loads through, so the empty
  // lower list can only come from the lack of an upper row.
  ASSERT_TRUE(d.run([] { fuel::consultaCargasUnidad("", "UNI:Codigo = 'ZZZ'"); })) << d.error();
}

TEST_F(ConsultaCargasTest, StationsAreOnlyFuelStationsAndFuelsTheirCodeList) {
  rt::TestDriver d;
  d.wait("consultaCargasEstacion")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Upper", 0), "G01");
        // The station's total takes in the load without a vehicle: 100 + 250 + 400 + 70 + 9 =
        // 829.00.
        sums(w, "1,2,3,4,5", "829.00");
      })
      .press("?Close");
  ASSERT_TRUE(d.run([] { fuel::consultaCargasEstacion("", ""); })) << d.error();
  // One set of criteria yields both conditions, so the upper list shrinks to MAGNA and the lower
  // one to load 2 with its 250.00.
  fuel::FiltroCargasCriteria c;
  c.combustible = "MAGNA";
  c.orden = "Combustible";
  rt::TestDriver f;
  f.wait("consultaCargasCombustible")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Upper", 0), "MAGNA");
        sums(w, "2", "250.00");
      })
      .press("?Close");
  ASSERT_TRUE(f.run([&] {
    fuel::consultaCargasCombustible(fuel::detailFilter(c), fuel::masterFilter(c));
  })) << f.error();
}

// Both families: the fuel-load and the efficiency windows.
TEST_F(ConsultaCargasTest, TheQueriesOpenByTheirNames) {
  // The procedures must be registered before CallProcedure can find them by name.
  fuel::RegisterFuelProcedures();
  struct Case {
    const char* name;
    const char* close;
  };
  const Case cases[] = {{"filtroCargas", "?CANCEL"},
                        {"BrowseConsultaCargas", "?Close"},
                        {"consultaCargasUnidad", "?Close"},
                        {"consultaCargasEstacion", "?Close"},
                        {"consultaCargasCombustible", "?Close"},
                        {"filtroRendimiento", "?CANCEL"},
                        {"BrowseConsultaRendimiento", "?Close"},
                        {"consultaRendimientoUnidad", "?Close"},
                        {"consultaRendimientoEstacion", "?Close"},
                        {"consultaRendimientoCombustible", "?Close"}};
  // EXPECT lets the loop go on after a name that fails, so one run reports all the windows that do
  // not open, each with its name.
  for (const Case& c : cases) {
    rt::TestDriver d;
    d.wait(c.name).press(c.close);
    EXPECT_TRUE(d.run([&c] { EXPECT_NE(cl::CallProcedure(c.name, 0), -1); }))
        << c.name << ": " << d.error();
  }
}

}  // namespace
