// The scheduled-trip form and its stop-over form: what is stored as typed,
// stop-overs of a trip not saved yet, the view and delete requests, the
// lookups and the Enter key.

#include <gtest/gtest.h>

#include "trips/updatecalviajes.h"
#include "trips_fixture.h"

namespace {

using dict::CVI;
using dict::SCL;
using tripstest::day;

// Plays the trip form under the insert, change, view and delete requests, with its stop-over form
// opened from inside it, and then compares the stored rows. The request travels in the global
// cl::RequestCode and the outcome comes back in cl::ResponseCode. Requests on a stored trip also
// need that trip loaded in the CVI record, which open does before it calls run. Checks of the
// stored trip load it again through storedTrip, because CVI is the same record the form works on.
class UpdatecalviajesTest : public tripstest::TripsTest {
 protected:
  // Static, so that lambdas without a capture can call it. The request is set right before the
  // form starts, since other procedures use the same global.
  static void run(int request) {
    cl::RequestCode = request;
    trips::Updatecalviajes();
  }
  // Opens the stored trip of that id with the request.
  std::function<void()> open(long id, int request) {
    // Returns a callable instead of acting at once: the record must be loaded when the driver
    // starts the procedure, not while the steps are still being queued. The file stays open until
    // the form returns.
    return [this, id, request] {
      cl::FileManager& fm = cl::access(dict::calviajes);
      fm.Open();
      ASSERT_TRUE(storedTrip(id));
      run(request);
      fm.Close();
    };
  }
};

// The return leg and the weekdays are kept whatever the two flags say.
TEST_F(UpdatecalviajesTest, ANewTripIsStoredAsTypedWithItsStopOvers) {
  rt::TestDriver d;
  // The return date and the MIE and RVIE boxes are filled in while the round-trip and recurring
  // flags stay off. The stop-over is added before the trip's first save, so its list must already
  // work with the new trip's id.
  d.wait("Updatecalviajes")
      .expect("caption", "Nuevo ")
      .expect("value", "?CVI:FECHA", "")
      .set("?CVI:UNIDAD", "U02")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .set("?CVI:FECHA", "16/07/2014")
      .set("?CVI:HORA", "07:30")
      .set("?CVI:ORIGEN", "Monterrey")
      .set("?CVI:CHOFER", "C01")
      .expect("value", "?CHO:NOMBRE", "Juan Pérez")
      .set("?CVI:COPILOTO", "C02")
      .expect("value", "?COP:NOMBRE", "Ana López")
      .set("?CVI:DESTINO", "Torreón")
      .set("?CVI:DISTANCIA", "310.5")
      .set("?CVI:MEDIDA", "MILLAS")
      .set("?CVI:FECHAREGRESO", "18/07/2014")
      .set("?CVI:HORAREGRESO", "18:00")
      .set("?CVI:MIE", "1")
      .set("?CVI:RVIE", "1")
      .set("?CVI:NOTAS", "Carga frágil")
      .press("?INSERT")
      .wait("updateEscalaVP")
      .expect("caption", "Nuevo registro")
      .set("?SCL:CIUDAD", "Saltillo")
      .set("?SCL:FECHA", "16/07/2014")
      .set("?SCL:HORA", "10:15")
      .press("?OK")
      .wait("Updatecalviajes")
      .expect("rows", "?LIST", "1")
      .expect("row", "?LIST", "1: Saltillo | 16/07/2014 | 10:15")
      .press("?OK");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);

  ASSERT_EQ(trips(), 1);
  // The fixture starts without trips, so the first one gets id 1. Loading it replaces what the
  // form left in CVI with the stored values.
  ASSERT_TRUE(storedTrip(1));
  EXPECT_EQ(CVI.UNIDAD.get(), "U02");
  EXPECT_EQ(CVI.FECHA.get(), day(2014, 7, 16));
  EXPECT_EQ(CVI.HORA.get(), tripstest::hhmm(7, 30));
  EXPECT_EQ(CVI.ORIGEN.get(), "Monterrey");
  EXPECT_EQ(CVI.DESTINO.get(), "Torreón");
  EXPECT_EQ(CVI.CHOFER.get(), "C01");
  EXPECT_EQ(CVI.COPILOTO.get(), "C02");
  // Typed as 310.5 and compared as 310.50, the form with two decimals.
  EXPECT_EQ(CVI.DISTANCIA.get(), tripstest::dec("310.50"));
  EXPECT_EQ(CVI.MEDIDA.get(), "MILLAS");
  // Both flags are 0 although the return date and MIE are stored, which shows that the form does
  // not clear what depends on them.
  EXPECT_EQ(CVI.VIAJEREDONDO.get(), 0);
  EXPECT_EQ(CVI.FECHAREGRESO.get(), day(2014, 7, 18));
  EXPECT_EQ(CVI.VIAJERECURRENTE.get(), 0);
  EXPECT_EQ(CVI.MIE.get(), 1);
  EXPECT_EQ(CVI.RVIE.get(), 1);
  EXPECT_EQ(CVI.LUN.get(), 0);
  EXPECT_EQ(CVI.NOTAS.get(), "Carga frágil");
  // The number links the stop-over to the trip that was saved after it.
  EXPECT_EQ(stopOvers("VIAJE = 1 AND CIUDAD = 'Saltillo'"), 1);
}

TEST_F(UpdatecalviajesTest, IgnoringANewTripTakesTheStopOversAddedMeanwhileWithIt) {
  // Takes id 1, which the next line relies on. Its stop-over is there to show that cancelling
  // removes the new trip's rows and no others.
  trip("U01", day(2024, 3, 1), "Monterrey", "Saltillo");
  stopOver(1, "Torreón");
  rt::TestDriver d;
  // The first cancel is answered "No" and must leave the form open, or the second press would find
  // no button. The answer "Sí" then drops the trip together with both stop-overs.
  d.wait("Updatecalviajes")
      .set("?CVI:UNIDAD", "U01")
      .press("?INSERT")
      .wait("updateEscalaVP")
      .set("?SCL:CIUDAD", "Saltillo")
      .press("?OK")
      .wait("Updatecalviajes")
      .press("?INSERT")
      .wait("updateEscalaVP")
      .set("?SCL:CIUDAD", "Torreón")
      .press("?OK")
      .wait("Updatecalviajes")
      .expect("rows", "?LIST", "2")
      .press("?CANCEL")
      .answer("No", "¿Desea Ud.cancelar?")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(trips(), 1);
  // The other trip keeps its stop-over.
  EXPECT_EQ(stopOvers(), 1);
  // With the total of 1 above, this proves that no stop-over is left under the abandoned trip's
  // id.
  EXPECT_EQ(stopOvers("VIAJE = 1"), 1);
}

TEST_F(UpdatecalviajesTest, AViewLeavesChecksAndNotesOpenButWritesNothing) {
  const long id = trip("U01", day(2024, 3, 1), "Monterrey", "Saltillo", [] {
    CVI.CHOFER = "C02";
    CVI.NOTAS = "Antes";
  });
  stopOver(id, "Torreón");
  rt::TestDriver d;
  d.wait("Updatecalviajes")
      .expect("caption", "Consulta")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .expect("value", "?CHO:NOMBRE", "Ana López")
      .expect("rows", "?LIST", "1");
  // These loops add steps to the same queue as the chain above; nothing is checked until run.
  // Typed fields must be read-only, while fields with a lookup and the buttons must be disabled.
  for (const char* c : {"?CVI:UNIDAD", "?CVI:FECHA", "?CVI:HORA", "?CVI:DISTANCIA", "?CVI:MEDIDA",
                        "?CVI:FECHAREGRESO"})
    d.expect("readonly", c);
  for (const char* c : {"?CVI:ORIGEN", "?CVI:CHOFER", "?CVI:COPILOTO", "?CVI:DESTINO", "?CALENDAR",
                        "?CALENDAR:3", "?INSERT", "?CHANGE", "?DELETE"})
    d.expect("disabled", c);
  // Activating the list row must not reload the record, so the note typed just before it has to be
  // still there.
  d.expect("enabled", "?CVI:LUN")
      .set("?CVI:LUN", "1")
      .set("?CVI:NOTAS", "Después")
      .activate("?LIST", 1)
      .expect("value", "?CVI:NOTAS", "Después")
      .press("?OK");
  ASSERT_TRUE(d.run(open(id, cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
  // Leaving a view with the OK button still counts as cancelled, which tells the caller that
  // nothing changed.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  ASSERT_TRUE(storedTrip(id));
  EXPECT_EQ(CVI.LUN.get(), 0);
  EXPECT_EQ(CVI.NOTAS.get(), "Antes");
}

TEST_F(UpdatecalviajesTest, ADeleteAsksWithoutAWindowAndTakesTheStopOvers) {
  const long id = trip("U01", day(2024, 3, 1), "Monterrey", "Saltillo");
  stopOver(id, "Torreón");
  stopOver(id, "Saltillo");
  const long other = trip("U02", day(2024, 3, 2), "Saltillo", "Monterrey");
  stopOver(other, "Torreón");
  // "No" comes first and must leave the trip in place, since the second pass loads it again and
  // would fail otherwise. No window is awaited in either pass.
  for (const char* answer : {"No", "Sí"}) {
    rt::TestDriver d;
    d.answer(answer, "¿ Está seguro que desea eliminar el registro seleccionado?");
    ASSERT_TRUE(d.run(open(id, cl::DeleteRecord))) << d.error();
    EXPECT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(captions(d), std::vector<std::string>{"Confirmar Borrado"});
  }
  // Reads the code left by the last pass, the one answered "Sí".
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(trips(), 1);
  EXPECT_EQ(stopOvers(), 1);
  EXPECT_EQ(stopOvers("VIAJE = " + std::to_string(other)), 1);
}

// An unknown code is erased and keeps the focus; Enter moves on from the
// trip form's Aceptar, and accepts the stop-over form's.
TEST_F(UpdatecalviajesTest, UnknownCodesAreErasedAndEnterOnlyAcceptsTheStopOver) {
  rt::TestDriver d;
  // On the stop-over form Enter at ?OK closes the form, so the trip form is awaited next. On the
  // trip form it must only move the focus to ?CANCEL; had it accepted, no window would be left for
  // the focus check.
  d.wait("Updatecalviajes")
      .set("?CVI:UNIDAD", "X99")
      .expect("value", "?CVI:UNIDAD", "")
      .expect("focus", "?CVI:UNIDAD")
      .set("?CVI:CHOFER", "C77")
      .expect("value", "?CVI:CHOFER", "")
      .set("?CVI:UNIDAD", "U01")
      .press("?INSERT")
      .wait("updateEscalaVP")
      .set("?SCL:CIUDAD", "Saltillo")
      .select("?OK")
      .key(rt::KeyEnter)
      .wait("Updatecalviajes")
      .expect("rows", "?LIST", "1")
      .select("?OK")
      .key(rt::KeyEnter)
      .expect("focus", "?CANCEL")
      .press("?OK");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(trips(), 1);
  EXPECT_EQ(stopOvers(), 1);
}

// A changed stop-over stays with its trip; the history key gives the
// values of the last completed stop-over.
TEST_F(UpdatecalviajesTest, StopOversAreChangedInPlaceAndCtrlHRepeatsTheLastOne) {
  const long id = trip("U01", day(2024, 3, 1), "Monterrey", "Saltillo");
  stopOver(id, "Torreón", day(2024, 3, 1));
  rt::TestDriver d;
  // The change to Saltillo is accepted first, which makes it the value that Ctrl+H brings into the
  // new stop-over.
  d.wait("Updatecalviajes")
      .expect("caption", "Modificaciones")
      .pick("?LIST", 1)
      .press("?CHANGE")
      .wait("updateEscalaVP")
      .expect("caption", "Modificaciones")
      .set("?SCL:CIUDAD", "Saltillo")
      .press("?OK")
      .wait("Updatecalviajes")
      .press("?INSERT")
      .wait("updateEscalaVP")
      .select("?SCL:CIUDAD")
      .key(rt::KeyCtrlH)
      .expect("value", "?SCL:CIUDAD", "Saltillo")
      .press("?OK")
      .wait("Updatecalviajes")
      .expect("rows", "?LIST", "2")
      .press("?OK");
  ASSERT_TRUE(d.run(open(id, cl::ChangeRecord))) << d.error() << "\n" << d.transcriptText();
  // The list held 2 rows and both are Saltillo here, so the original Torreón row was changed in
  // place and not copied.
  EXPECT_EQ(stopOvers("VIAJE = " + std::to_string(id) + " AND CIUDAD = 'Saltillo'"), 2);
}

}  // namespace
