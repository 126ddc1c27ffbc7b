// The efficiency queries by vehicle, station and fuel: the upper list under
// its own condition and the master filter, the lower list of the full-tank
// loads of its current row with their stored efficiency and no sums.

#include <gtest/gtest.h>

#include <string>

#include "fuel/consultacargas.h"
#include "fuel/filtrocargas.h"
#include "fuel_fixture.h"
#include "runtime/testdriver.h"

namespace {

using fuel::FiltroCargasCriteria;

// The trailing space belongs to the text: fuel::detailFilterRendimiento returns exactly this
// string when no other condition is set. Tests that open a query directly pass it in place of a
// filter built from criteria.
constexpr const char* kFullTank = "CAR:TanqueLleno ";

class ConsultaRendimientoTest : public fueltest::RendimientoTest {
 protected:
  // Column 0 of the lower list is the folio in the three queries tested here, so the result is the
  // current upper row's loads as folios joined by commas, or an empty string when it has none.
  static std::string lower(rt::Window& w) { return column(w, "?Lower", 0); }
};

TEST_F(ConsultaRendimientoTest, ByVehicleTheLowerListFollowsTheUpperRow) {
  rt::TestDriver d;
  d.wait("filtroRendimiento")
      .set("?LOC:ORDEN", "Unidad")
      .press("?VER")
      .wait("consultaRendimientoUnidad")
      .expect("caption", "Rendimientos de combustible")
      .expect("value", "?Tab:1", "Por unidad")
      .check([](rt::Window& w) {
        // A'1 sorts before A01 because the apostrophe comes before the digit 0. It is the current
        // row at the opening, so the lower list already shows its load 4.
        EXPECT_EQ(column(w, "?Upper", 0), "A'1,A01,B02,C03");
        EXPECT_EQ(lower(w), "4");
        EXPECT_EQ(w.control("?LOC:TOTAL1"), 0) << "no sums";
        // Folio, date, fuel, station and efficiency.
        const auto rows = w.listRows(w.control("?Lower"));
        // ASSERT leaves just this lambda, and it must pass before rows[0] is indexed.
        ASSERT_EQ(rows.size(), 1u);
        ASSERT_EQ(rows[0].size(), 5u);
        EXPECT_EQ(rows[0][3].text, "Gasolinera Centro");
        EXPECT_EQ(rows[0][4].text, "7.00");
      })
      .pick("?Upper", 2)
      .check([](rt::Window& w) {
        EXPECT_EQ(lower(w), "1,3");
        EXPECT_EQ(column(w, "?Lower", 4), "8.50,9.25");
      })
      // A fuel outside the code list is still listed under its vehicle.
      .pick("?Upper", 3)
      .check([](rt::Window& w) {
        EXPECT_EQ(lower(w), "5,6");
        EXPECT_EQ(column(w, "?Lower", 2), "PREMIUM,DIESEL");
      })
      .pick("?Upper", 4)
      .check([](rt::Window& w) { EXPECT_EQ(lower(w), ""); })
      .press("?Close")
      .wait("filtroRendimiento")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(fuel::filtroRendimiento)) << d.error();
}

// The two texts work on different lists: masterFilter(c) narrows the vehicles to B02, while
// detailFilterRendimiento(c) gives the lower list the same vehicle plus the full-tank condition.
TEST_F(ConsultaRendimientoTest, TheMasterFilterLimitsTheVehicles) {
  FiltroCargasCriteria c;
  c.orden = "Unidad";
  c.unidades = "Específica";
  c.unidadEspecifica = "B02";
  rt::TestDriver d;
  d.wait("consultaRendimientoUnidad")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Upper", 0), "B02");
        EXPECT_EQ(lower(w), "5,6");
      })
      .press("?Close");
  ASSERT_TRUE(d.run([&c] {
    fuel::consultaRendimientoUnidad(fuel::detailFilterRendimiento(c), fuel::masterFilter(c));
  })) << d.error();
}

TEST_F(ConsultaRendimientoTest, AnEmptyUpperListShowsNoLoads) {
  // The vehicle buffer still names a vehicle with full-tank loads.
  dict::UNI.CODIGO = "A01";
  rt::TestDriver d;
  d.wait("consultaRendimientoUnidad")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Upper", 0), "");
        EXPECT_EQ(lower(w), "");
      })
      .press("?Close");
  // No vehicle has the code ZZZ, so the upper list has no current row. A lower list tied to the
  // record buffer instead of that row would show A01's loads 1 and 3.
  ASSERT_TRUE(d.run([] { fuel::consultaRendimientoUnidad(kFullTank, "UNI:Codigo = 'ZZZ'"); }))
      << d.error();
}

// The range A to Z takes in T01 as well as G01 and G02, so the company's kind has to keep the
// workshop out. Load 6, filled there, appears under neither station.
TEST_F(ConsultaRendimientoTest, StationsAreOnlyFuelStationsWhateverTheRange) {
  // A code range that covers the workshop T01.
  FiltroCargasCriteria c;
  c.orden = "Estación";
  c.estaciones = "Rango";
  c.estacionInicial = "A";
  c.estacionFinal = "Z";
  rt::TestDriver d;
  d.wait("consultaRendimientoEstacion")
      .expect("caption", "Rendimiento de combustible")
      .expect("value", "?Tab:1", "Por estación")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Upper", 0), "G01,G02");
        EXPECT_EQ(lower(w), "1,4");
        EXPECT_EQ(column(w, "?Lower", 4), "8.50,7.00");
      })
      .pick("?Upper", 2)
      .check([](rt::Window& w) {
        EXPECT_EQ(lower(w), "3,5");
        EXPECT_EQ(column(w, "?Lower", 3), "MAGNA,PREMIUM");
      })
      .press("?Close");
  ASSERT_TRUE(d.run([&c] {
    fuel::consultaRendimientoEstacion(fuel::detailFilterRendimiento(c), fuel::masterFilter(c));
  })) << d.error();
}

// Load 5 carries PREMIUM, which the code list lacks. It is missing from both DIESEL (1, 4, 6) and
// MAGNA (3), though the query by vehicle lists it under B02.
TEST_F(ConsultaRendimientoTest, AFuelOutsideTheCodeListIsUnderNoFuel) {
  FiltroCargasCriteria c;
  c.orden = "Combustible";
  rt::TestDriver d;
  d.wait("consultaRendimientoCombustible")
      .expect("caption", "Rendimientos")
      .expect("value", "?Tab:1", "Por tipo de combustible")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Upper", 0), "DIESEL,MAGNA");
        EXPECT_EQ(lower(w), "1,4,6");
        EXPECT_EQ(column(w, "?Lower", 3), "8.50,7.00,5.50");
      })
      .pick("?Upper", 2)
      .check([](rt::Window& w) { EXPECT_EQ(lower(w), "3"); })
      .press("?Close");
  ASSERT_TRUE(d.run([&c] {
    fuel::consultaRendimientoCombustible(fuel::detailFilterRendimiento(c), fuel::masterFilter(c));
  })) << d.error();
}

// Ascending by date gives 1,3, the order before the click, so the second click to 3,1 is what
// proves the sort. Losing the vehicle filter would bring in loads 4, 5 and 6.
TEST_F(ConsultaRendimientoTest, AHeaderSortOfTheLowerListKeepsBothFilters) {
  rt::TestDriver d;
  d.wait("consultaRendimientoUnidad")
      .pick("?Upper", 2)
      .check([](rt::Window& w) {
        std::string err;
        EXPECT_TRUE(w.clickHeader(w.control("?Lower"), 2, &err)) << err;
      })
      .check([](rt::Window& w) { EXPECT_EQ(lower(w), "1,3"); })
      .check([](rt::Window& w) {
        std::string err;
        EXPECT_TRUE(w.clickHeader(w.control("?Lower"), 2, &err)) << err;
      })
      .check([](rt::Window& w) { EXPECT_EQ(lower(w), "3,1"); })
      .press("?Close");
  ASSERT_TRUE(d.run([] { fuel::consultaRendimientoUnidad(kFullTank, ""); })) << d.error();
}

}  // namespace
