// The logbook queries: the entries a filter selects in one list, by the
// order's column, and under their vehicle or driver beside them.

#include <gtest/gtest.h>

#include <string>

#include "logbook/consultabitacora.h"
#include "logbook_fixture.h"
#include "runtime/testdriver.h"
#include "testutil/lists.h"

namespace {

using logbooktest::day;

class ConsultaBitacoraTest : public logbooktest::LogbookTest {
 protected:
  // U01: two entries (C1, C2), U02: one (C2), U99 (gone): one (C1); U03
  // has none.
  void SetUp() override {
    LogbookTest::SetUp();
    addEntry({day(2024, 3, 10), 9, 30, "U02", "C2", "Cambio de llanta"});
    addEntry({day(2024, 3, 2), 7, 0, "U01", "C1", "Golpe en defensa"});
    addEntry({day(2024, 3, 5), 18, 45, "U99", "C1", "Sin unidad"});
    addEntry({day(2024, 3, 8), 12, 0, "U01", "C2", "Revisión"});
  }

  static std::string column(rt::Window& w, const char* list, std::size_t col) {
    return testutil::listColumn(w, list, col);
  }

  static std::function<void()> flat(std::string order, std::string filter, int request = 0) {
    return [=] {
      cl::RequestCode = request;
      logbook::BrowseConsultaBitacora(order, filter);
    };
  }
};

// The order's column sorts the list and names its tab; a name that matches
// none (case counts) keeps the entry numbers' order.
TEST_F(ConsultaBitacoraTest, ByDateSortsByTheOrdersColumn) {
  struct Case {
    const char* order;
    const char* tab;
    const char* ids;
  };
  for (Case c : {Case{"Fecha", "Por Fecha", "2,3,4,1"}, Case{"Unidad", "Por Unidad", "2,4,1,3"},
                 Case{"Chofer", "Por Chofer", "2,3,1,4"}, Case{"fecha", "Por fecha", "1,2,3,4"},
                 Case{"Otro", "Por Otro", "1,2,3,4"}}) {
    rt::TestDriver d;
    d.wait("BrowseConsultaBitacora")
        .expect("caption", "Consulta de bitácora")
        .expect("value", "?TAB:2", c.tab)
        .check([c](rt::Window& w) { EXPECT_EQ(column(w, "?BROWSE:1", 0), c.ids) << c.order; })
        .press("?CLOSE");
    ASSERT_TRUE(d.run(flat(c.order, "   "))) << c.order << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  }
}

// Only "Ver" and "Volver" are there; the keys that add or delete do
// nothing, and an entry changed out of the filter leaves the list.
TEST_F(ConsultaBitacoraTest, ByDateViewsAndChangesByADoubleClickOnly) {
  rt::TestDriver d;
  d.wait("BrowseConsultaBitacora")
      .expect("rows", "?BROWSE:1", "2")
      .expect("row", "?BROWSE:1", "2: 3 | 05/03/2024 | 18:45 | U99 |  | C1 | Juan Pérez")
      .expect("value", "?VIEW:2", "Ver")
      .expect("value", "?CLOSE", "Volver");
  for (const char* id : {"?INSERT:3", "?CHANGE:3", "?DELETE:3"}) d.expect("hidden", id);
  d.pick("?BROWSE:1", 2)
      .expect("value", "?BIT:NOTA", "Sin unidad")
      .key(rt::KeyInsert)
      .key(rt::KeyDelete)
      .key(rt::KeyCtrlEnter)
      .press("?VIEW:2")
      .wait("UpdateBitacora")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("BrowseConsultaBitacora")
      .activate("?BROWSE:1", 1)
      .wait("UpdateBitacora")
      .expect("caption", "Modificaciones")
      .set("?BIT:CHOFER", "C2")
      .press("?OK")
      .wait("BrowseConsultaBitacora")
      .expect("rows", "?BROWSE:1", "1")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(flat("Fecha", " bit:chofer = 'C1' or bit:chofer = 'O''B'")))
      << d.error() << "\n"
      << d.transcriptText();
  EXPECT_EQ(entries(), 4);
  ASSERT_TRUE(entry(2));
  EXPECT_EQ(dict::BIT.CHOFER.get(), "C2");
}

// Opened to view, or by a user without the change right, a double click
// opens nothing; "Ver" still shows the entry to the user with the right to
// view only.
TEST_F(ConsultaBitacoraTest, ByDateChangesNothingWithoutTheRightOrInAView) {
  rt::TestDriver view;
  view.wait("BrowseConsultaBitacora").activate("?BROWSE:1", 1).press("?VIEW:2").press("?CLOSE");
  ASSERT_TRUE(view.run(flat("Fecha", "", cl::ViewRecord))) << view.error();
  EXPECT_EQ(view.transcriptText().find("open UpdateBitacora"), std::string::npos);

  shell::IsAdministrator = 0;
  shell::CanChange[21] = 1;  // another option's right counts for nothing
  rt::TestDriver d;
  d.wait("BrowseConsultaBitacora")
      .activate("?BROWSE:1", 1)
      .press("?VIEW:2")
      .wait("UpdateBitacora")
      .expect("caption", "Consulta")
      .press("?OK")
      .wait("BrowseConsultaBitacora")
      .press("?CLOSE");
  ASSERT_TRUE(d.run(flat("Fecha", ""))) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(d.transcriptText().find("Modificaciones"), std::string::npos);
}

// Every vehicle, in code order, beside the entries of the selected one and
// the note of the selected entry; a vehicle without entries shows none.
TEST_F(ConsultaBitacoraTest, ByVehicleShowsTheSelectedVehiclesEntriesAndTheirNotes) {
  rt::TestDriver d;
  d.wait("consultaBitacoraUnidad")
      .expect("caption", "Bitácora")
      .expect("value", "?TAB:2", "Por unidad")
      .expect("rows", "?BROWSE:1", "3")
      .expect("row", "?BROWSE:1", "1: U01 | Camión de reparto")
      .expect("row", "?LIST", "1: 02/03/2024 | 07:00 | Juan Pérez")
      .expect("row", "?LIST", "2: 08/03/2024 | 12:00 | María López")
      .expect("value", "?BIT:NOTA", "Golpe en defensa")
      .expect("readonly", "?BIT:NOTA")
      .pick("?LIST", 2)
      .expect("value", "?BIT:NOTA", "Revisión")
      .pick("?BROWSE:1", 3)
      .expect("rows", "?LIST", "0")
      .expect("value", "?BIT:NOTA", "")
      .pick("?BROWSE:1", 2)
      .expect("rows", "?LIST", "1")
      .expect("value", "?BIT:NOTA", "Cambio de llanta")
      .screenshot(path("consultaunidad.png"))
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { logbook::consultaBitacoraUnidad("", ""); })) << d.error() << "\n"
                                                                      << d.transcriptText();
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
  keepScreenshot(path("consultaunidad.png"));
}

// Both filters hold; a find on the drivers moves the entries with it, and
// each list keeps its own find.
TEST_F(ConsultaBitacoraTest, ByDriverTakesBothFiltersAndFindsOnEitherList) {
  rt::TestDriver d;
  d.wait("consultaBitacoraChofer")
      .expect("value", "?TAB:2", "Por chofer")
      .expect("rows", "?BROWSE:1", "2")
      .expect("row", "?LIST", "1: 05/03/2024 | 18:45 | ")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Nombre")
      .set("?Dato", "maría")
      .press("?Encontrar")
      .wait("consultaBitacoraChofer")
      .expect("selected", "?BROWSE:1", "2")
      .expect("rows", "?LIST", "1")
      .expect("row", "?LIST", "1: 08/03/2024 | 12:00 | Camión de reparto")
      .select("?LIST")
      .key(rt::KeyF3)
      .answer("Aceptar", "No search criteria specified.")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] {
    logbook::consultaBitacoraChofer("bit:Fecha >= " + std::to_string(day(2024, 3, 3)) +
                                        " and bit:Fecha <= " + std::to_string(day(2024, 3, 9)),
                                    " CHO:CODIGO >= 'C1' and CHO:CODIGO <= 'C5'");
  })) << d.error()
      << "\n"
      << d.transcriptText();
}

TEST_F(ConsultaBitacoraTest, NoVehiclePassesTheMasterFilterAndNoEntryShows) {
  rt::TestDriver d;
  d.wait("consultaBitacoraUnidad")
      .expect("rows", "?BROWSE:1", "0")
      .expect("rows", "?LIST", "0")
      .expect("value", "?BIT:NOTA", "")
      .press("?CLOSE");
  ASSERT_TRUE(d.run([] { logbook::consultaBitacoraUnidad("", " UNI:CODIGO = 'ZZ'"); }))
      << d.error() << "\n"
      << d.transcriptText();
}

}  // namespace
