// The oil-load list with the real oil-load form: the rows with their joined
// names, stripes, the requests the form refuses, find, and a new load.

#include <gtest/gtest.h>

#include <string>

#include "oils/browseaceites.h"
#include "oils_fixture.h"
#include "runtime/testdriver.h"

namespace {

using oilstest::day;

// Both the scripts and the direct cell check below find the list by this one name.
constexpr const char* kList = "?BROWSE:1";

// The loads are put in by the tests that ask for them and not in a SetUp, so the first test still
// meets an empty list.
class BrowseAceitesTest : public oilstest::OilsTest {
 protected:
  // Three loads out of date order; the second's vehicle and oil are gone.
  void addLoads() {
    // Stored first but latest by date, so in the list it is row 3, while the load of 2 March,
    // stored second, is row 1.
    addLoad({day(2024, 3, 10), "U01", "ACE-15W40", "MOTOR", "2", "40", "80"});
    // The load keeps the codes U99 and ACE-BORRADO, but no row answers to them, so the cells
    // filled through them come out blank.
    addLoad({day(2024, 3, 2), "U99", "ACE-BORRADO", "TRANSMISION", "1", "30", "30"});
    addLoad({day(2024, 3, 5), "U02", "ACE-ATF", "TRANSMISION", "1.5", "20", "30"});
  }
};

// With no row to act on, everything that needs a selected load is disabled; adding and closing
// still work.
TEST_F(BrowseAceitesTest, EmptyListOffersOnlyAgregarAndVolver) {
  rt::TestDriver d;
  d.wait("BrowseAceites")
      .expect("caption", "Aceites y otros líquidos")
      .expect("rows", kList, "0")
      .expect("enabled", "?INSERT:3")
      .expect("value", "?INSERT:3", "Agregar")
      .expect("disabled", "?CHANGE:3")
      .expect("value", "?CHANGE:3", "Editar")
      .expect("disabled", "?DELETE:3")
      .expect("disabled", "?VIEW:2")
      .expect("disabled", "?PRINT")
      .expect("value", "?CLOSE", "Volver")
      .press("?CLOSE");
  // The calls on the driver only build the script; it is played here, while the procedure runs,
  // and a failure prints the transcript.
  ASSERT_TRUE(d.run(oils::BrowseAceites)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(BrowseAceitesTest, LoadsByDateWithTheirJoinedNamesStripedFromTheTop) {
  addLoads();
  rt::TestDriver d;
  // Row 1 has lost its vehicle and oil: both names and the odometer's unit are blank, while type,
  // codes, odometer and amount come from the load itself.
  d.wait("BrowseAceites")
      .expect("row", kList, "1: 02/03/2024 |  | TRANSMISION | U99 |  | 12345 |  | 30.00")
      .expect("row", kList,
              "2: 05/03/2024 | Aceite de transmisión | TRANSMISION | U02 | Camioneta | 12345 | "
              "KILOMETROS | 30.00")
      .check([](rt::Window& w) {
        // The row checks above compare text; colours have to be read from the cells.
        const auto& rows = w.listRows(w.control(kList));
        ASSERT_EQ(rows.size(), 3u);
        // Rows 1 and 3 carry the stripe and row 2 has no colour of its own, shown as -1, so the
        // striping begins with the first row.
        const std::int64_t want[] = {cl::kStripeColour, -1, cl::kStripeColour};
        // A stripe covers the whole row, so each cell is compared and not just the first.
        for (std::size_t i = 0; i < 3; ++i)
          for (const rt::ListCell& c : rows[i]) EXPECT_EQ(c.background, want[i]) << i + 1;
      })
      .press("?CLOSE");
  ASSERT_TRUE(d.run(oils::BrowseAceites)) << d.error() << "\n" << d.transcriptText();
}

// "Editar" and "Borrar" reach the form, which refuses them; the list stays.
TEST_F(BrowseAceitesTest, EditarAndBorrarAreRefusedByTheForm) {
  addLoads();
  rt::TestDriver d;
  // Row 2 is picked first so that the later check can tell a kept selection from one that fell
  // back to the top.
  d.wait("BrowseAceites")
      .pick(kList, 2)
      .press("?CHANGE:3")
      .answer("Aceptar", "Esta Ficha no puede ser usada para Actualizar un registro")
      .press("?DELETE:3")
      .answer("Aceptar", "Esta Ficha no puede ser usada para Borrar un registro")
      .expect("rows", kList, "3")
      .expect("selected", kList, "2")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(oils::BrowseAceites)) << d.error() << "\n" << d.transcriptText();
  // Both refusals must come as a message with the same caption, one for each button.
  EXPECT_EQ(testutil::FormTest::captions(d),
            (std::vector<std::string>{"Pedido Inválido", "Pedido Inválido"}));
  // The table itself is counted too, as the list could show three rows even if the stored ones had
  // changed.
  EXPECT_EQ(loads(), 3);
}

TEST_F(BrowseAceitesTest, FindByTypeThenF3UntilNoMoreMatches) {
  addLoads();
  rt::TestDriver d;
  // The word is typed in lower case and still finds TRANSMISION. By date the matches are rows 1
  // and 2, and row 3 is MOTOR, so the second F3 finds nothing and the selection stays on row 2.
  d.wait("BrowseAceites")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Tipo")
      .set("?Dato", "transmision")
      .press("?Encontrar")
      .wait("BrowseAceites")
      .expect("selected", kList, "1")
      .key(rt::KeyF3)
      .expect("selected", kList, "2")
      .key(rt::KeyF3)
      .answer("Aceptar", "No hay más coincidencias.")
      .expect("selected", kList, "2")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .press("?Cancelar")
      .answer("Aceptar", "No search criteria specified.")
      .wait("BrowseAceites")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(oils::BrowseAceites)) << d.error() << "\n" << d.transcriptText();
  // One message comes from the last F3 and one from leaving the find window; the count is asserted
  // before the first is indexed.
  ASSERT_GE(d.messages().size(), 2u);
  EXPECT_EQ(d.messages()[0].request.icon, rt::MessageIcon::Information);
}

// A new load through the form is selected when the list comes back; an
// abandoned one leaves the list as it was.
TEST_F(BrowseAceitesTest, AgregarAddsTheLoadAndIgnorarAddsNothing) {
  addLoads();
  rt::TestDriver d;
  // The new load takes the form's date, 14/03/2024, later than the other three, so it lands in row
  // 4. Its type was not chosen and stays blank, its odometer is the vehicle's 52000, and 1 x 50
  // gives 50.00.
  d.wait("BrowseAceites")
      .press("?INSERT:3")
      .wait("Updateaceites")
      .set("?ACE:CONCEPTO", "Abandonada")
      .press("?CANCEL")
      .answer("Sí", "¿Desea Ud.cancelar?")
      .wait("BrowseAceites")
      .expect("rows", kList, "3")
      .press("?INSERT:3")
      .wait("Updateaceites")
      .set("?ACE:UNIDAD", "U02")
      .set("?ACE:CODIGO", "ACE-15W40")
      .set("?ACE:CANTIDAD", "1")
      .set("?ACE:PRECIOUNITARIO", "50")
      .press("?OK")
      .wait("BrowseAceites")
      .expect("rows", kList, "4")
      .expect("selected", kList, "4")
      .expect("row", kList,
              "4: 14/03/2024 | Aceite de motor 15W40 |  | U02 | Camioneta | 52000 | KILOMETROS | "
              "50.00")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(oils::BrowseAceites)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(loads(), 4);
  // The three loads from addLoads went straight into the table and the abandoned one was dropped,
  // so the ledger holds just the row posted by the saved load.
  EXPECT_EQ(ledger().size(), 1u);
}

}  // namespace
