// The purchase-order queries: the flat list sorted by its order name, and
// the two-level queries by status and by creditor with the total of the
// orders listed, the selected order's notes and requester, and the view.

#include <gtest/gtest.h>

#include "orders_fixture.h"
#include "purchasing/consultaordenc.h"
#include "runtime/testdriver.h"

namespace {

using dict::OCO;
using octest::day;

// Stores folios 1 to 5 for the queries. Folios 1, 3 and 5 keep the fixture's status, which lists
// as PENDIENTE; 2 and 4 set their own.
class ConsultaOCTest : public octest::OrderTest {
 protected:
  void SetUp() override {
    OrderTest::SetUp();
    order("A02", "100.00", [] { OCO.NOTAS = "Urgente"; });
    order("A01", "250.50", [] {
      OCO.ESTATUS = "AUTORIZADA";
      OCO.SOLICITA = 2;
      OCO.FECHA = day(2014, 1, 2);
    });
    // Requester 9 has no name to show, so the creditor query must display an empty one for this
    // order.
    order("A02", "20.00", [] { OCO.SOLICITA = 9; });
    // A status of no entry, a creditor of no company and a workshop.
    order("ZZZ", "5.00", [] { OCO.ESTATUS = "PARCIALMENTE SURTIDA"; });
    // Folio 5 belongs to a workshop: the flat query and the status query list it, the creditor
    // query does not.
    order("T01", "7.00");
  }
};

TEST_F(ConsultaOCTest, TheFlatQueryListsEveryOrderThatPassesSortedByItsOrderName) {
  rt::TestDriver d;
  d.wait("BrowseConsultaOrdenC")
      .expect("caption", "Consulta de órdenes de compra")
      .expect("value", "?TAB:1", "Por Estatus")
      .check([](rt::Window& w) {
        // Sorted by status, with equal statuses in folio order: 2 is AUTORIZADA, 4 PARCIALMENTE
        // SURTIDA, and 1, 3 and 5 are PENDIENTE.
        EXPECT_EQ(column(w, "?BROWSE:1", 0), "2,4,1,3,5");
        // Nine characters of the status; a creditor of no company is blank.
        EXPECT_EQ(column(w, "?BROWSE:1", 4), "AUTORIZAD,PARCIALME,PENDIENTE,PENDIENTE,PENDIENTE");
        EXPECT_EQ(column(w, "?BROWSE:1", 3),
                  "Llantera Alfa,,Refacciones Beta,Refacciones Beta,Taller Sur");
      })
      .expect("value", "?VIEW:2", "Ver")
      .expect("hidden", "?INSERT:3")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { purchasing::BrowseConsultaOrdenC("Estatus", ""); })) << d.error();

  // A second run with another order name and a filter on the creditor: only the two orders of A02
  // are left.
  rt::TestDriver f;
  f.wait("BrowseConsultaOrdenC")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 0), "1,3"); })
      .press("?CLOSE");
  ASSERT_TRUE(f.run([] { purchasing::BrowseConsultaOrdenC("Fecha", "oco:Acreedor = 'A02'"); }))
      << f.error();
}

// The total follows the selected status: 100.00 + 20.00 + 7.00 = 127.00 for the pending orders 1,
// 3 and 5. SURTIDA has no orders, so the list, the total and the notes must all be emptied and not
// keep "Urgente" from order 1.
TEST_F(ConsultaOCTest, ByStatusEachStatusOfTheCodeListWithItsOrdersAndTheirTotal) {
  rt::TestDriver d;
  d.wait("consultaOcEstatus")
      .expect("caption", "Ordenes de compra")
      .check([](rt::Window& w) {
        // The upper list comes from the code list, not from the orders: SURTIDA appears without
        // any order, while the status of order 4 has no entry and is missing.
        EXPECT_EQ(column(w, "?BROWSE:1", 0), "AUTORIZADA,PENDIENTE,SURTIDA");
        EXPECT_EQ(column(w, "?LIST", 2), "Ana López");
      })
      .expect("value", "?LOC:TOTALIMPORTE", "250.50")
      .pick("?BROWSE:1", 2)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?LIST", 0), "1,3,5"); })
      .expect("value", "?LOC:TOTALIMPORTE", "127.00")
      .pick("?LIST", 1)
      .expect("value", "?OCO:NOTAS", "Urgente")
      .pick("?BROWSE:1", 3)
      .expect("rows", "?LIST", "0")
      .expect("value", "?LOC:TOTALIMPORTE", "0.00")
      .expect("value", "?OCO:NOTAS", "")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { purchasing::consultaOcEstatus("", "EOC:TIPO = 3200"); })) << d.error();
}

// The two filters are shown as messages before the window opens, the creditors' first, and again
// after a click on a heading. A02 totals 100.00 + 20.00 = 120.00.
TEST_F(ConsultaOCTest, ByCreditorShowsItsFiltersThenOnlyCreditorsAndOpensAnOrderToView) {
  const std::string master = "COM:TIPO = 'ACREEDOR'";
  rt::TestDriver d;
  d.answer("Aceptar", master)
      .answer("Aceptar", "oco:Total > 1")
      .wait("consultaOcAcreedor")
      .check([](rt::Window& w) {
        // ZZZ has no company and T01 is not a creditor, so neither gets a row.
        EXPECT_EQ(column(w, "?BROWSE:1", 0), "A01,A02");
        EXPECT_EQ(column(w, "?LIST", 2), "AUTORIZADA");
      })
      .expect("value", "?PERS:NOMBRE", "Ana López")
      .pick("?BROWSE:1", 2)
      .expect("value", "?LOC:TOTALIMPORTE", "120.00")
      .pick("?LIST", 2)
      .expect("value", "?PERS:NOMBRE", "")
      .press("?VIEW")
      .wait("updateOrdenCompra")
      .expect("caption", "Consulta")
      .expect("value", "?OCO:FOLIO", "3")
      .press("?OK")
      .wait("consultaOcAcreedor")
      .header("?BROWSE:1", 2)
      .answer("Aceptar", master)
      .answer("Aceptar", "oco:Total > 1")
      .check([](rt::Window& w) {
        // After the click on the second heading the creditors stand in order of name.
        EXPECT_EQ(column(w, "?BROWSE:1", 1), "Llantera Alfa,Refacciones Beta");
      })
      .press("?CLOSE");
  // The order filter is the first argument and the creditor filter the second, the reverse of the
  // order in which the messages show them.
  ASSERT_TRUE(d.run([&master] { purchasing::consultaOcAcreedor("oco:Total > 1", master); }))
      << d.error();
}

}  // namespace
