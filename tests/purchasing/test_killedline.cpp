// The program killed at every write of a line form's save: the purchase
// order's stored totals still add up its stored lines.

#include <gtest/gtest.h>

#include "orders_fixture.h"
#include "purchasing/updateordencompra.h"
#include "testutil/killedline.h"

namespace {

using dict::OCO;
using octest::dec;

// Adds nothing to the order fixture; it gives these tests their own suite name.
class KilledLineTest : public octest::OrderTest {};

TEST_F(KilledLineTest, TheOrderIsStoredWithItsNewLineOrWithout) {
  // The totals start in agreement with the one line stored below, 100.00 at 0 percent tax. Adding
  // 1 x 50.00 makes them 150.00, so a stored order must show either 100.00 with one line or 150.00
  // with two.
  const long folio = order("A01", "100.00", [] {
    OCO.SUMAREFACCIONES = dec("100.00");
    OCO.SUBTOTAL = dec("100.00");
    OCO.PORCIMPUESTOS = dec("0");
  });
  partLine(folio, "R001", "1", "100.00", "100.00");
  testutil::expectLineSavedWithItsTotals(
      dir_,
      {"updateOrdenCompra",
       [folio] {
         // Loads the order into the shared record, which the form then changes.
         OCO.FOLIO = folio;
         cl::access(dict::ordComParent).Open();
         cl::access(dict::ordComParent).TryFetch(OCO.KeyFolio);
       },
       folio,
       "?InsertRefaccion",
       "UpdateRefaccionOrden",
       {{"?ORR:REFACCION", "R001"}, {"?ORR:CANTIDAD", "1"}, {"?ORR:PRECIOUNITARIO", "50.00"}},
       "mq000039.tps",
       "ordComParent",
       "FOLIO",
       {"SUMAREFACCIONES", "SUBTOTAL", "TOTAL"},
       "mq000038.tps",
       "ordComChild",
       "ORDEN",
       "IMPORTE"},
      [] {
        cl::RequestCode = cl::ChangeRecord;
        purchasing::updateOrdenCompra();
        // Pairs with the Open made while loading the order.
        cl::access(dict::ordComParent).Close();
      });
}

}  // namespace
