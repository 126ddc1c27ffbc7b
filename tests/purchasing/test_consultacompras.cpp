// The purchase queries: the flat list by its order name and the list under
// the creditors, with the total of the purchases of each.

#include <gtest/gtest.h>

#include "purchases_fixture.h"
#include "purchasing/consultacompras.h"
#include "runtime/testdriver.h"

namespace {

class ConsultaComprasTest : public purchasestest::PurchasesTest {};

TEST_F(ConsultaComprasTest, FlatQuerySortsByItsOrderNameAndTotalsEveryPurchase) {
  fourPurchases();
  struct Case {
    const char *order, *tab, *folios, *total;
    std::string filter;
  };
  for (const Case& c : {Case{"Orden de compra", "Por Orden de compra", "2,4,1,3", "1,147.50", ""},
                        Case{"Fecha", "Por Fecha", "3,2,1,4", "1,147.50", ""},
                        Case{"Fecha", "Por Fecha", "1,4", "1,100.50", " comp:Acreedor = 'AC1'"}}) {
    rt::TestDriver d;
    d.wait("BrowseConsultaCompras")
        .expect("caption", "Compras")
        .expect("value", "?Tab:1", c.tab)
        .check([&c](rt::Window& w) { EXPECT_EQ(column(w, "?Browse:1", 0), c.folios) << c.order; })
        .expect("value", "?LOC:TOTAL", c.total)
        .expect("hidden", "?Insert:3")
        .press("?Close");
    ASSERT_TRUE(d.run([&c] { purchasing::BrowseConsultaCompras(c.order, c.filter); }))
        << c.order << d.error();
  }
}

// Only creditors pass the master filter; a creditor without purchases shows
// an empty list and 0.00; "Ver" opens the purchase to view.
TEST_F(ConsultaComprasTest, CreditorQueryShowsEachCreditorsPurchasesAndTotal) {
  fourPurchases();
  rt::TestDriver d;
  d.wait("consultaCompraAcreedor")
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?Upper", 0), "AC1,AC2"); })
      .pick("?Upper", 1)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?Lower", 0), "1,4"); })
      .expect("value", "?LOC:TOTAL", "1,100.50")
      .pick("?Lower", 2)
      .press("?View")
      .wait("UpdateCompras")
      .expect("caption", "Consulta")
      .expect("value", "?COMP:FOLIO", "4")
      .press("?OK")
      .wait("consultaCompraAcreedor")
      .pick("?Upper", 2)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, "?Lower", 0), ""); })
      .expect("value", "?LOC:TOTAL", "0.00")
      .press("?Close");
  ASSERT_TRUE(d.run([] {
    purchasing::consultaCompraAcreedor(" comp:OrdenCompra >= 1", "com:TIPO = 'ACREEDOR'");
  })) << d.error()
      << "\n"
      << d.transcriptText();
}

}  // namespace
