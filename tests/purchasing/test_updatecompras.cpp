#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <string>
#include <vector>

#include "classlib/procframe.h"
#include "classlib/relationmanager.h"
#include "purchases_fixture.h"
#include "purchasing/postpurchase.h"
#include "purchasing/updatecompras.h"
#include "runtime/testdriver.h"

namespace {

using dict::COMP;
using purchasestest::day;
using purchasestest::dec;

std::string bought() { return std::to_string(day(2024, 3, 14)); }

class UpdateComprasTest : public purchasestest::PurchasesTest {
 protected:
  // Runs the form as the list does: a new purchase primed first.
  static std::function<void()> form(int request) {
    return [request] {
      if (request == cl::InsertRecord) primePurchase();
      cl::RequestCode = request;
      purchasing::UpdateCompras();
    };
  }

  // Posts the stored purchase `folio` as the form's OK does, in one
  // transaction; false when it failed.
  bool post(int folio) {
    cl::FileManager& comp = cl::access(dict::compras);
    comp.Open();
    COMP.FOLIO = folio;
    EXPECT_EQ(comp.TryFetch(COMP.KeyFolio), cl::LevelBenign);
    cl::Transaction tx({&comp, &cl::access(dict::refacciones), &cl::access(dict::kardex),
                        &cl::access(dict::llantas)});
    bool ok = tx.status() == cl::LevelBenign && purchasing::PostPurchase() &&
              tx.Commit() == cl::LevelBenign;
    comp.Close();
    return ok;
  }

  void addTyre(int serial, const char* location, const char* vehicle) {
    add(dict::llantas, [=] {
      dict::LLA.SERIE = serial;
      dict::LLA.UBICACION = location;
      dict::LLA.UNIDAD = vehicle;
      dict::LLA.MARCA = "GOODYEAR";
      dict::LLA.COSTO = dec("900.00");
    });
  }
};

TEST(PurchaseTotals, TaxIsChargedOnTheAmountAfterTheDiscount) {
  struct Case {
    const char *parts, *tyres, *discount, *rate, *subtotal, *taxes, *total;
  };
  for (Case c : {Case{"1000.00", "0.00", "100.00", "16.00", "1000.00", "144.00", "1044.00"},
                 Case{"700.00", "300.00", "100.00", "0.00", "1000.00", "0.00", "900.00"},
                 Case{"100.00", "33.33", "0.00", "16.00", "133.33", "21.33", "154.66"},
                 Case{"50.00", "0.00", "80.00", "16.00", "50.00", "-4.80", "-34.80"}}) {
    COMP.clear();
    COMP.SUMAREFACCIONES = dec(c.parts);
    COMP.SUMALLANTAS = dec(c.tyres);
    COMP.DESCUENTO = dec(c.discount);
    COMP.PORCIMPUESTOS = dec(c.rate);
    purchasing::ComputePurchaseTotals();
    EXPECT_EQ(COMP.SUBTOTAL.get().toString(2), c.subtotal) << c.parts;
    EXPECT_EQ(COMP.IMPUESTOS.get().toString(2), c.taxes) << c.parts;
    EXPECT_EQ(COMP.TOTAL.get().toString(2), c.total) << c.parts;
  }
}

// The order's lines come over once, its creditor with them; the date and
// rate stay the defaults'; a tyre line counts at its cost, not its amount.
// OK posts the parts into stock and the kardex and the tyre into the store.
TEST_F(UpdateComprasTest, PurchaseImportedFromAnOrderIsPostedOnceAtOk) {
  rt::TestDriver d;
  d.wait("UpdateCompras")
      .expect("caption", "Altas")
      .expect("value", "?COMP:FOLIO", "1")
      .expect("value", "?COMP:FECHA", "14/03/2024")
      .expect("value", "?COMP:PORCIMPUESTOS", "16.00")
      .expect("value", "?COMP:ACREEDOR", "")
      .set("?COMP:ORDENCOMPRA", "7")
      .answer("Aceptar", "Registre los números de serie de las llantes antes de guardar la compra")
      .expect("disabled", "?COMP:ORDENCOMPRA")
      .expect("value", "?COMP:ACREEDOR", "AC2")
      .expect("value", "?COM:NOMBRE", "Llantas y Rines")
      .expect("rows", "?ListRefacciones", "2")
      .expect("row", "?ListRefacciones", "1: FIL-01 | Filtro de aire | 2.00 | 10.00 | 20.00")
      .expect("rows", "?ListLlantas", "1")
      .expect("row", "?ListLlantas", "1: 0 | MICHELIN | 295/80R22.5 | RADIAL | 1,500.00")
      .expect("value", "?COMP:SUMAREFACCIONES", "53.33")
      .expect("value", "?COMP:SUMALLANTAS", "1,500.00")
      .set("?COMP:DESCUENTO", "100")
      .expect("value", "?COMP:SUBTOTAL", "1,553.33")
      .expect("value", "?COMP:IMPUESTOS", "232.53")
      .expect("value", "?COMP:TOTAL", "1,685.86")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(d.messages().size(), 1u);

  ASSERT_EQ(purchases(), 1);
  COMP.FOLIO = 1;
  ASSERT_TRUE(fetch(dict::compras, COMP.KeyFolio));
  EXPECT_EQ(COMP.ORDENCOMPRA.get(), 7);
  EXPECT_EQ(COMP.ACREEDOR.get(), "AC2");
  EXPECT_EQ(COMP.TOTAL.get(), dec("1685.86"));
  EXPECT_EQ(partLines("COMPRA = 1"), 2);
  ASSERT_EQ(tyreLines("COMPRA = 1 AND SERIE = 0"), 1);
  dict::LLC.ID = 1;
  ASSERT_TRUE(fetch(dict::llantasCompra, dict::LLC.KeyId));
  EXPECT_EQ(dict::LLC.CANTIDAD.get(), rt::Decimal(4));
  EXPECT_EQ(dict::LLC.IMPORTE.get(), dec("6000.00"));
  EXPECT_EQ(stock("FIL-01"), "2.00|0.00|5.00");
  EXPECT_EQ(stock("BAL-02"), "1.00|0.00|1.00");
  EXPECT_EQ(ledger(),
            (std::vector<std::string>{bought() + "|COMPRA 1|FIL-01|2.00|0.00|5.00|10.00|20.00",
                                      bought() + "|COMPRA 1|BAL-02|1.00|0.00|1.00|33.33|33.33"}));
  EXPECT_EQ(tyres(), std::vector<std::string>{"0|BODEGA||MICHELIN|295/80R22.5|RADIAL|" + bought() +
                                              "|AC2|1500.00|"});
}

// Lines entered in the form count at once: a part line by its amount, a
// tyre line by its cost; dropping the purchase takes them with it.
TEST_F(UpdateComprasTest, LinesEnteredInTheFormCountInItsTotalsAndGoWithIt) {
  rt::TestDriver d;
  d.wait("UpdateCompras")
      .press("?InsertRefacciones")
      .wait("UpdateRefaccionCompra")
      .set("?COCH:REFACCION", "FIL-01")
      .set("?COCH:CANTIDAD", "3")
      .set("?COCH:PRECIOUNITARIO", "12.35")
      .press("?OK")
      .wait("UpdateCompras")
      .expect("value", "?COMP:SUMAREFACCIONES", "37.05")
      .press("?InsertLlantas")
      .wait("UpdateLlantasCompra")
      .set("?LLC:SERIE", "777")
      .set("?LLC:COSTO", "1800")
      .press("?OK")
      .wait("UpdateCompras")
      .expect("row", "?ListLlantas", "1: 777 |  |  |  | 1,800.00")
      .expect("value", "?COMP:SUMALLANTAS", "1,800.00")
      .expect("value", "?COMP:SUBTOTAL", "1,837.05")
      .expect("value", "?COMP:IMPUESTOS", "293.93")
      .expect("value", "?COMP:TOTAL", "2,130.98")
      .check([this](rt::Window&) {
        EXPECT_EQ(partLines("COMPRA = 1"), 1);
        EXPECT_EQ(tyreLines("COMPRA = 1 AND SERIE = 777"), 1);
      })
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(purchases(), 0);
  EXPECT_EQ(partLines(), 0);
  EXPECT_EQ(tyreLines(), 0);
  EXPECT_TRUE(ledger().empty());
  EXPECT_TRUE(tyres().empty());
}

TEST_F(UpdateComprasTest, FolioOfNoOrderImportsNothingAndSaysNothing) {
  rt::TestDriver d;
  d.wait("UpdateCompras")
      .set("?COMP:ORDENCOMPRA", "99")
      .expect("enabled", "?COMP:ORDENCOMPRA")
      .expect("rows", "?ListRefacciones", "0")
      .expect("value", "?COMP:ACREEDOR", "")
      .set("?COMP:ACREEDOR", "AC1")
      .expect("value", "?COM:NOMBRE", "Refaccionaria Central")
      // Enter on "Aceptar" moves on, as on every control of this form.
      .select("?OK")
      .key(rt::KeyEnter)
      .expect("focus", "?CANCEL")
      .check([this](rt::Window&) { EXPECT_EQ(purchases("ACREEDOR = 'AC1'"), 0); })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(purchases("ORDENCOMPRA = 0 AND ACREEDOR = 'AC1'"), 1);
  EXPECT_TRUE(ledger().empty());
}

// Cancelling a new purchase after the import leaves no purchase, no line
// and no stock change behind.
TEST_F(UpdateComprasTest, CancelledPurchaseLeavesNothing) {
  rt::TestDriver d;
  d.wait("UpdateCompras")
      .set("?COMP:ORDENCOMPRA", "7")
      .answer("Aceptar", "Registre los números")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(purchases(), 0);
  EXPECT_EQ(partLines(), 0);
  EXPECT_EQ(tyreLines(), 0);
  EXPECT_EQ(stock("FIL-01"), "0.00|0.00|3.00");
  EXPECT_TRUE(ledger().empty());
  EXPECT_TRUE(tyres().empty());
}

// The amounts the lines and the formula give are display only, and the
// line lists' buttons dressed alike, in a new purchase and in a view: the
// user saw the totals white and editable in a new purchase (grey in its
// view), and "Agregar", "Cambiar", "Eliminar" without icons in the view.
TEST_F(UpdateComprasTest, TotalsAndLineButtonsLookAlikeInEveryRequest) {
  const int folio = addPurchase(day(2024, 3, 2), 0, "AC1", "30.00");
  for (int request : {cl::InsertRecord, cl::ViewRecord}) {
    SCOPED_TRACE(request);
    rt::TestDriver d;
    d.wait("UpdateCompras");
    for (const char* id : {"?COMP:SUMAREFACCIONES", "?COMP:SUMALLANTAS", "?COMP:SUBTOTAL",
                           "?COMP:IMPUESTOS", "?COMP:TOTAL"})
      d.expect("readonly", id);
    for (const char* list : {"Refacciones", "Llantas"}) {
      const std::string s = list;
      d.expect("value", "?Insert" + s, "Agregar")
          .expect("icon", "?Insert" + s, "agregar.ico")
          .expect("value", "?Change" + s, "Editar")
          .expect("icon", "?Change" + s, "editar.ico")
          .expect("value", "?Delete" + s, "Borrar")
          .expect("icon", "?Delete" + s, "borrar.ico");
    }
    d.press("?CANCEL");
    if (request == cl::ViewRecord) {
      COMP.FOLIO = folio;
      ASSERT_TRUE(fetch(dict::compras, COMP.KeyFolio));
    }
    ASSERT_TRUE(d.run(form(request))) << d.error() << "\n" << d.transcriptText();
  }
}

// A stored purchase is never changed, deleted or posted again.
TEST_F(UpdateComprasTest, ChangeAndDeleteAreRefusedAndViewWritesNothing) {
  const int folio = addPurchase(day(2024, 3, 2), 0, "AC1", "30.00");
  addPartLine(folio, "FIL-01", "3", "10.00");
  struct Case {
    int request;
    const char* text;
  };
  for (Case c :
       {Case{cl::ChangeRecord, "Esta Ficha no puede ser usada para Actualizar un registro"},
        Case{cl::DeleteRecord, "Esta Ficha no puede ser usada para Borrar un registro"}}) {
    rt::TestDriver d;
    d.answer("Aceptar", c.text, "Pedido Inválido");
    COMP.FOLIO = folio;
    ASSERT_TRUE(fetch(dict::compras, COMP.KeyFolio));
    ASSERT_TRUE(d.run(form(c.request))) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
  rt::TestDriver d;
  d.wait("UpdateCompras")
      .expect("caption", "Consulta")
      .expect("readonly", "?COMP:FECHA")
      .expect("readonly", "?COMP:DESCUENTO")
      .expect("disabled", "?COMP:ORDENCOMPRA")
      .expect("disabled", "?InsertRefacciones")
      .expect("disabled", "?ChangeLlantas")
      .expect("row", "?ListRefacciones", "1: FIL-01 | Filtro de aire | 3.00 | 10.00 | 30.00")
      .press("?OK");
  COMP.FOLIO = folio;
  ASSERT_TRUE(fetch(dict::compras, COMP.KeyFolio));
  ASSERT_TRUE(d.run(form(cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(purchases(), 1);
  EXPECT_EQ(partLines(), 1);
  EXPECT_EQ(stock("FIL-01"), "0.00|0.00|3.00");
  EXPECT_TRUE(ledger().empty());
}

// Another station takes parts in and a tyre of the same serial into the
// store while the form is open: its stock is counted, not lost, and the
// tyre is not taken in twice.
TEST_F(UpdateComprasTest, PostingCountsWhatAnotherStationPostedMeanwhile) {
  rt::TestDriver d;
  d.wait("UpdateCompras")
      .set("?COMP:ACREEDOR", "AC1")
      .check([this](rt::Window&) {
        addPartLine(1, "FIL-01", "4", "12.50");
        addTyreLine(1, 555, "1800.00");
        ASSERT_TRUE(exec("mq000054.tps",
                         "UPDATE refacciones SET ENTRADAS = 1000, EXISTENCIA = 1300 "
                         "WHERE CODIGO = 'FIL-01'"));
        ASSERT_TRUE(exec("mq000031.tps",
                         "INSERT INTO llantas (ID, SERIE, UBICACION, UNIDAD, COSTO) "
                         "VALUES (50, 555, 'UNIDAD', 'U01', 700)"));
      })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(stock("FIL-01"), "14.00|0.00|17.00");
  EXPECT_EQ(ledger(),
            std::vector<std::string>{bought() + "|COMPRA 1|FIL-01|4.00|0.00|17.00|12.50|50.00"});
  ASSERT_EQ(tyres().size(), 1u);
  EXPECT_EQ(tyres()[0].substr(0, 14), "555|UNIDAD|U01");
}

// Another station holds the ledger at OK: nothing is posted or stored; the
// next OK posts the purchase once.
TEST_F(UpdateComprasTest, RefusedOkPostsNothingAndTheNextOkPostsOnce) {
  ledger();  // the ledger's file exists: an empty file is no table file
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path("mq000030.tps").c_str(), &other), SQLITE_OK);
  rt::TestDriver d;
  d.wait("UpdateCompras")
      .set("?COMP:ORDENCOMPRA", "7")
      .answer("Aceptar", "Registre los números")
      .check([other](rt::Window&) {
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      })
      .press("?OK")
      .answer("Aceptar", "al intentar enmarcar una transacción")
      .check([this, other](rt::Window&) {
        sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr);
        EXPECT_EQ(stock("FIL-01"), "0.00|0.00|3.00");
        EXPECT_TRUE(ledger().empty());
        EXPECT_TRUE(tyres().empty());
      })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  sqlite3_close(other);
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(stock("FIL-01"), "2.00|0.00|5.00");
  EXPECT_EQ(ledger().size(), 2u);
  EXPECT_EQ(tyres().size(), 1u);
}

// Two lines of one part, a fraction, a part of no catalogue entry, and the
// tyres: an existing serial (also on a vehicle) takes nothing in, a serial
// twice in the purchase once, serial 0 every time.
TEST_F(UpdateComprasTest, PostingOfPartAndTyreLines) {
  addTyre(300, "UNIDAD", "U01");
  const int folio = addPurchase(day(2024, 2, 20), 0, "AC1", "0");
  addPartLine(folio, "FIL-01", "3", "10.00");
  addPartLine(folio, "FIL-01", "2", "11.00");
  addPartLine(folio, "BAL-02", "2.5", "10.10");
  addPartLine(folio, "NO-EXISTE", "1", "5.00");
  addPartLine(folio, "", "1", "5.00");
  for (int serial : {300, 401, 401, 0, 0, 0}) addTyreLine(folio, serial, "1000.00", "BRIDGESTONE");
  ASSERT_TRUE(post(folio));
  const std::string on = std::to_string(day(2024, 2, 20));
  EXPECT_EQ(stock("FIL-01"), "5.00|0.00|8.00");
  EXPECT_EQ(stock("BAL-02"), "2.50|0.00|2.50");
  EXPECT_EQ(ledger(),
            (std::vector<std::string>{on + "|COMPRA 1|FIL-01|3.00|0.00|6.00|10.00|30.00",
                                      on + "|COMPRA 1|FIL-01|2.00|0.00|8.00|11.00|22.00",
                                      on + "|COMPRA 1|BAL-02|2.50|0.00|2.50|10.10|25.25"}));
  dict::REF.CODIGO = "BAL-02";
  ASSERT_TRUE(fetch(dict::refacciones, dict::REF.KeyCodigo));
  EXPECT_EQ(dict::REF.COSTO.get(), dec("99.00"));
  const std::vector<std::string> t = tyres();
  ASSERT_EQ(t.size(), 5u);
  EXPECT_EQ(t[0], "300|UNIDAD|U01|GOODYEAR|||0||900.00|");
  for (std::size_t i = 1; i < t.size(); ++i)
    EXPECT_EQ(t[i].substr(t[i].find('|')),
              "|BODEGA||BRIDGESTONE|295/80R22.5|RADIAL|" + on + "|AC1|1000.00|");
  EXPECT_EQ(rows("mq000031.tps", "llantas", "SERIE = 401"), 1);
  EXPECT_EQ(rows("mq000031.tps", "llantas", "SERIE = 0"), 3);

  // A purchase without lines writes nothing.
  const int empty = addPurchase(day(2024, 2, 21), 0, "AC1", "0");
  ASSERT_TRUE(post(empty));
  EXPECT_EQ(ledger().size(), 3u);
  EXPECT_EQ(tyres().size(), 5u);
}

// Two purchases with lines, those of the later one stored first: posting
// the earlier one posts its own lines alone, and then the later one its own.
TEST_F(UpdateComprasTest, APostingTouchesItsOwnPurchasesLinesOnly) {
  const int earlier = addPurchase(day(2024, 2, 20), 0, "AC1", "0");
  const int later = addPurchase(day(2024, 2, 21), 0, "AC2", "0");
  addPartLine(later, "FIL-01", "7", "12.00");
  addTyreLine(later, 601, "900.00");
  addPartLine(earlier, "FIL-01", "3", "10.00");
  addPartLine(earlier, "BAL-02", "1", "20.00");
  addTyreLine(earlier, 501, "1000.00");
  addPartLine(later, "BAL-02", "4", "21.00");
  addTyreLine(later, 602, "900.00");
  const std::string on20 = std::to_string(day(2024, 2, 20)),
                    on21 = std::to_string(day(2024, 2, 21));
  const std::vector<std::string> earlierRows = {
      on20 + "|COMPRA 1|FIL-01|3.00|0.00|6.00|10.00|30.00",
      on20 + "|COMPRA 1|BAL-02|1.00|0.00|1.00|20.00|20.00"};
  ASSERT_TRUE(post(earlier));
  EXPECT_EQ(stock("FIL-01"), "3.00|0.00|6.00");
  EXPECT_EQ(stock("BAL-02"), "1.00|0.00|1.00");
  EXPECT_EQ(ledger(), earlierRows);
  std::vector<std::string> t = tyres();
  ASSERT_EQ(t.size(), 1u);
  EXPECT_EQ(t[0].substr(0, t[0].find('|')), "501");

  ASSERT_TRUE(post(later));
  EXPECT_EQ(stock("FIL-01"), "10.00|0.00|13.00");
  EXPECT_EQ(stock("BAL-02"), "5.00|0.00|5.00");
  std::vector<std::string> all = earlierRows;
  all.push_back(on21 + "|COMPRA 2|FIL-01|7.00|0.00|13.00|12.00|84.00");
  all.push_back(on21 + "|COMPRA 2|BAL-02|4.00|0.00|5.00|21.00|84.00");
  EXPECT_EQ(ledger(), all);
  EXPECT_EQ(tyres().size(), 3u);
  EXPECT_EQ(rows("mq000031.tps", "llantas", "SERIE IN (601, 602) AND PROVEEDOR = 'AC2'"), 2);
}

}  // namespace
