#include "classlib/resizer.h"

#include <QWidget>

#include "runtime/qtwindow.h"

namespace cl {

void WindowResizer::Init(WindowManager& manager, int strategy, bool fixedMinimum) {
  manager_ = &manager;
  strategy_ = strategy;
  manager.AddItem(*this);
  rt::Window& w = manager.window();
  if (!w.isOpen()) w.open();
  if (QWidget* top = rt::qtWindowWidget(w)) {
    top->adjustSize();
    QSize size = top->size().expandedTo(top->minimumSizeHint());
    if (fixedMinimum) {
      top->setMinimumSize(size);
      minimum_ = {size.width(), size.height()};
    }
  }
  SetStrategies();
}

void WindowResizer::SetStrategies() {
  if (onStrategies) onStrategies();
}

int WindowResizer::TakeEvent(const rt::Event& e) {
  if (e.event == rt::EventSized && e.control == 0) SetStrategies();
  return LevelBenign;
}

}  // namespace cl
