// The fields of a window in one column per tab, those beside others after
// prompts of one x at one x, and no box that shows nothing: an empty
// picture framed, every tab captioned, no empty group.

#include <QGroupBox>
#include <QLabel>
#include <QTabWidget>
#include <map>
#include <set>

#include "runtime/qtwindow.h"
#include "windows_fixture.h"

namespace apptest {

namespace {

using rt::takesInput;

// The tab a control stands on; 0: the window's own rows.
int tabOf(rt::Window& w, int c) {
  for (int p = w.parentOf(c); p; p = w.parentOf(p))
    if (w.kind(p) == rt::ControlKind::Tab) return p;
  return 0;
}

// The outermost group between a control and its tab; 0: none.
int outerGroupOf(rt::Window& w, int c) {
  int out = 0;
  for (int p = w.parentOf(c); p && w.kind(p) != rt::ControlKind::Tab; p = w.parentOf(p))
    if (w.kind(p) == rt::ControlKind::Group) out = p;
  return out;
}

// The control that opens the row of a field that stands first among the
// fields of its row (the field itself, or the buttons before it); 0: the
// field follows another one.
int rowOpener(rt::Window& w, int c) {
  for (int o = c; o >= 1; --o) {
    if (o != c && (w.parentOf(o) != w.parentOf(c) || w.kind(o) == rt::ControlKind::Prompt))
      continue;
    if (o != c && w.kind(o) != rt::ControlKind::Button) return 0;
    if (!(w.controlDecl(o).flags & rt::FlagBeside)) return o;
  }
  return 0;
}

std::string where(rt::Window& w, int tab) {
  return tab ? "tab \"" + w.prop(tab, rt::Prop::Text).toText() + "\"" : "the window";
}

}  // namespace

std::vector<std::string> fieldFaults(rt::Window& w) {
  std::vector<std::string> out;
  QWidget* top = rt::qtWindowWidget(w);
  if (!top) return out;
  auto shown = [&](int c) {
    QWidget* cw = rt::qtControlWidget(w, c);
    return cw && cw->isVisibleTo(top) ? cw : nullptr;
  };
  auto xIn = [](QWidget* widget, QWidget* in) { return widget->mapTo(in, QPoint(0, 0)).x(); };

  // Every prompted field that opens its row starts at one x of its tab's
  // flowed column; a column is told by where its rows start.
  struct Field {
    int x;
    std::string id;
  };
  std::map<std::pair<int, int>, std::vector<Field>> columns;
  std::map<std::pair<QWidget*, int>, std::vector<Field>> besides;
  std::set<int> indents;
  for (int c = 1; c <= w.controlCount(); ++c) {
    QWidget* cw = shown(c);
    if (!cw) continue;
    const int tab = tabOf(w, c);
    QWidget* page = tab ? rt::qtControlWidget(w, tab) : top;
    if (w.kind(c) == rt::ControlKind::Group && w.parentOf(c) &&
        w.kind(w.parentOf(c)) == rt::ControlKind::Group &&
        !(w.controlDecl(c).flags & rt::FlagBeside))
      indents.insert(xIn(cw, rt::qtControlWidget(w, w.parentOf(c))));
    QWidget* prompt = w.promptOf(c) ? shown(w.promptOf(c)) : nullptr;
    const int first = takesInput(w.kind(c)) && prompt ? rowOpener(w, c) : 0;
    // A sum stands under the column it adds up instead, its prompt just
    // before it.
    if (cw->property("underColumn").toBool() && prompt) {
      const QRect p(prompt->mapTo(page, QPoint(0, 0)), prompt->size());
      const QRect f(cw->mapTo(page, QPoint(0, 0)), cw->size());
      if (p.right() >= f.left() || f.left() - p.right() > 12 || p.bottom() < f.top() ||
          p.top() > f.bottom())
        out.push_back(w.controlId(c) + "'s prompt stands at " + std::to_string(p.x()) + "," +
                      std::to_string(p.y()) + ", not beside it at " + std::to_string(f.x()) + "," +
                      std::to_string(f.y()));
    }
    if (cw->property("underColumn").toBool()) continue;
    // A field beside another: with the others whose prompts start at its
    // prompt's x.
    if (!first && takesInput(w.kind(c)) && prompt)
      besides[{prompt->parentWidget(), xIn(prompt, prompt->parentWidget())}].push_back(
          {xIn(cw, prompt->parentWidget()), w.controlId(c)});
    if (!first) continue;
    const int group = outerGroupOf(w, c);
    QWidget* opener = group        ? rt::qtControlWidget(w, group)
                      : first == c ? prompt
                                   : rt::qtControlWidget(w, first);
    columns[{tab, xIn(opener, page)}].push_back({xIn(cw, page), w.controlId(c)});
  }
  for (const auto& [key, fields] : columns) {
    std::map<int, std::string> at;
    for (const Field& f : fields) at.emplace(f.x, f.id);
    if (at.size() < 2) continue;
    std::string list;
    for (const auto& [x, id] : at) list += " " + id + "@" + std::to_string(x);
    out.push_back(where(w, key.first) + " has its fields at " + std::to_string(at.size()) +
                  " x positions:" + list);
  }
  // The fields after prompts that start at one x start at one x.
  for (const auto& [key, fields] : besides) {
    std::map<int, std::string> at;
    for (const Field& f : fields) at.emplace(f.x, f.id);
    if (at.size() < 2) continue;
    std::string list;
    for (const auto& [x, id] : at) list += " " + id + "@" + std::to_string(x);
    out.push_back("the fields after the prompts at x " + std::to_string(key.second) + " stand at " +
                  std::to_string(at.size()) + " x positions:" + list);
  }
  if (indents.size() > 1)
    out.push_back("groups within groups are indented by " + std::to_string(indents.size()) +
                  " different steps");

  for (int c = 1; c <= w.controlCount(); ++c) {
    QWidget* cw = shown(c);
    if (!cw) continue;
    switch (w.kind(c)) {
      case rt::ControlKind::Image:
        if (auto* l = qobject_cast<QLabel*>(cw);
            l && l->pixmap().isNull() &&
            (l->frameShape() == QFrame::NoFrame || l->text() != "Sin imagen"))
          out.push_back(w.controlId(c) + " is an empty picture box without frame or words");
        break;
      case rt::ControlKind::Sheet:
        if (auto* t = qobject_cast<QTabWidget*>(cw))
          for (int i = 0; i < t->count(); ++i)
            if (t->isTabVisible(i) && t->tabText(i).isEmpty())
              out.push_back(w.controlId(c) + " has a tab without a caption");
        break;
      case rt::ControlKind::Group: {
        bool holds = false;
        for (int o = 1; o <= w.controlCount() && !holds; ++o)
          holds = w.parentOf(o) == c && shown(o);
        if (!holds) out.push_back(w.controlId(c) + " is an empty box");
        break;
      }
      default:
        break;
    }
  }
  return out;
}

}  // namespace apptest
