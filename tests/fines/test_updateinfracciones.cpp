// The fine form: a new fine dated from the defaults row, the reasons of
// list 300, the paid flag, the view and the delete.

#include <gtest/gtest.h>

#include <functional>

#include "classlib/procframe.h"
#include "fines/updateinfracciones.h"
#include "fines_fixture.h"
#include "runtime/testdriver.h"

namespace {

using dict::INF;
using finestest::day;
using finestest::dec;

class UpdateInfraccionesTest : public finestest::FinesTest {
 protected:
  // Runs the form as the list does: a new fine primed first, another read
  // into the buffer.
  std::function<void()> form(int request, long id = 0) {
    // Request and id are captured by value because the function runs later, inside the driver,
    // after form() has returned. It returns nothing, as the ASSERT macros require, and a failed
    // one leaves before the form is opened.
    return [this, request, id] {
      if (request == cl::InsertRecord) {
        cl::FileManager& fm = cl::access(dict::infracciones);
        ASSERT_EQ(fm.Open(), cl::LevelBenign);
        ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
        fm.Close();
      } else {
        // fine() reads the stored fine into the shared INF buffer, which is the record the form
        // then works on.
        ASSERT_TRUE(fine(id));
      }
      // The form takes no arguments; this global tells it whether to insert, change, view or
      // delete, so it is set right before the call.
      cl::RequestCode = request;
      fines::UpdateInfracciones();
    };
  }
};

// The reasons are list 300's texts in their order, and the text is what is
// stored; a second fine may carry the same document number.
TEST_F(UpdateInfraccionesTest, NewFineWithItsReasonAmountTermAndPaidFlag) {
  // This fine takes number 1, so the new one must show 2. It also holds F-7 already, the document
  // number the new fine repeats.
  addFine({day(2024, 3, 1), "U01", "C1", "SEMAFORO", "500", 0, "", "Centro", "F-7"});
  rt::TestDriver d;
  // The steps are gathered first and played by run(). C9 is a driver code without a name to show:
  // the name stays blank, yet the code is accepted and stored.
  d.wait("UpdateInfracciones")
      .expect("caption", "Altas")
      .expect("value", "?INF:ID", "2")
      .expect("value", "?INF:FECHA", "14/03/2024")
      .expect("value", "?INF:IMPORTE", "0.00")
      .expect("value", "?INF:PLAZO", "0")
      .expect("value", "?INF:PAGADA", "0")
      .expect("value", "?OK", "Aceptar")
      .expect("value", "?CANCEL", "Ignorar")
      .check([this](rt::Window& w) {
        EXPECT_EQ(column(w, "?INF:MOTIVO", 0), "ESTACIONAMIENTO,SEMAFORO,VELOCIDAD");
        const auto& reasons = w.listRows(w.control("?INF:MOTIVO"));
        ASSERT_EQ(reasons.size(), 3u);
        EXPECT_EQ(reasons[0][0].background, cl::kStripeColour);
        EXPECT_EQ(reasons[1][0].background, -1);
      })
      .set("?INF:DOCUMENTO", "F-7")
      .set("?INF:UNIDAD", "U02")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .set("?INF:CHOFER", "C9")
      .expect("value", "?CHO:NOMBRE", "")
      .set("?INF:LUGAR", "Periférico")
      .set("?INF:AGENTE", "Oficial Díaz")
      .set("?INF:MOTIVO", "VELOCIDAD")
      .set("?INF:IMPORTE", "-1,250.5")
      .set("?INF:PLAZO", "30")
      .set("?INF:PAGADA", "1")
      .set("?INF:NOTAS", "Pagar en\nventanilla")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(fines("DOCUMENTO = 'F-7'"), 2);
  // Reads the saved row back into INF; without this the checks below would look at whatever the
  // form left in the buffer.
  ASSERT_TRUE(fine(2));
  EXPECT_EQ(INF.FECHA.get(), day(2024, 3, 14));
  EXPECT_EQ(INF.UNIDAD.get(), "U02");
  EXPECT_EQ(INF.CHOFER.get(), "C9");
  EXPECT_EQ(INF.MOTIVO.get(), "VELOCIDAD");
  // The typed "-1,250.5" is stored as -1250.50: the grouping comma is dropped, the second decimal
  // filled in, and a negative amount is not refused.
  EXPECT_EQ(INF.IMPORTE.get(), dec("-1250.50"));
  EXPECT_EQ(INF.PLAZO.get(), rt::Decimal(30));
  EXPECT_EQ(INF.PAGADA.get(), 1);
  EXPECT_EQ(INF.NOTAS.get(), "Pagar en\nventanilla");
}

// Clearing "Pagada" stores 0; the calendar's day is stored.
TEST_F(UpdateInfraccionesTest, ChangeClearsThePaidFlagAndTakesTheCalendarsDay) {
  addFine({day(2024, 3, 1), "U01", "C1", "SEMAFORO", "500", 1});
  rt::TestDriver d;
  // ?OK is pressed twice, first in the calendar and then in the form. The wait between them makes
  // sure that the second press reaches the form, which must already show the chosen day.
  d.wait("UpdateInfracciones")
      .expect("caption", "Modificaciones")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .expect("value", "?CHO:NOMBRE", "Juan Pérez")
      .expect("value", "?INF:PAGADA", "1")
      .set("?INF:PAGADA", "0")
      .press("?CALENDAR")
      .wait("Calendar")
      .expect("caption", "Elija una fecha")
      .set("?FECHA", "05/03/2024")
      .press("?OK")
      .wait("UpdateInfracciones")
      .expect("value", "?INF:FECHA", "05/03/2024")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord, 1))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(fine(1));
  EXPECT_EQ(INF.PAGADA.get(), 0);
  EXPECT_EQ(INF.FECHA.get(), day(2024, 3, 5));
}

// In a view the term, the paid flag and the notes can be changed on
// screen, the rest not, and nothing is written.
TEST_F(UpdateInfraccionesTest, ViewLocksTheFineAndWritesNothing) {
  addFine({day(2024, 3, 1), "U01", "C1", "SEMAFORO", "500", 0, "Nota"});
  rt::TestDriver d;
  d.wait("UpdateInfracciones").expect("caption", "Consulta").expect("disabled", "?CALENDAR");
  // These fields are expected to be read-only, a different state from the calendar button, which
  // is disabled.
  for (const char* id :
       {"?INF:DOCUMENTO", "?INF:FECHA", "?INF:UNIDAD", "?UNI:DESCRIPCION", "?INF:CHOFER",
        "?CHO:NOMBRE", "?INF:LUGAR", "?INF:AGENTE", "?INF:MOTIVO", "?INF:IMPORTE"})
    d.expect("readonly", id);
  for (const char* id : {"?INF:PLAZO", "?INF:PAGADA", "?INF:NOTAS"}) d.expect("enabled", id);
  // Changes two of the open fields and accepts, so that a form which saved on ?OK would be caught
  // by the checks on the stored row.
  d.set("?INF:PAGADA", "1").set("?INF:NOTAS", "Otra").press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord, 1))) << d.error() << "\n" << d.transcriptText();
  // Even though ?OK was pressed, a view answers as cancelled, so the caller sees that nothing
  // changed.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  ASSERT_TRUE(fine(1));
  EXPECT_EQ(INF.PAGADA.get(), 0);
  EXPECT_EQ(INF.NOTAS.get(), "Nota");
}

// The script waits for no form window; it just answers the question. Two fines are stored so that
// the checks can tell the right one went: one is left, and number 1 can no longer be read.
TEST_F(UpdateInfraccionesTest, DeleteAsksAndOpensNoWindow) {
  addFine({day(2024, 3, 1), "U01", "C1", "SEMAFORO", "500"});
  addFine({day(2024, 3, 2), "U02", "C2", "VELOCIDAD", "900"});
  rt::TestDriver d;
  d.answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?");
  ASSERT_TRUE(d.run(form(cl::DeleteRecord, 1))) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(fines(), 1);
  EXPECT_FALSE(fine(1));
}

}  // namespace
