/*
 * Puts a QMenuBar on a runtime window and passes a chosen item on as a click of its hidden button.
 * menuItemControls makes the buttons, Build finds them again by the same ids and ties an action to
 * each one found, and Sync copies the buttons' disabled state to the actions. The buttons must
 * therefore be among the window's controls before Build runs; an item without one is left off the
 * bar.
 */
#include "shell/menubar.h"

#include <QAction>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QWidget>

#include "runtime/qtwindow.h"

namespace shell {

std::vector<rt::ControlDecl> menuItemControls(const std::vector<MenuItem>& items,
                                              const std::string& groupId) {
  std::vector<rt::ControlDecl> out;
  out.push_back(rt::group(groupId, "").withSize(1, 1));
  for (const MenuItem& i : items) out.push_back(rt::button(i.id(), i.text).in(groupId).skip());
  return out;
}

namespace {

// A title with an access key that its neighbours in `taken` do not use:
// the first letter of a word of three letters or more, else any letter.
QString withAccessKey(const QString& title, QString& taken) {
  auto free = [&](QChar c) { return c.isLetter() && !taken.contains(c.toLower()); };
  int at = -1;
  for (int i = 0; i < title.size() && at < 0; ++i) {
    bool starts = i == 0 || title[i - 1].isSpace();
    int length = 0;
    while (i + length < title.size() && title[i + length].isLetter()) ++length;
    // With a, m, v, c and i taken, "Consultas y reportes" passes over its C and the one-letter y
    // and becomes "Consultas y &reportes".
    if (starts && length >= 3 && free(title[i])) at = i;
  }
  for (int i = 0; i < title.size() && at < 0; ++i)
    if (free(title[i])) at = i;
  if (at < 0) return title;
  taken += title[at].toLower();
  return title.left(at) + '&' + title.mid(at);
}

}  // namespace

void MenuBar::Build(rt::Window& w, const std::vector<MenuItem>& items, const std::string& groupId) {
  window_ = &w;
  QWidget* top = rt::qtWindowWidget(w);
  // Without a layout to hold it no bar is made: bar_ stays null and the lists stay empty, so Sync
  // and action find nothing.
  if (!top || !top->layout()) return;
  if (QWidget* g = rt::qtControlWidget(w, w.control(groupId))) g->hide();
  bar_ = new QMenuBar(top);
  top->layout()->setMenuBar(bar_);
  std::vector<std::pair<std::string, QMenu*>> menus;
  // Every title with its access key, the bar's and each menu's their own.
  QString barKeys;
  std::vector<std::pair<QMenu*, QString>> menuKeys;
  // The reference holds only until menuKeys grows, so it is used at once and not kept.
  auto keysOf = [&](QMenu* m) -> QString& {
    for (auto& [menu, keys] : menuKeys)
      if (menu == m) return keys;
    return menuKeys.emplace_back(m, QString()).second;
  };
  auto title = [](const std::string& t) { return QString::fromStdString(t); };
  // The status line names the menu that is open: on the bar's title, on a
  // sub-menu's title in the menu that holds it, on every item.
  auto tip = [](QMenu* m) { return m->title().remove('&'); };
  auto menuOf = [&](const std::string& path) {
    for (auto& [p, m] : menus)
      if (p == path) return m;
    QMenu* m = nullptr;
    std::size_t bar = path.rfind('|');
    if (bar == std::string::npos) {
      m = bar_->addMenu(withAccessKey(title(path), barKeys));
      m->menuAction()->setStatusTip(tip(m));
    } else {
      QMenu* parent = nullptr;
      for (auto& [p, pm] : menus)
        if (p == path.substr(0, bar)) parent = pm;
      // "Inventarios" has no items of its own, so its first sub-menu creates it here; recording it
      // in menus lets "Inventarios|Llantas" find the same parent.
      if (!parent) {
        parent = bar_->addMenu(withAccessKey(title(path.substr(0, bar)), barKeys));
        parent->menuAction()->setStatusTip(tip(parent));
        menus.emplace_back(path.substr(0, bar), parent);
      }
      m = parent->addMenu(withAccessKey(title(path.substr(bar + 1)), keysOf(parent)));
      m->menuAction()->setStatusTip(tip(parent));
      subMenus_.push_back(m);
    }
    menus.emplace_back(path, m);
    return m;
  };
  for (const MenuItem& i : items) {
    int c = w.control(i.id());
    // Tested before menuOf, so that no menu is made for an item without a button.
    if (!c) continue;
    QMenu* menu = menuOf(i.menu);
    QAction* a = menu->addAction(QString::fromStdString(i.text));
    a->setStatusTip(tip(menu));
    connect(a, &QAction::triggered, this, [this, c] {
      if (window_) window_->click(c);
    });
    actions_.emplace_back(a, c);
    // actions_ and items_ grow together, as action() uses one index for both. Only the item's
    // address is kept, so the caller's vector must outlive this object and stay unchanged.
    items_.push_back(&i);
  }
  Sync();
}

void MenuBar::Sync() {
  if (!window_) return;
  for (auto& [a, c] : actions_) a->setEnabled(!window_->isDisabled(c));
  // Comes after the actions, since a sub-menu's state is worked out from theirs.
  for (QMenu* m : subMenus_) {
    bool any = false;
    for (QAction* a : m->actions()) any = any || a->isEnabled();
    m->menuAction()->setEnabled(any);
  }
}

QAction* MenuBar::action(const MenuItem& item) const {
  for (std::size_t i = 0; i < items_.size(); ++i)
    if (items_[i]->id() == item.id()) return actions_[i].first;
  return nullptr;
}

}  // namespace shell
