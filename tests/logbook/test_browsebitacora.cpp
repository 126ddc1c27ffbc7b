// The logbook list with the real entry form: rows with their joined names,
// stripes, the note of the selected entry, find, header sort and the
// requests its buttons send.

#include <gtest/gtest.h>

#include <string>

#include "logbook/browsebitacora.h"
#include "logbook_fixture.h"
#include "runtime/testdriver.h"

namespace {

using logbooktest::day;

// Each script and column() find the list through this one name.
constexpr const char* kList = "?Browse:1";

class BrowseBitacoraTest : public logbooktest::LogbookTest {
 protected:
  // Four entries out of date order; the second's vehicle and driver are
  // gone, the fourth has neither.
  void addEntries() {
    // Entry numbers follow the order of these calls, 1 to 4, while by date the entries stand 2, 3,
    // 1, 4. The tests use both the row's position and the entry number, so a change of order or
    // date here moves their expected values.
    addEntry({day(2024, 3, 10), 9, 30, "U02", "C2", "Cambio de llanta"});
    // Neither U99 nor C9 is among the fixture's vehicles and drivers, so the codes print and the
    // joined names stay blank.
    addEntry({day(2024, 3, 2), 7, 0, "U99", "C9", "Sin unidad"});
    addEntry({day(2024, 3, 5), 18, 45, "U01", "C1", "Golpe en defensa"});
    addEntry({day(2024, 3, 12), 12, 0, "", "", ""});
  }

  // Joins one column's cells with commas, top row first, so a whole sort order compares as one
  // text such as "4,3,1,2". col counts from 0; a row too short to have it gives "?" and is not
  // read past its end.
  static std::string column(rt::Window& w, std::size_t col) {
    std::string out;
    for (const rt::ListRow& r : w.listRows(w.control(kList))) {
      if (!out.empty()) out += ",";
      out += col < r.size() ? r[col].text : "?";
    }
    return out;
  }
};

// The last entry deleted, its note does not stay in the box.
TEST_F(BrowseBitacoraTest, DeletingTheLastEntryBlanksTheNote) {
  // The only entry is selected as the list opens, so its note shows without a pick.
  addEntry({day(2024, 3, 10), 9, 30, "U02", "C2", "Cambio de llanta"});
  rt::TestDriver d;
  d.wait("BrowseBitacora")
      .expect("value", "?BIT:NOTA", "Cambio de llanta")
      .press("?Delete:3")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", kList, "0")
      .expect("value", "?BIT:NOTA", "")
      .expect("disabled", "?Change:3")
      .press("?Close");
  ASSERT_TRUE(d.run(logbook::BrowseBitacora)) << d.error() << "\n" << d.transcriptText();
  // The row count above is what the window shows; this asks the table itself whether the entry is
  // gone.
  EXPECT_EQ(entries(), 0);
}

TEST_F(BrowseBitacoraTest, EmptyListOffersAgregarAndFindsNothing) {
  rt::TestDriver d;
  // With no rows only adding is offered. F3 repeats an earlier find and there is none yet, so it
  // answers with the missing criteria; a real find then runs and ends without a match.
  d.wait("BrowseBitacora")
      .expect("caption", "Registro de bitácora")
      .expect("rows", kList, "0")
      .expect("enabled", "?Insert:3")
      .expect("disabled", "?Change:3")
      .expect("disabled", "?Delete:3")
      .expect("disabled", "?View:2")
      .expect("disabled", "?Print")
      .key(rt::KeyF3)
      .answer("Aceptar", "No search criteria specified.")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Nombre")
      .set("?Dato", "Juan")
      .press("?Encontrar")
      .answer("Aceptar", "No hay más coincidencias.")
      .wait("BrowseBitacora")
      .press("?Close");
  ASSERT_TRUE(d.run(logbook::BrowseBitacora)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  // One message per failed search, in the order of the script: F3 without criteria, then the find
  // that matched nothing.
  EXPECT_EQ(captions(d), (std::vector<std::string>{"Error", "Find"}));
}

TEST_F(BrowseBitacoraTest, EntriesByDateStripedWithTheirNamesAndTheSelectedNote) {
  addEntries();
  rt::TestDriver d;
  // In an expected row the number before the colon is the position and the first cell is the entry
  // number, so "1: 2" is entry 2 on top. header() counts columns from 1: column 4 is the vehicle
  // code. Blank, U01, U02, U99 gives entries 4, 3, 1, 2, and a second press reverses them.
  d.wait("BrowseBitacora")
      .expect("row", kList, "1: 2 | 02/03/2024 | 07:00 | U99 |  | C9 | ")
      .expect("row", kList, "2: 3 | 05/03/2024 | 18:45 | U01 | Camión de reparto | C1 | Juan Pérez")
      .check([](rt::Window& w) {
        const auto& rows = w.listRows(w.control(kList));
        // Must be fatal, since the loop below indexes four rows; it returns from this lambda only.
        ASSERT_EQ(rows.size(), 4u);
        // r counts from 0, so the first and third rows carry the stripe; the failure message
        // prints the position from 1.
        for (std::size_t r = 0; r < 4; ++r)
          for (const rt::ListCell& c : rows[r])
            EXPECT_EQ(c.background, r % 2 == 0 ? cl::kStripeColour : cl::kWhite) << r + 1;
      })
      .expect("value", "?BIT:NOTA", "Sin unidad")
      .pick(kList, 3)
      .expect("value", "?BIT:NOTA", "Cambio de llanta")
      .pick(kList, 4)
      .expect("value", "?BIT:NOTA", "")
      .header(kList, 4)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, 0), "4,3,1,2"); })
      .header(kList, 4)
      .check([](rt::Window& w) { EXPECT_EQ(column(w, 0), "2,1,3,4"); })
      .press("?Close");
  ASSERT_TRUE(d.run(logbook::BrowseBitacora)) << d.error() << "\n" << d.transcriptText();
}

// A text column is searched anywhere in it, in any case, the quote taken as
// it is; F3 and "Siguiente" go on after the selected row.
TEST_F(BrowseBitacoraTest, FindInDescriptionsThenTheNextOnes) {
  addEntries();
  // Becomes entry 5 with the latest date, hence row 5, and gives U02 a second row for the repeated
  // find to reach.
  addEntry({day(2024, 3, 20), 8, 0, "U02", "C1", "Otra"});
  rt::TestDriver d;
  // By date the vehicles stand U99, U01, U02, blank, U02. The description is therefore found in
  // row 3, then row 5, and a search that fails leaves row 5 selected. From row 1, "U0?" reaches
  // U01 in row 2, the question mark standing for a character. Cancelling the find window also
  // leaves the selection alone.
  d.wait("BrowseBitacora")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Descripción")
      .set("?Dato", "D'ÁVILA")
      .press("?Encontrar")
      .wait("BrowseBitacora")
      .expect("selected", kList, "3")
      .key(rt::KeyF3)
      .expect("selected", kList, "5")
      .key(rt::KeyF3)
      .answer("Aceptar", "No hay más coincidencias.")
      .expect("selected", kList, "5")
      .pick(kList, 1)
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Código")
      .set("?Dato", "U0?")
      .press("?Siguiente")
      .wait("BrowseBitacora")
      .expect("selected", kList, "2")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .press("?Cancelar")
      .answer("Aceptar", "No search criteria specified.")
      .wait("BrowseBitacora")
      .expect("selected", kList, "2")
      .press("?Close");
  ASSERT_TRUE(d.run(logbook::BrowseBitacora)) << d.error() << "\n" << d.transcriptText();
}

TEST_F(BrowseBitacoraTest, AgregarEditarAndBorrarGoThroughTheForm) {
  addEntries();
  rt::TestDriver d;
  // The new entry takes its date, 14/03/2024, from the defaults row and not from the session's
  // 15/03/2024, which puts it last. Changing entry 2 from 02/03 to 31/03 moves it from row 1 to
  // row 5 with the selection following, so the delete after it removes entry 2 and not the new
  // one.
  d.wait("BrowseBitacora")
      .press("?Insert:3")
      .wait("UpdateBitacora")
      .expect("caption", "Altas")
      .set("?BIT:UNIDAD", "U03")
      .set("?BIT:NOTA", "Nueva")
      .press("?OK")
      .wait("BrowseBitacora")
      .expect("rows", kList, "5")
      .expect("selected", kList, "5")
      .expect("row", kList, "5: 5 | 14/03/2024 |  | U03 | Tractocamión |  | ")
      .expect("value", "?BIT:NOTA", "Nueva")
      .pick(kList, 4)
      .pick(kList, 5)
      .expect("value", "?BIT:NOTA", "Nueva")
      .pick(kList, 1)
      .press("?Change:3")
      .wait("UpdateBitacora")
      .expect("caption", "Modificaciones")
      .set("?BIT:FECHA", "31/03/2024")
      .press("?OK")
      .wait("BrowseBitacora")
      .expect("selected", kList, "5")
      .expect("row", kList, "5: 2 | 31/03/2024 | 07:00 | U99 |  | C9 | ")
      .press("?Delete:3")
      .answer("Sí", "¿ Está seguro que desea eliminar el registro seleccionado?")
      .expect("rows", kList, "4")
      .pick(kList, 1)
      .press("?View:2")
      .wait("UpdateBitacora")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("BrowseBitacora")
      .press("?Close");
  ASSERT_TRUE(d.run(logbook::BrowseBitacora)) << d.error() << "\n" << d.transcriptText();
  // Four entries, one added and one deleted; the number 2 checked next tells which one went.
  EXPECT_EQ(entries(), 4);
  EXPECT_FALSE(entry(2));
}

// Opened to view, the list shows the entries and opens nothing.
TEST_F(BrowseBitacoraTest, OpenedToViewTheListRunsNoForm) {
  addEntries();
  rt::TestDriver d;
  d.wait("BrowseBitacora")
      .expect("rows", kList, "4")
      .press("?View:2")
      .key(rt::KeyInsert)
      .press("?Close");
  // The request is set inside the callable, right before the list is called, because the list
  // learns from it how it was opened.
  ASSERT_TRUE(d.run([] {
    cl::RequestCode = cl::ViewRecord;
    logbook::BrowseBitacora();
  })) << d.error()
      << "\n"
      << d.transcriptText();
  // The transcript notes each window as "open" and its name, so this covers both the view button
  // and the Insert key.
  EXPECT_EQ(d.transcriptText().find("open UpdateBitacora"), std::string::npos)
      << d.transcriptText();
}

}  // namespace
