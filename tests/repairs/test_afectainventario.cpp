#include <gtest/gtest.h>

#include "classlib/relationmanager.h"
#include "repairs/afectainventario.h"
#include "repairs/updatereparaciones.h"
#include "repairs_fixture.h"
#include "runtime/picture.h"
#include "runtime/testdriver.h"

namespace {

using dict::KAR;
using dict::REF;
using dict::REP;
using repairtest::day;
using repairtest::dec;

class AfectaInventarioTest : public repairtest::RepairTest {
 protected:
  void SetUp() override {
    RepairTest::SetUp();
    // The next repair is folio 57.
    add(dict::reparaciones, [] { REP.FOLIO = 56; });
  }

  static std::function<void()> form(int request) {
    return with(request, repairs::UpdateReparaciones);
  }

  // A new repair done by person 1 with spare-part lines (code, quantity,
  // cost), saved with OK.
  struct Line {
    const char* code;
    const char* quantity;
    const char* cost;
  };
  void enter(rt::TestDriver& d, const std::vector<Line>& lines) {
    d.wait("UpdateReparaciones").set("?REP:ASIGNADO", "1");
    for (const Line& l : lines)
      d.press("?InsertRefacciones")
          .wait("UpdateRefaccionReparacion")
          .set("?RERE:CODIGO", l.code)
          .set("?RERE:CANTIDAD", l.quantity)
          .set("?RERE:PRECIO", l.cost)
          .press("?OK")
          .wait("UpdateReparaciones");
  }

  struct Stock {
    rt::Decimal existencia, salidas;
  };
  Stock stock(const char* code) {
    REF.CODIGO = code;
    EXPECT_TRUE(fetch(dict::refacciones, REF.KeyCodigo));
    return {REF.EXISTENCIA.get(), REF.SALIDAS.get()};
  }

  // The kardex rows, "concept part in out stock cost amount" each, in order.
  std::vector<std::string> kardex() {
    std::vector<std::string> out;
    cl::FileManager& kar = cl::access(dict::kardex);
    kar.Open();
    kar.SetOrder(KAR.KeyId);
    while (kar.TryNext() == cl::LevelBenign)
      out.push_back(KAR.CONCEPTO.get() + " " + KAR.REFACCION.get() + " " +
                    KAR.ENTRADA.get().toString(2) + " " + KAR.SALIDA.get().toString(2) + " " +
                    KAR.EXISTENCIA.get().toString(2) + " " + KAR.COSTO.get().toString(2) + " " +
                    KAR.IMPORTE.get().toString(2) + " " + rt::format(KAR.FECHA.value(), "@d6"));
    kar.Close();
    return out;
  }
};

TEST_F(AfectaInventarioTest, SavingANewRepairTakesItsSparePartsOutOfStockOnce) {
  rt::TestDriver d;
  enter(d, {{"A", "2.00", "10.50"}, {"ZZ", "1.00", "1.00"}, {"B", "1.50", "4.00"}});
  d.press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  ASSERT_EQ(cl::ResponseCode, cl::RequestCompleted);
  const Stock a = stock("A");
  EXPECT_EQ(a.existencia, dec("3.00"));
  EXPECT_EQ(a.salidas, dec("3.00"));
  EXPECT_EQ(stock("B").existencia, dec("8.50"));
  EXPECT_EQ(kardex(), (std::vector<std::string>{
                          "REPARACION 57 A 0.00 2.00 3.00 10.50 21.00 14/03/2014",
                          "REPARACION 57 B 0.00 1.50 8.50 4.00 6.00 14/03/2014",
                      }));

  // Changing the saved repair posts nothing more.
  REP.FOLIO = 57;
  ASSERT_TRUE(fetch(dict::reparaciones, REP.KeyFolio));
  rt::TestDriver c;
  c.wait("UpdateReparaciones").set("?REP:ESTATUS", "TERMINADA").press("?OK");
  ASSERT_TRUE(c.run(form(cl::ChangeRecord))) << c.error() << "\n" << c.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(kardex().size(), 2u);
  EXPECT_EQ(stock("A").existencia, dec("3.00"));
}

TEST_F(AfectaInventarioTest, CancellingANewRepairPostsNothing) {
  rt::TestDriver d;
  enter(d, {{"A", "2.00", "10.50"}});
  d.press("?CANCEL").answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(stock("A").existencia, dec("5.00"));
  EXPECT_TRUE(kardex().empty());
  EXPECT_EQ(count(dict::refRepara), 0);
}

// A work order's spare-part line may hold a quantity of 0 or less; copied
// into a repair it would put stock back, or post a movement of nothing: the
// repair is not saved and posts nothing until the line is mended.
class ALineOfNoQuantity : public AfectaInventarioTest,
                          public ::testing::WithParamInterface<const char*> {};

TEST_P(ALineOfNoQuantity, StopsTheSaveAndPostsNothing) {
  storeWorkOrder(60, "1", "");
  ASSERT_TRUE(exec(dict::otrefa.fileName, std::string("UPDATE otrefa SET CANTIDAD = ") +
                                              GetParam() + " WHERE REFACCION = 'B'"));
  rt::TestDriver d;
  d.wait("UpdateReparaciones")
      .set("?REP:ORDEN", "60")
      .press("?OK")
      .answer("Aceptar", "La cantidad de la refacción B debe ser mayor que cero.")
      .check([&](rt::Window&) {
        EXPECT_EQ(stock("A").existencia, dec("5.00"));
        EXPECT_TRUE(kardex().empty());
      })
      .pick("?ListRefacciones", 2)
      .press("?ChangeRefacciones")
      .wait("UpdateRefaccionReparacion")
      .set("?RERE:CANTIDAD", "1")
      .press("?OK")
      .wait("UpdateReparaciones")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  const std::vector<std::string> rows = kardex();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].substr(0, 30), "REPARACION 57 A 0.00 2.00 3.00");
  EXPECT_EQ(rows[1].substr(0, 21), "REPARACION 57 B 0.00 ");
  EXPECT_EQ(rows[1].substr(21, 4), "1.00");
}

INSTANTIATE_TEST_SUITE_P(Quantities, ALineOfNoQuantity, ::testing::Values("-1", "0"),
                         [](const auto& info) {
                           return std::string(info.param[0] == '-' ? "Negative" : "Zero");
                         });

// A repair whose header cannot be written posts nothing; once it can, OK
// posts the lines once.
TEST_F(AfectaInventarioTest, AFailedSavePostsNothingAndTheNextOkPostsOnce) {
  const std::string trigger =
      "CREATE TRIGGER nosave BEFORE UPDATE ON reparaciones BEGIN SELECT RAISE(ABORT, 'no'); END";
  rt::TestDriver d;
  enter(d, {{"A", "2.00", "10.50"}});
  d.check([&](rt::Window&) { ASSERT_TRUE(exec(dict::reparaciones.fileName, trigger)); })
      .press("?OK")
      .answer("Aceptar")
      .check([&](rt::Window&) {
        EXPECT_EQ(stock("A").existencia, dec("5.00"));
        EXPECT_TRUE(kardex().empty());
        ASSERT_TRUE(exec(dict::reparaciones.fileName, "DROP TRIGGER nosave"));
      })
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(stock("A").existencia, dec("3.00"));
  EXPECT_EQ(kardex().size(), 1u);
  EXPECT_EQ(count(dict::reparaciones, "FOLIO = 57"), 1);
}

// The repair's vehicle deleted at another station while the form is open:
// OK says so, and neither the repair nor a stock posting is stored.
TEST_F(AfectaInventarioTest, ARepairOfAVehicleDeletedMeanwhileIsRefused) {
  rt::TestDriver d;
  d.wait("UpdateReparaciones").set("?REP:UNIDAD", "U1");
  enter(d, {{"A", "2.00", "10.50"}});
  d.check([this](rt::Window&) {
     ASSERT_TRUE(exec(dict::unidades.fileName, "DELETE FROM unidades WHERE CODIGO = 'U1'"));
   })
      .press("?OK")
      .answer("Aceptar", "La unidad U1 no existe", "Registro no fue Actualizado")
      .wait("UpdateReparaciones")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(count(dict::reparaciones, "FOLIO = 57"), 0);
  EXPECT_EQ(stock("A").existencia, dec("5.00"));
  EXPECT_TRUE(kardex().empty());
}

// Another station took parts out of stock while the repair was entered:
// the posting counts from what is stored, not from what was read before.
TEST_F(AfectaInventarioTest, APostingAtAnotherStationMeanwhileIsNotLost) {
  rt::TestDriver d;
  enter(d, {{"A", "2.00", "10.50"}});
  // Stored in hundredths: 1.00 on hand, 5.00 issued.
  d.check([&](rt::Window&) {
     ASSERT_TRUE(exec(dict::refacciones.fileName,
                      "UPDATE refacciones SET EXISTENCIA = 100, SALIDAS = 500 WHERE CODIGO = 'A'"));
   }).press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  const Stock a = stock("A");
  EXPECT_EQ(a.existencia, dec("-1.00"));
  EXPECT_EQ(a.salidas, dec("7.00"));
}

// After any run of repairs every part's stock is its opening less what
// went out, and its kardex rows add up to it.
TEST_F(AfectaInventarioTest, StockAndKardexStayInStepOverManyRepairs) {
  part("C", "Bujía", "PZA", "20.00", "0.00");
  part("D", "Foco", "PZA", "3.00", "0.00");
  const std::vector<std::vector<Line>> repairs = {
      {{"C", "2.00", "1.00"}, {"D", "1.00", "2.00"}},
      {{"C", "0.50", "1.00"}, {"C", "4.00", "1.00"}},
      {{"D", "3.00", "2.00"}, {"NOPE", "9.00", "1.00"}},
  };
  for (const auto& lines : repairs) {
    rt::TestDriver d;
    enter(d, lines);
    d.press("?OK");
    ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  }
  // A cancelled one between them posts nothing.
  rt::TestDriver x;
  enter(x, {{"C", "7.00", "1.00"}});
  x.press("?CANCEL").answer("Sí");
  ASSERT_TRUE(x.run(form(cl::InsertRecord))) << x.error();

  for (const char* code : {"C", "D"}) {
    REF.CODIGO = code;
    ASSERT_TRUE(fetch(dict::refacciones, REF.KeyCodigo));
    const rt::Decimal inicial = REF.INICIAL.get(), entradas = REF.ENTRADAS.get(),
                      salidas = REF.SALIDAS.get(), existencia = REF.EXISTENCIA.get();
    EXPECT_EQ(existencia, inicial + entradas - salidas) << code;
    rt::Decimal in, out, last = inicial;
    cl::FileManager& kar = cl::access(dict::kardex);
    kar.Open();
    kar.SetOrder(KAR.KeyId);
    while (kar.TryNext() == cl::LevelBenign) {
      if (KAR.REFACCION.get() != code) continue;
      in = in + KAR.ENTRADA.get();
      out = out + KAR.SALIDA.get();
      EXPECT_EQ(KAR.EXISTENCIA.get(), last + KAR.ENTRADA.get() - KAR.SALIDA.get()) << code;
      last = KAR.EXISTENCIA.get();
    }
    kar.Close();
    EXPECT_EQ(in, entradas) << code;
    EXPECT_EQ(out, salidas) << code;
    EXPECT_EQ(last, existencia) << code;
  }
  EXPECT_EQ(stock("C").existencia, dec("13.50"));
  EXPECT_EQ(stock("D").existencia, dec("-1.00"));
}

// Two stored repairs with spare-part lines, those of the later one stored
// first: posting the earlier one takes its own lines alone out of stock,
// and then the later one its own.
TEST_F(AfectaInventarioTest, APostingTakesItsOwnRepairsLinesOnly) {
  struct Line {
    int repair;
    const char* code;
    const char* quantity;
    const char* cost;
  };
  for (Line l : {Line{58, "A", "1.00", "11.00"}, Line{57, "B", "2.00", "4.00"},
                 Line{57, "A", "0.50", "10.00"}, Line{58, "B", "3.00", "4.50"}})
    add(dict::refRepara, [l] {
      dict::RERE.REPARACION = l.repair;
      dict::RERE.CODIGO = l.code;
      dict::RERE.CANTIDAD = dec(l.quantity);
      dict::RERE.PRECIO = dec(l.cost);
    });
  auto post = [&](int folio, rt::DayNumber date) {
    REP.FOLIO = folio;
    REP.FECHA = date;
    cl::Transaction tx({&cl::access(dict::refacciones), &cl::access(dict::kardex)});
    ASSERT_EQ(tx.status(), cl::LevelBenign);
    ASSERT_TRUE(repairs::AfectaInventario());
    ASSERT_EQ(tx.Commit(), cl::LevelBenign);
  };
  const std::vector<std::string> earlier = {
      "REPARACION 57 B 0.00 2.00 8.00 4.00 8.00 14/03/2014",
      "REPARACION 57 A 0.00 0.50 4.50 10.00 5.00 14/03/2014",
  };
  post(57, day(2014, 3, 14));
  EXPECT_EQ(stock("A").existencia, dec("4.50"));
  EXPECT_EQ(stock("A").salidas, dec("1.50"));
  EXPECT_EQ(stock("B").existencia, dec("8.00"));
  EXPECT_EQ(kardex(), earlier);

  post(58, day(2014, 3, 15));
  EXPECT_EQ(stock("A").existencia, dec("3.50"));
  EXPECT_EQ(stock("B").existencia, dec("5.00"));
  std::vector<std::string> both = earlier;
  both.push_back("REPARACION 58 A 0.00 1.00 3.50 11.00 11.00 15/03/2014");
  both.push_back("REPARACION 58 B 0.00 3.00 5.00 4.50 13.50 15/03/2014");
  EXPECT_EQ(kardex(), both);
}

}  // namespace
