#pragma once
// The main window's menu bar. Each item is a button of the window (so that
// it has a control number, a disabled state and its accepted event, and the
// test driver can press it), kept out of sight; the bar shows the items as
// menus and presses the item's button when one is chosen. Each menu title
// has an access key of its own among its neighbours (Alt with it opens the
// menu).

#include <QMenuBar>
#include <QObject>
#include <QPointer>
#include <string>
#include <utility>
#include <vector>

#include "runtime/window.h"
#include "shell/menus.h"

class QAction;
class QMenu;

namespace shell {

// The item buttons, in a group of their own that takes no room.
std::vector<rt::ControlDecl> menuItemControls(const std::vector<MenuItem>& items,
                                              const std::string& groupId);

class MenuBar : public QObject {
  Q_OBJECT
 public:
  // Over the window's screen, once the window is open: hides the item
  // buttons' group and shows the bar above the window's controls.
  void Build(rt::Window& w, const std::vector<MenuItem>& items, const std::string& groupId);
  // The bar's items enabled as their buttons are; a sub-menu whose items
  // are all disabled is disabled too.
  void Sync();
  // The bar's action of an item (tests); nullptr when none.
  QAction* action(const MenuItem& item) const;
  QMenuBar* bar() const { return bar_; }

 private:
  rt::Window* window_ = nullptr;
  QPointer<QMenuBar> bar_;
  std::vector<std::pair<QAction*, int>> actions_;
  std::vector<const MenuItem*> items_;
  std::vector<QMenu*> subMenus_;
};

}  // namespace shell
