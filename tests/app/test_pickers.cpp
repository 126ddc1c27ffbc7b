// The catalogues opened as pickers by another window change records only
// with the user's rights on the option that owns them.

#include <string>
#include <vector>

#include "runtime/window.h"
#include "shell/menus.h"
#include "shell/session.h"
#include "windows_fixture.h"

namespace apptest {
namespace {

// The ids of the window's insert, change and delete buttons.
std::vector<int> recordButtons(rt::Window& w) {
  std::vector<int> out;
  for (int c = 1; c <= w.controlCount(); ++c) {
    const std::string id = w.controlId(c);
    if (w.kind(c) != rt::ControlKind::Button) continue;
    for (const char* kind : {"?Insert", "?Change", "?Delete"})
      if (id.rfind(kind, 0) == 0) out.push_back(c);
  }
  return out;
}

// Every catalogue of the files menu, chosen from by a user who may use only
// purchases (every right), then by one with that catalogue's rights: the
// first reaches none of its record buttons, the second its insert button.
TEST_F(WindowsTest, ACataloguePickerFollowsTheRightsOfItsOwnOption) {
  struct Rights {
    const char* who;
    bool own;
  };
  int catalogues = 0;
  for (const shell::MenuItem& item : shell::mainMenuItems()) {
    if (item.menu != "Archivos" || item.test != shell::ItemTest::Option) continue;
    ++catalogues;
    for (Rights r : {Rights{"purchases only", false}, Rights{"its own option", true}}) {
      SCOPED_TRACE(item.procedure + " by a user with " + r.who);
      shell::ResetSession();
      shell::LoggedIn = true;
      const int option = r.own ? item.option : 26;
      for (shell::RightFlags* f : {&shell::CanAdd, &shell::CanChange, &shell::CanDelete,
                                   &shell::CanView, &shell::CanPrint, &shell::CanExport})
        (*f)[option] = 1;
      shell::OptionAllowed[option] = 1;
      int buttons = 0;
      ASSERT_TRUE(visit(item.procedure, cl::SelectRecord, [&](rt::Window& w) {
        if (w.procedure() != item.procedure) return;
        for (int c : recordButtons(w)) {
          ++buttons;
          const bool insert = w.controlId(c).rfind("?Insert", 0) == 0;
          if (!r.own || insert) {
            EXPECT_EQ(w.isDisabled(c), !r.own) << w.controlId(c);
          }
        }
      })) << error;
      EXPECT_GT(buttons, 0);
    }
  }
  EXPECT_EQ(catalogues, 9);
}

}  // namespace
}  // namespace apptest
