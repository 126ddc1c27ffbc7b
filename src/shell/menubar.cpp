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

void MenuBar::Build(rt::Window& w, const std::vector<MenuItem>& items, const std::string& groupId) {
  window_ = &w;
  QWidget* top = rt::qtWindowWidget(w);
  if (!top || !top->layout()) return;
  if (QWidget* g = rt::qtControlWidget(w, w.control(groupId))) g->hide();
  bar_ = new QMenuBar(top);
  top->layout()->setMenuBar(bar_);
  std::vector<std::pair<std::string, QMenu*>> menus;
  auto menuOf = [&](const std::string& path) {
    for (auto& [p, m] : menus)
      if (p == path) return m;
    QMenu* m = nullptr;
    std::size_t bar = path.rfind('|');
    if (bar == std::string::npos) {
      m = bar_->addMenu(QString::fromStdString(path));
    } else {
      QMenu* parent = nullptr;
      for (auto& [p, pm] : menus)
        if (p == path.substr(0, bar)) parent = pm;
      if (!parent) parent = bar_->addMenu(QString::fromStdString(path.substr(0, bar)));
      menus.emplace_back(path.substr(0, bar), parent);
      m = parent->addMenu(QString::fromStdString(path.substr(bar + 1)));
      subMenus_.push_back(m);
    }
    menus.emplace_back(path, m);
    return m;
  };
  for (const MenuItem& i : items) {
    int c = w.control(i.id());
    if (!c) continue;
    QAction* a = menuOf(i.menu)->addAction(QString::fromStdString(i.text));
    connect(a, &QAction::triggered, this, [this, c] {
      if (window_) window_->click(c);
    });
    actions_.emplace_back(a, c);
    items_.push_back(&i);
  }
  Sync();
}

void MenuBar::Sync() {
  if (!window_) return;
  for (auto& [a, c] : actions_) a->setEnabled(!window_->isDisabled(c));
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
