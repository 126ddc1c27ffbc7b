#include "runtime/qtplacement.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

#include "runtime/xserver.h"

namespace rt {

void Placement::attach(QWidget* top, bool resizable) {
  top_ = top;
  resizable_ = resizable;
}

void Placement::showOffScreen() {
  pending_ = true;
  top_->setAttribute(Qt::WA_DontShowOnScreen, true);
  top_->show();
}

bool Placement::onScreen() const { return top_ && top_->isVisible() && !pending_; }

void Placement::place(bool maximize) {
  pending_ = false;
  top_->hide();
  top_->setAttribute(Qt::WA_DontShowOnScreen, false);
  if (maximize && !placed_) {
    // The whole screen also where nothing maximises windows.
    if (QScreen* s = QGuiApplication::primaryScreen()) top_->setGeometry(s->availableGeometry());
    top_->setWindowState(top_->windowState() | Qt::WindowMaximized);
  } else if (!top_->isMaximized() && !top_->isMinimized() && !userPlaced_) {
    // Placed once, for the frame the window manager says it will give.
    if (!placed_) frameToCome_ = frameToCome(top_.data());
    placeOverOpener(top_->size());
  }
  placed_ = true;
}

void Placement::show() {
  top_->show();
  if (QWindow* handle = top_->windowHandle(); handle && handle != watched_) {
    watched_ = handle;
    handle->installEventFilter(this);
  }
  framed();
  top_->raise();
  top_->activateWindow();
}

void Placement::hidden() {
  pending_ = false;
  waiting_.reset();
}

bool Placement::eventFilter(QObject*, QEvent* event) {
  if (event->type() == QEvent::Expose) framed();
  return false;
}

void Placement::placeOverOpener(QSize size) {
  QScreen* screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // Placed for the size the toolkit gives it: a size asked for before its
  // layout grew is held to the window's least size, and centred as that.
  size = size.expandedTo(top_->minimumSize()).boundedTo(top_->maximumSize());
  const QRect room = screen->availableGeometry();
  const QRect over = opener_ && opener_->onScreen() ? opener_->frameOnScreen() : room;
  QMargins frame = frameMargins();
  if (frame.isNull()) frame = frameToCome_ ? *frameToCome_ : frameSeen(!resizable_);
  placedWith_ = frame;
  const QSize whole = size.grownBy(frame);
  QPoint at = over.center() - QPoint(whole.width() / 2, whole.height() / 2);
  at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() + 1 - whole.width())));
  at.setY(std::clamp(at.y(), room.top(), std::max(room.top(), room.bottom() + 1 - whole.height())));
  // The window's own place, inside the frame: where the window manager puts
  // it whether it has framed the window yet or not.
  const QPoint inside = at + QPoint(frame.left(), frame.top());
  placedAt_.push_back(inside);
  lastPlaced_ = QRect(inside, size);
  top_->setGeometry(lastPlaced_);
}

QMargins Placement::frameMargins() const {
  QWindow* handle = top_->windowHandle();
  return handle && onScreen() ? handle->frameMargins() : QMargins();
}

QRect Placement::frameOnScreen() const {
  // Not yet framed: the frame it was placed for.
  QMargins frame = frameMargins();
  if (frame.isNull())
    frame = placedWith_ ? *placedWith_ : frameToCome_ ? *frameToCome_ : frameSeen(!resizable_);
  return top_->geometry().marginsAdded(frame);
}

QMargins& Placement::frameSeen(bool fixed) {
  // Before any window is framed: a title bar and borders, and under a
  // window the user may resize, a handle.
  static QMargins frame[2] = {{4, 30, 4, 8}, {4, 30, 4, 4}};
  return frame[fixed];
}

bool Placement::framedNow() const {
  QWindow* handle = top_ ? top_->windowHandle() : nullptr;
  return handle && onScreen() && handle->isExposed();
}

void Placement::framed() {
  if (!framedNow() || top_->isMaximized() || top_->isMinimized()) return;
  const QPoint now = top_->geometry().topLeft();
  const bool ours = std::find(placedAt_.begin(), placedAt_.end(), now) != placedAt_.end();
  const QMargins frame = frameMargins();
  if (placed_ && !ours && !userPlaced_) {
    // Elsewhere than the window put itself: before it stood where it was
    // placed, the window manager's doing, placed again; after, the user's.
    if (!settled_ && corrections_ < 3) {
      ++corrections_;
      top_->setGeometry(lastPlaced_);
      return;
    }
    userPlaced_ = true;
  }
  if (ours && !frame.isNull() && (!placedWith_ || frame == *placedWith_)) settled_ = true;
  if (waiting_) {
    const QSize size = *waiting_;
    waiting_.reset();
    resizeTo(size);
    return;
  }
  if (!placedWith_) return;
  if (frame.isNull()) return;  // no window manager
  frameSeen(!resizable_) = frame;
  // Placed for another frame: once more for this one.
  if (frame != *placedWith_ && !userPlaced_) placeOverOpener(top_->size());
  placedWith_.reset();
}

QSize Placement::size() const { return waiting_ ? *waiting_ : top_->size(); }

void Placement::resizeTo(QSize size) {
  // A dialog frame, and a window with nothing that grows (no list, no
  // region), keeps the size the window gives it: the user does not resize
  // it, and the window manager draws it no handle.
  const bool fixed = !resizable_;
  if (!onScreen() || top_->isMaximized() || top_->isMinimized()) {
    if (fixed)
      top_->setFixedSize(size);
    else
      top_->resize(size);
    return;
  }
  // A window manager still framing the window would answer later with the
  // size and place it framed: the window waits for it.
  if (!framedNow()) {
    waiting_ = size;
    return;
  }
  // A fixed size changes with no range of sizes ever offered to the window
  // manager (one that resizes a window in such a range keeps its handle
  // under it): the least size grows where the new one is larger, the
  // largest takes the new one, then the least.
  if (fixed) {
    top_->setMinimumSize(top_->minimumSize().expandedTo(size));
    top_->setMaximumSize(size);
    top_->setMinimumSize(size);
  }
  // Its place for that size.
  if (userPlaced_)
    top_->setGeometry(QRect(top_->geometry().topLeft(), size));
  else
    placeOverOpener(size);
}

}  // namespace rt
