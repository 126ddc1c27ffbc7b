// The states a window's data brings: what a user chooses in it (a vehicle
// in a drop combo, a kind in an option, a check) changes what it shows; a
// form keeps its shape through every one of them.

#include <QWidget>
#include <algorithm>

#include "runtime/qtwindow.h"
#include "windows_fixture.h"

namespace apptest {

namespace {

std::string where(const rt::Window::Rect& r) {
  return std::to_string(r.width) + "x" + std::to_string(r.height) + "+" + std::to_string(r.x) +
         "+" + std::to_string(r.y);
}

bool takesChoice(rt::Window& w, int c) {
  return !w.isHidden(c) && !w.isDisabled(c) && !w.prop(c, rt::Prop::ReadOnly).truthy();
}

}  // namespace

std::vector<Change> dataChanges(rt::Window& w) {
  std::vector<Change> out;
  for (int c = 1; c <= w.controlCount(); ++c) {
    if (!takesChoice(w, c)) continue;
    const std::string id = w.controlId(c);
    switch (w.kind(c)) {
      case rt::ControlKind::DropList:
      case rt::ControlKind::DropCombo:
      case rt::ControlKind::Combo: {
        // The first row and the last: the shortest and the longest data
        // are as likely at either end.
        const int rows = static_cast<int>(w.listRows(c).size());
        std::vector<int> chosen;
        if (rows >= 1) chosen.push_back(1);
        if (rows > 1) chosen.push_back(rows);
        for (int row : chosen)
          out.push_back({id + " row " + std::to_string(row),
                         [c, row](rt::Window& win) { win.choose(c, row); }});
        break;
      }
      case rt::ControlKind::Option: {
        std::vector<int> radios;
        for (int r = c + 1; r <= w.controlCount(); ++r)
          if (w.parentOf(r) == c && w.kind(r) == rt::ControlKind::Radio) radios.push_back(r);
        if (radios.size() < 2) break;
        // Each option, then the one it opened with.
        radios.push_back(radios.front());
        for (std::size_t i = 1; i < radios.size(); ++i) {
          const int r = radios[i];
          out.push_back({id + " \"" + w.prop(r, rt::Prop::Text).toText() + "\"",
                         [r](rt::Window& win) { win.click(r); }});
        }
        break;
      }
      case rt::ControlKind::Check:
        for (const char* turn : {" turned", " turned back"})
          out.push_back({id + turn, [c](rt::Window& win) { win.click(c); }});
        break;
      default:
        break;
    }
  }
  return out;
}

Places places(rt::Window& w) {
  Places p;
  if (w.screen()) w.screen()->flush();
  if (QWidget* top = rt::qtWindowWidget(w)) p.window = top->size();
  for (int c = 1; c <= w.controlCount(); ++c) p.controls.push_back(w.geometry(c));
  return p;
}

std::vector<std::string> moves(rt::Window& w, const Places& before) {
  std::vector<std::string> out;
  const Places now = places(w);
  if (now.window != before.window)
    out.push_back("the window went from " + std::to_string(before.window.width()) + "x" +
                  std::to_string(before.window.height()) + " to " +
                  std::to_string(now.window.width()) + "x" + std::to_string(now.window.height()));
  for (int c = 1; c <= w.controlCount(); ++c) {
    const rt::Window::Rect& a = before.controls[static_cast<std::size_t>(c - 1)];
    const rt::Window::Rect& b = now.controls[static_cast<std::size_t>(c - 1)];
    // Shown in both states (a tab behind has no place to compare).
    if (a.width <= 0 || b.width <= 0) continue;
    if (a.x != b.x || a.y != b.y || a.width != b.width || a.height != b.height)
      out.push_back(w.controlId(c) + " moved from " + where(a) + " to " + where(b));
  }
  return out;
}

}  // namespace apptest
