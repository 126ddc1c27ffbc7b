// The line forms of a work order: the spare-part amount, the drop lists
// over the catalogues, required entries, captions, and what an existing
// line shows.

#include <gtest/gtest.h>

#include <functional>

#include "runtime/testdriver.h"
#include "workorders/lineasot.h"
#include "workorders_fixture.h"

namespace {

using dict::OTP;
using dict::OTR;
using wotest::dec;

// Tests the entry forms for the lines of a work order: spare parts, vehicle parts, services, tyres
// and labour. SetUp() stores one empty order, and form() wraps a form procedure so that a test
// driver can run it for that order with a given request. The form takes the order's number from
// the order buffer and its own line from the line's buffer, so both are set right before it
// starts. Afterwards the tests read the stored line back and compare it.
class LineFormTest : public wotest::WorkOrderTest {
 protected:
  void SetUp() override {
    WorkOrderTest::SetUp();
    id_ = order("A01", "0");
  }

  // Runs a line form for the order with the request; for a change, the
  // first line of `table` is in its buffer.
  std::function<void()> form(void (*procedure)(), int request, rt::TableDef* table = nullptr) {
    // The order number is read when the form runs and not when the function is built, and the
    // buffers are filled at that same moment.
    return [this, procedure, request, table] {
      OTP.ID = id_;
      if (table) {
        cl::FileManager& fm = cl::access(*table);
        fm.Open();
        // Record order and one step forward give the first stored line. The table stays open while
        // the form runs and is closed after it.
        fm.SetRecordOrder();
        fm.Next();
      }
      cl::RequestCode = request;
      procedure();
      if (table) cl::access(*table).Close();
    };
  }

  // Number of the order that SetUp() stores for the running test; new lines must carry it.
  long id_ = 0;
};

TEST_F(LineFormTest, ASparePartAmountIsQuantityTimesPriceRoundedAwayFromZero) {
  rt::TestDriver d;
  // A code that is not in the catalogue is cleared and the entry keeps the focus, while a known
  // one brings its description. Then 0.50 x 0.05 = 0.025 shows as 0.03.
  d.wait("updateRefaccionesOT")
      .expect("caption", "Nueva refacción")
      .expect("value", "?OTR:REFACCION", "")
      .expect("value", "?OTR:CANTIDAD", "0.00")
      .expect("value", "?OTR:PRECIO", "0.00")
      .expect("value", "?OTR:IMPORTE", "0.00")
      .set("?OTR:REFACCION", "NOEXISTE")
      .expect("value", "?OTR:REFACCION", "")
      .expect("focus", "?OTR:REFACCION")
      .set("?OTR:REFACCION", "R001")
      .expect("value", "?REF:DESCRIPCION", "Filtro de aceite")
      .set("?OTR:CANTIDAD", "0.50")
      .set("?OTR:PRECIO", "0.05")
      .expect("value", "?OTR:IMPORTE", "0.03")
      .press("?OK");
  ASSERT_TRUE(d.run(form(workorders::updateRefaccionesOT, cl::InsertRecord))) << d.error();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_TRUE(first(dict::otrefa));
  // The number was never typed: it comes from the order the form was opened for.
  EXPECT_EQ(OTR.ORDEN.get(), id_);
  EXPECT_EQ(OTR.REFACCION.get(), "R001");
  EXPECT_EQ(OTR.IMPORTE.get(), dec("0.03"));
  // The rejected code must not have been added to the catalogue as a new item.
  EXPECT_EQ(rows("mq000054.tps", "refacciones"), 2) << "the catalogue gained nothing";
}

// A work-order line posts no stock: its quantity may be zero or negative,
// and Enter passes through the 0.00 a new line opens with.
TEST_F(LineFormTest, APartLineStoresAnyQuantity) {
  struct Case {
    const char* quantity;  // nullptr: passed through with Enter
    const char* amount;
  };
  // With a price of 0.05, a quantity of -0.50 gives -0.025, which rounds away from zero to -0.03,
  // and -1 gives -0.05.
  for (const Case& c :
       {Case{nullptr, "0.00"}, Case{"0", "0.00"}, Case{"-0.50", "-0.03"}, Case{"-1", "-0.05"}}) {
    SCOPED_TRACE(c.quantity ? c.quantity : "Enter");
    rt::TestDriver d;
    // The quantity is selected first, so that in the Enter case the key acts on it and the focus
    // moves on to the price.
    d.wait("updateRefaccionesOT").set("?OTR:REFACCION", "R001").select("?OTR:CANTIDAD");
    if (c.quantity)
      d.set("?OTR:CANTIDAD", c.quantity);
    else
      d.key(rt::KeyEnter).expect("focus", "?OTR:PRECIO");
    d.set("?OTR:PRECIO", "0.05").expect("value", "?OTR:IMPORTE", c.amount).press("?OK");
    ASSERT_TRUE(d.run(form(workorders::updateRefaccionesOT, cl::InsertRecord)))
        << d.error() << "\n"
        << d.transcriptText();
    // A zero or negative quantity must not even raise a warning.
    EXPECT_TRUE(d.messages().empty());
    ASSERT_TRUE(first(dict::otrefa));
    EXPECT_EQ(OTR.CANTIDAD.get(), dec(c.quantity ? c.quantity : "0"));
    EXPECT_EQ(OTR.IMPORTE.get(), dec(c.amount));
    // Empties the table so that first() finds the next case's own line and not this one.
    ASSERT_TRUE(exec("mq000045.tps", "DELETE FROM otrefa"));
  }
  rt::TestDriver d;
  // The vehicle-part form accepts a negative quantity as well, here even without a part code.
  d.wait("UpdatePartesOT").set("?XPA1:CANTIDAD", "-2").set("?XPA1:PRECIO", "3.00").press("?OK");
  ASSERT_TRUE(d.run(form(workorders::UpdatePartesOT, cl::InsertRecord))) << d.error();
  ASSERT_TRUE(first(dict::otpartes));
  EXPECT_EQ(dict::XPA1.CANTIDAD.get(), dec("-2"));
}

TEST_F(LineFormTest, AProductTooLargeForTheAmountIsRefused) {
  rt::TestDriver d;
  // 999999.99 x 20.00 is 19999999.80, too large for the amount: a message appears, the focus stays
  // on the price and the amount remains 0.00. With 10.00 the product is 9999999.90, which fits,
  // and the line can be saved.
  d.wait("updateRefaccionesOT")
      .set("?OTR:CANTIDAD", "999999.99")
      .set("?OTR:PRECIO", "20.00")
      .answer("Aceptar", "El importe excede")
      .expect("focus", "?OTR:PRECIO")
      .expect("value", "?OTR:IMPORTE", "0.00")
      .set("?OTR:PRECIO", "10.00")
      .press("?OK");
  ASSERT_TRUE(d.run(form(workorders::updateRefaccionesOT, cl::InsertRecord))) << d.error();
  ASSERT_TRUE(first(dict::otrefa));
  EXPECT_EQ(OTR.IMPORTE.get(), dec("9999999.90"));
}

TEST_F(LineFormTest, RequiredEntriesStopTheSave) {
  struct Case {
    void (*procedure)();
    const char* window;
    const char* quantity;  // set first: a quantity of 0 stops the save too
    const char* required;
  };
  for (const Case& c : {Case{workorders::updateRefaccionesOT, "updateRefaccionesOT",
                             "?OTR:CANTIDAD", "?OTR:PRECIO"},
                        Case{workorders::UpdateManoObraOrden, "UpdateManoObraOrden", nullptr,
                             "?OMO:DESCRIPCION"}}) {
    rt::TestDriver d;
    d.wait(c.window);
    if (c.quantity) d.set(c.quantity, "1");
    // OK leaves the form open and puts the focus on the missing entry, so the form has to be
    // cancelled to end the run.
    d.press("?OK").expect("focus", c.required).press("?CANCEL");
    // The question about cancelling comes when something was typed; the labour form is left
    // untouched and closes without it.
    if (c.quantity) d.answer("Sí", "¿Desea Ud.cancelar?");
    ASSERT_TRUE(d.run(form(c.procedure, cl::InsertRecord))) << c.window << ": " << d.error();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
  // The refused saves must have left no line with the order.
  EXPECT_EQ(linesOf(id_), 0);

  // Anything else may be empty, zero or negative.
  rt::TestDriver t;
  t.wait("UpdateLlantasOrden").expect("caption", "Altas").set("?ORL:PRECIO", "-5.00").press("?OK");
  ASSERT_TRUE(t.run(form(workorders::UpdateLlantasOrden, cl::InsertRecord))) << t.error();
  EXPECT_EQ(linesOf(id_), 1);
}

TEST_F(LineFormTest, AnExistingLineShowsItsCatalogueItem) {
  // One line for each of the four tables, so the first record that form() reads is the one meant
  // by the case.
  partLine(id_, 1, "2", "12.50");
  tyreLine(id_, 1001, "Vulcanizado", "80.00");
  serviceLine(id_, "S01", "300.00");
  // This code has no catalogue entry: the form must open all the same and leave the description
  // empty.
  spareLine(id_, "GONE", "1", "5.00", "5.00");
  struct Case {
    void (*procedure)();
    const char* window;
    rt::TableDef* table;
    const char* caption;
    const char* control;
    const char* shows;
  };
  // The window's caption for a change differs between the forms, so each case brings its own. The
  // vehicle part's amount is worked out from the line, 2 x 12.50 = 25.00.
  for (const Case& c : {
           Case{workorders::UpdatePartesOT, "UpdatePartesOT", &dict::otpartes, "Modificaciones",
                "?PTS:UM", "JUEGO"},
           Case{workorders::UpdatePartesOT, "UpdatePartesOT", &dict::otpartes, "Modificaciones",
                "?LOC:IMPORTE", "25.00"},
           Case{workorders::UpdateLlantasOrden, "UpdateLlantasOrden", &dict::otllantas, "Terminar",
                "?LLA:MEDIDA", "11R22.5"},
           Case{workorders::UpdateServiciosOrden, "UpdateServiciosOrden", &dict::otservicios,
                "Terminar", "?SEP:DESCRIPCION", "Afinación mayor"},
           // A part no longer in the catalogue: its code stays, no name.
           Case{workorders::updateRefaccionesOT, "updateRefaccionesOT", &dict::otrefa,
                "Modificaciones", "?REF:DESCRIPCION", ""},
       }) {
    rt::TestDriver d;
    d.wait(c.window)
        .expect("caption", c.caption)
        .expect("value", c.control, c.shows)
        .press("?CANCEL");
    // Every run is cancelled without a change, so the same vehicle-part line can serve two cases.
    ASSERT_TRUE(d.run(form(c.procedure, cl::ChangeRecord, c.table)))
        << c.window << ": " << d.error();
  }
}

TEST_F(LineFormTest, AVehiclePartLineShowsItsAmountAndStoresNone) {
  rt::TestDriver d;
  // The price is entered before the quantity, so the amount has to follow a change of the quantity
  // too: 1.25 x 3.33 = 4.1625, shown as 4.16.
  d.wait("UpdatePartesOT")
      .expect("caption", "Nueva parte automotriz")
      .set("?XPA1:CODIGO", "2")
      .expect("value", "?PTS:DESCRIPCION", "Amortiguador")
      .set("?XPA1:PRECIO", "3.33")
      .set("?XPA1:CANTIDAD", "1.25")
      .expect("value", "?LOC:IMPORTE", "4.16")
      .press("?OK");
  ASSERT_TRUE(d.run(form(workorders::UpdatePartesOT, cl::InsertRecord))) << d.error();
  ASSERT_TRUE(first(dict::otpartes));
  EXPECT_EQ(dict::XPA1.ORDEN.get(), id_);
  EXPECT_EQ(dict::XPA1.CODIGO.get(), 2);
  // The quantity keeps both its decimals; the amount can be worked out again from it and the
  // price.
  EXPECT_EQ(dict::XPA1.CANTIDAD.get(), dec("1.25"));
}

}  // namespace
