/*
 * Assembles the description of a two-level window from a fixed frame, the caller's controls and a
 * callback that sets up the lower list.
 */
#include "shell/registerquery.h"

namespace shell {

TwoLevelWindow RegisterWindow(const char* caption, const char* lowerTip, rt::TableDef& lower,
                              std::vector<rt::ControlDecl> controls,
                              std::function<void(const TwoLevelMember&, ListBrowse&)> frame) {
  TwoLevelWindow w;
  w.decl.caption = caption;
  w.decl.dialog = false;
  w.decl.controls = {
      rt::sheet("?CURRENTTAB"),
      rt::tab("?TAB:2", "").in("?CURRENTTAB"),
      rt::list("?BROWSE:1").in("?TAB:2").immediate(),
      rt::list("?LIST").in("?TAB:2").beside().immediate().withTip(lowerTip),
  };
  for (rt::ControlDecl& c : controls) w.decl.controls.push_back(std::move(c));
  w.tab = "?TAB:2";
  w.settings.upperList = "?BROWSE:1";
  w.settings.lowerList = "?LIST";
  w.settings.closeButton = "?CLOSE";
  // Only the address is kept, so the table must outlive the window description.
  w.settings.lowerTable = &lower;
  w.settings.sortHeader = true;
  // The closure owns `frame`, since it runs after this function has returned. An empty
  // std::function tests false and must not be called, hence the fallback.
  w.lower = [frame = std::move(frame)](const TwoLevelMember& m, ListBrowse& b) {
    b.clearWhenEmpty = true;
    if (frame)
      frame(m, b);
    else
      m.lowerColumns(b);
  };
  return w;
}

}  // namespace shell
