/*
 * Tests the drop-down combo that fills a field of the item form from the places table. Each test
 * prepares places or items, scripts the form with a test driver and passes run a callback that
 * adjusts the combo. The checks compare three things that must agree: the text in the control, the
 * item buffer PRB and the places buffer LUG. Some tests go round a loop, so they put the tables
 * back as they were before the next pass.
 */
#include <gtest/gtest.h>

#include "test_form_fixture.h"

namespace {

using Unmatched = cl::FileDropCombo::Unmatched;
using ft::LUG;
using ft::PRB;

class FileDropTest : public ft::FormFixture {
 protected:
  // Lets a script close a half-filled form without a question about saving, so nothing is stored
  // and no answer has to be scripted.
  static cl::FormSettings discard() {
    cl::FormSettings s;
    s.cancelAction = cl::action::CancelDiscard;
    return s;
  }
};

// What leaving the combo does with a typed text: a row that holds it (any
// case) or begins with it is taken; any other text is kept or emptied.
TEST_F(FileDropTest, TypedTextIsMatchedCompletedKeptOrCleared) {
  struct Case {
    const char* name;
    Unmatched mode;
    const char* typed;
    const char* shown;
    const char* focus;     // where the focus is after leaving the combo
    const char* inBuffer;  // the places buffer's name
  };
  // "Cen" begins both Centenario and Centro, and the first in key order is taken. "Atlantis"
  // matches nothing: Clear empties the field and holds the focus, while LUG still has the "Sur"
  // chosen before; Keep leaves the text, lets the focus go on and empties LUG.
  for (const Case& c : {
           Case{"exact, any case", Unmatched::Clear, "centro", "Centro", "?PRB:FECHA", "Centro"},
           Case{"completed", Unmatched::Clear, "Cen", "Centenario", "?PRB:FECHA", "Centenario"},
           Case{"unlisted, cleared", Unmatched::Clear, "Atlantis", "", "?PRB:LUGAR", "Sur"},
           Case{"unlisted, kept", Unmatched::Keep, "Atlantis", "Atlantis", "?PRB:FECHA", ""},
       }) {
    SCOPED_TRACE(c.name);
    rt::TestDriver d;
    d.wait("UpdateItems")
        .set("?PRB:LUGAR", "Sur")
        .check([&](rt::Window& w) {
          // Typed without leaving the combo yet.
          w.setProp(w.control("?PRB:LUGAR"), rt::Prop::Text, c.typed);
        })
        .select("?PRB:FECHA")
        .expect("value", "?PRB:LUGAR", c.shown)
        .expect("focus", c.focus)
        .check([&](rt::Window&) {
          EXPECT_EQ(PRB.LUGAR.get(), c.shown);
          EXPECT_EQ(LUG.NOMBRE.get(), c.inBuffer);
        })
        .close();
    run(d, cl::InsertRecord, discard(), [&](ft::ItemForm& f) { f.lugar.unmatched = c.mode; });
  }
}

TEST_F(FileDropTest, AskProcedureAddsTheTypedText) {
  for (int answer : {cl::RequestCompleted, cl::RequestCancelled}) {
    SCOPED_TRACE(answer);
    std::string asked;
    int request = -1;
    // When the procedure reports completion the typed text must become the field's value; when it
    // reports cancellation the field must end empty.
    bool added = answer == cl::RequestCompleted;
    rt::TestDriver d;
    d.wait("UpdateItems")
        .set("?PRB:LUGAR", "Oriente")
        .expect("value", "?PRB:LUGAR", added ? "Oriente" : "")
        .check([&](rt::Window&) { EXPECT_EQ(PRB.LUGAR.get(), added ? "Oriente" : ""); })
        .close();
    run(d, cl::InsertRecord, discard(), [&](ft::ItemForm& f) {
      f.lugar.SetAskProcedure([&, answer](const std::string& typed) {
        asked = typed;
        request = cl::RequestCode;
        // The record has to be in the file before completion is returned, since the combo is then
        // expected to show the new place.
        if (answer == cl::RequestCompleted)
          add(ft::places, [&] {
            LUG.NOMBRE = typed;
            LUG.TIPO = 1;
          });
        return answer;
      });
    });
    EXPECT_EQ(asked, "Oriente");
    EXPECT_EQ(request, cl::InsertRecord);
    // Removes the added place before the cancelled pass. Otherwise "Oriente" would be found in the
    // list and the procedure would not be asked.
    if (added) {
      cl::FileManager& fm = cl::access(ft::places);
      fm.Open();
      fm.SetRecordOrder();
      while (fm.TryNext() == cl::LevelBenign)
        if (LUG.NOMBRE.get() == "Oriente") fm.Delete();
      fm.Close();
    }
  }
}

TEST_F(FileDropTest, FillSelectsTheStoredValueAndLoadsItsRecord) {
  add(ft::items, [] {
    PRB.CODIGO = "A1";
    PRB.LUGAR = "Sur";
  });
  load("A1");
  rt::TestDriver d;
  // The selected row counts from 1, so "Sur", the last of four places, is 4, while the rows vector
  // counts from 0.
  d.wait("UpdateItems")
      .expect("selected", "?PRB:LUGAR", "4")
      .check([](rt::Window& w) {
        EXPECT_EQ(LUG.NOMBRE.get(), "Sur");
        const auto& rows = w.listRows(w.control("?PRB:LUGAR"));
        ASSERT_EQ(rows.size(), 4u);
        EXPECT_EQ(rows[0][0].text, "Centenario") << "in key order";
      })
      .press("?CANCEL");
  run(d, cl::ChangeRecord);
}

TEST_F(FileDropTest, FilterDefaultFillAndRefusedFilter) {
  add(ft::places, [] {
    LUG.NOMBRE = "Almacén";
    LUG.TIPO = 2;
  });
  rt::TestDriver d;
  d.wait("UpdateItems")
      .expect("rows", "?PRB:LUGAR", "1")
      .expect("value", "?PRB:LUGAR", "Almacén")
      .close();
  // The filter leaves only the place of type 2, and defaultFill puts it in the field although
  // nothing was typed.
  run(d, cl::InsertRecord, discard(), [](ft::ItemForm& f) {
    f.lugar.SetFilter("lug:tipo = 2");
    f.lugar.defaultFill = true;
  });

  rt::TestDriver bad;
  bad.answer("Aceptar", "al intentar abrir la vista")
      .wait("UpdateItems")
      .expect("rows", "?PRB:LUGAR", "0")
      .close();
  // The doubled equals sign makes the filter invalid. The user gets one message, the list stays
  // empty and the form still opens.
  run(bad, cl::InsertRecord, discard(),
      [](ft::ItemForm& f) { f.lugar.SetFilter("lug:tipo = = 2"); });
  ASSERT_EQ(bad.messages().size(), 1u);
  EXPECT_EQ(bad.messages()[0].request.caption, "Error al Abrir Vista");
}

// A place another station deleted after the box was filled, one among the
// rows the list drew first and one past them: its row draws empty or as the
// fill kept it, the rows after it draw their own; picking it is refused
// with a message, empties the box and keeps the focus there, and the item
// is stored without it.
TEST_F(FileDropTest, ARowWhoseRecordWasDeletedSinceTheFillIsRefused) {
  // The leading zero keeps key order equal to number order: Z01 is row 5, after the four standing
  // places, so Z35 is row 39 and the list has 44 rows.
  for (int n = 1; n <= 40; ++n)
    add(ft::places, [n] {
      LUG.NOMBRE = "Z" + std::string(n < 10 ? "0" : "") + std::to_string(n);
      LUG.TIPO = 1;
    });
  // Centenario, Centro, Norte, Sur, Z01 .. Z40.
  struct Case {
    const char* gone;
    int row;
    const char* after;  // the row after it
  };
  for (const Case& c : {Case{"Centro", 2, "Norte"}, Case{"Z35", 39, "Z36"}}) {
    SCOPED_TRACE(c.gone);
    rt::TestDriver d;
    d.wait("UpdateItems")
        .check([&](rt::Window&) {
          // Deletes directly in the database file, past the file manager, as another station
          // would, so the filled list is not told.
          ASSERT_TRUE(
              testutil::execSql(dir_ + "/places.tps",
                                std::string("DELETE FROM places WHERE NOMBRE = '") + c.gone + "'"));
        })
        .check([&](rt::Window& w) {
          const auto& rows = w.listRows(w.control("?PRB:LUGAR"));
          ASSERT_EQ(rows.size(), 44u);
          // c.row counts from 1: c.row - 1 is the index of the deleted row and c.row that of the
          // row after it.
          const std::string shown = rows[static_cast<std::size_t>(c.row - 1)][0].text;
          EXPECT_TRUE(shown.empty() || shown == c.gone) << shown;
          EXPECT_EQ(rows[static_cast<std::size_t>(c.row)][0].text, c.after);
          EXPECT_EQ(rows[43][0].text, "Z40");
        })
        .set("?PRB:CODIGO", "A1")
        .pick("?PRB:LUGAR", c.row)
        .answer("Aceptar",
                std::string("El registro ") + c.gone + " de la tabla places ya no existe")
        .expect("value", "?PRB:LUGAR", "")
        .expect("focus", "?PRB:LUGAR")
        .check([](rt::Window& w) {
          EXPECT_EQ(PRB.LUGAR.get(), "");
          // The refused pick makes the list fill again, now without the deleted place: 44 less 1.
          EXPECT_EQ(w.listRows(w.control("?PRB:LUGAR")).size(), 43u) << "read again";
        })
        .press("?OK");
    EXPECT_EQ(run(d, cl::InsertRecord), cl::RequestCompleted);
    EXPECT_EQ(d.messages().size(), 1u);
    EXPECT_EQ(count("items.tps", "items", "CODIGO = 'A1' AND trim(LUGAR) = ''"), 1);
    EXPECT_EQ(count("items.tps", "items", std::string("LUGAR = '") + c.gone + "'"), 0);
    // The next pass stores code A1 again and counts on all 44 places, so the item is removed and
    // the place put back.
    ASSERT_EQ(sqlExec("DELETE FROM items"), SQLITE_OK);
    add(ft::places, [&c] {
      LUG.NOMBRE = c.gone;
      LUG.TIPO = 1;
    });
  }
}

// Every row is listed, however many: a stored value past the first
// thousand rows is selected and its record loaded, and a typed one is taken.
TEST_F(FileDropTest, ListsEveryRowAndTakesTheLastOne) {
  {
    cl::FileManager& fm = cl::access(ft::places);
    fm.Open();
    cl::Transaction tx({&fm});
    // Gives P10000 to P11029. They sort after Norte, row 3, and before Sur, so P11029 is row 3 +
    // 1030 = 1033 of 1034, and P11028 is row 1032.
    for (int i = 0; i < 1030; ++i) {
      fm.PrimeRecord();
      LUG.NOMBRE = "P" + std::to_string(10000 + i);
      LUG.TIPO = 3;
      ASSERT_EQ(fm.Insert(), cl::LevelBenign);
    }
    EXPECT_EQ(tx.Commit(), cl::LevelBenign);
    fm.Close();
  }
  add(ft::items, [] {
    PRB.CODIGO = "A1";
    PRB.LUGAR = "P11029";
  });
  load("A1");
  rt::TestDriver d;
  d.wait("UpdateItems")
      .expect("rows", "?PRB:LUGAR", "1034")
      .expect("selected", "?PRB:LUGAR", "1033")
      .check([](rt::Window&) { EXPECT_EQ(LUG.NOMBRE.get(), "P11029"); })
      .set("?PRB:LUGAR", "p11028")
      .expect("value", "?PRB:LUGAR", "P11028")
      .expect("selected", "?PRB:LUGAR", "1032")
      .check([](rt::Window&) { EXPECT_EQ(LUG.NOMBRE.get(), "P11028"); })
      .press("?CANCEL");
  // With Clear, a typed text that found no row would be emptied, so the value check proves a real
  // match.
  run(d, cl::ChangeRecord, discard(),
      [](ft::ItemForm& f) { f.lugar.unmatched = Unmatched::Clear; });
}

TEST(StripeRows, OddPositionsTakeTheStripe) {
  // The cells start with all four colours set to 5, to show that striping overwrites each of them:
  // indexes 0 and 2 get the stripe background, and everything else goes to -1.
  std::vector<rt::ListRow> rows(3, rt::ListRow(2, rt::ListCell{"x", 5, 5, 5, 5}));
  cl::StripeRows(rows);
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (const rt::ListCell& c : rows[i]) {
      EXPECT_EQ(c.background, i % 2 == 0 ? 0xE7F2D5 : -1);
      EXPECT_EQ(c.color, -1);
      EXPECT_EQ(c.selectedColor, -1);
      EXPECT_EQ(c.selectedBackground, -1);
    }
}

}  // namespace
