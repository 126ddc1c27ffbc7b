// The purchase-order form with its real line forms: the defaults of a new
// order, the sums, taxes and total, lines added to an order that is then
// dropped, the totals stored as the lines change, view and delete.

#include <gtest/gtest.h>

#include "classlib/registry.h"
#include "orders_fixture.h"
#include "purchasing/updateordencompra.h"
#include "runtime/testdriver.h"

namespace {

using dict::OCO;
using octest::dec;

// Each test writes its script on a TestDriver first, then hands it a closure that runs the form.
// The results are read afterwards from the response code and the stored rows.
class UpdateOrdenCompraTest : public octest::OrderTest {
 protected:
  // The request travels in the global RequestCode, so it has to be set right before the form
  // procedure is called.
  static void run(int request) {
    cl::RequestCode = request;
    purchasing::updateOrdenCompra();
  }
  // Builds the closure for a stored order. The order is read into the shared OCO record before the
  // form runs, as a calling browse would do, and the table is kept open until the form returns.
  // Both arguments are captured by value because the closure runs later.
  static std::function<void()> open(long folio, int request) {
    return [folio, request] {
      OCO.FOLIO = folio;
      cl::access(dict::ordComParent).Open();
      cl::access(dict::ordComParent).TryFetch(OCO.KeyFolio);
      run(request);
      cl::access(dict::ordComParent).Close();
    };
  }
};

TEST_F(UpdateOrdenCompraTest, ANewOrderTakesTheDefaultsAndTheFirstRowOfEachBox) {
  // With folio 7 already stored, the new order is expected to be offered 8.
  add(dict::ordComParent, [] { OCO.FOLIO = 7; });
  rt::TestDriver d;
  d.wait("updateOrdenCompra")
      .expect("caption", "Altas")
      .expect("value", "?OCO:FOLIO", "8")
      .expect("value", "?OCO:FECHA", "01/03/2014")
      .expect("value", "?OCO:PORCIMPUESTOS", "16.00")
      .expect("value", "?OCO:ACREEDOR", "A01")
      .expect("value", "?COM:NOMBRE", "Llantera Alfa")
      .expect("value", "?OCO:SOLICITA", "1")
      .expect("value", "?PERS:NOMBRE", "Juan Pérez")
      .expect("value", "?OCO:ESTATUS", "PENDIENTE")
      .expect("value", "?OCO:TOTAL", "0.00")
      .set("?OCO:ACREEDOR", "A02")
      .expect("value", "?COM:NOMBRE", "Refacciones Beta")
      .press("?OK");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  // ASSERT, not EXPECT: without the row, the OCO checks that follow would say nothing about the
  // saved order.
  ASSERT_TRUE(stored(8));
  EXPECT_EQ(OCO.ACREEDOR.get(), "A02");
  EXPECT_EQ(OCO.SOLICITA.get(), 1);
  EXPECT_EQ(OCO.ESTATUS.get(), "PENDIENTE");
  // The box shows the day before the month, so 01/03/2014 is 1 March.
  EXPECT_EQ(OCO.FECHA.get(), octest::day(2014, 3, 1));
  EXPECT_EQ(OCO.PORCIMPUESTOS.get(), dec("16.00"));
}

TEST_F(UpdateOrdenCompraTest, TheLinesSumsGiveTaxesAndTotalAndTheRateRecomputesThem) {
  const long folio = order("A01", "0", [] {
    OCO.PORCIMPUESTOS = dec("16.00");
    OCO.ACREEDOR = "X99";  // no such creditor: the box takes the first
  });
  // Parts and tyres are summed apart and then joined: 100.00 + 33.33 = 133.33. At 16 % the tax is
  // 21.3328, rounded to 21.33, and the total 154.66. At 10 % it is 13.33 and 146.66, with the
  // subtotal unmoved.
  partLine(folio, "R001", "1", "100.00", "100.00");
  tyreLine(folio, "Michelin", "11R22.5", "1", "33.33", "33.33");
  rt::TestDriver d;
  d.wait("updateOrdenCompra")
      .expect("caption", "Modificaciones")
      .check([](rt::Window& w) {
        // Columns count from 0. The part line was stored with its code R001, while the list shows
        // the part's description in its second column.
        EXPECT_EQ(column(w, "?ListRefacciones", 1), "Filtro de aceite");
        EXPECT_EQ(column(w, "?ListLlantas", 0), "Michelin");
      })
      .expect("value", "?OCO:ACREEDOR", "A01")
      .expect("value", "?OCO:SUMAREFACCIONES", "100.00")
      .expect("value", "?OCO:SUMALLANTAS", "33.33")
      .expect("value", "?OCO:SUBTOTAL", "133.33")
      .expect("value", "?OCO:IMPUESTOS", "21.33")
      .expect("value", "?OCO:TOTAL", "154.66")
      .set("?OCO:PORCIMPUESTOS", "10.00")
      .expect("value", "?OCO:IMPUESTOS", "13.33")
      .expect("value", "?OCO:TOTAL", "146.66")
      .expect("value", "?OCO:SUBTOTAL", "133.33")
      .press("?OK");
  ASSERT_TRUE(d.run(open(folio, cl::ChangeRecord))) << d.error();
  ASSERT_TRUE(stored(folio));
  // The creditor put in place of X99 is saved too, though the script never touches that box.
  EXPECT_EQ(OCO.ACREEDOR.get(), "A01");
  EXPECT_EQ(OCO.TOTAL.get(), dec("146.66"));
}

TEST_F(UpdateOrdenCompraTest, LinesAddedToADroppedNewOrderGoWithIt) {
  // This order takes folio 1, so the dropped one would be folio 2, the number looked for at the
  // end.
  order("A01", "0");
  rt::TestDriver d;
  // The line forms save on their own OK, before the order itself is confirmed, so cancelling has
  // real lines to remove. The figures follow each line: 2 x 150.00 = 300.00, with 16 % tax 348.00;
  // then 2.50 x 3.35 = 8.375, rounded up to 8.38, for a subtotal of 308.38.
  d.wait("updateOrdenCompra")
      .press("?InsertLlanta")
      .wait("UpdateLlantaOrden")
      .expect("value", "?LLO:MARCA", "")
      .expect("value", "?LLO:MEDIDA", "11R22.5")
      .expect("value", "?LLO:TIPO", "Direccional")
      .set("?LLO:MARCA", "Firestone")
      .set("?LLO:CANTIDAD", "2")
      .set("?LLO:COSTO", "150.00")
      .expect("value", "?LLO:IMPORTE", "300.00")
      .press("?OK")
      .wait("updateOrdenCompra")
      .expect("value", "?OCO:SUMALLANTAS", "300.00")
      .expect("value", "?OCO:TOTAL", "348.00")
      .press("?InsertRefaccion")
      .wait("UpdateRefaccionOrden")
      .set("?ORR:REFACCION", "R002")
      .expect("value", "?REF:DESCRIPCION", "Banda de distribución")
      .set("?ORR:CANTIDAD", "2.50")
      .set("?ORR:PRECIOUNITARIO", "3.35")
      .expect("value", "?ORR:IMPORTE", "8.38")
      .press("?OK")
      .wait("updateOrdenCompra")
      .expect("value", "?OCO:SUBTOTAL", "308.38")
      .press("?CANCEL")
      .answer("Sí");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  // The one order left is the one stored at the start, so the cancel took the new order and
  // nothing else.
  EXPECT_EQ(orders(), 1);
  EXPECT_FALSE(stored(2));
  EXPECT_EQ(linesOf(2), 0);
}

// Unlike a new order, a changed one keeps the lines added before the cancel. Its stored sums must
// therefore count them, while the header edits are dropped.
TEST_F(UpdateOrdenCompraTest, ADroppedChangeKeepsTheStoredTotalsInStepWithTheLines) {
  const long folio = order("A01", "0", [] { OCO.PORCIMPUESTOS = dec("10.00"); });
  partLine(folio, "R001", "1", "40.00", "40.00");
  rt::TestDriver d;
  // The rate is typed before the line is added, so the form holds 50.00 while the stored order
  // still has 10.00 at the moment the totals are written.
  d.wait("updateOrdenCompra")
      .set("?OCO:PORCIMPUESTOS", "50.00")
      .press("?InsertRefaccion")
      .wait("UpdateRefaccionOrden")
      .set("?ORR:REFACCION", "R002")
      .set("?ORR:CANTIDAD", "3")
      .set("?ORR:PRECIOUNITARIO", "10.33")
      .expect("value", "?ORR:IMPORTE", "30.99")
      .press("?OK")
      .wait("updateOrdenCompra")
      .expect("value", "?OCO:SUMAREFACCIONES", "70.99")
      .press("?CANCEL")
      .answer("Sí");
  ASSERT_TRUE(d.run(open(folio, cl::ChangeRecord))) << d.error();
  EXPECT_EQ(linesOf(folio), 2);
  ASSERT_TRUE(stored(folio));
  // 40.00 + 30.99 = 70.99. Ten per cent of that is 7.099, stored as 7.10; the dropped rate of 50 %
  // would have given 35.50.
  EXPECT_EQ(OCO.SUMAREFACCIONES.get(), dec("70.99"));
  // The stored rate, not the one typed and dropped.
  EXPECT_EQ(OCO.IMPUESTOS.get(), dec("7.10"));
  EXPECT_EQ(OCO.TOTAL.get(), dec("78.09"));
  EXPECT_EQ(OCO.PORCIMPUESTOS.get(), dec("10.00"));
}

TEST_F(UpdateOrdenCompraTest, AViewChangesNothingAndOffersNoLineForm) {
  const long folio = order("A01", "10.00");
  partLine(folio, "R001", "1", "10.00", "10.00");
  rt::TestDriver d;
  // The Insert key is sent because a disabled button alone doesn't prove that the keyboard route
  // is closed. If a line form opened, the OK meant for the order would meet the wrong window.
  d.wait("updateOrdenCompra")
      .expect("caption", "Consulta")
      .expect("disabled", "?InsertRefaccion")
      .expect("disabled", "?DeleteLlanta")
      .expect("disabled", "?CALENDAR")
      .expect("disabled", "?OCO:ESTATUS")
      .expect("readonly", "?OCO:FECHA")
      .expect("readonly", "?OCO:PORCIMPUESTOS")
      .key(rt::KeyInsert)
      .press("?OK");
  ASSERT_TRUE(d.run(open(folio, cl::ViewRecord))) << d.error();
  // OK on a view still answers RequestCancelled, since nothing was saved.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(linesOf(folio), 1);
}

TEST_F(UpdateOrdenCompraTest, DeletingAnOrderAsksFirstThenTakesItsLinesAndLeavesPurchases) {
  const long folio = order("A01", "0");
  // A second order with a line of its own shows that the delete is held to one folio.
  const long other = order("A02", "0");
  partLine(folio, "R001", "1", "1", "1");
  tyreLine(folio, "Michelin", "11R22.5", "4", "1", "4");
  partLine(other, "R001", "1", "1", "1");
  add(dict::compras, [folio] { dict::COMP.ORDENCOMPRA = folio; });
  rt::TestDriver no;
  // No window is waited for: a delete request shows just the question. The second argument is text
  // the question must contain.
  no.answer("No", "eliminar el registro seleccionado");
  ASSERT_TRUE(no.run(open(folio, cl::DeleteRecord))) << no.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  // linesOf counts both kinds, here one part line and one tyre line.
  EXPECT_EQ(linesOf(folio), 2);

  rt::TestDriver yes;
  yes.answer("Sí");
  ASSERT_TRUE(yes.run(open(folio, cl::DeleteRecord))) << yes.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_FALSE(stored(folio));
  EXPECT_EQ(linesOf(folio), 0);
  EXPECT_EQ(linesOf(other), 1);
  // The purchase survives and still carries the number of the deleted order.
  EXPECT_EQ(rows("mq000012.tps", "compras", "ORDENCOMPRA = " + std::to_string(folio)), 1);
}

// Enter has three meanings on this form: it presses the part list's button, moves the focus on
// from the tyre list's button, and starts a new line inside the notes.
TEST_F(UpdateOrdenCompraTest, EnterPressesThePartListsButtonsButMovesOnFromTheTyreLists) {
  rt::TestDriver d;
  d.wait("updateOrdenCompra")
      .select("?InsertRefaccion")
      .key(rt::KeyEnter)
      .wait("UpdateRefaccionOrden")
      .press("?CANCEL")
      .wait("updateOrdenCompra")
      .select("?InsertLlanta")
      .key(rt::KeyEnter)
      .expect("focus", "?OCO:PORCIMPUESTOS")
      .select("?OCO:NOTAS")
      .type("uno")
      .key(rt::KeyEnter)
      .type("dos")
      .expect("focus", "?OCO:NOTAS")
      .press("?OK");
  ASSERT_TRUE(d.run([] { run(cl::InsertRecord); })) << d.error();
  ASSERT_TRUE(stored(1));
  EXPECT_NE(OCO.NOTAS.get().find("uno"), std::string::npos);
  EXPECT_NE(OCO.NOTAS.get().find('\n'), std::string::npos) << OCO.NOTAS.get();
  // The part form was opened by Enter but cancelled, and the tyre form never opened, so no line
  // was stored.
  EXPECT_EQ(linesOf(1), 0);
}

}  // namespace
