// A list's own buttons (those declared after it in its box, past its sums,
// and a list window's record buttons wherever declared) stand directly
// under it: below its bottom edge, from its left edge, within its width,
// with nothing but its sums between; a caption declared over it starts at
// its left edge. A window with a list keeps its record buttons (Elegir,
// Ver, Agregar, Cambiar, Borrar) out of its row of buttons, and a list
// window its own buttons (Imprimir, Volver) in that row.

#include <QWidget>
#include <algorithm>
#include <cstdlib>

#include "runtime/qtwindow.h"
#include "runtime/text.h"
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

// A list's record buttons by their ids: choose, view, insert, change,
// delete.
bool recordButton(const std::string& id) {
  const std::string name = rt::toUpper(id.substr(0, id.find(':')));
  for (const char* r : {"?SELECT", "?VIEW", "?VER", "?INSERT", "?CHANGE", "?DELETE"})
    if (name == r) return true;
  return false;
}

std::string where(const rt::Window::Rect& r) {
  return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.width) + "x" +
         std::to_string(r.height);
}

}  // namespace

std::vector<std::string> ownButtonFaults(rt::Window& w) {
  std::vector<std::string> out;
  const rt::LayoutRules& rules = w.decl().layout;
  const int recordList = rules.recordList.empty() ? 0 : w.control(rules.recordList);
  bool lists = false;
  for (int c = 1; c <= w.controlCount(); ++c) lists = lists || w.kind(c) == rt::ControlKind::List;
  for (int c = 1; c <= w.controlCount() && lists; ++c) {
    if (w.kind(c) != rt::ControlKind::Button || w.isHidden(c)) continue;
    const unsigned flags = w.controlDecl(c).flags;
    const bool record = recordButton(w.controlId(c));
    if (record && (flags & rt::FlagRow))
      out.push_back(w.controlId(c) + " stands in the window's row of buttons, not under its list");
    else if (recordList && !(flags & (rt::FlagRow | rt::FlagUnderList)))
      out.push_back(w.controlId(c) + " stands " + (record ? "apart from" : "outside") +
                    " the rows of buttons of a list window");
  }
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
    // A list window's record buttons and sums, wherever declared.
    if (list == recordList)
      for (int b = 1; b <= w.controlCount(); ++b) {
        if ((w.controlDecl(b).flags & rt::FlagUnderList) &&
            std::find(buttons.begin(), buttons.end(), b) == buttons.end())
          buttons.push_back(b);
        if (isSum(w, b) && std::find(sums.begin(), sums.end(), b) == sums.end()) sums.push_back(b);
      }
    // What stands on the line of its sums (their prompt, a field beside).
    auto onTheSumsLine = [&](const rt::Window::Rect& g) {
      return std::any_of(sums.begin(), sums.end(), [&](int s) {
        const rt::Window::Rect r = w.geometry(s);
        return r.width > 0 && g.y < r.y + r.height && r.y < g.y + g.height;
      });
    };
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
    int left = -1;
    for (int b : buttons)
      if (w.geometry(b).width > 0 && (left < 0 || w.geometry(b).x < w.geometry(left).x)) left = b;
    if (left > 0 && std::abs(w.geometry(left).x - l.x) > 2)
      out.push_back(w.controlId(left) + " (at " + where(w.geometry(left)) + ") of " +
                    w.controlId(list) + " (at " + where(l) + ") does not start at its left edge");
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
        if (g.width <= 0 || onTheSumsLine(g)) continue;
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
