// A stop's place that is no city yet opens the city form only for a user
// who may add cities (option 5): any other right on the cities, or none,
// leaves the place empty and adds no city.

#include <gtest/gtest.h>

#include "trips/updateviajes.h"
#include "trips_fixture.h"

namespace {

using tripstest::day;

constexpr int kTripsOption = 18;
constexpr int kCitiesOption = 5;

class StopCityRightsTest : public tripstest::TripsTest {};

TEST_F(StopCityRightsTest, OnlyTheAddRightOnTheCitiesOpensTheCityForm) {
  const long id = tripMade("U01", "C01", day(2024, 3, 1), "Monterrey");
  struct Case {
    const char* who;
    shell::RightFlags* right;  // on the cities; nullptr: none
    bool administrator;
    bool opens;
  };
  const Case cases[] = {
      {"add only", &shell::CanAdd, false, true},
      {"change only", &shell::CanChange, false, false},
      {"view only", &shell::CanView, false, false},
      {"delete only", &shell::CanDelete, false, false},
      {"none", nullptr, false, false},
      {"administrator", nullptr, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    shell::ResetSession();
    shell::IsAdministrator = c.administrator ? 1 : 0;
    for (shell::RightFlags* r :
         {&shell::CanAdd, &shell::CanChange, &shell::CanDelete, &shell::CanView})
      (*r)[kTripsOption] = 1;
    shell::OptionAllowed[kTripsOption] = 1;
    if (c.right) {
      (*c.right)[kCitiesOption] = 1;
      shell::OptionAllowed[kCitiesOption] = 1;
    }
    rt::TestDriver d;
    d.wait("UpdateViajes").press("?Insert").wait("UpdateEscalas").set("?VIP:LUGAR", "Zacatecas");
    if (c.opens)
      d.wait("UpdateCiudades")
          .expect("value", "?CIU:NOMBRE", "Zacatecas")
          .press("?CANCEL")
          .wait("UpdateEscalas");
    d.expect("value", "?VIP:LUGAR", "")
        .expect("focus", "?VIP:LUGAR")
        .press("?CANCEL")
        .wait("UpdateViajes")
        .press("?CANCEL");
    ASSERT_TRUE(d.run([this, id] {
      cl::FileManager& fm = cl::access(dict::viajes);
      fm.Open();
      ASSERT_TRUE(storedTripMade(id));
      cl::RequestCode = cl::ChangeRecord;
      trips::UpdateViajes();
      fm.Close();
    })) << d.error()
        << "\n"
        << d.transcriptText();
    EXPECT_EQ(rows(tripstest::kCiudades, "ciudades", "NOMBRE = 'Zacatecas'"), 0);
  }
}

}  // namespace
