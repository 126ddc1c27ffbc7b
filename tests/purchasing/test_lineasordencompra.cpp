// The purchase order's line forms on their own: the spare part's code and
// picker, the amounts, the tyre boxes' defaults, a brand typed over and the
// view.

#include <gtest/gtest.h>

#include "classlib/registry.h"
#include "orders_fixture.h"
#include "purchasing/lineasordencompra.h"
#include "runtime/testdriver.h"

namespace {

using dict::LLO;
using dict::OCO;
using dict::ORR;
using octest::dec;

// Runs each line form without the order form around it, so the two helpers do what the caller
// would: open the table, prepare the record, set the request and close afterwards.
class LineasOrdenTest : public octest::OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    // Each test gets a fresh order with a total of 0, and its lines are attached to this folio.
    folio_ = order("A01", "0");
  }
  // A line form over a primed new line of the order.
  static std::function<void()> insert(rt::TableDef& table, rt::Field& link, long folio,
                                      void (*form)()) {
    // The table and link are held by reference, so the form works on the dictionary's own record;
    // the folio is copied.
    return [&table, &link, folio, form] {
      OCO.FOLIO = folio;
      cl::FileManager& fm = cl::access(table);
      fm.Open();
      // The order matters: clearing after the link is assigned would lose the folio, and the
      // record is primed with the link already in it. The tests read the stored line back to see
      // that it kept its order.
      fm.record().clear();
      link.assign(rt::Value(static_cast<long long>(folio)));
      fm.PrimeRecord(true);
      // Set last, right before the form starts, so nothing in between can change the request.
      cl::RequestCode = cl::InsertRecord;
      form();
      fm.Close();
    };
  }
  static std::function<void()> open(rt::TableDef& table, rt::Key& key, rt::LongField& id,
                                    long value, int request, void (*form)()) {
    return [&table, &key, &id, value, request, form] {
      // The key's field has to hold the value before the fetch, which looks the record up by it.
      id = value;
      cl::FileManager& fm = cl::access(table);
      fm.Open();
      fm.TryFetch(key);
      // Decides how the same form behaves: the tests pass a change or a view.
      cl::RequestCode = request;
      form();
      fm.Close();
    };
  }
  long folio_ = 0;
};

// R9 is no part's code, so leaving the box opens the picker, and its second row gives R002 with
// its description. The amount follows as 3 x 10.33 = 30.99.
TEST_F(LineasOrdenTest, AnUnknownCodeOpensThePickerWhoseChoiceReplacesIt) {
  rt::TestDriver d;
  d.wait("UpdateRefaccionOrden")
      .set("?ORR:REFACCION", "R9")
      .wait("BrowseCatalogoRefacciones")
      .pick("?Browse:1", 2)
      .press("?Select:2")
      .wait("UpdateRefaccionOrden")
      .expect("value", "?ORR:REFACCION", "R002")
      .expect("value", "?REF:DESCRIPCION", "Banda de distribución")
      .set("?ORR:CANTIDAD", "3")
      .set("?ORR:PRECIOUNITARIO", "10.33")
      .expect("value", "?ORR:IMPORTE", "30.99")
      .press("?OK");
  ASSERT_TRUE(d.run(insert(dict::ordComChild, ORR.ORDEN, folio_, purchasing::UpdateRefaccionOrden)))
      << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  // The first line stored gets ID 1. Fetching it again refills the record, so the checks below
  // read what was saved and not what the form left behind.
  ORR.ID = 1;
  ASSERT_TRUE(fetch(dict::ordComChild, ORR.KeyId));
  EXPECT_EQ(ORR.REFACCION.get(), "R002");
  EXPECT_EQ(ORR.ORDEN.get(), folio_);
  EXPECT_EQ(ORR.IMPORTE.get(), dec("30.99"));
}

// OK tests the code again, so the unknown R9 brings the picker back instead of saving. An empty
// code is accepted: it clears the description, and the line is stored without a part.
TEST_F(LineasOrdenTest, ClosingThePickerKeepsTheFocusOnTheCodeAndOkDoesNotComplete) {
  rt::TestDriver d;
  d.wait("UpdateRefaccionOrden")
      .set("?ORR:REFACCION", "R9")
      .wait("BrowseCatalogoRefacciones")
      .press("?Close")
      .wait("UpdateRefaccionOrden")
      .expect("focus", "?ORR:REFACCION")
      .expect("value", "?ORR:REFACCION", "R9")
      .press("?OK")
      .wait("BrowseCatalogoRefacciones")
      .press("?Close")
      .wait("UpdateRefaccionOrden")
      .expect("focus", "?ORR:REFACCION")
      .set("?ORR:REFACCION", "")
      .expect("value", "?REF:DESCRIPCION", "")
      .set("?ORR:CANTIDAD", "1")
      .press("?OK");
  ASSERT_TRUE(d.run(insert(dict::ordComChild, ORR.ORDEN, folio_, purchasing::UpdateRefaccionOrden)))
      << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ORR.ID = 1;
  ASSERT_TRUE(fetch(dict::ordComChild, ORR.KeyId));
  EXPECT_TRUE(ORR.REFACCION.isBlank());
}

// The limit lies between 20 x 4999.99 = 99,999.80, which fits, and 20 x 5000.00 = 100,000.00,
// which is refused. After the refusal the previous amount stays and the focus returns to the cost;
// 20 x 4000.00 = 80,000.00 is then saved.
TEST_F(LineasOrdenTest, TyreAmountsUpToWhatTheFieldHolds) {
  rt::TestDriver d;
  d.wait("UpdateLlantaOrden")
      .set("?LLO:CANTIDAD", "20")
      .set("?LLO:COSTO", "4999.99")
      .expect("value", "?LLO:IMPORTE", "99,999.80")
      .set("?LLO:COSTO", "5000.00")
      .answer("Aceptar", "excede")
      .expect("focus", "?LLO:COSTO")
      .expect("value", "?LLO:IMPORTE", "99,999.80")
      .set("?LLO:COSTO", "4000.00")
      .press("?OK");
  ASSERT_TRUE(d.run(insert(dict::llantasOC, LLO.FOLIOORDEN, folio_, purchasing::UpdateLlantaOrden)))
      << d.error();
  LLO.ID = 1;
  ASSERT_TRUE(fetch(dict::llantasOC, LLO.KeyId));
  EXPECT_EQ(LLO.IMPORTE.get(), dec("80000.00"));
  EXPECT_EQ(LLO.FOLIOORDEN.get(), folio_);
  EXPECT_TRUE(LLO.MARCA.isBlank());
}

// Two steps take the quantity from 1 to 3, and the amount must become 3 x 150.00 = 450.00 while
// the focus is still in the box, without waiting for it to be left.
TEST_F(LineasOrdenTest, TheSpinArrowsStepTheTyreAmountWithoutLeavingTheBox) {
  rt::TestDriver d;
  d.wait("UpdateLlantaOrden")
      .set("?LLO:COSTO", "150.00")
      .set("?LLO:CANTIDAD", "1")
      .expect("value", "?LLO:IMPORTE", "150.00")
      .select("?LLO:CANTIDAD")
      .check([](rt::Window& w) { w.screenSpin(w.control("?LLO:CANTIDAD"), 2); })
      .expect("value", "?LLO:IMPORTE", "450.00")
      .expect("focus", "?LLO:CANTIDAD")
      .press("?OK");
  ASSERT_TRUE(d.run(insert(dict::llantasOC, LLO.FOLIOORDEN, folio_, purchasing::UpdateLlantaOrden)))
      << d.error();
  LLO.ID = 1;
  ASSERT_TRUE(fetch(dict::llantasOC, LLO.KeyId));
  EXPECT_EQ(LLO.CANTIDAD.get(), dec("3"));
  EXPECT_EQ(LLO.IMPORTE.get(), dec("450.00"));
}

// The three boxes treat a missing value differently: the brand is emptied, while size and type
// fall back to the first entry of their lists. Cancelling then asks for confirmation, which the
// script answers.
TEST_F(LineasOrdenTest, ABrandNoLongerListedIsClearedASizeOrTypeTakesTheFirstEntry) {
  tyreLine(folio_, "Goodyear", "315/80R22.5", "2", "10.00", "20.00");
  rt::TestDriver d;
  d.wait("UpdateLlantaOrden")
      .expect("value", "?LLO:MARCA", "")
      .expect("value", "?LLO:MEDIDA", "11R22.5")
      .expect("value", "?LLO:TIPO", "Tracción")
      .press("?CANCEL")
      .answer("Sí");
  ASSERT_TRUE(d.run(
      open(dict::llantasOC, LLO.KeyId, LLO.ID, 1, cl::ChangeRecord, purchasing::UpdateLlantaOrden)))
      << d.error();
}

// Opened for a change, the form's focus is on the brand with its text
// selected: the brand typed over it is the one stored, not added to it.
TEST_F(LineasOrdenTest, ABrandTypedOverTheOneAChangeOpensOnIsStoredAsTyped) {
  // Puts the brand in the code list in the spelling the line uses; otherwise the form would open
  // with the brand emptied, as in the test above.
  ASSERT_TRUE(exec("chtablas.tps",
                   "UPDATE chtablas SET CONCEPTO = 'MICHELIN' WHERE TIPO = 1800 "
                   "AND CONCEPTO = 'Michelin'"));
  // The stored brand equals the one typed later, so text added to it instead of replacing it would
  // read MICHELINMICHELIN.
  tyreLine(folio_, "MICHELIN", "11R22.5", "2", "10.00", "20.00");
  rt::TestDriver d;
  d.wait("UpdateLlantaOrden")
      .expect("focus", "?LLO:MARCA")
      .expect("value", "?LLO:MARCA", "MICHELIN")
      .type("MICHELIN")
      .expect("value", "?LLO:MARCA", "MICHELIN")
      .press("?OK");
  ASSERT_TRUE(d.run(
      open(dict::llantasOC, LLO.KeyId, LLO.ID, 1, cl::ChangeRecord, purchasing::UpdateLlantaOrden)))
      << d.error() << "\n"
      << d.transcriptText();
  // Read back from the table, since the box's value alone would not show what was stored.
  LLO.ID = 1;
  ASSERT_TRUE(fetch(dict::llantasOC, LLO.KeyId));
  EXPECT_EQ(LLO.MARCA.get(), "MICHELIN");
}

// The part's description is still looked up for display, but the entries are read-only and the
// lookup button is disabled.
TEST_F(LineasOrdenTest, AViewWritesNothingAndOffersNoPicker) {
  partLine(folio_, "R001", "2", "10.00", "20.00");
  rt::TestDriver d;
  d.wait("UpdateRefaccionOrden")
      .expect("caption", "Consulta")
      .expect("value", "?REF:DESCRIPCION", "Filtro de aceite")
      .expect("readonly", "?ORR:REFACCION")
      .expect("readonly", "?ORR:CANTIDAD")
      .expect("disabled", "?LOOKUP")
      .press("?OK");
  ASSERT_TRUE(d.run(open(dict::ordComChild, ORR.KeyId, ORR.ID, 1, cl::ViewRecord,
                         purchasing::UpdateRefaccionOrden)))
      << d.error();
  // OK on a view closes the form as cancelled, so a caller that checks for completion sees no
  // change.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

}  // namespace
