// What the forms take in a new record: the quantities of their lines and
// stock movements.

#include "runtime/testdriver.h"
#include "windows_fixture.h"

namespace apptest {
namespace {

const char* const kCancelQuestion = "¿Desea Ud.cancelar?";

// The quantity of every spare-part, part, tyre and oil line and of every
// stock movement is above zero: a typed 0 or negative quantity keeps the
// focus with the invalid-value message, and so does OK on a movement left
// at 0; nothing is stored.
TEST_F(WindowsTest, QuantitiesOfLinesAndStockMovementsAreAboveZero) {
  struct Quantity {
    const char* form;
    const char* control;
  };
  const Quantity quantities[] = {
      {"UpdateRefaccionReparacion", "?RERE:CANTIDAD"},
      {"UpdateParteAutoReparacion", "?PARE:CANTIDAD"},
      {"updateRefaccionesOT", "?OTR:CANTIDAD"},
      {"UpdatePartesOT", "?XPA1:CANTIDAD"},
      {"UpdateRefaccionCompra", "?COCH:CANTIDAD"},
      {"UpdateRefaccionOrden", "?ORR:CANTIDAD"},
      {"UpdateLlantaOrden", "?LLO:CANTIDAD"},
      {"Updateaceites", "?ACE:CANTIDAD"},
      {"Updateensarefa", "?ENS:CANTIDAD"},
  };
  for (const Quantity& q : quantities) {
    SCOPED_TRACE(q.form);
    rt::TestDriver d;
    d.wait(q.form).set(q.control, "2");  // typed over what it showed
    for (const char* typed : {"0", "-5", "-0.5"})
      d.set(q.control, typed)
          .answer("Aceptar", "Valor no válido")
          .expect("focus", q.control)
          .expect("value", q.control, typed);
    d.close().answer("Sí", kCancelQuestion);
    ASSERT_TRUE(d.run([&] { rt::callProcedure(q.form, cl::InsertRecord); })) << d.error() << "\n"
                                                                             << d.transcriptText();
  }
  // A movement of a part left at 0.
  rt::TestDriver d;
  d.wait("Updateensarefa")
      .set("?ENS:REFACCION", "R-001")
      .set("?ENS:TIPO", "SALIDA")
      .set("?ENS:COSTO", "10")
      .press("?OK")
      .answer("Aceptar", "Valor no válido")
      .expect("focus", "?ENS:CANTIDAD")
      .close()
      .answer("Sí", kCancelQuestion);
  ASSERT_TRUE(d.run([] { rt::callProcedure("Updateensarefa", cl::InsertRecord); }))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(rows("mq000023.tps", "ensarefa"), 0);
  EXPECT_EQ(rows("mq000054.tps", "refacciones", "SALIDAS = 0 AND EXISTENCIA = 0"), 1);
}

}  // namespace
}  // namespace apptest
