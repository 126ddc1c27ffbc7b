#include "classlib/resizer.h"

#include <QLayout>
#include <QWidget>

#include "runtime/qtwindow.h"

namespace cl {

void WindowResizer::Init(WindowManager& manager, int strategy, bool fixedMinimum) {
  manager_ = &manager;
  strategy_ = strategy;
  manager.AddItem(*this);
  rt::Window& w = manager.window();
  if (!w.isOpen()) w.open();
  fixedMinimum_ = fixedMinimum;
  keepMinimum();
  SetStrategies();
}

void WindowResizer::keepMinimum() {
  if (!fixedMinimum_ || !manager_) return;
  if (QWidget* top = rt::qtWindowWidget(manager_->window())) {
    if (top->layout()) top->layout()->activate();
    // The size the window was given to fit the screen; before it is shown,
    // what its controls ask.
    QSize size = top->isVisible() ? top->size() : top->size().expandedTo(top->sizeHint());
    top->setMinimumSize(size);
    minimum_ = {size.width(), size.height()};
  }
}

void WindowResizer::SetStrategies() {
  if (onStrategies) onStrategies();
}

int WindowResizer::TakeEvent(const rt::Event& e) {
  // The window is on screen at its opening size once it opened.
  if (e.event == rt::EventOpenWindow && !opened_) {
    opened_ = true;
    keepMinimum();
  }
  if (e.event == rt::EventSized && e.control == 0) SetStrategies();
  return LevelBenign;
}

}  // namespace cl
