// The trip calendar and the list of trips made: their rows and joins, the
// details and stop-overs that follow the selected trip, the buttons of an
// empty list, a delete through the form, and the printout of the trip
// whose stops are shown.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "classlib/inimanager.h"
#include "runtime/desktop.h"
#include "testutil/files.h"
#include "trips/listas.h"
#include "trips_fixture.h"

namespace {

using dict::CVI;
using dict::VIA;
using tripstest::day;
using tripstest::hhmm;

// Stores trips and stop-overs, then plays a user against the two browse windows and compares what
// lists and detail fields show. Steps are queued on a TestDriver and played in that order once run
// starts the browse procedure; a wait names the window that must come up before the next step.
// ListasTest covers the scheduled calendar. RealizadosTest builds on its setup for trips made, and
// adds an ini file and an output path because its test prints.
class ListasTest : public tripstest::TripsTest {
 protected:
  // Three trips in date order: U02 with a driver that is gone and two
  // stop-overs, U01 with no stop-over, a vehicle that is gone; one more
  // with no date, which the date key leaves out.
  void calendar() {
    // The returned id ties the stop-overs below to this trip. The lambda sets record fields that
    // the trip helper takes no argument for.
    const long a = trip("U02", day(2024, 3, 10), "Torreón", "Monterrey", [] {
      CVI.CHOFER = "C99";
      CVI.COPILOTO = "C02";
      CVI.NOTAS = "Carga frágil";
      // The second trip leaves this flag at 0, so the detail field must go from 1 to 0 when row 2
      // is picked. A detail left over from row 1 would still show 1.
      CVI.MIE = 1;
      CVI.RVIE = 1;
    });
    // Saltillo comes before Monterrey by date and by insertion, but not by alphabet, so the
    // expected "Saltillo,Monterrey" rules out a list sorted by city.
    stopOver(a, "Saltillo", day(2024, 3, 10));
    stopOver(a, "Monterrey", day(2024, 3, 11));
    trip("U01", day(2024, 3, 12), "Monterrey", "Saltillo", [] {
      CVI.CHOFER = "C01";
      CVI.VIAJEREDONDO = 1;
      CVI.FECHAREGRESO = day(2024, 3, 13);
      CVI.HORAREGRESO = hhmm(18, 30);
    });
    trip("U99", day(2024, 3, 14), "Saltillo", "Torreón", [] { CVI.CHOFER = "C02"; });
    trip("U01", 0, "Monterrey", "Torreón");
  }
};

TEST_F(ListasTest, TheCalendarShowsTheSelectedTripsDetailsAndStopOvers) {
  calendar();
  rt::TestDriver d;
  d.wait("browseCV")
      .expect("caption", "Calendario de viajes")
      .check([](rt::Window& w) {
        // Four trips are stored but three dates show: the trip with date 0 is left out.
        EXPECT_EQ(column(w, "?BROWSE:1", 0), "10/03/2024,12/03/2024,14/03/2024");
        // The text ends in a comma because the third row, U99, has no vehicle to join: its cell is
        // empty but its row stays.
        EXPECT_EQ(column(w, "?BROWSE:1", 3), "Camioneta,Camión de reparto,");
        // No row has been picked yet, so these stop-overs belong to the first row, which is
        // selected when the window opens.
        EXPECT_EQ(column(w, "?LIST", 0), "Saltillo,Monterrey");
      })
      .expect("value", "?CHO:NOMBRE", "")
      .expect("value", "?COP:NOMBRE", "Ana López")
      .expect("value", "?CVI:NOTAS", "Carga frágil")
      .expect("value", "?CVI:MIE", "1")
      .expect("readonly", "?CVI:MIE")
      .pick("?BROWSE:1", 2)
      .expect("rows", "?LIST", "0")
      .expect("value", "?CHO:NOMBRE", "Juan Pérez")
      .expect("value", "?COP:NOMBRE", "")
      .expect("value", "?CVI:MIE", "0")
      .expect("value", "?CVI:VIAJEREDONDO", "1")
      .expect("value", "?CVI:FECHAREGRESO", "13/03/2024")
      .expect("value", "?CVI:HORAREGRESO", "18:30")
      .expect("label", "?CHANGE:3", "Editar")
      .expect("label", "?CLOSE", "Volver")
      .pick("?BROWSE:1", 1)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?LIST", 0), "Saltillo,Monterrey"); })
      .press("?CLOSE");
  ASSERT_TRUE(d.run(trips::browseCV)) << d.error() << "\n" << d.transcriptText();
}

// The form deletes the trip with its stop-overs after one question; the
// last trip gone, the stop-overs and the details are blank, and only
// "Agregar" is left.
TEST_F(ListasTest, DeletingTheLastTripEmptiesTheCalendar) {
  const long id = trip("U01", day(2024, 3, 12), "Monterrey", "Saltillo", [] {
    CVI.CHOFER = "C01";
    CVI.NOTAS = "Sin prisa";
  });
  stopOver(id, "Saltillo");
  rt::TestDriver d;
  // No wait for the trip form stands between the delete button and the answer, because a delete
  // request asks its question without opening the form's window.
  d.wait("browseCV")
      .expect("rows", "?LIST", "1")
      .expect("value", "?CHO:NOMBRE", "Juan Pérez")
      .press("?DELETE:3")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?",
              "Confirmar Borrado")
      .wait("browseCV")
      .expect("rows", "?BROWSE:1", "0")
      .expect("rows", "?LIST", "0")
      .expect("value", "?CHO:NOMBRE", "")
      .expect("value", "?CVI:NOTAS", "")
      .expect("disabled", "?VIEW:2")
      .expect("disabled", "?CHANGE:3")
      .expect("disabled", "?DELETE:3")
      .expect("enabled", "?INSERT:3")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(trips::browseCV)) << d.error() << "\n" << d.transcriptText();
  // Counted in storage, since empty lists alone would not prove that the trip and its stop-over
  // are gone.
  EXPECT_EQ(trips(), 0);
  EXPECT_EQ(stopOvers(), 0);
}

// A stop-over added through the form of the selected trip shows beside it
// when the form returns.
TEST_F(ListasTest, StopOversAddedInTheFormShowWhenItReturns) {
  trip("U01", day(2024, 3, 12), "Monterrey", "Saltillo");
  rt::TestDriver d;
  // The forms nest: the stop-over form returns to the trip form, and that one to the calendar. The
  // list starts at 0 rows, so the later "Torreón" can come only from a refresh after the trip form
  // closes.
  d.wait("browseCV")
      .expect("rows", "?LIST", "0")
      .press("?CHANGE:3")
      .wait("Updatecalviajes")
      .press("?INSERT")
      .wait("updateEscalaVP")
      .set("?SCL:CIUDAD", "Torreón")
      .press("?OK")
      .wait("Updatecalviajes")
      .press("?OK")
      .wait("browseCV")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?LIST", 0), "Torreón"); })
      .press("?CLOSE");
  ASSERT_TRUE(d.run(trips::browseCV)) << d.error() << "\n" << d.transcriptText();
}

class RealizadosTest : public ListasTest {
 protected:
  void SetUp() override {
    ListasTest::SetUp();
    cl::iniManager().Init(path("DemoMarvesta.INI"));
    // Answers the file dialog with a fixed path, so that printing to text does not wait for a
    // user. The call hands back the previous responder, which TearDown needs.
    oldDialog_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      return std::optional<std::string>(path("salida.txt"));
    });
  }
  // Undoes SetUp in reverse. The responder captures this fixture, so it must be replaced before
  // the fixture is destroyed.
  void TearDown() override {
    pf::setFileDialogResponder(oldDialog_);
    cl::iniManager().Kill();
    ListasTest::TearDown();
  }
  pf::FileDialogResponder oldDialog_;
};

TEST_F(RealizadosTest, TheStopsOfTheSelectedTripShowAndPrintWithItsUnit) {
  // Stored out of date order: 2, 1, then 3 March. The list sorts by date, so this trip becomes row
  // 2, the row picked below.
  const long a = tripMade("U02", "C01", day(2024, 3, 2), "Monterrey");
  stop(a, day(2024, 3, 2), "Saltillo", "120.5");
  stop(a, day(2024, 3, 3), "Torreón", "410");
  tripMade("U01", "C02", day(2024, 3, 1), "Saltillo");
  tripMade("U99", "C99", day(2024, 3, 3), "Torreón");
  rt::TestDriver d;
  // Row 1 is the trip of 1 March, which has no stops, hence the empty second list and the disabled
  // print button. After row 2 is picked, changing tabs and back must keep the selection, as the
  // printout follows it.
  d.wait("BrowseViajes")
      .expect("caption", "Registro de viajes")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Browse:1", 0), "01/03/2024,02/03/2024,03/03/2024");
        EXPECT_EQ(column(w, "?Browse:1", 3), "Camión de reparto,Camioneta,");
        EXPECT_EQ(column(w, "?Browse:1", 5), "Ana López,Juan Pérez,");
      })
      .expect("rows", "?Browse:2", "0")
      .expect("disabled", "?Print")
      .pick("?Browse:1", 2)
      .set("?CurrentTab", "2")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Browse:2", 2), "Saltillo,Torreón");
        EXPECT_EQ(column(w, "?Browse:2", 3), "120.50,410.00");
        // The stops are stored without a unit; both rows take it from U02, the vehicle of their
        // trip.
        EXPECT_EQ(column(w, "?Browse:2", 4), "MILLAS,MILLAS");
      })
      .expect("enabled", "?Print")
      .set("?CurrentTab", "1")
      .expect("selected", "?Browse:1", "2")
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("BrowseViajes")
      .expect("rows", "?Browse:2", "2")
      .press("?Close");
  ASSERT_TRUE(d.run(trips::BrowseViajes)) << d.error() << "\n" << d.transcriptText();
  const std::string text = testutil::slurp(path("salida.txt"));
  EXPECT_NE(text.find("Viaje realizado"), std::string::npos) << text;
  EXPECT_NE(text.find("Camioneta"), std::string::npos) << text;
  EXPECT_NE(text.find("410.00"), std::string::npos) << text;
  // This is the description of U01, the vehicle of another trip, so its absence shows that the
  // printout kept to the selected one.
  EXPECT_EQ(text.find("Camión de reparto"), std::string::npos) << text;
}

}  // namespace
