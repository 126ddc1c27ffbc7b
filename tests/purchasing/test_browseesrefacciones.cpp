/*
 * Tests the list of other stock entries and exits, its form and its printout. A movement saved in
 * the form with a part has two further effects, on the part's stock figures and on the kardex, so
 * the tests read both back with stock() and ledger() after the driver has finished. Refused or
 * partless movements must leave the kardex empty. The printout tests skip the form: they store
 * movements directly and load one into the ENS buffer, which is what the report prints.
 */
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "purchases_fixture.h"
#include "purchasing/browseesrefacciones.h"
#include "purchasing/updateensarefa.h"
#include "runtime/testdriver.h"
#include "stock/stockposting.h"

namespace {

using dict::ENS;
using purchasestest::day;
using purchasestest::dec;

class MovimientosTest : public purchasestest::PurchasesTest {
 protected:
  // Stores the movement row without going through the form, for tests that need something to
  // print. The amount is worked out here as quantity times cost, rounded to two decimals, because
  // no form is there to do it.
  void addMovement(const char* part, const char* text, const char* type, const char* qty,
                   const char* cost) {
    add(dict::ensarefa, [=] {
      ENS.FECHA = day(2024, 3, 1);
      ENS.REFACCION = part;
      ENS.CONCEPTO = text;
      ENS.TIPO = type;
      ENS.CANTIDAD = dec(qty);
      ENS.COSTO = dec(cost);
      ENS.IMPORTE = (dec(qty) * dec(cost)).rounded(2);
    });
  }

  // The form opened on a primed buffer to insert, as the list's Insert does.
  static void newEntry() {
    // Priming comes before the form runs, so the form finds a new record with its defaults in the
    // ENS buffer; closing the file leaves that buffer filled.
    cl::FileManager& fm = cl::access(dict::ensarefa);
    fm.Open();
    fm.PrimeRecord();
    fm.Close();
    // The form learns what to do from this global, so it is set right before the call, after the
    // file calls.
    cl::RequestCode = cl::InsertRecord;
    purchasing::Updateensarefa();
  }
};

// An exit added from the list: its amount follows quantity and cost (it
// cannot be typed), the part's stock falls and one kardex row records it on
// the day typed, not the working date; the list shows it.
TEST_F(MovimientosTest, NewExitFromTheListPostsItsStockAndKardexRow) {
  // The date offered, 14/03/2024, is the defaults row's FECHAACTUAL, not the 15/03/2024 in
  // GLO.FECHA. The quantity is typed twice to show that the amount is worked out again each time:
  // 3 x 10 = 30.00, then 2 x 10 = 20.00.
  rt::TestDriver d;
  d.wait("browseESrefacciones")
      .expect("caption", "Otras entradas y salidas de refacciones")
      .expect("hidden", "?Change:3")
      .expect("hidden", "?Delete:3")
      .expect("disabled", "?Print")
      .press("?Insert:3")
      .wait("Updateensarefa")
      .expect("caption", "Nuevo registro")
      .expect("value", "?ENS:FECHA", "14/03/2024")
      .expect("value", "?ENS:TIPO", "ENTRADA")
      .expect("value", "?ENS:REFACCION", "")
      .set("?ENS:REFACCION", "FIL-01")
      .expect("value", "?REF:DESCRIPCION", "Filtro de aire")
      .set("?ENS:CONCEPTO", "Merma de almacén")
      .set("?ENS:TIPO", "SALIDA")
      .set("?ENS:COSTO", "10")
      .set("?ENS:CANTIDAD", "3")
      .expect("value", "?ENS:IMPORTE", "30.00")
      // The amount is what will be stored: shown, never typed.
      .expect("readonly", "?ENS:IMPORTE")
      .set("?ENS:CANTIDAD", "2")
      .expect("value", "?ENS:IMPORTE", "20.00")
      .set("?ENS:FECHA", "10/03/2024")
      .press("?OK")
      .wait("browseESrefacciones")
      .expect("rows", "?Browse:1", "1")
      .expect("row", "?Browse:1",
              "1: 10/03/2024 | FIL-01 | Filtro de aire | Merma de almacén | SALIDA | 2.00 | "
              "10.00 | 20.00")
      .expect("enabled", "?Print")
      .press("?Close");
  ASSERT_TRUE(d.run(purchasing::browseESrefacciones)) << d.error() << "\n" << d.transcriptText();
  // FIL-01 starts with 3.00 in stock, so an exit of 2.00 leaves 1.00. The quantity of 3 typed
  // first must leave no trace.
  EXPECT_EQ(stock("FIL-01"), "0.00|2.00|1.00");
  // Comparing with a vector of one element also proves that the save posted a single row; its
  // balance of 1.00 matches the part's new stock.
  EXPECT_EQ(ledger(), std::vector<std::string>{std::to_string(day(2024, 3, 10)) +
                                               "|Merma de almacén|FIL-01|0.00|2.00|1.00|10.00|"
                                               "20.00"});
}

// The part of an exit deleted at another station while the form is open:
// OK says so, and neither the movement nor a ledger row is stored.
TEST_F(MovimientosTest, AnExitOfAPartDeletedMeanwhileIsRefused) {
  // The part must exist when its code is typed, since its description is expected on the form. It
  // is deleted in a check step just before OK, so only a test made while saving can notice.
  rt::TestDriver d;
  d.wait("Updateensarefa")
      .set("?ENS:REFACCION", "FIL-01")
      .expect("value", "?REF:DESCRIPCION", "Filtro de aire")
      .set("?ENS:TIPO", "SALIDA")
      .set("?ENS:CANTIDAD", "2")
      .set("?ENS:COSTO", "10")
      .check([this](rt::Window&) {
        // A failed ASSERT leaves just this lambda, not the whole test; the driver's script would
        // go on.
        ASSERT_TRUE(exec("mq000054.tps", "DELETE FROM refacciones WHERE CODIGO = 'FIL-01'"));
      })
      .press("?OK")
      .answer("Aceptar", "La refacción FIL-01 no existe", "Registro no fue Actualizado")
      .wait("Updateensarefa")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?");
  // After the refusal the form stays open with its data, so the script has to cancel and confirm
  // before run() can end.
  ASSERT_TRUE(d.run(newEntry)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  EXPECT_EQ(rows("mq000023.tps", "ensarefa", "REFACCION = 'FIL-01'"), 0);
  EXPECT_TRUE(ledger().empty());
}

// An entry of no part is stored and posts nothing; change and delete are
// refused.
TEST_F(MovimientosTest, EntryWithoutAPartPostsNothingAndStoredOnesNeverChange) {
  // The type is never set here, so counting the rows with TIPO 'ENTRADA' also checks that the
  // form's default is stored.
  rt::TestDriver d;
  d.wait("Updateensarefa")
      .set("?ENS:CONCEPTO", "Ajuste")
      .set("?ENS:CANTIDAD", "5")
      .set("?ENS:COSTO", "12.50")
      .press("?OK");
  ASSERT_TRUE(d.run(newEntry)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCompleted);
  EXPECT_EQ(rows("mq000023.tps", "ensarefa", "TIPO = 'ENTRADA'"), 1);
  EXPECT_TRUE(ledger().empty());

  struct Case {
    int request;
    const char* text;
  };
  for (Case c :
       {Case{cl::ChangeRecord, "Esta Ficha no puede ser usada para Actualizar un registro"},
        Case{cl::DeleteRecord, "Esta Ficha no puede ser usada para Borrar un registro"}}) {
    // No window is awaited: the refusal is a message that comes instead of the form, so answering
    // it is the whole script.
    rt::TestDriver refused;
    refused.answer("Aceptar", c.text, "Pedido Inválido");
    // The record is loaded again for each request, so the second case does not depend on what the
    // first left in the buffer.
    ENS.ID = 1;
    ASSERT_TRUE(fetch(dict::ensarefa, ENS.KeyId));
    ASSERT_TRUE(refused.run(with(c.request, purchasing::Updateensarefa))) << refused.error();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
  EXPECT_EQ(rows("mq000023.tps", "ensarefa"), 1);
}

// Two movements are stored and the second is loaded, worth 5 x 12.50 = 62.50. Text from the first
// one must be missing, which shows that the report does not simply run through the table.
TEST_F(MovimientosTest, PrintoutPrintsTheSelectedMovementOnly) {
  addMovement("FIL-01", "Devolución a proveedor", "SALIDA", "1", "80.00");
  addMovement("BAL-02", "Inventario inicial", "ENTRADA", "5", "12.50");
  ENS.ID = 2;
  ASSERT_TRUE(fetch(dict::ensarefa, ENS.KeyId));
  std::string error;
  const std::string text = printText(purchasing::reporteEnSal, &error);
  ASSERT_FALSE(text.empty()) << error;
  for (const char* s : {"Transportes del Norte", "Otras entradas y salidas de refacciones",
                        "Código:", "BAL-02", "Balata delantera", "01/03/2024", "Inventario inicial",
                        "ENTRADA", "5.00", "12.50", "62.50"})
    EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
  EXPECT_EQ(text.find("Devolución"), std::string::npos) << text;
}

// The preview is captioned with the report's title, the files carry the
// printout's own.
TEST_F(MovimientosTest, PrintoutFilesCarryItsOwnTitle) {
  addMovement("BAL-02", "Inventario inicial", "ENTRADA", "5", "12.50");
  ENS.ID = 1;
  ASSERT_TRUE(fetch(dict::ensarefa, ENS.KeyId));
  // Each case gives the output format, the file to write and the title as that format spells it
  // inside the file.
  for (auto [output, file, title] :
       {std::tuple{"PDF", "ensal.pdf", "/Title (reporteEnSal)"},
        std::tuple{"HTML", "ensal.html", "<title>reporteEnSal</title>"}}) {
    // The fixture's file dialog answers with outName_ at the moment it is asked, so the name must
    // be set before the report runs. printText is no use here because it always picks the text
    // output.
    outName_ = file;
    rt::TestDriver d;
    d.wait("PrintPreview")
        .expect("caption", "Vista previa - Otras entradas y salidas de refacciones")
        .set("?Output", output)
        .press("?Print");
    ASSERT_TRUE(d.run(purchasing::reporteEnSal)) << d.error();
    EXPECT_NE(testutil::slurp(path(file)).find(title), std::string::npos) << title;
  }
}

}  // namespace
