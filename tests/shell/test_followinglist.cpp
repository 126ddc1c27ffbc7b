// A list that follows another list's selected row, on a member of its own:
// people in the list window, the work orders assigned to the selected one
// in a following list, a stand-in form on the people.

#include <gtest/gtest.h>

#include <string>

#include "classlib/registry.h"
#include "dictionary/people.h"
#include "dictionary/workorders.h"
#include "runtime/testdriver.h"
#include "shell/followinglist.h"
#include "shell/listwindow.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace {

using dict::OTP;
using dict::PERS;

// The stand-in form: a change assigns a new order (folio 5) to the person, a delete
// removes the person.
void form() {
  const int request = cl::RequestCode;
  cl::ResponseCode = cl::RequestCancelled;
  if (request == cl::ChangeRecord) {
    const long person = PERS.ID.get();
    cl::FileManager& orders = cl::access(dict::otparent);
    orders.record().clear();
    OTP.ASIGNADO = person;
    if (orders.Insert() == cl::LevelBenign) cl::ResponseCode = cl::RequestCompleted;
  } else if (request == cl::DeleteRecord) {
    if (cl::relate(dict::personas).Delete(false) == cl::LevelBenign)
      cl::ResponseCode = cl::RequestCompleted;
  }
}

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = "browsePrueba";
  d.caption = "Personas";
  d.dialog = false;
  d.controls = {rt::list("?Browse:1").immediate(),
                rt::button("?Change", "&Cambiar"),
                rt::button("?Delete", "&Borrar").beside(),
                rt::entry("?PERS:NOMBRE", "Nombre:", "@s40", PERS.NOMBRE).readOnly(),
                rt::list("?Orders").immediate(),
                rt::button("?AddOrder", "&Agregar"),
                rt::button("?Print", "&Imprimir").beside(),
                rt::entry("?OTP:FOLIO", "Folio:", "@n_10", OTP.FOLIO).readOnly(),
                rt::button("?Close", "Cerrar")};
  return d;
}

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.sheet = "";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  s.form = form;
  return s;
}

class Lista : public shell::ListWindow {
 public:
  explicit Lista(std::string filter)
      : ListWindow("browsePrueba", declaration(), cl::relate(dict::personas), listSettings()),
        filter_(std::move(filter)) {}

 protected:
  int OpenTables() override { return OpenTable(cl::relate(dict::otparent), false); }

  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddSortOrder(nullptr, &PERS.KeyId);
    b.SetFilter(filter_);
    b.AddField(PERS.NOMBRE, {"Nombre", 120, "@s40", 'L', 2});
    b.AddField(PERS.ID);
  }

  void WindowReady() override {
    orders_.Init(*this, control("?Orders"), &cl::relate(dict::otparent));
    orders_.insertControl = control("?AddOrder");
    orders_.printControl = control("?Print");
    orders_.AddSortOrder(nullptr, &OTP.KeyAsignar);
    orders_.Follow(browse(), PERS.ID, OTP.KeyAsignar);
    orders_.AddField(OTP.FOLIO, {"Folio", 45, "@n_10", 'R', 2});
    orders_.AddField(OTP.ASIGNADO);
  }

 private:
  std::string filter_;
  shell::FollowingList orders_{cl::access(dict::otparent)};
};

void lista(const std::string& filter) {
  Lista w(filter);
  cl::ResponseCode = w.Run();
}

class FollowingListTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    for (const char* name : {"Ana", "Beto", "Carla"})
      add(dict::personas, [name] { PERS.NOMBRE = name; });
    // Ana (1) has orders 1 and 2, Carla (3) order 3, Beto none; order 4 is
    // assigned to nobody.
    const long assigned[] = {1, 1, 3, 0};
    for (int i = 0; i < 4; ++i)
      add(dict::otparent, [&] {
        OTP.FOLIO = i + 1;
        OTP.ASIGNADO = assigned[i];
      });
  }
  void TearDown() override {
    shell::ResetSession();
    FormTest::TearDown();
  }
  static std::string folios(rt::Window& w) {
    std::string out;
    for (const rt::ListRow& r : w.listRows(w.control("?Orders")))
      out += (out.empty() ? "" : ",") + r[0].text;
    return out;
  }
};

TEST_F(FollowingListTest, FollowsTheSelectedRowByMouseKeysAndFind) {
  rt::TestDriver d;
  d.wait("browsePrueba")
      .check([](rt::Window& w) { EXPECT_EQ(folios(w), "1,2"); })
      .expect("value", "?OTP:FOLIO", "1")
      .pick("?Browse:1", 2)
      .check([](rt::Window& w) { EXPECT_EQ(folios(w), ""); })
      .expect("disabled", "?Print")
      .expect("enabled", "?AddOrder")
      .pick("?Browse:1", 3)
      .check([](rt::Window& w) { EXPECT_EQ(folios(w), "3"); })
      .expect("enabled", "?Print")
      .select("?Browse:1")
      .key(rt::KeyUp)
      .check([](rt::Window& w) { EXPECT_EQ(folios(w), ""); })
      .pick("?Browse:1", 1)
      .pick("?Orders", 2)
      .expect("value", "?OTP:FOLIO", "2")
      .press("?Close");
  ASSERT_TRUE(d.run([] { lista(""); })) << d.error();
}

// The followed list's form may change the following rows without changing
// its own row: its return refills them all the same.
TEST_F(FollowingListTest, TheFollowedFormsReturnRefillsTheRows) {
  rt::TestDriver d;
  d.wait("browsePrueba")
      .check([](rt::Window& w) { EXPECT_EQ(folios(w), "1,2"); })
      .press("?Change")
      .wait("browsePrueba")
      .check([](rt::Window& w) { EXPECT_EQ(folios(w), "1,2,5"); })
      .press("?Close");
  ASSERT_TRUE(d.run([] { lista(""); })) << d.error();
}

// The buffers may hold a row of no list (another window's, the last row
// read): while the followed list has no row, the following list is empty,
// adds nothing, and the controls over both lists' buffers show blanks.
TEST_F(FollowingListTest, WhileTheFollowedListIsEmptyItShowsNothing) {
  struct Case {
    const char* what;
    const char* filter;
    bool deleteFirst;
  };
  const Case cases[] = {{"nobody passes the filter", "PERS:ID = 99", false},
                        {"the form deleted the last row", "PERS:ID = 2", true}};
  for (const Case& c : cases) {
    PERS.ID = 1;
    PERS.NOMBRE = "Ana";
    OTP.FOLIO = 2;
    OTP.ASIGNADO = 1;
    rt::TestDriver d;
    d.wait("browsePrueba");
    if (c.deleteFirst) d.expect("rows", "?Browse:1", "1").press("?Delete").wait("browsePrueba");
    d.expect("rows", "?Browse:1", "0")
        .expect("rows", "?Orders", "0")
        .expect("disabled", "?AddOrder")
        .expect("disabled", "?Print")
        .expect("value", "?PERS:NOMBRE", "")
        .expect("value", "?OTP:FOLIO", "0")
        .press("?Close");
    ASSERT_TRUE(d.run([&c] { lista(c.filter); })) << c.what << ": " << d.error();
    EXPECT_EQ(PERS.ID.get(), 0) << c.what;
    EXPECT_EQ(OTP.FOLIO.get(), 0) << c.what;
  }
}

}  // namespace
