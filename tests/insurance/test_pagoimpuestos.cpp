// The tax-payment list with its real form and printout: the tax types of
// their code list, a note of several lines, a view, and the printout of the
// selected payment only.

#include <gtest/gtest.h>

#include "insurance/pagoimpuestos.h"
#include "insurance_fixture.h"

namespace {

using dict::PIM;
using insurancetest::after;
using insurancetest::day;

// Plays the tax-payment list, its form and its printout as scripted sessions and checks what they
// show, store and print. A test first stores rows with the fixture's tax helper, then queues steps
// on a TestDriver; nothing opens until run starts the procedure and plays them. Checks on the
// stored row, the response code or the printed text therefore follow run. The record buffer PIM
// and the request and response codes are globals shared by the test and the procedures.
constexpr const char* kList = "?Browse:1";

class PagoImpuestosTest : public insurancetest::InsuranceTest {
 protected:
  // Returns a callable because run has to start the form itself. The request is captured by value
  // and set just before the form opens, so queuing steps cannot disturb it.
  static std::function<void()> form(int request) {
    return [request] {
      cl::RequestCode = request;
      insurance::UpdatepagoImpuestos();
    };
  }
};

// Only list 2750's texts, by text; Enter in the notes breaks the line; the
// list shows the new payment.
TEST_F(PagoImpuestosTest, NewTaxPaymentWithItsTypeAndANoteOfTwoLines) {
  // This row takes ID 1, so the payment entered below is read back as ID 2. Its earlier date also
  // keeps it above the new one in the list.
  tax(day(2024, 3, 1), "U02", "REFRENDO", "300");
  rt::TestDriver d;
  d.wait("browsePagoImpuestos")
      .expect("caption", "Pagos de impuestos")
      .press("?Insert")
      .wait("UpdatepagoImpuestos")
      .expect("caption", "Altas")
      .expect("value", "?PIM:FECHA", "14/03/2024")
      .set("?PIM:UNIDAD", "U01")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control("?PIM:TIPO"));
        // Stops the lambda before the indexing below could run past a shorter list.
        ASSERT_EQ(rows.size(), 3u);
        EXPECT_EQ(rows[0][0].text, "REFRENDO");
        EXPECT_EQ(rows[1][0].text, "TENENCIA");
        EXPECT_EQ(rows[2][0].text, "VERIFICACION");
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
        EXPECT_EQ(rows[1][0].background, -1);
      })
      .set("?PIM:TIPO", "TENENCIA")
      .set("?PIM:IMPORTE", "1234.5")
      .set("?PIM:NOTAS", "Pagado en ventanilla")
      .select("?PIM:NOTAS")
      .key(rt::KeyEnter)
      .expect("focus", "?PIM:NOTAS")
      .press("?OK")
      .wait("browsePagoImpuestos")
      .expect("rows", kList, "2")
      .expect("row", kList, "2: 14/03/2024 | U01 | Camión de reparto | TENENCIA | 1,234.50")
      .press("?Close");
  ASSERT_TRUE(d.run(insurance::browsePagoImpuestos)) << d.error() << "\n" << d.transcriptText();
  PIM.ID = 2;
  ASSERT_TRUE(fetch(dict::pagoImpuestos, PIM.keyId));
  // The typed text must be in one piece, so the line break may stand before or after it but not
  // inside it.
  EXPECT_NE(PIM.NOTAS.get().find("Pagado en ventanilla"), std::string::npos);
  EXPECT_NE(PIM.NOTAS.get().find('\n'), std::string::npos) << PIM.NOTAS.get();
}

TEST_F(PagoImpuestosTest, ViewLocksTheFieldsAndOkClosesWithoutSaving) {
  tax(day(2024, 3, 1), "U02", "REFRENDO", "300");
  // The form shows the record already in the buffer, so the payment is read by its key before run.
  PIM.ID = 1;
  ASSERT_TRUE(fetch(dict::pagoImpuestos, PIM.keyId));
  rt::TestDriver d;
  d.wait("UpdatepagoImpuestos")
      .expect("caption", "Consulta")
      .expect("readonly", "?PIM:FECHA")
      .expect("readonly", "?PIM:UNIDAD")
      .expect("readonly", "?UNI:DESCRIPCION")
      .expect("readonly", "?PIM:IMPORTE")
      .expect("disabled", "?CALENDAR")
      .expect("disabled", "?PIM:TIPO")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
  // A view ends as cancelled even when left with OK, so a caller does not take it for a completed
  // edit.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// The printout's note keeps its line breaks.
TEST_F(PagoImpuestosTest, ThePrintoutsNotePrintsLineByLine) {
  tax(day(2024, 3, 1), "U02", "REFRENDO", "300", "Pagado en caja\nRecibo 77");
  rt::TestDriver d;
  d.wait("browsePagoImpuestos")
      .pick(kList, 1)
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("browsePagoImpuestos")
      .press("?Close");
  // The printing happens inside run, so the output name has to be set before it.
  out_ = "nota.txt";
  ASSERT_TRUE(d.run(insurance::browsePagoImpuestos)) << d.error() << "\n" << d.transcriptText();
  const std::string text = testutil::slurp(path(out_));
  EXPECT_EQ(after(text, "Notas"), "Pagado en caja") << text;
  const std::size_t at = text.find("Pagado en caja");
  ASSERT_NE(at, std::string::npos) << text;
  const std::size_t next = text.find('\n', at);
  // Only spaces may stand between the line break and the second line of the note. With the break
  // at 40 and four spaces of indent, both sides give 45; a blank line between would stop the right
  // side early and fail.
  EXPECT_EQ(text.find("Recibo 77"), text.find_first_not_of(' ', next + 1)) << text;
}

TEST_F(PagoImpuestosTest, PrintoutPrintsOnlyTheSelectedTaxPayment) {
  // The two payments differ in every field checked below, so a value taken from the wrong one
  // shows up.
  tax(day(2024, 3, 1), "U02", "REFRENDO", "300", "Primer semestre");
  tax(day(2024, 3, 5), "U01", "TENENCIA", "4500.75", "Anual");
  rt::TestDriver d;
  d.wait("browsePagoImpuestos")
      .pick(kList, 2)
      .press("?Print")
      .wait("PrintPreview")
      .set("?Output", "Texto")
      .press("?Print")
      .wait("browsePagoImpuestos")
      .press("?Close");
  out_ = "pi.txt";
  ASSERT_TRUE(d.run(insurance::browsePagoImpuestos)) << d.error() << "\n" << d.transcriptText();
  const std::string text = testutil::slurp(path(out_));
  EXPECT_NE(text.find("Pago de impuestos"), std::string::npos) << text;
  EXPECT_EQ(after(text, "Fecha:"), "05/03/2024");
  EXPECT_EQ(after(text, "Unidad:"), "Camión de reparto");
  EXPECT_EQ(after(text, "Tipo:"), "TENENCIA");
  EXPECT_EQ(after(text, "Importe:"), "4,500.75");
  EXPECT_EQ(after(text, "Notas"), "Anual");
  // This type belongs to the first payment alone, so its absence shows that the unselected row
  // stayed out.
  EXPECT_EQ(text.find("REFRENDO"), std::string::npos) << text;
}

}  // namespace
