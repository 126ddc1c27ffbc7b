// The form of a trip made and its stop form: the working date of a new
// trip, stops of a trip not saved yet, what a change leaves alone, the
// history key, and a place that is no city yet.

#include <gtest/gtest.h>

#include "trips/updateviajes.h"
#include "trips_fixture.h"

namespace {

using dict::VIA;
using dict::VIP;
using tripstest::day;
using tripstest::dec;

class UpdateViajesTest : public tripstest::TripsTest {
 protected:
  static void run(int request) {
    cl::RequestCode = request;
    trips::UpdateViajes();
  }
  std::function<void()> open(long id, int request) {
    return [this, id, request] {
      cl::FileManager& fm = cl::access(dict::viajes);
      fm.Open();
      ASSERT_TRUE(storedTripMade(id));
      run(request);
      fm.Close();
    };
  }
};

TEST_F(UpdateViajesTest, ANewTripStartsOnTheWorkingDateAndTakesItsStops) {
  rt::TestDriver d;
  d.wait("UpdateViajes")
      .expect("caption", "Nuevo ")
      .expect("value", "?VIA:INICIO", "14/03/2024")
      .expect("value", "?VIA:KILOMETRAJE", "0.00")
      .expect("rows", "?ListParadas", "0")
      .set("?VIA:UNIDAD", "U02")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .expect("value", "?UNI:MEDICION", "MILLAS")
      .set("?VIA:CHOFER", "C02")
      .expect("value", "?CHO:NOMBRE", "Ana López")
      .set("?VIA:HORA", "06:45")
      .set("?VIA:KILOMETRAJE", "12,500")
      .set("?VIA:ORIGEN", "Saltillo")
      .press("?Insert")
      .wait("UpdateEscalas")
      .expect("caption", "Nuevo registro")
      .expect("value", "?VIP:FECHA", "")
      .set("?VIP:FECHA", "14/03/2024")
      .set("?VIP:HORA", "09:00")
      .set("?VIP:LUGAR", "Monterrey")
      .set("?VIP:KILOMETRAJE", "12610.5")
      .press("?OK")
      .wait("UpdateViajes")
      .expect("row", "?ListParadas", "1: 14/03/2024 | 09:00 | Monterrey | 12,610.50")
      .select("?OK")
      .key(rt::KeyEnter);
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(storedTripMade(1));
  EXPECT_EQ(VIA.UNIDAD.get(), "U02");
  EXPECT_EQ(VIA.CHOFER.get(), "C02");
  EXPECT_EQ(VIA.INICIO.get(), day(2024, 3, 14));
  EXPECT_EQ(VIA.KILOMETRAJE.get(), dec("12500"));
  EXPECT_EQ(VIA.ORIGEN.get(), "Saltillo");
  EXPECT_EQ(VIA.FIN.get(), 0);
  EXPECT_EQ(VIA.RECORRIDO.get(), dec("0"));
  EXPECT_EQ(stopsOf(1), std::vector<std::string>{"Monterrey|12610.50"});
}

// Cancel never asks; the reserved trip goes with the stops added to it.
TEST_F(UpdateViajesTest, CancellingANewTripLeavesNeitherTheTripNorItsStops) {
  rt::TestDriver d;
  d.wait("UpdateViajes")
      .set("?VIA:UNIDAD", "U01")
      .press("?Insert")
      .wait("UpdateEscalas")
      .set("?VIP:LUGAR", "Saltillo")
      .press("?OK")
      .wait("UpdateViajes")
      .expect("rows", "?ListParadas", "1")
      .press("?CANCEL");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(tripsMade(), 0);
  EXPECT_EQ(stops(), 0);
}

// The end date, destination and distance run are not on the form: a change
// keeps what is stored. A missing vehicle shows blank.
TEST_F(UpdateViajesTest, AChangeKeepsTheFieldsTheFormDoesNotShow) {
  const long id = tripMade("U09", "C01", day(2024, 3, 1), "Monterrey", [] {
    VIA.FIN = day(2024, 3, 3);
    VIA.DESTINO = "Torreón";
    VIA.RECORRIDO = dec("330.25");
  });
  rt::TestDriver d;
  d.wait("UpdateViajes")
      .expect("caption", "Modificaciones")
      .expect("value", "?UNI:DESCRIPCION", "")
      .expect("value", "?CHO:NOMBRE", "Juan Pérez")
      .set("?VIA:UNIDAD", "U01")
      .expect("value", "?UNI:MEDICION", "KILOMETROS")
      .set("?VIA:HORA", "08:00")
      .press("?OK");
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(storedTripMade(id));
  EXPECT_EQ(VIA.UNIDAD.get(), "U01");
  EXPECT_EQ(VIA.HORA.get(), tripstest::hhmm(8, 0));
  EXPECT_EQ(VIA.FIN.get(), day(2024, 3, 3));
  EXPECT_EQ(VIA.DESTINO.get(), "Torreón");
  EXPECT_EQ(VIA.RECORRIDO.get(), dec("330.25"));
}

TEST_F(UpdateViajesTest, AViewSavesNothingAndItsStopsButtonsOpenNoForm) {
  const long id = tripMade("U01", "C01", day(2024, 3, 1), "Monterrey");
  stop(id, day(2024, 3, 1), "Saltillo", "100");
  rt::TestDriver d;
  d.wait("UpdateViajes")
      .expect("caption", "Consulta")
      .set("?VIA:ORIGEN", "Torreón")
      .press("?Insert")
      .pick("?ListParadas", 1)
      .press("?Change")
      .activate("?ListParadas", 1)
      .expect("rows", "?ListParadas", "1")
      .press("?OK");
  ASSERT_TRUE(d.run(open(id, cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  ASSERT_TRUE(storedTripMade(id));
  EXPECT_EQ(VIA.ORIGEN.get(), "Monterrey");
  EXPECT_EQ(stops(), 1);

  // A stop viewed: its fields read-only, its calendar off.
  stop(id, day(2024, 3, 2), "Torreón", "200");
  rt::TestDriver v;
  v.wait("UpdateEscalas").expect("caption", "Consulta").expect("disabled", "?CALENDAR");
  for (const char* c : {"?VIP:FECHA", "?VIP:HORA", "?VIP:LUGAR", "?VIP:KILOMETRAJE"})
    v.expect("readonly", c);
  v.press("?OK");
  ASSERT_TRUE(v.run([] {
    cl::RequestCode = cl::ViewRecord;
    trips::UpdateEscalas();
  })) << v.error()
      << "\n"
      << v.transcriptText();
}

// The stop form asks before it drops a changed stop, and Enter never
// accepts it.
TEST_F(UpdateViajesTest, TheStopFormAsksBeforeDroppingAChangeAndEnterMovesOn) {
  const long id = tripMade("U01", "C01", day(2024, 3, 1), "Monterrey");
  stop(id, day(2024, 3, 1), "Saltillo", "100");
  rt::TestDriver d;
  d.wait("UpdateViajes")
      .pick("?ListParadas", 1)
      .press("?Change")
      .wait("UpdateEscalas")
      .set("?VIP:KILOMETRAJE", "150")
      .select("?OK")
      .key(rt::KeyEnter)
      .expect("focus", "?CANCEL")
      .press("?CANCEL")
      .answer("No", "¿Desea Ud.cancelar?")
      .expect("value", "?VIP:KILOMETRAJE", "150.00")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .wait("UpdateViajes")
      .expect("row", "?ListParadas", "1: 01/03/2024 |  | Saltillo | 100.00")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(stopsOf(id), std::vector<std::string>{"Saltillo|100.00"});
}

// Ctrl+' in the trip form and Ctrl+H in the stop form give the values the
// form held the last time it was completed (in this run of the program).
TEST_F(UpdateViajesTest, TheHistoryKeysRepeatTheLastCompletedTripAndStop) {
  rt::TestDriver first;
  first.wait("UpdateViajes")
      .set("?VIA:UNIDAD", "U02")
      .set("?VIA:ORIGEN", "Torreón")
      .press("?Insert")
      .wait("UpdateEscalas")
      .set("?VIP:LUGAR", "Saltillo")
      .press("?OK")
      .wait("UpdateViajes")
      .press("?OK");
  ASSERT_TRUE(first.run([] { run(cl::InsertRecord); })) << first.error();

  rt::TestDriver again;
  again.wait("UpdateViajes")
      .select("?VIA:UNIDAD")
      .key(rt::KeyCtrlQuote)
      .expect("value", "?VIA:UNIDAD", "U02")
      .select("?VIA:ORIGEN")
      .key(rt::KeyCtrlQuote)
      .expect("value", "?VIA:ORIGEN", "Torreón")
      .press("?Insert")
      .wait("UpdateEscalas")
      .select("?VIP:LUGAR")
      .key(rt::KeyCtrlH)
      .expect("value", "?VIP:LUGAR", "Saltillo")
      .press("?OK")
      .wait("UpdateViajes")
      .press("?OK");
  ASSERT_TRUE(again.run([] { run(cl::InsertRecord); })) << again.error() << "\n"
                                                        << again.transcriptText();
  ASSERT_TRUE(storedTripMade(2));
  EXPECT_EQ(VIA.UNIDAD.get(), "U02");
  EXPECT_EQ(stops("VIAJE = 2 AND LUGAR = 'Saltillo'"), 1);
}

// A place that is no city opens the city form with the typed name: saved,
// the city is added and the stop keeps it; cancelled, the place is emptied.
TEST_F(UpdateViajesTest, APlaceThatIsNoCityOpensTheCityFormWithItsName) {
  const long id = tripMade("U01", "C01", day(2024, 3, 1), "Monterrey");
  rt::TestDriver d;
  d.wait("UpdateViajes")
      .press("?Insert")
      .wait("UpdateEscalas")
      .set("?VIP:LUGAR", "Zacatecas")
      .wait("UpdateCiudades")
      .expect("caption", "Altas")
      .expect("value", "?CIU:NOMBRE", "Zacatecas")
      .press("?OK")
      .wait("UpdateEscalas")
      .expect("value", "?VIP:LUGAR", "Zacatecas")
      .set("?VIP:LUGAR", "Durango")
      .wait("UpdateCiudades")
      .press("?CANCEL")
      .wait("UpdateEscalas")
      .expect("value", "?VIP:LUGAR", "")
      .expect("focus", "?VIP:LUGAR")
      .set("?VIP:LUGAR", "Zacatecas")
      .press("?OK")
      .wait("UpdateViajes")
      .press("?OK");
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(rows(tripstest::kCiudades, "ciudades", "NOMBRE = 'Zacatecas'"), 1);
  EXPECT_EQ(rows(tripstest::kCiudades, "ciudades", "NOMBRE = 'Durango'"), 0);
  EXPECT_EQ(stops("LUGAR = 'Zacatecas'"), 1);
}

// The city form is reached only by a user who may add cities (option 5):
// a user of trips alone gets the place emptied, no city added.
TEST_F(UpdateViajesTest, APlaceThatIsNoCityAddsOneOnlyWithTheCitiesAddRight) {
  const long id = tripMade("U01", "C01", day(2024, 3, 1), "Monterrey");
  shell::IsAdministrator = 0;
  for (shell::RightFlags* r : {&shell::CanAdd, &shell::CanChange, &shell::CanDelete,
                               &shell::CanView})
    (*r)[18] = 1;
  shell::OptionAllowed[18] = 1;
  rt::TestDriver d;
  d.wait("UpdateViajes")
      .press("?Insert")
      .wait("UpdateEscalas")
      .set("?VIP:LUGAR", "Zacatecas")
      .expect("value", "?VIP:LUGAR", "")
      .expect("focus", "?VIP:LUGAR")
      .press("?CANCEL")
      .wait("UpdateViajes")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(rows(tripstest::kCiudades, "ciudades", "NOMBRE = 'Zacatecas'"), 0);
}

}  // namespace
