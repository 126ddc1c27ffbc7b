// The tyre form: a new tyre from its drop lists, the serial it requires and
// keeps, the duplicate serial, the refused delete, the view and cancelling.

#include <gtest/gtest.h>

#include <functional>

#include "tyres/updatellantas.h"
#include "tyres_fixture.h"

namespace {

using dict::LLA;
using tyrestest::dec;

// The fixture runs the form on a new or a stored tyre, with the request passed in cl::RequestCode
// and the tyre in the shared record LLA. After a run the tests call tyre(), which reads the stored
// row back into LLA, and only then look at the single fields; before that call LLA may still hold
// what was typed on screen.
class UpdateLlantasTest : public tyrestest::TyresTest {
 protected:
  // Runs the form as the list does: a new tyre primed first; otherwise on
  // the stored tyre of `serie`.
  std::function<void()> form(int request, int serie = 0) {
    // The function runs inside the driver, so the record is primed or fetched just before the form
    // opens and no test step can disturb it in between.
    return [this, request, serie] {
      cl::FileManager& fm = cl::access(dict::llantas);
      fm.Open();
      if (request == cl::InsertRecord) {
        fm.PrimeRecord();
      } else {
        // The key field is set first because TryFetch searches by the value in the record; on
        // success it loads the tyre that the form will show.
        LLA.SERIE = serie;
        // A failed ASSERT leaves this lambda, so the form does not open on a wrong record.
        ASSERT_EQ(fm.TryFetch(LLA.keySerie), cl::LevelBenign);
      }
      fm.Close();
      cl::RequestCode = request;
      tyres::UpdateLlantas();
    };
  }
};

TEST_F(UpdateLlantasTest, NewTyreTakesItsValuesFromTheDropLists) {
  rt::TestDriver d;
  d.wait("UpdateLlantas")
      .expect("caption", "Nueva llanta")
      .check([](rt::Window& w) {
        // Collects the first column of a drop list, in the order in which it is shown.
        auto texts = [&w](const char* id) {
          std::vector<std::string> out;
          for (const rt::ListRow& r : w.listRows(w.control(id))) out.push_back(r[0].text);
          return out;
        };
        EXPECT_EQ(texts("?LLA:UBICACION"),
                  (std::vector<std::string>{"BODEGA", "RENOVADORA", "UNIDAD"}));
        EXPECT_EQ(texts("?LLA:MARCA"), (std::vector<std::string>{"BRIDGESTONE", "MICHELIN"}));
        EXPECT_EQ(texts("?LLA:UNIDAD"), (std::vector<std::string>{"U01", "U02"}));
        EXPECT_EQ(texts("?LLA:PROVEEDOR"), std::vector<std::string>{"PRV01"}) << "creditors only";
        const auto& rows = w.listRows(w.control("?LLA:ESTATUS"));
        ASSERT_EQ(rows.size(), 2u);
        // The striping begins with the first row; -1 on the second means that it has no background
        // of its own.
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
        EXPECT_EQ(rows[1][0].background, -1);
      })
      .set("?LLA:SERIE", "5001")
      .set("?LLA:UBICACION", "BODEGA")
      .set("?LLA:UNIDAD", "U02")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .set("?LLA:MARCA", "MICHELIN")
      .set("?LLA:MEDIDA", "295/80R22.5")
      .set("?LLA:TIPO", "RADIAL")
      .set("?LLA:MODELO", "XZE")
      .set("?LLA:ESTATUS", "NUEVA")
      .set("?LLA:FECHACOMPRA", "02/01/2024")
      .set("?LLA:PROVEEDOR", "PRV01")
      .expect("value", "?COM:NOMBRE", "Llantera del Norte")
      .set("?LLA:RECORRIDOCOMPRA", "-1,250.5")
      .set("?LLA:COSTO", "4,350")
      .set("?LLA:ORIGINAL", "1")
      .set("?LLA:NOTAS", "Con garantía de fábrica")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  // The location and the vehicle are stored as chosen: a tyre in store may still name U02.
  ASSERT_EQ(tyre(5001), "BODEGA|U02");
  EXPECT_EQ(LLA.MARCA.get(), "MICHELIN");
  EXPECT_EQ(LLA.MEDIDA.get(), "295/80R22.5");
  EXPECT_EQ(LLA.ESTATUS.get(), "NUEVA");
  EXPECT_EQ(LLA.PROVEEDOR.get(), "PRV01");
  EXPECT_EQ(LLA.FECHACOMPRA.get(), tyrestest::day(2024, 1, 2));
  // The typed "-1,250.5" shows that a sign and a thousands comma are accepted and that the value
  // is kept with two decimals.
  EXPECT_EQ(LLA.RECORRIDOCOMPRA.get(), dec("-1250.50"));
  EXPECT_EQ(LLA.COSTO.get(), dec("4350.00"));
  EXPECT_EQ(LLA.ORIGINAL.get(), 1);
  EXPECT_EQ(LLA.ID.get(), 1);
}

// OK stops on a serial of 0 without a word; a serial another tyre has is
// refused by the key, and the form keeps what was typed.
TEST_F(UpdateLlantasTest, SerialIsRequiredAndADuplicateIsRefusedByTheKey) {
  // This tyre owns the serial that the form will try to use again.
  addTyre({7001, "BODEGA", "", "MICHELIN", "11R22.5"});
  rt::TestDriver d;
  // The first OK is pressed while the serial is still 0, and puts the focus on it. The second
  // meets the duplicate key, after which a new serial is enough to save, as the brand is still
  // there.
  d.wait("UpdateLlantas")
      .set("?LLA:MARCA", "BRIDGESTONE")
      .press("?OK")
      .expect("focus", "?LLA:SERIE")
      .set("?LLA:SERIE", "7001")
      .press("?OK")
      .answer("Aceptar", "Agregar este registro crea una clave duplicada")
      .expect("value", "?LLA:MARCA", "BRIDGESTONE")
      .set("?LLA:SERIE", "7002")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  // A single caption in the list also proves that the stop on serial 0 showed no message.
  EXPECT_EQ(captions(d), std::vector<std::string>{"Error Clave Duplicada"});
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(tyres(), 2);
  ASSERT_TRUE(tyre(7002).has_value());
  EXPECT_EQ(LLA.MARCA.get(), "BRIDGESTONE");
}

// A change keeps the serial out of reach, also when the focus starts on it.
TEST_F(UpdateLlantasTest, ChangeLocksTheSerialAndSavesTheRest) {
  addTyre({7001, "BODEGA", "", "MICHELIN", "11R22.5"});
  rt::TestDriver d;
  d.wait("UpdateLlantas")
      .expect("caption", "Modificaciones")
      .expect("disabled", "?LLA:SERIE")
      .expect("readonly", "?LLA:SERIE")
      .expect("value", "?UNI:DESCRIPCION", "")
      .check([](rt::Window& w) {
        // Selected rows count from 1, and 0 means that none is selected.
        EXPECT_EQ(w.selectedRow(w.control("?LLA:UNIDAD")), 0) << "a tyre in store: no vehicle";
        // MICHELIN comes second in the brand list, after BRIDGESTONE.
        EXPECT_EQ(w.selectedRow(w.control("?LLA:MARCA")), 2);
      })
      .set("?LLA:UBICACION", "RENOVADORA")
      .set("?LLA:ESTATUS", "RENOVADA")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ChangeRecord, 7001))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(tyre(7001), "RENOVADORA|");
  EXPECT_EQ(LLA.ESTATUS.get(), "RENOVADA");
  // The change rewrote the stored row and added no second one.
  EXPECT_EQ(tyres(), 1);
}

TEST_F(UpdateLlantasTest, DeleteIsRefusedAndTheTyreStays) {
  addTyre({7001, "BODEGA", "", "MICHELIN", "11R22.5"});
  rt::TestDriver d;
  // The script waits for no window: the refusal comes in place of the form.
  d.answer("Aceptar", "Esta Ficha no puede ser usada para Borrar un registro");
  ASSERT_TRUE(d.run(form(cl::DeleteRecord, 7001))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(captions(d), std::vector<std::string>{"Pedido Inválido"});
  // A refused request ends as cancelled, so the caller can tell that nothing was deleted.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(tyre(7001), "BODEGA|");
}

// In a view the notes and the "Original" box may be touched on screen, and
// nothing is written.
TEST_F(UpdateLlantasTest, ViewLocksTheDataAndWritesNothing) {
  addTyre({7001, "UNIDAD", "U01", "MICHELIN", "11R22.5"});
  rt::TestDriver d;
  d.wait("UpdateLlantas")
      .expect("caption", "Consulta")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto");
  // The loops only add steps to the script; the checks take place when the driver runs. Locked
  // controls come in two kinds, those that are read-only and those that are disabled, so each list
  // has its own expectation.
  for (const char* id : {"?LLA:SERIE", "?LLA:UBICACION", "?LLA:UNIDAD", "?LLA:MARCA", "?LLA:MEDIDA",
                         "?LLA:TIPO", "?LLA:FECHACOMPRA", "?LLA:COSTO", "?LLA:RECORRIDOACTUAL"})
    d.expect("readonly", id);
  for (const char* id :
       {"?LLA:MODELO", "?LLA:ESTATUS", "?LLA:PROVEEDOR", "?CALENDAR", "?CALENDAR:2"})
    d.expect("disabled", id);
  d.expect("enabled", "?LLA:NOTAS")
      .expect("enabled", "?LLA:ORIGINAL")
      .set("?LLA:NOTAS", "Cambiada en la vista")
      .set("?LLA:ORIGINAL", "1")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord, 7001))) << d.error() << "\n" << d.transcriptText();
  // OK in a view closes the form as cancelled, since nothing was saved.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  ASSERT_EQ(tyre(7001), "UNIDAD|U01");
  // The text typed in the view is gone once the row has been read again, which shows that it never
  // reached the table.
  EXPECT_EQ(LLA.NOTAS.get(), "");
  EXPECT_EQ(LLA.ORIGINAL.get(), 0);
}

TEST_F(UpdateLlantasTest, IgnorarAsksOnlyAfterSomethingWasTyped) {
  rt::TestDriver d;
  d.wait("UpdateLlantas").press("?CANCEL");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  // The values a new record is primed with do not count as a change, so leaving at once asks
  // nothing.
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);

  rt::TestDriver e;
  // "No" returns to the form with the typed values intact; the question comes again at the next
  // cancel, and "Sí" then ends it.
  e.wait("UpdateLlantas")
      .set("?LLA:SERIE", "8001")
      .set("?LLA:MARCA", "MICHELIN")
      .press("?CANCEL")
      .answer("No", "¿Desea Ud.cancelar?")
      .expect("value", "?LLA:SERIE", "8001")
      .expect("value", "?LLA:MARCA", "MICHELIN")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(e.run(form(cl::InsertRecord))) << e.error() << "\n" << e.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  // Neither of the two cancelled inserts leaves a tyre behind.
  EXPECT_EQ(tyres(), 0);
}

}  // namespace
