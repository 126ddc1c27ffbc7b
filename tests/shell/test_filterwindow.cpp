// The filter-window family on a member of its own: each of its buttons
// follows its own right on the window's option, "Volver" none.

#include <gtest/gtest.h>

#include <string>

#include "runtime/testdriver.h"
#include "shell/filterwindow.h"
#include "shell/session.h"
#include "shell_fixture.h"

namespace {

constexpr int kOption = 7;

class Filtro : public shell::FilterWindow {
 public:
  Filtro() : FilterWindow("filtroPrueba", declaration(), kOption) {}

 private:
  static rt::WindowDecl declaration() {
    rt::WindowDecl d;
    d.procedure = "filtroPrueba";
    d.caption = "Filtro";
    d.controls = {
        rt::button("?VER", "R&evisar"),
        rt::button("?REPORTE", "&Reporte").beside(),
        rt::button("?EXCEL", "E&xcel").beside(),
        rt::button("?CANCEL", "&Volver").beside(),
    };
    return d;
  }
};

using FilterWindowRightsTest = shelltest::ShellTest;

TEST_F(FilterWindowRightsTest, EachButtonFollowsItsOwnRightOnTheWindowsOption) {
  struct Case {
    const char* user;
    bool admin;
    shell::RightFlags* right;  // the one right the user has on the option
    bool ver, reporte, excel;  // the buttons enabled
  };
  const Case cases[] = {
      {"administrator", true, nullptr, true, true, true},
      {"view", false, &shell::CanView, true, false, false},
      {"print", false, &shell::CanPrint, false, true, false},
      {"export", false, &shell::CanExport, false, false, true},
      {"change and delete", false, &shell::CanChange, false, false, false},
      {"none", false, nullptr, false, false, false},
  };
  auto state = [](bool on) { return on ? "enabled" : "disabled"; };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.user);
    shell::ResetSession();
    shell::IsAdministrator = c.admin ? 1 : 0;
    if (c.right) (*c.right)[kOption] = 1;
    if (c.right == &shell::CanChange) shell::CanDelete[kOption] = 1;
    // Every right on the options beside it counts for nothing.
    for (shell::RightFlags* r : {&shell::CanView, &shell::CanPrint, &shell::CanExport})
      (*r)[kOption - 1] = (*r)[kOption + 1] = 1;
    rt::TestDriver d;
    d.wait("filtroPrueba")
        .expect(state(c.ver), "?VER")
        .expect(state(c.reporte), "?REPORTE")
        .expect(state(c.excel), "?EXCEL")
        .expect("enabled", "?CANCEL")
        .press("?CANCEL");
    EXPECT_TRUE(d.run([] {
      Filtro w;
      w.Run();
    })) << d.error()
        << "\n"
        << d.transcriptText();
  }
}

}  // namespace
