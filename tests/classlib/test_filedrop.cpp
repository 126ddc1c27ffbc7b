#include <gtest/gtest.h>

#include "test_form_fixture.h"

namespace {

using Unmatched = cl::FileDropCombo::Unmatched;
using ft::LUG;
using ft::PRB;

class FileDropTest : public ft::FormFixture {
 protected:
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
  run(d, cl::InsertRecord, discard(), [](ft::ItemForm& f) {
    f.lugar.SetFilter("lug:tipo = 2");
    f.lugar.defaultFill = true;
  });

  rt::TestDriver bad;
  bad.answer("Aceptar", "al intentar abrir la vista")
      .wait("UpdateItems")
      .expect("rows", "?PRB:LUGAR", "0")
      .close();
  run(bad, cl::InsertRecord, discard(),
      [](ft::ItemForm& f) { f.lugar.SetFilter("lug:tipo = = 2"); });
  ASSERT_EQ(bad.messages().size(), 1u);
  EXPECT_EQ(bad.messages()[0].request.caption, "Error al Abrir Vista");
}

// Every row is listed, however many: a stored value past the first
// thousand rows is selected and its record loaded, and a typed one is taken.
TEST_F(FileDropTest, ListsEveryRowAndTakesTheLastOne) {
  {
    cl::FileManager& fm = cl::access(ft::places);
    fm.Open();
    cl::Transaction tx({&fm});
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
  run(d, cl::ChangeRecord, discard(),
      [](ft::ItemForm& f) { f.lugar.unmatched = Unmatched::Clear; });
}

TEST(StripeRows, OddPositionsTakeTheStripe) {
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
