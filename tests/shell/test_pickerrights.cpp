// A list that another window opens to choose from changes records only with
// the user's rights on the option whose menu item opens it: each record
// button follows its own right; opened from its menu it tests none.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/people.h"
#include "runtime/testdriver.h"
#include "shell/listwindow.h"
#include "shell/session.h"
#include "testutil/formtest.h"

namespace {

using dict::PERS;

// The people's list, under the name its menu item (option 3) opens.
constexpr const char* kProcedure = "BrowsePersonas";
// Index into the rights arrays. Lista hands over a procedure name and no option number, so this
// must be the option that the menu item for kProcedure carries.
constexpr int kOption = 3;

rt::WindowDecl declaration() {
  rt::WindowDecl d;
  d.procedure = kProcedure;
  d.caption = "Personas";
  d.dialog = false;
  d.controls = {rt::list("?Browse:1").immediate(),
                rt::button("?Select", "&Elegir"),
                rt::button("?View", "&Ver").beside(),
                rt::button("?Insert", "&Agregar").beside(),
                rt::button("?Change", "&Editar").beside(),
                rt::button("?Delete", "&Borrar").beside(),
                rt::button("?Close", "Cerrar")};
  return d;
}

int formsOpened = 0;

shell::ListSettings listSettings() {
  shell::ListSettings s;
  s.sheet = "";
  s.selectButton = "?Select";
  s.viewButton = "?View";
  s.insertButton = "?Insert";
  s.changeButton = "?Change";
  s.deleteButton = "?Delete";
  // Stands in for the record form: it counts the call and reports a cancelled request, so no
  // window opens and the list is the next window the script sees.
  s.form = [] {
    ++formsOpened;
    cl::ResponseCode = cl::RequestCancelled;
  };
  return s;
}

class Lista : public shell::ListWindow {
 public:
  Lista() : ListWindow(kProcedure, declaration(), cl::relate(dict::personas), listSettings()) {}

 protected:
  void SetupBrowse() override {
    shell::ListBrowse& b = browse();
    b.AddSortOrder(nullptr, &PERS.KeyId);
    b.AddField(PERS.NOMBRE, {"Nombre", 120, "@s40", 'L', 2});
  }
};

class PickerRightsTest : public testutil::FormTest {
 protected:
  void SetUp() override {
    FormTest::SetUp();
    shell::ResetSession();
    // One record gives View, Change and Delete a row to act on.
    add(dict::personas, [] { PERS.NOMBRE = "Ana"; });
  }
  void TearDown() override {
    shell::ResetSession();
    FormTest::TearDown();
  }
};

TEST_F(PickerRightsTest, EachRecordButtonFollowsItsRightOnTheListsOption) {
  struct Case {
    const char* who;
    int request;
    // Each pointer names a whole rights array; the loop below sets its element kOption, so
    // {&shell::CanAdd} becomes CanAdd[3] = 1.
    std::vector<shell::RightFlags*> rights;  // on the list's option
    bool administrator;
    bool insert, change, remove;  // enabled
  };
  const Case cases[] = {
      {"no right on it", cl::SelectRecord, {}, false, false, false, false},
      {"add only", cl::SelectRecord, {&shell::CanAdd}, false, true, false, false},
      {"change only", cl::SelectRecord, {&shell::CanChange}, false, false, true, false},
      {"delete only", cl::SelectRecord, {&shell::CanDelete}, false, false, false, true},
      {"the administrator", cl::SelectRecord, {}, true, true, true, true},
      {"no right, from its menu", 0, {}, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.who);
    // The rights are globals, so without this reset a right granted for one case would still hold
    // in the next.
    shell::ResetSession();
    shell::IsAdministrator = c.administrator ? 1 : 0;
    // Every right on another option, the view right on this one.
    for (shell::RightFlags* r :
         {&shell::CanAdd, &shell::CanChange, &shell::CanDelete, &shell::CanView})
      (*r)[kOption + 1] = 1;
    shell::CanView[kOption] = 1;
    // Option 4 now has all its rights and option 3 only viewing. A list that read the wrong option
    // would enable Insert, Change and Delete, and the "no right on it" case would fail.
    shell::OptionAllowed[kOption] = shell::OptionAllowed[kOption + 1] = 1;
    for (shell::RightFlags* r : c.rights) (*r)[kOption] = 1;
    formsOpened = 0;
    auto state = [](bool enabled) { return enabled ? "enabled" : "disabled"; };
    rt::TestDriver d;
    d.wait(kProcedure);
    // The menu case has no record to hand back, so it makes no claim about the select button.
    if (c.request == cl::SelectRecord) d.expect("enabled", "?Select");
    // The Insert key is pressed even where its button is disabled, to prove that the key obeys the
    // same right. The second wait is for the list itself, since the form stub opens nothing.
    d.expect("enabled", "?View")
        .expect(state(c.insert), "?Insert")
        .expect(state(c.change), "?Change")
        .expect(state(c.remove), "?Delete")
        .key(rt::KeyInsert)
        .wait(kProcedure)
        .press("?Close");
    ASSERT_TRUE(d.run([&c] {
      // The request travels in a global, so it is set before the window is built: SelectRecord
      // makes the list a picker, 0 is the start from the menu.
      cl::RequestCode = c.request;
      Lista w;
      cl::ResponseCode = w.Run();
    })) << d.error()
        << "\n"
        << d.transcriptText();
    // The count must match the button: 1 for "add only", 0 for "change only".
    EXPECT_EQ(formsOpened, c.insert ? 1 : 0) << "the Insert key";
  }
}

}  // namespace
