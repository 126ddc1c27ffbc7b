// The program killed at every write of a line form's save: the order's
// stored totals still add up its stored lines.

#include <gtest/gtest.h>

#include "testutil/killedline.h"
#include "workorders/updateot.h"
#include "workorders_fixture.h"

namespace {

using dict::OTP;
using wotest::dec;

// Saves a new labour line through the order's form while the helper kills the program at its
// writes, then compares the stored totals with the stored lines. The order begins consistent, so a
// difference can come from the interrupted save alone.
class KilledLineTest : public wotest::WorkOrderTest {};

TEST_F(KilledLineTest, TheOrderIsStoredWithItsNewLineOrWithout) {
  // Labour, subtotal and total all match the one line of 100.00 stored next.
  const long id = order("A01", "100.00", [] {
    OTP.TOTALMANOOBRA = dec("100.00");
    OTP.SUBTOTAL = dec("100.00");
  });
  labourLine(id, "Revisión", "100.00");
  testutil::expectLineSavedWithItsTotals(
      dir_,
      {"updateOT",
       [id] {
         // Loads the order by its number into the buffer that the form edits; the table stays open
         // until the run below closes it.
         OTP.ID = id;
         cl::access(dict::otparent).Open();
         cl::access(dict::otparent).TryFetch(OTP.KeyId);
       },
       id,
       "?InsertManoObra",
       "UpdateManoObraOrden",
       {{"?OMO:DESCRIPCION", "Soldadura"}, {"?OMO:IMPORTE", "50.00"}},
       "mq000043.tps",
       "otparent",
       "ID",
       {"TOTALMANOOBRA", "SUBTOTAL", "TOTAL"},
       "mq000040.tps",
       "ordenManoObra",
       "ORDEN",
       "IMPORTE"},
      [] {
        cl::RequestCode = cl::ChangeRecord;
        workorders::updateOT();
        cl::access(dict::otparent).Close();
      });
}

}  // namespace
