// The drop boxes of the stock movement, purchase and purchase-order forms
// over catalogues of a fleet's size: the 3,000th part, order and company are
// taken at the keyboard and stored.

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "classlib/relationmanager.h"
#include "orders_fixture.h"
#include "purchases_fixture.h"
#include "purchasing/updatecompras.h"
#include "purchasing/updateensarefa.h"
#include "purchasing/updateordencompra.h"
#include "runtime/testdriver.h"

namespace {

using dict::COM;
using dict::COMP;
using dict::OCO;
using dict::REF;

std::string code(int i, char prefix = 'A') {
  char b[8];
  std::snprintf(b, sizeof b, "%c%04d", prefix, i);
  return b;
}

// Stores rows 1..n of a table in one transaction.
void addMany(rt::TableDef& table, int n, const std::function<void(int)>& fill) {
  cl::FileManager& fm = cl::access(table);
  ASSERT_EQ(fm.Open(), cl::LevelBenign);
  {
    cl::Transaction tx({&fm});
    ASSERT_EQ(tx.status(), cl::LevelBenign);
    for (int i = 1; i <= n; ++i) {
      ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
      fill(i);
      ASSERT_EQ(fm.Insert(), cl::LevelBenign) << i;
    }
    ASSERT_EQ(tx.Commit(), cl::LevelBenign);
  }
  fm.Close();
}

// 3,000 creditors: the prefix, then 0001..3000.
void manyCreditors(char prefix) {
  addMany(dict::companias, 3000, [prefix](int i) {
    COM.CODIGO = code(i, prefix);
    COM.NOMBRE = "Proveedor " + std::to_string(i);
    COM.TIPO = "ACREEDOR";
  });
}

class PurchasingDropsTest : public purchasestest::PurchasesTest {
 protected:
  void SetUp() override {
    PurchasesTest::SetUp();
    // Parts A0001..A3000 before the fixture's BAL-02 and FIL-01.
    addMany(dict::refacciones, 3000, [](int i) {
      REF.CODIGO = code(i);
      REF.DESCRIPCION = "Refacción " + std::to_string(i);
      REF.UNIDAD_DE_MEDIDA = "PIEZA";
    });
  }
};

// A purchase of the 3,000th order typed in its box (after the fixture's
// order 7, folios 1001..4000 of creditors A0001..A3000) takes the order's
// creditor; one of no order takes the 3,000th company typed in its box.
TEST_F(PurchasingDropsTest, APurchaseTakesThe3000thOrderOrCompanyTypedInItsBox) {
  // In code order before the fixture's AC1, AC2 and TA1.
  manyCreditors('A');
  addMany(dict::ordComParent, 3000, [](int i) {
    OCO.FOLIO = 1000 + i;
    OCO.ACREEDOR = code(i);
    OCO.FECHA = purchasestest::day(2024, 3, 1);
  });
  addOrderPart(3999, "A3000", "1.00", "5.00", "5.00");
  struct Case {
    const char* box;
    const char* typed;
    int order;
    const char* creditor;
    const char* lines;
  };
  for (Case c : {Case{"?COMP:ORDENCOMPRA", "3999", 3999, "A2999", "1"},
                 Case{"?COMP:ACREEDOR", "A3000", 0, "A3000", "0"}}) {
    SCOPED_TRACE(c.box);
    rt::TestDriver d;
    d.wait("UpdateCompras").select(c.box).type(c.typed).key(rt::KeyEnter);
    if (c.order) d.answer("Aceptar", "Registre los números de serie");
    d.expect("value", "?COMP:ACREEDOR", c.creditor)
        .expect("value", "?COM:NOMBRE", "Proveedor " + std::string(c.creditor + 1))
        .expect("rows", "?ListRefacciones", c.lines)
        .press("?OK");
    ASSERT_TRUE(d.run([] {
      primePurchase();
      cl::RequestCode = cl::InsertRecord;
      purchasing::UpdateCompras();
    })) << d.error()
        << "\n"
        << d.transcriptText();
    EXPECT_EQ(purchases("ORDENCOMPRA = " + std::to_string(c.order) + " AND ACREEDOR = '" +
                        c.creditor + "'"),
              1);
  }
}

// Enter, Enter, the code and Enter take the part; the movement posts it.
TEST_F(PurchasingDropsTest, AMovementTakesThe3000thPartTypedInItsBox) {
  rt::TestDriver d;
  d.wait("Updateensarefa")
      .key(rt::KeyEnter)
      .key(rt::KeyEnter)
      .expect("focus", "?ENS:REFACCION")
      .type("A3000")
      .key(rt::KeyEnter)
      .expect("value", "?ENS:REFACCION", "A3000")
      .expect("value", "?REF:DESCRIPCION", "Refacción 3000")
      .set("?ENS:CONCEPTO", "Conteo")
      .set("?ENS:CANTIDAD", "2")
      .set("?ENS:COSTO", "1.23")
      .press("?OK");
  ASSERT_TRUE(d.run([] {
    cl::FileManager& fm = cl::access(dict::ensarefa);
    fm.Open();
    fm.PrimeRecord();
    fm.Close();
    cl::RequestCode = cl::InsertRecord;
    purchasing::Updateensarefa();
  })) << d.error()
      << "\n"
      << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(rows("mq000023.tps", "ensarefa", "REFACCION = 'A3000'"), 1);
  EXPECT_EQ(stock("A3000"), "2.00|0.00|2.00");
  ASSERT_EQ(ledger().size(), 1u);
  EXPECT_NE(ledger()[0].find("|Conteo|A3000|2.00|0.00|2.00|1.23|2.46"), std::string::npos)
      << ledger()[0];
}

class OrderDropsTest : public octest::OrderTest {};

// The creditor box lists only creditors (the fixture's A01 and A02, then
// C0001..C3000): C2997 typed, then one row down, is the 3,000th, stored.
TEST_F(OrderDropsTest, APurchaseOrderTakesThe3000thCreditorFromItsBox) {
  manyCreditors('C');
  rt::TestDriver d;
  d.wait("updateOrdenCompra")
      .expect("value", "?OCO:ACREEDOR", "A01")
      .select("?OCO:ACREEDOR")
      .type("C2997")
      .key(rt::KeyEnter)
      .expect("value", "?COM:NOMBRE", "Proveedor 2997")
      .select("?OCO:ACREEDOR")
      .key(rt::KeyDown)
      .key(rt::KeyEnter)
      .expect("value", "?OCO:ACREEDOR", "C2998")
      .expect("value", "?COM:NOMBRE", "Proveedor 2998")
      .press("?OK");
  ASSERT_TRUE(d.run([] {
    cl::RequestCode = cl::InsertRecord;
    purchasing::updateOrdenCompra();
  })) << d.error()
      << "\n"
      << d.transcriptText();
  ASSERT_TRUE(stored(1));
  EXPECT_EQ(OCO.ACREEDOR.get(), "C2998");
}

}  // namespace
