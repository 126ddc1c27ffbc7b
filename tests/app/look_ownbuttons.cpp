// A list's own buttons (those declared after it in its box, past its sums)
// stand directly under it: below its bottom edge, within its width, with
// nothing but its sums between; a caption declared over it starts at its
// left edge.

#include <QWidget>

#include "runtime/qtwindow.h"
#include "windows_fixture.h"

namespace apptest {

namespace {

bool container(rt::ControlKind k) {
  return k == rt::ControlKind::Sheet || k == rt::ControlKind::Tab || k == rt::ControlKind::Group ||
         k == rt::ControlKind::Option;
}

bool isSum(rt::Window& w, int c) {
  QWidget* widget = rt::qtControlWidget(w, c);
  return widget && widget->property("underColumn").toBool();
}

std::string where(const rt::Window::Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

}  // namespace

std::vector<std::string> ownButtonFaults(rt::Window& w) {
  std::vector<std::string> out;
  for (int c = 1; c <= w.controlCount(); ++c) {
    if (w.kind(c) != rt::ControlKind::List) continue;
    const int parent = w.parentOf(c);
    const int caption = c - 1;
    // Lists side by side: the buttons after them are the last one's.
    int list = c;
    std::vector<int> sums, buttons;
    int d = c + 1;
    for (; d <= w.controlCount() && w.parentOf(d) == parent; ++d) {
      const rt::ControlDecl& decl = w.controlDecl(d);
      if (w.kind(d) == rt::ControlKind::List && (decl.flags & rt::FlagBeside) && buttons.empty() &&
          sums.empty()) {
        list = d;
        continue;
      }
      if (w.kind(d) == rt::ControlKind::Prompt && w.promptOf(d + 1) == d) continue;
      if (buttons.empty() && isSum(w, d)) {
        sums.push_back(d);
        continue;
      }
      if (w.kind(d) != rt::ControlKind::Button || (decl.flags & rt::FlagRow)) break;
      if (!buttons.empty() && !(decl.flags & rt::FlagBeside)) break;
      buttons.push_back(d);
    }
    c = list;
    const rt::Window::Rect l = w.geometry(list);
    // A caption declared over it stands at its left edge.
    if (caption >= 1 && w.kind(caption) == rt::ControlKind::String &&
        w.parentOf(caption) == parent && w.promptOf(caption + 1) != caption &&
        !(w.controlDecl(caption).flags & rt::FlagBeside)) {
      const rt::Window::Rect t = w.geometry(caption), head = w.geometry(caption + 1);
      if (t.width > 0 && head.width > 0 && t.x != head.x)
        out.push_back(w.controlId(caption) + " (at " + where(t) + ") over " +
                      w.controlId(caption + 1) + " (at " + where(head) +
                      ") does not start at its left edge");
    }
    if (l.width <= 0 || buttons.empty()) continue;
    for (int b : buttons) {
      const rt::Window::Rect r = w.geometry(b);
      if (r.width <= 0) continue;
      const std::string name = w.controlId(b) + " (at " + where(r) + ") of " + w.controlId(list) +
                               " (at " + where(l) + ")";
      if (r.y < l.y + l.height) {
        out.push_back(name + " does not stand under its list");
        continue;
      }
      if (r.x < l.x || r.x + r.width > l.x + l.width) {
        out.push_back(name + " stands outside its list's width");
        continue;
      }
      // Nothing but the list's sums between the list and the button.
      for (int o = 1; o <= w.controlCount(); ++o) {
        if (o == list || o == b || container(w.kind(o))) continue;
        if (std::find(sums.begin(), sums.end(), o) != sums.end()) continue;
        if (std::find(buttons.begin(), buttons.end(), o) != buttons.end()) continue;
        if (w.promptOf(o + 1) == o && std::find(sums.begin(), sums.end(), o + 1) != sums.end())
          continue;
        const rt::Window::Rect g = w.geometry(o);
        if (g.width <= 0) continue;
        const bool between = g.y >= l.y + l.height && g.y + g.height <= r.y;
        const bool across = g.x < r.x + r.width && r.x < g.x + g.width;
        if (between && across)
          out.push_back(name + " has " + w.controlId(o) + " between it and its list");
      }
    }
  }
  return out;
}

}  // namespace apptest
