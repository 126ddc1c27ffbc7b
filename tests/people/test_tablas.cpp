// The code lists: entries added, renamed and deleted under the chosen list,
// and the drop lists of other forms that read them.

#include <gtest/gtest.h>

#include "dictionary/catalogues.h"
#include "fuel/updatecargas.h"
#include "people/tablas.h"
#include "people_fixture.h"

namespace {

using dict::CHT;
using dict::REF;

// Lists live in mtablas and their entries in chtablas, tied together by TIPO. The tests pick lists
// by row number, so they depend on exactly the three lists that SetUp leaves.
class TablasTest : public peopletest::PeopleTest {
 protected:
  // With these lists row 1 is 1400, row 2 is 1530 and row 3 is 1550. PIEZA is added before LITRO
  // and is shown first, so the order of these calls fixes the row numbers the tests use.
  void SetUp() override {
    PeopleTest::SetUp();
    // Three lists are enough to choose among: 1400, 1530 and 1550.
    ASSERT_TRUE(exec("mtablas.tps", "DELETE FROM mtablas WHERE TIPO NOT IN (1400, 1530, 1550)"));
    addEntry(1550, "MAGNA");
    addEntry(1400, "PIEZA");
    addEntry(1400, "LITRO");
    addEntry(1530, "RENUNCIA");
  }

  // Counts the stored rows rather than the displayed ones, so a test can check the table after the
  // window has closed.
  long long entries(int tipo) const {
    return rows("chtablas.tps", "chtablas", "TIPO=" + std::to_string(tipo));
  }
};

// Picking row 3 moves the lower list from the two entries of 1400 to MAGNA alone. The insert then
// makes two, and picking row 2 shows that the lower list still follows the upper one afterwards.
TEST_F(TablasTest, EntryAddedUnderFuelTypesIsOfferedByTheFuelLoadForm) {
  rt::TestDriver d;
  d.wait("BrowseTablas")
      .expect("caption", "Tablas del sistema")
      .expect("focus", "?Browse:1")
      .expect("rows", "?Browse:1", "3")
      .expect("row", "?Browse:1", "1: Unidades de medida")
      .expect("rows", "?Browse:2", "2")
      .pick("?Browse:1", 3)
      .expect("rows", "?Browse:2", "1")
      .expect("row", "?Browse:2", "1: MAGNA")
      .press("?Insert:2")
      .wait("UpdateTablas")
      .expect("caption", "Altas")
      .check([](rt::Window& w) {
        // The user never sees TIPO or ID, since the new entry takes its list from the row chosen
        // above: DIESEL ends up stored with TIPO 1550.
        EXPECT_EQ(w.prop(w.control("?Tab:1"), rt::Prop::Text).toText(), "Tipos de combustible");
        EXPECT_TRUE(w.isHidden(w.control("?CHT:TIPO")));
        EXPECT_TRUE(w.isHidden(w.control("?CHT:ID")));
      })
      .set("?CHT:CONCEPTO", "DIESEL")
      .press("?OK")
      .wait("BrowseTablas")
      .expect("rows", "?Browse:2", "2")
      .pick("?Browse:1", 2)
      .expect("row", "?Browse:2", "1: RENUNCIA")
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowseTablas(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(entries(1550), 2);
  EXPECT_EQ(rows("chtablas.tps", "chtablas", "TIPO=1550 AND CONCEPTO='DIESEL'"), 1);

  // A second driver plays the second window, which reads the entry the first run stored.
  rt::TestDriver fuel;
  fuel.wait("UpdateCargas")
      .check([](rt::Window& w) {
        std::vector<std::string> offered;
        for (const rt::ListRow& r : w.listRows(w.control("?CAR:COMBUSTIBLE")))
          offered.push_back(r[0].text);
        // Comparing whole vectors checks order as well as content: DIESEL was added after MAGNA
        // but is offered first. Typing "DIE" is then enough to complete it.
        EXPECT_EQ(offered, (std::vector<std::string>{"DIESEL", "MAGNA"}));
      })
      .set("?CAR:COMBUSTIBLE", "DIE")
      .expect("value", "?CAR:COMBUSTIBLE", "DIESEL")
      .press("?CANCEL");
  ASSERT_TRUE(fuel.run(call(fuel::UpdateCargas, cl::InsertRecord))) << fuel.error() << "\n"
                                                                    << fuel.transcriptText();
}

// Records keep the text of an entry, not a link to it. PIEZA becomes PZA and LITRO is deleted in
// list 1400, which is selected on opening, yet the part and the spare part still hold the old
// words.
TEST_F(TablasTest, RenamedOrDeletedEntriesLeaveTheRecordsThatUsedThem) {
  add(dict::refacciones, [] {
    REF.CODIGO = "F-1";
    REF.UNIDAD_DE_MEDIDA = "PIEZA";
  });
  add(dict::partes, [] { dict::PTS.UM = "LITRO"; });
  rt::TestDriver d;
  d.wait("BrowseTablas")
      .expect("row", "?Browse:2", "1: PIEZA")
      .press("?Change:2")
      .wait("UpdateTablas")
      .expect("caption", "Modificaciones")
      .set("?CHT:CONCEPTO", "PZA")
      .press("?OK")
      .wait("BrowseTablas")
      .expect("row", "?Browse:2", "1: PZA")
      .pick("?Browse:2", 2)
      .press("?Delete:2")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .wait("BrowseTablas")
      .expect("rows", "?Browse:2", "1")
      // The lists above take no insert, change or delete.
      .select("?Browse:1")
      .key(rt::KeyInsert)
      .key(rt::KeyDelete)
      .expect("rows", "?Browse:1", "3")
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowseTablas(); })) << d.error() << "\n" << d.transcriptText();
  // The single message is the delete question for LITRO. A second one would mean that the Delete
  // key had also acted on the upper list.
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(entries(1400), 1);
  EXPECT_EQ(rows("mtablas.tps", "mtablas"), 3);
  EXPECT_EQ(rows("mq000054.tps", "refacciones", "UNIDAD_DE_MEDIDA='PIEZA'"), 1);
  EXPECT_EQ(rows("mq000050.tps", "partes", "UM='LITRO'"), 1);
}

// Nothing makes the text unique within a list: SetUp stores one RENUNCIA under 1530 and the form
// accepts another, giving two rows.
TEST_F(TablasTest, EqualTextsInOneListAreBothKept) {
  rt::TestDriver d;
  d.wait("BrowseTablas")
      .pick("?Browse:1", 2)
      .press("?Insert:2")
      .wait("UpdateTablas")
      .set("?CHT:CONCEPTO", "RENUNCIA")
      .press("?OK")
      .wait("BrowseTablas")
      .expect("rows", "?Browse:2", "2")
      .check([](rt::Window& w) {
        EXPECT_EQ(column(w, "?Browse:2"), "RENUNCIA,RENUNCIA");
        // The list's rows are striped like every list.
        EXPECT_EQ(w.listRows(w.control("?Browse:2"))[0][0].background, cl::kStripeColour);
        // Indexes are row, then column. The stripe falls on the first row and the second has none,
        // so striping starts at the top.
        EXPECT_EQ(w.listRows(w.control("?Browse:2"))[1][0].background, -1);
      })
      .press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowseTablas(); })) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(entries(1530), 2);
}

}  // namespace

namespace {

TEST_F(TablasTest, FindInTheEntriesStaysInTheChosenList) {
  // Only queues steps on the driver it is given; nothing happens until d.run. The entries list is
  // selected before Ctrl+F because the focus starts on the upper list.
  auto find = [](rt::TestDriver& d, const char* text) {
    d.wait("BrowseTablas")
        .select("?Browse:2")
        .key(rt::KeyCtrlF)
        .wait("vsFind")
        .set("?Columna", "Datos de la tabla")
        .set("?Dato", text)
        .press("?Encontrar");
  };
  rt::TestDriver d;
  // RENUNCIA exists, but under 1530 while 1400 is the chosen list, so the search must end with the
  // no-more-matches message. "LIT" then finds LITRO, the second row of 1400.
  find(d, "RENUNCIA");  // an entry of another list
  d.answer("Aceptar", "No hay más coincidencias.");
  find(d, "LIT");
  d.wait("BrowseTablas").expect("selected", "?Browse:2", "2").press("?Close");
  ASSERT_TRUE(d.run([] { people::BrowseTablas(); })) << d.error() << "\n" << d.transcriptText();
  // Only the failed search speaks; the successful one just moves the selection.
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].request.caption, "Find");
}

}  // namespace
