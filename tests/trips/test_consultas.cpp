// The trip queries: the order name's sort, the filter kept after a change
// through the form, and the lists that follow the master row and the
// selected trip down to its stop-overs.

#include <gtest/gtest.h>

#include <string>

#include "trips/consultas.h"
#include "trips_fixture.h"

namespace {

using dict::CVI;
using tripstest::day;

class ConsultasTest : public tripstest::TripsTest {
 protected:
  // U01: two trips, the first from Torreón with two stop-overs; U02: one
  // trip with no driver row; Carla's vehicle U03 has none.
  void calendar() {
    const long a = trip("U01", day(2024, 3, 12), "Torreón", "Monterrey", [] {
      CVI.CHOFER = "C01";
      CVI.NOTAS = "Primera";
    });
    stopOver(a, "Saltillo");
    stopOver(a, "Monterrey");
    trip("U01", day(2024, 3, 14), "Monterrey", "Saltillo", [] { CVI.CHOFER = "C02"; });
    trip("U02", day(2024, 3, 10), "Saltillo", "Torreón", [] { CVI.CHOFER = "C99"; });
    vehicle("U03", "Pipa", "KILOMETROS");
  }
};

TEST_F(ConsultasTest, TheQueryByOrderSortsByTheNamedColumnAndFollowsTheTrip) {
  calendar();
  rt::TestDriver d;
  d.wait("consultaVP")
      .expect("label", "?TAB:2", "Por Unidad")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?BROWSE:1", 2), "U01,U01,U02");
        EXPECT_EQ(column(w, "?LIST", 0), "Saltillo,Monterrey");
      })
      .expect("value", "?CHO:NOMBRE", "Juan Pérez")
      .pick("?BROWSE:1", 3)
      .expect("rows", "?LIST", "0")
      .expect("value", "?CHO:NOMBRE", "")
      .expect("hidden", "?CHANGE:3")
      .pick("?BROWSE:1", 1)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?LIST", 0), "Saltillo,Monterrey"); })
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { trips::consultaVP("Unidad", ""); })) << d.error();
}

// A trip changed so that the filter no longer takes it leaves the list;
// with the last one gone the stop-overs and the details are blank.
TEST_F(ConsultasTest, ADoubleClickChangesATripAndTheFilterStillHolds) {
  calendar();
  rt::TestDriver d;
  d.wait("consultaVP")
      .expect("rows", "?BROWSE:1", "1")
      .expect("rows", "?LIST", "2")
      .activate("?BROWSE:1", 1)
      .wait("Updatecalviajes")
      .expect("caption", "Modificaciones")
      .set("?CVI:ORIGEN", "Saltillo")
      .press("?OK")
      .wait("consultaVP")
      .expect("rows", "?BROWSE:1", "0")
      .expect("rows", "?LIST", "0")
      .expect("value", "?CVI:NOTAS", "")
      .expect("disabled", "?VIEW:2")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { trips::consultaVP("Fecha", "cvi:Origen = 'Torreón'"); })) << d.error();
  EXPECT_EQ(trips("ORIGEN = 'Saltillo'"), 2);
}

// Master row, its trips, the selected trip's stop-overs: each follows the
// one before, and a vehicle without trips leaves the other two empty.
TEST_F(ConsultasTest, TheGroupedQueryFollowsTheVehicleThenTheTrip) {
  calendar();
  rt::TestDriver d;
  d.wait("consultaVPUnidad")
      .expect("rows", "?Upper", "3")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Lower", 2), "Torreón,Monterrey");
        EXPECT_EQ(column(w, "?LIST", 0), "Saltillo,Monterrey");
      })
      .expect("value", "?CVI:NOTAS", "Primera")
      .pick("?Lower", 2)
      .expect("rows", "?LIST", "0")
      .expect("value", "?CHO:NOMBRE", "Ana López")
      .pick("?Upper", 3)
      .expect("rows", "?Lower", "0")
      .expect("rows", "?LIST", "0")
      .expect("value", "?CHO:NOMBRE", "")
      .pick("?Upper", 1)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?LIST", 0), "Saltillo,Monterrey"); })
      .press("?Close");
  ASSERT_TRUE(d.run([] { trips::consultaVPUnidad("", ""); })) << d.error();
}

TEST_F(ConsultasTest, TheTripsMadeFollowTheirDriverWithinTheFilter) {
  tripMade("U01", "C01", day(2024, 3, 1), "Monterrey");
  tripMade("U02", "C01", day(2024, 4, 1), "Saltillo");
  tripMade("U02", "C02", day(2024, 3, 5), "Torreón");
  rt::TestDriver d;
  d.wait("consultaViajesChoder")
      .expect("rows", "?Upper", "2")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?Lower", 4), "Monterrey"); })
      .pick("?Upper", 2)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?Lower", 4), "Torreón"); })
      .press("?Close");
  ASSERT_TRUE(d.run([] {
    trips::consultaViajesChoder("via:Inicio < " + std::to_string(day(2024, 3, 31)), "");
  })) << d.error();
}

// The sort text of "Origen" is written in lower case; the column is found
// all the same. "Ver" views the trip, a double click changes it.
TEST_F(ConsultasTest, TheTripsMadeQuerySortsByOriginAndOpensTheTripForm) {
  tripMade("U01", "C01", day(2024, 3, 1), "Torreón");
  tripMade("U02", "C99", day(2024, 3, 2), "Monterrey");
  tripMade("U99", "C02", day(2024, 3, 3), "Saltillo");
  rt::TestDriver d;
  d.wait("BrowseConsultaViajes")
      .expect("label", "?Tab:1", "Por Origen")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Browse:1", 6), "Monterrey,Saltillo,Torreón");
        EXPECT_EQ(column(w, "?Browse:1", 3), "Camioneta,,Camión de reparto");
        EXPECT_EQ(column(w, "?Browse:1", 5), ",Ana López,Juan Pérez");
      })
      .press("?View:2")
      .wait("UpdateViajes")
      .expect("caption", "Consulta")
      .expect("value", "?VIA:ORIGEN", "Monterrey")
      .press("?OK")
      .wait("BrowseConsultaViajes")
      .activate("?Browse:1", 3)
      .wait("UpdateViajes")
      .expect("caption", "Modificaciones")
      .press("?CANCEL")
      .wait("BrowseConsultaViajes")
      .press("?Close");
  ASSERT_TRUE(d.run([] { trips::BrowseConsultaViajes("Origen", ""); })) << d.error();
}

}  // namespace
