// The odometer list: readings corrected in place (Enter, the arrows, Esc,
// Tab with its question), nothing written without a change, the read-only
// columns, the description locator, and a failed write that keeps what
// was typed.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "dictionary/codelists.h"
#include "dictionary/people.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "fuel/browseactkilom.h"
#include "fuel/updatecargas.h"
#include "runtime/datetime.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "runtime/uiscript.h"
#include "shell/globals.h"
#include "testutil/formtest.h"
#include "testutil/geometry.h"

namespace {

using dict::UNI;
using rt::Decimal;

// The tests seed the vehicles' table, queue a script of steps on a TestDriver, run
// fuel::BrowseActKilom under it and then read the table back, so both the screen and the stored
// value are checked. Steps only queue up until run() is called; the check lambdas execute in their
// turn while the window is open, which is how a test changes or locks the file between two
// keystrokes. Rows and columns named in steps count from 1, while the vectors from listRows and
// listColumns count from 0. The UNI record is global and shared by the seeding and by the helpers
// that read a vehicle back.
constexpr const char* kList = "?Browse:1";
// The same file is reached by the list itself, by the write watch, by plain SQL through exec and
// by a second SQLite connection, so this name has to stay the one that holds the table unidades.
constexpr const char* kFile = "mq000064.tps";

// The three vehicles are chosen so that code order (U01, U02, U03) differs from description order
// (AUTO, CAMION ROJO, camioneta), and one description is in lower case so that a locator that
// minds case would land elsewhere.
class BrowseActKilomTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    struct Vehicle {
      const char* code;
      const char* description;
      int reading;
      const char* unit;
    };
    for (const Vehicle& v :
         {Vehicle{"U01", "CAMION ROJO", 10000, "KILOMETROS"},
          Vehicle{"U02", "AUTO", 25000, "MILLAS"}, Vehicle{"U03", "camioneta", 7000, "KILOMETROS"}})
      add(dict::unidades, [&v] {
        UNI.CODIGO = v.code;
        UNI.DESCRIPCION = v.description;
        UNI.KILOMETRAJE = Decimal(v.reading);
        UNI.MEDICION = v.unit;
      });
  }

  // The stored reading of a vehicle.
  Decimal reading(const char* code) {
    // The key field is filled first and the fetch completes the same global record, so a call
    // replaces whatever UNI held before.
    UNI.CODIGO = code;
    // EXPECT is needed here because gtest's ASSERT macros return void and cannot stand in a
    // function with a result. After a failed fetch the function still returns what the buffer
    // holds, and the printed code tells which vehicle was missing.
    EXPECT_TRUE(fetch(dict::unidades, UNI.KeyCodigo)) << code;
    return UNI.KILOMETRAJE.get();
  }
  std::string description(const char* code) {
    UNI.CODIGO = code;
    EXPECT_TRUE(fetch(dict::unidades, UNI.KeyCodigo)) << code;
    return UNI.DESCRIPCION.get();
  }

  // Watches the writes to the vehicles' file from now on.
  void countWrites() { watch_ = std::make_unique<testutil::WriteWatch>(path(kFile)); }
  // The result is a flag, 1 or 0, and not a number of writes. It is also 0 when countWrites was
  // not called, so a test that expects 0 proves something only after starting the watch.
  long long writes() const { return watch_ && watch_->written() ? 1 : 0; }
  std::unique_ptr<testutil::WriteWatch> watch_;

  // Row and column count from 1: the reading is column 3 here, although it is cols[2] in the
  // list's column vector.
  static void editorOn(rt::Window& w, int row, int column) {
    EXPECT_EQ(w.cellEditorList(), w.control(kList));
    EXPECT_EQ(w.cellEditorRow(), row);
    EXPECT_EQ(w.cellEditorColumn(), column);
  }
};

TEST_F(BrowseActKilomTest, TheWindowItsColumnsAndItsColours) {
  // The colours go into the table before the window opens. The three values differ, so a window
  // colour and a tab colour taken from the wrong field would show up.
  add(dict::colorsis, [] {
    dict::CSI.FONDOVENTANA = 0x112233;
    dict::CSI.TAB1 = 0x010101;
    dict::CSI.TAB2 = 0x020202;
  });
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .expect("caption", "Actualizar distancias recorridas")
      .expect("rows", kList, "3")
      .expect("row", kList, "1: U01 | CAMION ROJO | 10,000 | KILOMETROS")
      .expect("row", kList, "2: U02 | AUTO | 25,000 | MILLAS")
      .check([](rt::Window& w) {
        int list = w.control(kList);
        const auto& cols = w.listColumns(list);
        // The count is asserted before cols[2] and cols[3] are read. Inside a lambda ASSERT leaves
        // only that step, and the failure is still recorded for the test.
        ASSERT_EQ(cols.size(), 4u);
        EXPECT_EQ(cols[2].header, "Recorrido");
        EXPECT_EQ(cols[2].align, 'R');
        EXPECT_EQ(cols[3].header, "");
        EXPECT_EQ(w.prop(list, rt::Prop::Tip).toText(), "Unidades registradas");
        EXPECT_EQ(w.prop(list, rt::Prop::Color).toInt(), 0xFFFFFF);
        EXPECT_EQ(w.prop(0, rt::Prop::Color).toInt(), 0x112233);
        EXPECT_EQ(w.prop(w.control("?Tab:1"), rt::Prop::Color).toInt(), 0x010101);
        EXPECT_EQ(w.prop(w.control("?Tab:2"), rt::Prop::Color).toInt(), 0x020202);
        const auto& rows = w.listRows(list);
        // The stripes alternate by position: rows 1 and 3 are green and row 2 is white. The last
        // check looks at column 4 to show that the stripe reaches the end of the row.
        EXPECT_EQ(rows[0][0].background, 0xE7F2D5);
        EXPECT_EQ(rows[1][0].background, 0xFFFFFF);
        EXPECT_EQ(rows[2][3].background, 0xE7F2D5);
      })
      .key(rt::KeyMouseRight)
      .popup("&Cambiar")
      .expect("editor", kList, "10,000")
      .key(rt::KeyEsc)
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
  EXPECT_NE(d.transcriptText().find("popup \"&Cambiar\" -> 1"), std::string::npos)
      << d.transcriptText();
  // The editor was left with Esc and the window with its close button, so the caller is told that
  // the request was cancelled.
  EXPECT_EQ(cl::ResponseCode, cl::RequestCancelled);
}

TEST_F(BrowseActKilomTest, EnterWritesTheReadingAndTheNextLoadTakesItAsThePrevious) {
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .press("?Change")
      .check([](rt::Window& w) { editorOn(w, 1, 3); })
      .expect("editor", kList, "10,000")
      .type("12500")
      .key(rt::KeyEnter)
      .expect("noeditor", kList)
      .expect("row", kList, "1: U01 | CAMION ROJO | 12,500 | KILOMETROS")
      .expect("focus", kList)
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(reading("U01"), Decimal(12500));
  EXPECT_EQ(reading("U02"), Decimal(25000));

  // The second half opens the load form, which gets a working date and a defaults row here because
  // this fixture's SetUp does not provide them.
  shell::GLO.FECHA = *rt::dateFromYmd(2024, 3, 15);
  add(dict::default_, [] {
    dict::DEF.UNIDADCARGA = "Litros";
    dict::DEF.FECHAACTUAL = shell::GLO.FECHA.get();
  });
  rt::TestDriver load;
  // The 12,500 expected in the form is the 12500 typed in the list a moment ago, read from the
  // vehicle and shown with its separator. The form is then cancelled, so the test adds no load.
  load.wait("UpdateCargas")
      .set("?CAR:UNIDAD", "U01")
      .expect("value", "?CAR:KILOMETRAJE_ANTERIOR", "12,500")
      .press("?CANCEL");
  ASSERT_TRUE(load.run([] {
    // The request code is a global, so it is set inside the lambda, directly before the form that
    // reads it is called.
    cl::RequestCode = cl::InsertRecord;
    fuel::UpdateCargas();
  })) << load.error()
      << "\n"
      << load.transcriptText();
}

// Every way of asking for the change opens the editor; a lower reading is
// written as typed.
TEST_F(BrowseActKilomTest, EveryChangeActionEditsInPlaceAndALowerReadingIsWritten) {
  // ask only appends its steps to the driver it is given; the action itself happens later, in
  // run().
  struct Case {
    const char* name;
    std::function<void(rt::TestDriver&)> ask;
  } cases[] = {
      {"button", [](rt::TestDriver& d) { d.press("?Change"); }},
      {"Ctrl+Enter", [](rt::TestDriver& d) { d.key(rt::KeyCtrlEnter); }},
      {"double click", [](rt::TestDriver& d) { d.activate(kList, 2); }},
      {"popup", [](rt::TestDriver& d) { d.key(rt::KeyMouseRight).popup("&Cambiar"); }},
  };
  // The typed values go 20000, 19000, 18000, 17000, starting below the seeded 25000. A pass
  // therefore types less than what is stored, and one that wrote nothing would leave the previous
  // value and fail.
  int lower = 20000;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    rt::TestDriver d;
    d.wait("BrowseActKilom").pick(kList, 2);
    c.ask(d);
    d.check([](rt::Window& w) { editorOn(w, 2, 3); })
        .type(std::to_string(lower))
        .key(rt::KeyEnter)
        .expect("noeditor", kList)
        .press("?Close");
    ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(reading("U02"), Decimal(lower));
    lower -= 1000;
  }
}

// Row 1 goes from 10,000 to 11,000 through Down, which also opens the editor on row 2. The 99
// typed there is dropped by Esc, so U02 must still hold 25000 at the end.
TEST_F(BrowseActKilomTest, DownSavesAndMovesOnAndEscThereLeavesTheNextVehicle) {
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .press("?Change")
      .type("11000")
      .key(rt::KeyDown)
      .check([](rt::Window& w) { editorOn(w, 2, 3); })
      .expect("editor", kList, "25,000")
      .expect("selected", kList, "2")
      .expect("row", kList, "1: U01 | CAMION ROJO | 11,000 | KILOMETROS")
      .type("99")
      .key(rt::KeyEsc)
      .expect("noeditor", kList)
      .expect("row", kList, "2: U02 | AUTO | 25,000 | MILLAS")
      .expect("caption", "Actualizar distancias recorridas")  // Esc did not close
      .press("?Change")
      .key(rt::KeyUp)  // unchanged: nothing written, on to the row above
      .check([](rt::Window& w) { editorOn(w, 1, 3); })
      .key(rt::KeyEsc)
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(reading("U01"), Decimal(11000));
  EXPECT_EQ(reading("U02"), Decimal(25000));
}

TEST_F(BrowseActKilomTest, DownOnTheLastRowScrollsThePage) {
  // Together with the three seeded vehicles this makes 40, more than the page is expected to hold,
  // so that there is something below its last row.
  for (int i = 4; i <= 40; ++i)
    add(dict::unidades, [i] {
      // The zero keeps text order equal to number order: U04 to U09 sort before U10, where an
      // unpadded U4 would come after U39.
      UNI.CODIGO = "U" + std::string(i < 10 ? "0" : "") + std::to_string(i);
      UNI.DESCRIPCION = "UNIDAD";
      UNI.KILOMETRAJE = Decimal(i * 100);
    });
  rt::TestDriver d;
  std::string lastCode;
  d.wait("BrowseActKilom")
      .check([&](rt::Window& w) {
        int list = w.control(kList);
        int n = static_cast<int>(w.listRows(list).size());
        // If the page showed all 40 vehicles, Down on its last row would have nowhere to scroll
        // and the rest of the test would prove nothing.
        ASSERT_LT(n, 40) << "the page holds every row";
        std::string err;
        ASSERT_TRUE(w.choose(list, n, false, &err)) << err;
        // The code is kept outside the lambda because a later step compares it with the page after
        // the scroll.
        lastCode = w.listRows(list)[static_cast<std::size_t>(n - 1)][0].text;
      })
      .press("?Change")
      .key(rt::KeyDown)
      .check([&](rt::Window& w) {
        int list = w.control(kList);
        int n = static_cast<int>(w.listRows(list).size());
        editorOn(w, n, 3);
        // The editor stays on the bottom row while the page moves up by one. With 20 rows, U20
        // would go from row 20 to row 19, which is index n - 2, and U21 would be edited on row 20.
        EXPECT_EQ(w.listRows(list)[static_cast<std::size_t>(n - 2)][0].text, lastCode);
      })
      .key(rt::KeyEsc)
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
}

TEST_F(BrowseActKilomTest, LeavingAnUnchangedReadingWritesNothing) {
  // The watch starts after SetUp has stored the vehicles, so the seeding does not count as a
  // write.
  countWrites();
  // The script leaves the editor by Enter, Down, Up, Tab and a button. The typed 10000 equals the
  // stored reading shown as 10,000, so what counts is the value and not whether keys were pressed.
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .press("?Change")
      .key(rt::KeyEnter)
      .press("?Change")
      .type("10000")  // the same value typed again
      .key(rt::KeyDown)
      .key(rt::KeyUp)
      .key(rt::KeyTab)  // no question: nothing changed
      .expect("noeditor", kList)
      .press("?Change")
      .press("?Close");  // leaving the editor for the button
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
  EXPECT_EQ(writes(), 0);
  EXPECT_EQ(reading("U01"), Decimal(10000));
}

TEST_F(BrowseActKilomTest, OnlyTheReadingCanBeEdited) {
  // The editor opens on column 3 straight away, and moving either way along the row finds no other
  // cell to edit, so both keys close it.
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .press("?Change")
      .check([](rt::Window& w) { editorOn(w, 1, 3); })
      .key(rt::KeyShift + rt::KeyTab)  // no editable cell before it
      .expect("noeditor", kList)
      .press("?Change")
      .key(rt::KeyTab)  // nor after it
      .expect("noeditor", kList)
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
  EXPECT_TRUE(d.messages().empty());
}

TEST_F(BrowseActKilomTest, TabOnAChangedReadingAsksWhetherToSave) {
  struct Case {
    const char* answer;
    const char* typed;
    bool editing;  // after the answer
  } cases[] = {{"Sí", "15000", false}, {"No", "16000", false}, {"Cancelar", "17000", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    rt::TestDriver d;
    d.wait("BrowseActKilom")
        .press("?Change")
        .type(c.typed)
        .key(rt::KeyTab)
        .answer(c.answer, "¿ Desea guardar los cambios?");
    // After Cancelar the editor still holds the text as typed, 17000 without a separator, and
    // needs Esc before the window can be closed without a second question.
    if (c.editing)
      d.expect("editor", kList, c.typed).key(rt::KeyEsc);
    else
      d.expect("noeditor", kList);
    d.expect("row", kList, "1: U01 | CAMION ROJO | 15,000 | KILOMETROS").press("?Close");
    ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
    // Comparing the whole list of captions also proves that the question came exactly once in the
    // pass.
    EXPECT_EQ(captions(d), std::vector<std::string>{"Guardar Registro"});
    EXPECT_EQ(d.messages()[0].request.buttons, rt::ButtonYes | rt::ButtonNo | rt::ButtonCancel);
    EXPECT_EQ(reading("U01"), Decimal(15000));  // the first answer saved it
  }
}

// Closing the window, or clicking a heading, while a reading is edited
// leaves the editor first: the close asks, the click saves.
TEST_F(BrowseActKilomTest, ClosingWhileEditingAsksAndAHeadingClickSaves) {
  struct Case {
    const char* answer;
    int stored;
  } cases[] = {{"No", 10000}, {"Cancelar", 10000}, {"Sí", 18000}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    rt::TestDriver d;
    d.wait("BrowseActKilom")
        .press("?Change")
        .type("18000")
        .close()
        .answer(c.answer, "¿ Desea guardar");
    // Cancelar also cancels the close, so the window is still open with its editor. Esc drops the
    // typed reading, and the second close then has nothing to ask about.
    if (std::string(c.answer) == "Cancelar")
      d.expect("editor", kList, "18000").key(rt::KeyEsc).close();
    ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
    EXPECT_EQ(reading("U01"), Decimal(c.stored));
  }
  // No answer step is queued here, since a heading click saves without a question. The reading 5
  // is below 7,000 and 25,000, so U01 is row 1 both by code and by ascending reading.
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .press("?Change")
      .type("5")
      .header(kList, 3)
      .expect("noeditor", kList)
      .expect("row", kList, "1: U01 | CAMION ROJO | 5 | KILOMETROS")
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(reading("U01"), Decimal(5));
}

TEST_F(BrowseActKilomTest, TheDescriptionTabListsAndLocatesByDescriptionIgnoringCase) {
  // The locator goes to the first description not below the typed text. Ignoring case, "camiones"
  // falls after CAMION ROJO and before camioneta, so row 3 is selected; "b" falls after AUTO, so
  // row 2 is. Compared with case, "b" would come after all the capitals and land on row 3.
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .press("?Tab:2")
      .expect("row", kList, "1: U02 | AUTO | 25,000 | MILLAS")
      .expect("row", kList, "2: U01 | CAMION ROJO | 10,000 | KILOMETROS")
      .expect("row", kList, "3: U03 | camioneta | 7,000 | KILOMETROS")
      .set("?UNI:DESCRIPCION", "camiones")
      .expect("selected", kList, "3")
      .set("?UNI:DESCRIPCION", "b")
      .expect("selected", kList, "2")
      .press("?Tab:1")
      .expect("row", kList, "1: U01 | CAMION ROJO | 10,000 | KILOMETROS")
      .set("?UNI:CODIGO", "u03")
      .check([](rt::Window& w) {
        int list = w.control(kList);
        // selectedRow counts from 1, hence the subtraction before it is used as an index.
        EXPECT_EQ(w.listRows(list)[static_cast<std::size_t>(w.selectedRow(list) - 1)][0].text,
                  "U03");
      })
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
}

TEST_F(BrowseActKilomTest, AnEmptyTableHasEditarDisabled) {
  for (const char* code : {"U01", "U02", "U03"}) {
    UNI.CODIGO = code;
    cl::FileManager& fm = cl::access(dict::unidades);
    fm.Open();
    // The fetch makes this vehicle the current record, which is the one Delete removes.
    ASSERT_EQ(fm.Fetch(UNI.KeyCodigo), cl::LevelBenign);
    ASSERT_EQ(fm.Delete(), cl::LevelBenign);
    fm.Close();
  }
  // Ctrl+Enter is tried as well, because a disabled button alone would not show that the keyboard
  // route is closed too.
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .expect("rows", kList, "0")
      .expect("disabled", "?Change")
      .key(rt::KeyCtrlEnter)
      .expect("noeditor", kList)
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
}

TEST_F(BrowseActKilomTest, AReadingThePictureRefusesKeepsTheEditor) {
  // The refused text stays in the editor as typed. The set step then replaces it whole, where
  // typing on could add to the 12x.
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .press("?Change")
      .type("12x")
      .key(rt::KeyEnter)
      .answer("Aceptar")
      .expect("editor", kList, "12x")
      .set(kList, "12")
      .key(rt::KeyEnter)
      .expect("noeditor", kList)
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(reading("U01"), Decimal(12));
}

// Another station changes the vehicle while its reading is edited: nothing
// is overwritten, the row shows the stored vehicle, the editor keeps the
// typed reading, and the next Enter writes it over the stored vehicle.
TEST_F(BrowseActKilomTest, AVehicleChangedMeanwhileIsNotOverwritten) {
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .press("?Change")
      .check([this](rt::Window&) {
        // The update runs after the editor opened, so the list still works from the older record.
        // It touches only the description, which shows that the conflict check looks at more than
        // the reading being edited.
        ASSERT_TRUE(exec(kFile, "UPDATE unidades SET DESCRIPCION = 'OTRA' WHERE CODIGO = 'U01'"));
      })
      .type("13000")
      .key(rt::KeyEnter)
      .answer("Aceptar", "Este registro fue modificado por otra estación")
      .expect("editor", kList, "13000")
      .expect("row", kList, "1: U01 | OTRA | 10,000 | KILOMETROS")
      .check([this](rt::Window&) {
        // The table is read in the middle of the edit to prove that the refused Enter stored
        // neither 13000 nor the old description.
        EXPECT_EQ(reading("U01"), Decimal(10000));
        EXPECT_EQ(description("U01"), "OTRA");
      })
      .key(rt::KeyEnter)
      .expect("noeditor", kList)
      .expect("row", kList, "1: U01 | OTRA | 13,000 | KILOMETROS")
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(captions(d), std::vector<std::string>{"Registro no Actualizado"});
  EXPECT_EQ(reading("U01"), Decimal(13000));
  // The second Enter must write the reading onto the vehicle as it now stands; writing back the
  // record read at first would bring CAMION ROJO back.
  EXPECT_EQ(description("U01"), "OTRA");
}

// Another program holds the file: the write fails, is reported, and the
// editor keeps the typed reading until the file is free.
TEST_F(BrowseActKilomTest, ALockedFileKeepsTheTypedReading) {
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(path(kFile).c_str(), &other), SQLITE_OK);
  // A shorter wait makes the refused write fail soon. The setting outlives this test, so it is set
  // to 2000 again below.
  rt::setLockWait(100);
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .press("?Change")
      .type("14000")
      .check([other](rt::Window&) {
        // The exclusive transaction begins only once the rows are read and the editor is open, so
        // the write is the first thing to meet the lock.
        ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
      })
      .key(rt::KeyDown)
      .answer("Aceptar")
      .expect("editor", kList, "14000")
      .check([](rt::Window& w) { editorOn(w, 1, 3); })
      .check([other](rt::Window&) {
        // The rollback frees the file without changing it, and the next Enter can write the
        // reading that the editor kept.
        ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
      })
      .key(rt::KeyEnter)
      .expect("noeditor", kList)
      .press("?Close");
  // The result is held back so that the lock wait is restored and the connection closed before the
  // ASSERT, which would leave the function on failure.
  bool ok = d.run(fuel::BrowseActKilom);
  rt::setLockWait(2000);
  sqlite3_close(other);
  ASSERT_TRUE(ok) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(reading("U01"), Decimal(14000));
}

// A UI script drives the editor with its usual lines; Ctrl+F finds by the
// searchable columns.
TEST_F(BrowseActKilomTest, AScriptEditsAReadingAndFindsAVehicle) {
  std::vector<rt::DriverStep> steps;
  std::string error;
  // The script must begin right after the opening parenthesis to avoid an empty first line. In it,
  // "auto" finds AUTO on row 2 whatever the case, and the final set replaces the edited text with
  // 26000.
  ASSERT_TRUE(rt::parseUiScript(R"(wait BrowseActKilom
key Ctrl+F
wait vsFind
set ?Columna Descripción
set ?Dato auto
press ?Encontrar
wait BrowseActKilom
expect selected ?Browse:1 2
press ?Change
expect editor ?Browse:1 25,000
type 2
key Backspace
set ?Browse:1 26000
key Enter
expect noeditor ?Browse:1
expect row ?Browse:1 2: U02 | AUTO | 26,000 | MILLAS
press ?Close
)",
                                &steps, &error))
      << error;
  rt::TestDriver d;
  // The parsed steps are moved into the driver, so steps holds nothing of use afterwards.
  for (rt::DriverStep& s : steps) d.add(std::move(s));
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(reading("U02"), Decimal(26000));
}

// The editor is a real line edit over the reading's cell.
TEST_F(BrowseActKilomTest, TheEditorCoversTheReadingsCellOnScreen) {
  // With the variable set, its value is the path where a picture of the open editor is saved;
  // without it only the geometry is checked.
  const char* shot = std::getenv("VZ_SCREENSHOT");
  rt::TestDriver d;
  d.wait("BrowseActKilom")
      .pick(kList, 2)
      .press("?Change")
      .type("26100")
      .check([shot](rt::Window& w) {
        // The editor's rectangle is compared with that of the whole list.
        testutil::expectInside(w.cellEditorGeometry(), w.geometry(w.control(kList)));
        if (shot) {
          EXPECT_TRUE(w.screenshot(shot));
        }
      })
      .key(rt::KeyEsc)
      .press("?Close");
  ASSERT_TRUE(d.run(fuel::BrowseActKilom)) << d.error() << "\n" << d.transcriptText();
}

}  // namespace
