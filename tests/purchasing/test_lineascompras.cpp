#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <functional>

#include "purchases_fixture.h"
#include "purchasing/documentform.h"
#include "purchasing/lineascompras.h"
#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"

namespace {

using dict::COCH;
using dict::COMP;
using dict::LLC;
using purchasestest::day;
using purchasestest::dec;

class LineasComprasTest : public purchasestest::PurchasesTest {
 protected:
  void SetUp() override {
    PurchasesTest::SetUp();
    folio_ = addPurchase(day(2024, 3, 2), 0, "AC1", "0");
    COMP.FOLIO = folio_;
  }

  // Runs a line form on a new line, primed as the purchase's list primes it.
  static std::function<void()> newLine(rt::TableDef& table, void (*form)()) {
    return [&table, form] {
      cl::FileManager& fm = cl::access(table);
      fm.Open();
      fm.record().clear();
      if (&table == &dict::llantasCompra) LLC.COMPRA = COMP.FOLIO.get();
      ASSERT_EQ(fm.PrimeRecord(true), cl::LevelBenign);
      fm.Close();
      cl::RequestCode = cl::InsertRecord;
      form();
    };
  }

  int folio_ = 0;
};

TEST(LineAmount, QuantityTimesPriceRoundedToCents) {
  struct Case {
    const char *quantity, *price, *amount;
  };
  for (Case c : {Case{"3.00", "12.35", "37.05"}, Case{"0.33", "3.33", "1.10"},
                 Case{"2.5", "10.10", "25.25"}, Case{"0", "99.99", "0.00"}}) {
    dict::COCH.clear();
    EXPECT_TRUE(purchasing::SetLineAmount(COCH.IMPORTE, dec(c.quantity), dec(c.price)));
    EXPECT_EQ(COCH.IMPORTE.get().toString(2), c.amount) << c.quantity << " x " << c.price;
  }
}

// A known code shows its part; a code of no part opens the picker, whose
// choice replaces it; the amount follows the spin box at every step.
TEST_F(LineasComprasTest, PartLineFindsItsPartOrPicksOneAndWorksOutItsAmount) {
  rt::TestDriver d;
  d.wait("UpdateRefaccionCompra")
      .expect("caption", "Altas")
      .set("?COCH:REFACCION", "FIL-01")
      .expect("value", "?REF:DESCRIPCION", "Filtro de aire")
      .set("?COCH:PRECIOUNITARIO", "12.35")
      .set("?COCH:CANTIDAD", "3")
      .expect("value", "?COCH:IMPORTE", "37.05")
      .check([](rt::Window& w) {
        static_cast<QAbstractSpinBox*>(rt::qtControlWidget(w, w.control("?COCH:CANTIDAD")))
            ->stepUp();
      })
      .expect("value", "?COCH:IMPORTE", "49.40")
      .set("?COCH:REFACCION", "XX")
      .wait("BrowseCatalogoRefacciones")
      .pick("?Browse:1", 1)
      .press("?Select:2")
      .wait("UpdateRefaccionCompra")
      .expect("value", "?COCH:REFACCION", "BAL-02")
      .expect("value", "?REF:DESCRIPCION", "Balata delantera")
      .press("?OK");
  ASSERT_TRUE(d.run(newLine(dict::comprasChild, purchasing::UpdateRefaccionCompra)))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  ASSERT_EQ(partLines(), 1);
  COCH.ID = 1;
  ASSERT_TRUE(fetch(dict::comprasChild, COCH.KeyId));
  EXPECT_EQ(COCH.COMPRA.get(), folio_);
  EXPECT_EQ(COCH.REFACCION.get(), "BAL-02");
  EXPECT_EQ(COCH.CANTIDAD.get(), dec("4.00"));
  EXPECT_EQ(COCH.IMPORTE.get(), dec("49.40"));
}

// Closing the picker keeps the unknown code and the focus on it: OK does
// not complete until it is mended.
TEST_F(LineasComprasTest, PickerClosedWithoutAChoiceKeepsTheFormOpen) {
  rt::TestDriver d;
  d.wait("UpdateRefaccionCompra")
      .set("?COCH:REFACCION", "XX")
      .wait("BrowseCatalogoRefacciones")
      .press("?Close")
      .wait("UpdateRefaccionCompra")
      .expect("focus", "?COCH:REFACCION")
      .expect("value", "?COCH:REFACCION", "XX")
      .press("?OK")
      .wait("BrowseCatalogoRefacciones")
      .press("?Close")
      .wait("UpdateRefaccionCompra")
      .set("?COCH:REFACCION", "")
      .set("?COCH:CANTIDAD", "1")
      .press("?OK");
  ASSERT_TRUE(d.run(newLine(dict::comprasChild, purchasing::UpdateRefaccionCompra)))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(partLines("REFACCION = '' OR REFACCION IS NULL"), 1);
}

// The picker a line opens changes parts only with the rights of the spare
// parts' option (8): a user of purchases alone, with every right there,
// chooses a part and adds none, by button or key; with option 8's rights
// its record buttons are there.
TEST_F(LineasComprasTest, ThePartPickerChangesPartsOnlyWithTheCataloguesRights) {
  shell::IsAdministrator = 0;
  for (shell::RightFlags* r : {&shell::CanAdd, &shell::CanChange, &shell::CanDelete,
                               &shell::CanView, &shell::CanPrint, &shell::CanExport})
    (*r)[26] = 1;
  shell::OptionAllowed[26] = 1;
  for (bool catalogue : {false, true}) {
    SCOPED_TRACE(catalogue ? "with option 8" : "purchases only");
    if (catalogue) {
      shell::CanAdd[8] = shell::CanChange[8] = shell::CanDelete[8] = 1;
      shell::OptionAllowed[8] = 1;
    }
    const char* state = catalogue ? "enabled" : "disabled";
    rt::TestDriver d;
    d.wait("UpdateRefaccionCompra")
        .set("?COCH:REFACCION", "XX")
        .wait("BrowseCatalogoRefacciones")
        .expect("enabled", "?Select:2")
        .expect(state, "?Insert:3")
        .expect(state, "?Change:3")
        .expect(state, "?Delete:3");
    // Without the rights the keys open no form: the picker stays on top.
    if (!catalogue)
      d.pick("?Browse:1", 1).key(rt::KeyInsert).key(rt::KeyCtrlEnter).key(rt::KeyDelete);
    d.wait("BrowseCatalogoRefacciones")
        .pick("?Browse:1", 1)
        .press("?Select:2")
        .wait("UpdateRefaccionCompra")
        .expect("value", "?COCH:REFACCION", "BAL-02")
        .set("?COCH:CANTIDAD", "1")
        .press("?OK");
    ASSERT_TRUE(d.run(newLine(dict::comprasChild, purchasing::UpdateRefaccionCompra)))
        << d.error() << "\n"
        << d.transcriptText();
    EXPECT_EQ(rows("mq000054.tps", "refacciones"), 2) << "no part added or deleted";
  }
}

// A new tyre line starts with serial 0 and no brand, size or type; it is
// saved as entered, quantity and amount 0, a repeated serial accepted.
TEST_F(LineasComprasTest, TyreLineIsSavedAsEntered) {
  addTyreLine(folio_, 555, "900.00");
  rt::TestDriver d;
  d.wait("UpdateLlantasCompra")
      .expect("value", "?LLC:SERIE", "0")
      .expect("value", "?LLC:MARCA", "")
      .expect("value", "?LLC:MEDIDA", "")
      .set("?LLC:SERIE", "555")
      .set("?LLC:MARCA", "BRIDGESTONE")
      .set("?LLC:MEDIDA", "295/80R22.5")
      .set("?LLC:TIPO", "RADIAL")
      .set("?LLC:COSTO", "1800")
      .press("?OK");
  ASSERT_TRUE(d.run(newLine(dict::llantasCompra, purchasing::UpdateLlantasCompra)))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(tyreLines("SERIE = 555"), 2);
  LLC.ID = 2;
  ASSERT_TRUE(fetch(dict::llantasCompra, LLC.KeyId));
  EXPECT_EQ(LLC.COMPRA.get(), folio_);
  EXPECT_EQ(LLC.MARCA.get(), "BRIDGESTONE");
  EXPECT_EQ(LLC.COSTO.get(), dec("1800.00"));
  EXPECT_EQ(LLC.CANTIDAD.get(), rt::Decimal());
  EXPECT_EQ(LLC.IMPORTE.get(), rt::Decimal());
}

// A stored brand no longer in its code list is emptied when the form opens.
TEST_F(LineasComprasTest, BrandNoLongerInItsListIsEmptied) {
  addTyreLine(folio_, 0, "1500.00", "FIRESTONE");
  rt::TestDriver d;
  d.wait("UpdateLlantasCompra")
      .expect("value", "?LLC:MARCA", "")
      .expect("value", "?LLC:MEDIDA", "295/80R22.5")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  LLC.ID = 1;
  ASSERT_TRUE(fetch(dict::llantasCompra, LLC.KeyId));
  ASSERT_TRUE(d.run(with(cl::ChangeRecord, purchasing::UpdateLlantasCompra))) << d.error() << "\n"
                                                                              << d.transcriptText();
}

}  // namespace
