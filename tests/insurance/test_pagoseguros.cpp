// The insurance-payment list with its real form and printout: the rows by
// date with their vehicles, the buttons' labels, a new payment with the
// vehicle's policies, a view, the cancel question, the history key, and the
// printout of the selected payment only.

#include <gtest/gtest.h>

#include "insurance/pagoseguros.h"
#include "insurance_fixture.h"

namespace {

using dict::PSE;
using insurancetest::after;
using insurancetest::day;
using insurancetest::dec;

// Plays the insurance-payment list, form and printout against policies and payments stored
// beforehand. Steps queued on a TestDriver run only when run opens the procedure, and database
// counts are taken afterwards. The form and the printout are also started directly, through
// callables that set the request code and, for the printout, the payment's ID in the global buffer
// PSE. Row numbers in the list follow the date while IDs follow the order of storing, so the two
// differ.
constexpr const char* kList = "?Browse:1";

class PagoSegurosTest : public insurancetest::InsuranceTest {
 protected:
  void SetUp() override {
    InsuranceTest::SetUp();
    // U01 has two policies and U02 one, so the number of rows in the form's policy list tells
    // which vehicle it was filled for.
    policy("U01", "ASE01", "POL-100", day(2024, 1, 1), day(2024, 12, 31), "0");
    policy("U01", "ASE02", "POL-101", day(2024, 1, 1), day(2024, 12, 31), "0");
    policy("U02", "ASE02", "POL-200", day(2024, 1, 1), day(2024, 12, 31), "0");
  }
  // Three payments out of date order; the second's vehicle is gone.
  void addPayments() {
    // Stored in this order the payments get IDs 1, 2 and 3, but the list by date shows them as 2,
    // 1, 3. Tests that pick a row and tests that set PSE.ID must allow for this.
    payment(day(2024, 3, 10), "U01", "POL-100", "Prima", "1500.00");
    payment(day(2024, 3, 2), "U99", "POL-999", "Deducible", "-20.50");
    payment(day(2024, 3, 10), "U02", "POL-200", "Prima", "800.00");
  }
  // The request code is set when the callable runs, not when it is made, so each run begins with
  // its own request whatever the previous one left behind.
  static std::function<void()> form(int request) {
    return [request] {
      cl::RequestCode = request;
      insurance::UpdatepagoSeguros();
    };
  }
};

// The two payments of 10/03 keep their order of storing, and the payment whose vehicle is gone is
// still listed, with an empty description.
TEST_F(PagoSegurosTest, ListShowsPaymentsByDateStriped) {
  addPayments();
  rt::TestDriver d;
  d.wait("browsePagoSeguros")
      .expect("caption", "Pago de pólizas")
      .expect("rows", kList, "3")
      .expect("row", kList, "1: 02/03/2024 | U99 |  | POL-999 | Deducible | -20.50")
      .expect("row", kList, "2: 10/03/2024 | U01 | Camión de reparto | POL-100 | Prima | 1,500.00")
      .expect("row", kList, "3: 10/03/2024 | U02 | Camioneta | POL-200 | Prima | 800.00")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control(kList));
        ASSERT_EQ(rows.size(), 3u);
        // Odd rows carry the stripe and even rows the default colour, -1; each cell of a row must
        // agree with its row.
        const std::int64_t want[] = {cl::kStripeColour, -1, cl::kStripeColour};
        for (std::size_t i = 0; i < 3; ++i)
          for (const rt::ListCell& c : rows[i]) EXPECT_EQ(c.background, want[i]) << i + 1;
      })
      .press("?Close");
  ASSERT_TRUE(d.run(insurance::browsePagoSeguros)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// The form opens on the working date; the policy list follows the vehicle;
// the list selects the new payment.
TEST_F(PagoSegurosTest, AgregarOffersTheChosenVehiclesPoliciesAndSelectsTheNewPayment) {
  // The script chooses U02 and then U01, so the policy list must go from one row to two, which
  // shows that it is refilled at each choice. The new payment of 14/03 is later than the three
  // stored ones and so lands in row 4.
  addPayments();
  rt::TestDriver d;
  d.wait("browsePagoSeguros")
      .press("?Insert")
      .wait("UpdatepagoSeguros")
      .expect("caption", "Altas")
      .expect("value", "?PSE:FECHA", "14/03/2024")
      .expect("value", "?OK", "Aceptar")
      .expect("value", "?CANCEL", "Ignorar")
      .set("?PSE:UNIDAD", "U02")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .expect("rows", "?PSE:POLIZA", "1")
      .set("?PSE:UNIDAD", "U01")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .expect("rows", "?PSE:POLIZA", "2")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control("?PSE:POLIZA"));
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].text, "POL-100");
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
        EXPECT_EQ(rows[1][0].text, "POL-101");
        EXPECT_EQ(rows[1][0].background, -1);
      })
      .set("?PSE:POLIZA", "POL-101")
      .set("?PSE:TIPO", "Deducible")
      .set("?PSE:IMPORTE", "250")
      .press("?OK")
      .wait("browsePagoSeguros")
      .expect("rows", kList, "4")
      .expect("selected", kList, "4")
      .expect("row", kList,
              "4: 14/03/2024 | U01 | Camión de reparto | POL-101 | Deducible | 250.00")
      .press("?Close");
  ASSERT_TRUE(d.run(insurance::browsePagoSeguros)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(count("mq000048.tps", "pagoSeguros"), 4);
}

TEST_F(PagoSegurosTest, ViewLocksTheFieldsAndOkClosesWithoutSaving) {
  addPayments();
  // ID 1 is the payment of 1,500.00 for U01, the amount the form must show.
  PSE.ID = 1;
  ASSERT_TRUE(fetch(dict::pagoSeguros, PSE.keyId));
  rt::TestDriver d;
  d.wait("UpdatepagoSeguros")
      .expect("caption", "Consulta")
      .expect("value", "?PSE:IMPORTE", "1,500.00")
      .expect("readonly", "?PSE:FECHA")
      .expect("readonly", "?UNI:DESCRIPCION")
      .expect("readonly", "?PSE:IMPORTE")
      .expect("disabled", "?CALENDAR")
      .expect("disabled", "?PSE:UNIDAD")
      .expect("disabled", "?PSE:POLIZA")
      .expect("disabled", "?PSE:TIPO")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::ViewRecord))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// A change abandoned asks first (No keeps the form); untouched, it closes
// at once; a confirmed delete from the list removes the row.
TEST_F(PagoSegurosTest, CancelAsksOnlyAfterAnEditAndDeleteConfirmsWithoutTheForm) {
  addPayments();
  // Row 2 is the payment with ID 1. It is picked once only: the second change and both deletes
  // rely on the list keeping its selection when the form returns and after a refused delete.
  rt::TestDriver d;
  d.wait("browsePagoSeguros")
      .pick(kList, 2)
      .press("?Change")
      .wait("UpdatepagoSeguros")
      .expect("caption", "Modificaciones")
      .set("?PSE:IMPORTE", "99")
      .press("?CANCEL")
      .answer("No", "¿Desea Ud.cancelar?", "Cambios no seran Realizados!")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .wait("browsePagoSeguros")
      .press("?Change")
      .wait("UpdatepagoSeguros")
      .press("?CANCEL")
      .wait("browsePagoSeguros")
      .press("?Delete")
      .answer("No", "¿ Está seguro que desea eliminar el registro seleccionado?",
              "Confirmar Borrado")
      .expect("rows", kList, "3")
      .press("?Delete")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", kList, "2")
      .press("?Close");
  ASSERT_TRUE(d.run(insurance::browsePagoSeguros)) << d.error() << "\n" << d.transcriptText();
  // Two questions come from cancelling the edited form and two from deleting; the untouched form
  // adds none.
  EXPECT_EQ(d.messages().size(), 4u);
  // Amounts are stored in hundredths, so 1,500.00 is 150000. A count of zero shows that the picked
  // row is the one that went.
  EXPECT_EQ(count("mq000048.tps", "pagoSeguros", "IMPORTE = 150000"), 0);
  EXPECT_EQ(count("mq000048.tps", "pagoSeguros"), 2);
}

// Ctrl+H in a field of a new payment brings back that field of the payment
// completed last in the same run.
TEST_F(PagoSegurosTest, HistoryKeyRecallsTheLastCompletedPaymentsField) {
  // The first run has to complete its payment, since that is what the history key brings back in
  // the second.
  rt::TestDriver first;
  first.wait("UpdatepagoSeguros")
      .set("?PSE:UNIDAD", "U02")
      .set("?PSE:POLIZA", "POL-200")
      .set("?PSE:IMPORTE", "123.45")
      .press("?OK");
  ASSERT_TRUE(first.run(form(cl::InsertRecord))) << first.error();
  rt::TestDriver d;
  d.wait("UpdatepagoSeguros")
      .expect("value", "?PSE:IMPORTE", "0.00")
      .select("?PSE:IMPORTE")
      .key(rt::KeyCtrlH)
      .expect("value", "?PSE:IMPORTE", "123.45")
      .select("?PSE:UNIDAD")
      .key(rt::KeyCtrlH)
      .expect("value", "?PSE:UNIDAD", "U02")
      .press("?OK");
  ASSERT_TRUE(d.run(form(cl::InsertRecord))) << d.error() << "\n" << d.transcriptText();
  // The second form is given its vehicle and amount only by the history key, so two matching rows
  // mean the recalled values were stored, not just displayed.
  EXPECT_EQ(count("mq000048.tps", "pagoSeguros", "IMPORTE = 12345 AND UNIDAD = 'U02'"), 2);
}

// The printout reads the payment in the buffer only, with the insurer of the
// first policy of its number; a number of no policy prints no insurer.
TEST_F(PagoSegurosTest, PrintoutPrintsOnlyTheSelectedPaymentWithItsInsurer) {
  // Now two insurers share POL-200. The one stored first, in SetUp with ASE02, must be the one
  // printed.
  policy("U02", "ASE01", "POL-200", day(2024, 1, 1), day(2024, 12, 31), "0");  // same number
  addPayments();
  // Only the ID is put in the buffer, so the report has to read the rest of the payment itself.
  // The inner lambda copies the ID because it runs after the outer one has returned.
  auto print = [](int id) {
    return [id] {
      PSE.ID = id;
      cl::RequestCode = cl::ProcessRecord;
      insurance::reporteFormaPS();
    };
  };
  std::string text = printed(print(3), "ps3.txt");
  EXPECT_NE(text.find("Pago de seguros"), std::string::npos) << text;
  EXPECT_NE(text.find("Transportes del Norte"), std::string::npos) << text;
  EXPECT_EQ(after(text, "Fecha:"), "10/03/2024");
  EXPECT_EQ(after(text, "Unidad:"), "Camioneta");
  EXPECT_EQ(after(text, "Póliza:"), "POL-200");
  EXPECT_EQ(after(text, "Tipo:"), "Prima");
  EXPECT_EQ(after(text, "Importe:"), "800.00");
  EXPECT_EQ(after(text, "Aseguradora:"), "Aseguradora del Golfo");
  // This amount belongs to payment 1, so finding it would mean another payment was printed too.
  EXPECT_EQ(text.find("1,500.00"), std::string::npos) << text;
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);

  // Payment 2 names a vehicle and a policy that do not exist: both names stay empty, yet the
  // payment itself still prints.
  text = printed(print(2), "ps2.txt");
  EXPECT_EQ(after(text, "Unidad:"), "");
  EXPECT_EQ(after(text, "Aseguradora:"), "");
  EXPECT_EQ(after(text, "Importe:"), "-20.50");

  // Only IDs 1 to 3 are stored, so ID 9 finds no payment and no preview may open.
  testutil::expectNoPreview(print(9));
}

}  // namespace
