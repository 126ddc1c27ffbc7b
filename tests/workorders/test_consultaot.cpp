// The work-order queries: the orders of a filter by date, and the two-level
// queries by vehicle and by status, with the sum of their totals over the
// whole view, the form from the lower list and the rights of option 10.

#include <gtest/gtest.h>

#include "runtime/testdriver.h"
#include "workorders/consultaot.h"
#include "workorders_fixture.h"

namespace {

using dict::OTP;
using wotest::day;
using wotest::dec;

// Tests the three query windows over five stored orders: the plain list by date and the two-level
// lists by vehicle and by status. Each test gives a query its filter text, drives the window and
// compares rows and the sum shown below them. Orders are numbered 1 to 5 as SetUp() stores them,
// and the expected columns refer to those numbers. The data includes a code without a vehicle, an
// order without status, a zero and a negative total, so that each has to be listed and added
// correctly.
class ConsultaOTTest : public wotest::WorkOrderTest {
 protected:
  void SetUp() override {
    WorkOrderTest::SetUp();
    order("A01", "100.00", [] { OTP.EXPEDICION = day(2014, 1, 20); });
    order("A01", "250.50", [] { OTP.EXPEDICION = day(2014, 1, 5); });
    order("A01", "0.00", [] {
      OTP.EXPEDICION = day(2014, 2, 1);
      OTP.ESTATUS = "CERRADA";
    });
    order("ZZZ", "-20.00", [] { OTP.EXPEDICION = day(2014, 1, 5); });
    order("B02", "75.25", [] {
      OTP.EXPEDICION = day(2013, 12, 31);
      OTP.ESTATUS = "";
    });
  }
};

TEST_F(ConsultaOTTest, TheQueryByDateListsAndSumsEveryOrderThatPasses) {
  rt::TestDriver d;
  d.wait("consultaOTFecha")
      .expect("caption", "Ordenes de trabajo")
      .check([](rt::Window& w) {
        // Order 5 is from 2013; orders 2 and 4 share 5 January 2014 and fall back to their
        // numbers. The empty text in the next check belongs to order 4, whose code ZZZ has no
        // vehicle.
        EXPECT_EQ(column(w, "?BROWSE:1", 0), "5,2,4,1,3") << "by issue date, ties by the key";
        EXPECT_EQ(column(w, "?BROWSE:1", 3),
                  "Camioneta de reparto,Camión de volteo,,Camión de volteo,Camión de volteo");
      })
      .expect("value", "?LOC:TOTAL", "405.75")
      .expect("value", "?VIEW:2", "Ver")
      .expect("value", "?CLOSE", "Volver")
      .press("?CLOSE");
  // An empty filter takes all five: 100.00 + 250.50 + 0.00 - 20.00 + 75.25 = 405.75.
  ASSERT_TRUE(d.run([] { workorders::consultaOTFecha(""); })) << d.error();

  rt::TestDriver none;
  none.wait("consultaOTFecha")
      .expect("rows", "?BROWSE:1", "0")
      .expect("value", "?LOC:TOTAL", "0.00")
      .press("?CLOSE");
  // No order has this date, so the list is empty and the sum must read 0.00, not blank.
  ASSERT_TRUE(none.run([] { workorders::consultaOTFecha("otp:Expedicion = 1"); })) << none.error();
}

TEST_F(ConsultaOTTest, AnOrderChangedOutOfTheFilterLeavesTheListAndTheSum) {
  rt::TestDriver d;
  // Orders 1, 2 and 4 are open: 100.00 + 250.50 - 20.00 = 330.50. Row 1 by date is order 2, so
  // closing it takes 250.50 away and leaves 80.00.
  d.wait("consultaOTFecha")
      .expect("rows", "?BROWSE:1", "3")
      .expect("value", "?LOC:TOTAL", "330.50")
      .pick("?BROWSE:1", 1)
      .press("?CHANGE:3")
      .wait("updateOT")
      .set("?OTP:ESTATUS", "CERRADA")
      .press("?OK")
      .wait("consultaOTFecha")
      .expect("rows", "?BROWSE:1", "2")
      .expect("value", "?LOC:TOTAL", "80.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] {
    // The status is padded with spaces to 40 characters, the same form the filter window writes.
    workorders::consultaOTFecha(" otp:ESTATUS = 'ABIERTA                                 '");
  })) << d.error();
}

TEST_F(ConsultaOTTest, TheQueryByVehicleSumsTheSelectedVehiclesOrders) {
  // A vehicle without orders: selecting it must empty the lower list and set the sum back to 0.00.
  vehicle("C03", "Grúa", 10, "HORAS");
  rt::TestDriver d;
  // The sum covers the selected vehicle: 100.00 + 250.50 + 0.00 = 350.50 for A01. The new order
  // takes vehicle and kilometres from the selection; its 10.00 of labour becomes 11.60 with taxes,
  // and 350.50 + 11.60 = 362.10.
  d.wait("consultaOTUnidad")
      .expect("caption", "Ordenes de trabajo")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?LISTUNIDADES", 0), "A01,B02,C03");
        EXPECT_EQ(column(w, "?BROWSE:OT", 0), "1,2,3");
      })
      .expect("value", "?LOC:TOTAL", "350.50")
      .pick("?LISTUNIDADES", 3)
      .expect("rows", "?BROWSE:OT", "0")
      .expect("value", "?LOC:TOTAL", "0.00")
      // A new order of the selected vehicle is listed with it.
      .pick("?LISTUNIDADES", 1)
      .press("?Insert")
      .wait("updateOT")
      .expect("value", "?OTP:UNIDAD", "A01")
      .expect("value", "?OTP:KILOMETRAJE", "85,000")
      .press("?InsertManoObra")
      .wait("UpdateManoObraOrden")
      .set("?OMO:DESCRIPCION", "Revisión")
      .set("?OMO:IMPORTE", "10.00")
      .press("?OK")
      .wait("updateOT")
      .press("?OK")
      .wait("consultaOTUnidad")
      .expect("rows", "?BROWSE:OT", "4")
      .expect("value", "?LOC:TOTAL", "362.10")
      .press("?Close");
  ASSERT_TRUE(d.run([] { workorders::consultaOTUnidad("", ""); })) << d.error();
  // Five orders came from SetUp(), so the one added through the form is number 6.
  ASSERT_TRUE(stored(6));
  EXPECT_EQ(OTP.UNIDAD.get(), "A01");
  EXPECT_EQ(OTP.TOTAL.get(), dec("11.60"));
}

TEST_F(ConsultaOTTest, TheQueryByStatusListsTheStatusesOfItsCodeList) {
  // An entry of another code list: it must not appear among the statuses, since the filter asks
  // for list 3100.
  add(dict::chtablas, [] {
    dict::CHT.TIPO = wotest::Decimal(1550);
    dict::CHT.CONCEPTO = "DIESEL";
  });
  rt::TestDriver d;
  // Row 3 below ABIERTA is order 4, with -20.00. Closing it removes a negative amount, so the sum
  // rises from 330.50 to 350.50.
  d.wait("consultaOTEstatus")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?LISTUNIDADES", 0), "ABIERTA,CERRADA");
        EXPECT_EQ(column(w, "?BROWSE:OT", 2), "Camión de volteo,Camión de volteo,");
      })
      .expect("value", "?LOC:TOTAL", "330.50")
      .pick("?BROWSE:OT", 3)
      .press("?Change")
      .wait("updateOT")
      .set("?OTP:ESTATUS", "CERRADA")
      .press("?OK")
      .wait("consultaOTEstatus")
      .expect("rows", "?BROWSE:OT", "2")
      .expect("value", "?LOC:TOTAL", "350.50")
      .press("?Close");
  ASSERT_TRUE(d.run([] { workorders::consultaOTEstatus("", " est2:Tipo = 3100 "); })) << d.error();

  // An upper list that shows nothing: nothing below, 0.00.
  rt::TestDriver e;
  // With no status selected there is nothing a new order could belong to, so inserting is disabled
  // as well.
  e.wait("consultaOTEstatus")
      .expect("rows", "?LISTUNIDADES", "0")
      .expect("rows", "?BROWSE:OT", "0")
      .expect("value", "?LOC:TOTAL", "0.00")
      .expect("disabled", "?Insert")
      .press("?Close");
  ASSERT_TRUE(e.run([] {
    workorders::consultaOTEstatus(
        "", "est2:Concepto = 'NINGUNO                                 ' and est2:Tipo = 3100 ");
  })) << e.error();
}

TEST_F(ConsultaOTTest, TheViewRightAloneOpensTheQueriesWithoutChanges) {
  // Rights count once the user is no administrator. Option 10 is allowed with its view right, and
  // no right to change is set here.
  shell::IsAdministrator = 0;
  shell::OptionAllowed[10] = 1;
  shell::CanView[10] = 1;
  rt::TestDriver f;
  // The Insert and Delete keys are pressed besides checking the buttons, because a key could reach
  // the action without its button. The next window must still be the form opened by View, with the
  // caption for consulting.
  f.wait("consultaOTFecha")
      .expect("enabled", "?VIEW:2")
      .expect("disabled", "?INSERT:3")
      .expect("disabled", "?CHANGE:3")
      .expect("disabled", "?DELETE:3")
      .key(rt::KeyInsert)
      .key(rt::KeyDelete)
      .press("?VIEW:2")
      .wait("updateOT")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("consultaOTFecha")
      .expect("rows", "?BROWSE:1", "5")
      .press("?CLOSE");
  ASSERT_TRUE(f.run([] { workorders::consultaOTFecha(""); })) << f.error();
  struct Query {
    const char* name;
    void (*run)();
  };
  // The two-level queries use other control names than the list by date, so they are checked in a
  // loop of their own.
  for (const Query& q : {Query{"consultaOTUnidad", [] { workorders::consultaOTUnidad("", ""); }},
                         Query{"consultaOTEstatus",
                               [] { workorders::consultaOTEstatus("", " est2:Tipo = 3100 "); }}}) {
    rt::TestDriver d;
    d.wait(q.name)
        .expect("enabled", "?View")
        .expect("disabled", "?Insert")
        .expect("disabled", "?Change")
        .expect("disabled", "?Delete")
        .press("?Close");
    ASSERT_TRUE(d.run(q.run)) << q.name << ": " << d.error();
  }
  // Neither the keys nor OK in the consulting form may have added or removed an order.
  EXPECT_EQ(orders(), 5);
}

}  // namespace
