// What every form does with a new record: "Ignorar" on one the user has
// not touched, and the quantities its lines and stock movements take.

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "runtime/decimal.h"
#include "runtime/message.h"
#include "runtime/testdriver.h"
#include "windows_fixture.h"

namespace apptest {
namespace {

const char* const kCancelQuestion = "¿Desea Ud.cancelar?";

bool isForm(const std::string& procedure) {
  std::string lower;
  for (char ch : procedure)
    lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower.rfind("update", 0) == 0;
}

// Every form opened to add a record and closed untouched: only those whose
// own rule counts their defaults as changes ask before cancelling. The
// forms that fill a default (the working date mostly) once prepared are
// among those that close at once.
TEST_F(WindowsTest, IgnorarOnAnUntouchedNewRecordAsksOnlyWhereTheFormsRuleSaysSo) {
  const std::set<std::string> asking = {"UpdateBitacora", "UpdateSiniestros", "UpdateInfracciones"};
  const char* const closingAtOnce[] = {"UpdateReparaciones",  "updateOT",          "Updateaceites",
                                       "UpdateLlantaOrden",   "updateOrdenCompra", "UpdateCompras",
                                       "Updateensarefa",      "UpdatesalLantas",   "Updategasdiv",
                                       "UpdatepagoImpuestos", "UpdatepagoSeguros"};
  std::set<std::string> asked, seen;
  auto old = rt::setMessageResponder([&](const rt::MessageRequest& r) -> unsigned {
    if (r.text == kCancelQuestion)
      if (rt::Window* w = rt::Window::active()) asked.insert(w->procedure());
    for (unsigned b : {rt::ButtonYes, rt::ButtonOk, rt::ButtonIgnore, rt::ButtonCancel})
      if (r.buttons & b) return b;
    return rt::ButtonOk;
  });
  std::vector<std::string> faults;
  for (const std::string& name : rt::registeredProcedures()) {
    if (!isForm(name)) continue;
    if (!visit(name, cl::InsertRecord, [&](rt::Window& w) { seen.insert(w.procedure()); }))
      faults.push_back(name + ": " + error);
  }
  rt::setMessageResponder(old);
  EXPECT_TRUE(faults.empty()) << faults.front();
  EXPECT_EQ(asked, asking);
  for (const char* form : closingAtOnce) EXPECT_TRUE(seen.count(form)) << form << " not opened";
  for (const std::string& form : asking) EXPECT_TRUE(seen.count(form)) << form << " not opened";
  EXPECT_GT(seen.size(), 50u);
}

// A quantity is above zero where its line or movement takes stock in or
// out, or is taken over by a document that does: there a typed 0 or
// negative quantity keeps the focus with the invalid-value message, and so
// does OK on a movement left at 0; nothing is stored. The lines that post
// nothing take any quantity (an oil load is refused at OK only when it
// names an oil).
TEST_F(WindowsTest, QuantitiesAreAboveZeroOnlyWhereStockMoves) {
  struct Quantity {
    const char* form;
    const char* control;
    bool positive;
  };
  const Quantity quantities[] = {
      {"UpdateRefaccionReparacion", "?RERE:CANTIDAD", true},
      {"UpdateRefaccionCompra", "?COCH:CANTIDAD", true},
      {"UpdateRefaccionOrden", "?ORR:CANTIDAD", true},
      {"UpdateLlantaOrden", "?LLO:CANTIDAD", true},
      {"Updateensarefa", "?ENS:CANTIDAD", true},
      {"UpdateParteAutoReparacion", "?PARE:CANTIDAD", false},
      {"updateRefaccionesOT", "?OTR:CANTIDAD", false},
      {"UpdatePartesOT", "?XPA1:CANTIDAD", false},
      {"Updateaceites", "?ACE:CANTIDAD", false},
  };
  for (const Quantity& q : quantities) {
    SCOPED_TRACE(q.form);
    rt::TestDriver d;
    d.wait(q.form).set(q.control, "2");  // typed over what it showed
    for (const char* typed : {"0", "-5", "-0.5"}) {
      d.set(q.control, typed);
      if (q.positive)
        d.answer("Aceptar", "Valor no válido")
            .expect("focus", q.control)
            .expect("value", q.control, typed);
      else
        d.check([&, typed](rt::Window& w) {
          EXPECT_EQ(w.controlDecl(w.control(q.control)).bind.get().toDecimal(),
                    *rt::Decimal::parse(typed))
              << typed;
        });
    }
    d.close().answer("Sí", kCancelQuestion);
    ASSERT_TRUE(d.run([&] { rt::callProcedure(q.form, cl::InsertRecord); })) << d.error() << "\n"
                                                                             << d.transcriptText();
  }
  // A movement of a part left at 0.
  rt::TestDriver d;
  d.wait("Updateensarefa")
      .set("?ENS:REFACCION", "R-001")
      .set("?ENS:TIPO", "SALIDA")
      .set("?ENS:COSTO", "10")
      .press("?OK")
      .answer("Aceptar", "Valor no válido")
      .expect("focus", "?ENS:CANTIDAD")
      .close()
      .answer("Sí", kCancelQuestion);
  ASSERT_TRUE(d.run([] { rt::callProcedure("Updateensarefa", cl::InsertRecord); }))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(rows("mq000023.tps", "ensarefa"), 0);
  EXPECT_EQ(rows("mq000054.tps", "refacciones", "SALIDAS = 0 AND EXISTENCIA = 0"), 1);
}

// Every form that works out an amount as quantity by price refuses the
// entry whose product does not fit the amount, with the message the
// purchase lines give, and keeps the focus there; OK does the same on one
// of the two, and the form ends only cancelled.
TEST_F(WindowsTest, AProductTooLargeForItsAmountRefusesTheEntryThatMadeIt) {
  struct Product {
    const char* form;
    const char* quantity;
    const char* price;
    const char* typedQuantity;
    const char* typedPrice;
    bool asksToCancel = true;
    const char* okStopsOn = nullptr;  // none: the quantity or the price
  };
  const Product products[] = {
      {"UpdateCargas", "?CAR:CANTIDAD", "?CAR:PRECIO_UNITARIO", "5000", "2350", false},
      // The oil's amount may be typed: OK stops on it while it does not fit.
      {"Updateaceites", "?ACE:CANTIDAD", "?ACE:PRECIOUNITARIO", "1000", "2000000", true,
       "?ACE:IMPORTE"},
      {"UpdateRefaccionReparacion", "?RERE:CANTIDAD", "?RERE:PRECIO", "5000", "300000"},
      {"UpdateParteAutoReparacion", "?PARE:CANTIDAD", "?PARE:PRECIO", "5000", "300000"},
      {"updateRefaccionesOT", "?OTR:CANTIDAD", "?OTR:PRECIO", "5000", "2350"},
      {"UpdatePartesOT", "?XPA1:CANTIDAD", "?XPA1:PRECIO", "5000", "300000"},
      {"UpdateRefaccionCompra", "?COCH:CANTIDAD", "?COCH:PRECIOUNITARIO", "100000", "20000"},
      {"UpdateRefaccionOrden", "?ORR:CANTIDAD", "?ORR:PRECIOUNITARIO", "100000", "20000"},
      {"UpdateLlantaOrden", "?LLO:CANTIDAD", "?LLO:COSTO", "100", "2000"},
  };
  const char* const tooLarge = "El importe excede el tamaño del campo";
  for (const Product& p : products) {
    SCOPED_TRACE(p.form);
    rt::TestDriver d;
    d.wait(p.form)
        .set(p.quantity, p.typedQuantity)
        .set(p.price, p.typedPrice)
        .answer("Aceptar", tooLarge)
        .expect("focus", p.price)
        .press("?OK")
        .answer("Aceptar", tooLarge)
        .check([&](rt::Window& w) {
          const std::string focus = w.focus() ? w.controlId(w.focus()) : "";
          if (p.okStopsOn) {
            EXPECT_EQ(focus, p.okStopsOn);
          } else {
            EXPECT_TRUE(focus == p.quantity || focus == p.price) << focus;
          }
        })
        .close();
    if (p.asksToCancel) d.answer("Sí", kCancelQuestion);
    ASSERT_TRUE(d.run([&] { rt::callProcedure(p.form, cl::InsertRecord); })) << d.error() << "\n"
                                                                             << d.transcriptText();
    EXPECT_NE(cl::ResponseCode, cl::RequestCompleted);
  }
}

}  // namespace
}  // namespace apptest
