// The expense list with its real form and printout: the rows by date with
// the vehicle's and the creditor's names, a new expense on the working date
// with the creditors only, the names beside the codes, a view, and the
// printout of the selected expense only.

#include <gtest/gtest.h>

#include "expenses/gastosdiversos.h"
#include "expenses_fixture.h"

namespace {

using dict::GDI;
using expensestest::after;
using expensestest::day;

// Follows an expense through its list, its form and its printout, each run as the real procedure.
// addExpenses stores the same three rows for every test, and the expected texts, positions and IDs
// rest on them. The list and form are driven by queued steps, while the printout is turned into
// text and searched by its labels. The form and the printout learn what to do from shared state,
// the GDI record and cl::RequestCode, which must be set before the call.
constexpr const char* kList = "?Browse:1";

class GastosDiversosTest : public expensestest::ExpensesTest {
 protected:
  // Three expenses out of date order; the second's vehicle and creditor are
  // gone, the third's type is longer than its column.
  void addExpenses() {
    // The tests rely on the IDs 1, 2 and 3 following the order of these calls, so a new row
    // belongs at the end.
    expense(day(2024, 3, 10), "U01", "ACR01", "PEAJE", "150.00", "Cuota", "F-1");
    expense(day(2024, 3, 2), "U99", "GONE", "LAVADO", "-20.50", "Devolución", "F-2");
    expense(day(2024, 3, 12), "U02", "ACR02", "CASETAS Y PEAJES", "1200", "Viaje", "F-3");
  }
};

TEST_F(GastosDiversosTest, ListShowsExpensesByDateWithNames) {
  addExpenses();
  // By date the order is F-2, F-1, F-3. The type column shows ten characters, so CASETAS Y PEAJES
  // is cut after the blank that follows the Y.
  rt::TestDriver d;
  d.wait("BrowseGastosDiversos")
      .expect("caption", "Gastos diversos")
      .expect("value", "?Tab:1", "Por Fecha")
      .expect("value", "?String1", "Control F: Buscar")
      .expect("rows", kList, "3")
      .expect("row", kList, "1: 02/03/2024 | U99 |  | F-2 | GONE |  | Devolución | LAVADO | -20.50")
      .expect("row", kList,
              "2: 10/03/2024 | U01 | Camión de reparto | F-1 | ACR01 | Papelería Central | Cuota | "
              "PEAJE | 150.00")
      .expect("row", kList,
              "3: 12/03/2024 | U02 | Camioneta | F-3 | ACR02 | Casetas del Norte | Viaje | "
              "CASETAS Y  | 1,200.00")
      .press("?Close");
  ASSERT_TRUE(d.run(expenses::BrowseGastosDiversos)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

// The form opens on the working date; the creditor list holds the
// creditors only; a chosen code shows its name at once; a code of nothing
// shows none and is kept.
TEST_F(GastosDiversosTest, NewExpenseOnTheWorkingDateWithCreditorsOnlyAndNamesBesideTheCodes) {
  addExpenses();
  // The new row is dated 14 March, later than the other three, so it is expected fourth and
  // selected. U77 has no vehicle row and leaves the description empty until U02 replaces it.
  rt::TestDriver d;
  d.wait("BrowseGastosDiversos")
      .press("?Insert")
      .wait("Updategasdiv")
      .expect("caption", "Altas")
      .expect("value", "?GDI:FECHA", "14/03/2024")
      .expect("value", "?CANCEL", "Ignorar")
      .expect("rows", "?GDI:ACREEDOR", "2")
      .expect("rows", "?GDI:UNIDAD", "2")
      .expect("rows", "?GDI:TIPO", "3")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control("?GDI:ACREEDOR"));
        // The size is asserted first because the lines below index both rows; a failure leaves
        // only this lambda, not the whole test.
        ASSERT_EQ(rows.size(), 2u);
        EXPECT_EQ(rows[0][0].text, "ACR01");
        // The stripe is checked on the first row, and the second must have no colour of its own,
        // shown as -1.
        EXPECT_EQ(rows[0][0].background, cl::kStripeColour);
        EXPECT_EQ(rows[1][1].background, -1);
      })
      .set("?GDI:ACREEDOR", "ACR02")
      .expect("value", "?COM:NOMBRE", "Casetas del Norte")
      .set("?GDI:UNIDAD", "U77")
      .expect("value", "?UNI:DESCRIPCION", "")
      .set("?GDI:UNIDAD", "U02")
      .expect("value", "?UNI:DESCRIPCION", "Camioneta")
      .set("?GDI:TIPO", "LAVADO")
      .set("?GDI:CONCEPTO", "Lavado mensual")
      .set("?GDI:IMPORTE", "99.90")
      .set("?GDI:NOTAS", "Primera línea")
      .press("?OK")
      .wait("BrowseGastosDiversos")
      .expect("rows", kList, "4")
      .expect("selected", kList, "4")
      .expect("row", kList,
              "4: 14/03/2024 | U02 | Camioneta |  | ACR02 | Casetas del Norte | Lavado mensual | "
              "LAVADO | 99.90")
      .press("?Close");
  ASSERT_TRUE(d.run(expenses::BrowseGastosDiversos)) << d.error() << "\n" << d.transcriptText();
  // The amount is stored in hundredths, 99.90 as 9990.
  EXPECT_EQ(
      count("mq000026.tps", "gasdiv", "IMPORTE = 9990 AND ACREEDOR = 'ACR02' AND TIPO = 'LAVADO'"),
      1);
}

TEST_F(GastosDiversosTest, ViewLocksTheFieldsAndShowsTheStoredNames) {
  addExpenses();
  // The form shows the record held in GDI, so expense 1 is fetched by its key before the form
  // opens.
  GDI.ID = 1;
  ASSERT_TRUE(fetch(dict::gasdiv, GDI.KeyId));
  rt::TestDriver d;
  d.wait("Updategasdiv")
      .expect("caption", "Consulta")
      .expect("value", "?COM:NOMBRE", "Papelería Central")
      .expect("value", "?UNI:DESCRIPCION", "Camión de reparto")
      .expect("value", "?GDI:IMPORTE", "150.00")
      .expect("readonly", "?GDI:FECHA")
      .expect("readonly", "?GDI:CONCEPTO")
      .expect("readonly", "?GDI:IMPORTE")
      .expect("disabled", "?CALENDAR")
      .expect("disabled", "?GDI:TIPO")
      .press("?OK");
  ASSERT_TRUE(d.run([] {
    cl::RequestCode = cl::ViewRecord;
    expenses::Updategasdiv();
  })) << d.error()
      << "\n"
      << d.transcriptText();
  // A view stores nothing, so even leaving it by OK answers as cancelled.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(GastosDiversosTest, PrintoutPrintsOnlyTheSelectedExpenseByNames) {
  addExpenses();
  // Gives back a procedure that sets the ID and the request only when it is run. The ID is
  // captured by value because the outer call has ended by then.
  auto print = [](int id) {
    return [id] {
      GDI.ID = id;
      cl::RequestCode = cl::ProcessRecord;
      expenses::reporteFormaGD();
    };
  };
  std::string text = printed(print(3), "gd3.txt");
  EXPECT_NE(text.find("Gastos diversos"), std::string::npos) << text;
  // A missing company name fails here too, as find then gives npos, which is larger than any
  // position.
  EXPECT_LT(text.find("Transportes del Norte"), text.find("Gastos diversos")) << text;
  EXPECT_EQ(after(text, "Fecha:"), "12/03/2024");
  EXPECT_EQ(after(text, "Unidad:"), "Camioneta");
  EXPECT_EQ(after(text, "Factura:"), "F-3");
  EXPECT_EQ(after(text, "Acreedor:"), "Casetas del Norte");
  EXPECT_EQ(after(text, "Concepto:"), "Viaje");
  // The printout has the type in full, where the list cuts it.
  EXPECT_EQ(after(text, "Tipo:"), "CASETAS Y PEAJES");
  EXPECT_EQ(after(text, "Importe:"), "1,200.00");
  // 150.00 is the amount of expense 1, so finding it would mean another record was printed as
  // well.
  EXPECT_EQ(text.find("150.00"), std::string::npos) << text;

  // Expense 2 names U99 and GONE, which have no rows, so both names print blank.
  text = printed(print(2), "gd2.txt");
  EXPECT_EQ(after(text, "Unidad:"), "");
  EXPECT_EQ(after(text, "Acreedor:"), "");

  // There is no expense 9, so no preview may open.
  testutil::expectNoPreview(print(9));
}

}  // namespace
