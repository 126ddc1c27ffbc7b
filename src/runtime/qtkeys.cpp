// The focus and the keys of a window on screen: which control a widget
// belongs to, the focus moved to a control, and keys from the keyboard and
// the test driver turned into the runtime's key codes.
#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QShortcutEvent>
#include <QWindow>

#include "runtime/qtscreen.h"
#include "runtime/qtwidgets.h"

namespace rt {

using namespace qtw;

// ---------------------------------------------------------------------------
// Focus

int QtScreen::controlOf(QWidget* w) const {
  for (; w && w != top_; w = w->parentWidget()) {
    for (std::size_t i = 0; i < slots_.size(); ++i)
      if (slots_[i].widget == w) {
        int c = static_cast<int>(i) + 1;
        ControlKind k = model_.kind(c);
        // Inside a box or a page: not the box itself.
        if (k == ControlKind::Group || k == ControlKind::Option || k == ControlKind::Tab ||
            k == ControlKind::Region)
          return 0;
        return c;
      }
  }
  return 0;
}

namespace {
// The toolkit's reasons as the window's: the mouse and access keys are the
// user's own ways in; a window made active again gives back its focus.
FocusReason reasonOf(Qt::FocusReason r) {
  switch (r) {
    case Qt::MouseFocusReason:
      return FocusReason::Click;
    case Qt::ShortcutFocusReason:
      return FocusReason::AccessKey;
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
      return FocusReason::Keyboard;
    case Qt::ActiveWindowFocusReason:
      return FocusReason::Returned;
    default:
      return FocusReason::Program;
  }
}

// The status text of a control: its own, else its tip.
void showStatus(QWidget* window, const Window& model, int c) {
  auto* top = static_cast<TopWidget*>(window);
  if (!top || !top->status || !c) return;
  std::string msg = model.prop(c, Prop::Msg).toText();
  top->focusText = QString::fromStdString(msg.empty() ? model.prop(c, Prop::Tip).toText() : msg);
  top->status->setText(top->focusText);
}
}  // namespace

void QtScreen::focusChanged(QWidget* old, QWidget* now) {
  if (!now || !top_ || now->window() != top_) return;
  // The user left the cell editor for another place of this window.
  if (old && old == cellEditor_.data() && now != old && editorList_ && !quiet_)
    model_.screenCellEditorLeft();
  int c = controlOf(now);
  if (!focusMark_) {
    auto* mark = new FocusMark;
    mark->setObjectName(QStringLiteral("focusMark"));
    focusMark_ = mark;
  }
  static_cast<FocusMark*>(focusMark_.data())->follow(c ? controlWidget(c) : nullptr);
  showStatus(top_.data(), model_, c);
  if (c && model_.kind(c) != ControlKind::Sheet) model_.screenFocus(c, reasonOf(arrival_));
}

void QtScreen::focus(int c, FocusReason why) {
  QWidget* w = controlWidget(c);
  if (!w) return;
  // Controls on another page bring their page forward.
  for (int p = model_.parentOf(c); p; p = model_.parentOf(p)) {
    if (model_.kind(p) != ControlKind::Tab) continue;
    int sheet = model_.parentOf(p);
    auto* tabs = tabsOf(controlWidget(sheet));
    if (tabs && slots_[p - 1].tabIndex >= 0 && tabs->currentIndex() != slots_[p - 1].tabIndex) {
      ++quiet_;
      tabs->setCurrentIndex(slots_[p - 1].tabIndex);
      --quiet_;
    }
  }
  w->setFocus(Qt::OtherFocusReason);
  if (selectsWholeText(why)) selectWholeText(c);
}

void QtScreen::selectWholeText(int c) {
  QWidget* w = controlWidget(c);
  if (!w) return;
  switch (model_.kind(c)) {
    case ControlKind::Entry:
      static_cast<QLineEdit*>(w)->selectAll();
      break;
    case ControlKind::Spin:
      static_cast<SpinBox*>(w)->selectAll();
      break;
    case ControlKind::DropCombo:
    case ControlKind::Combo:
      if (QLineEdit* e = static_cast<QComboBox*>(w)->lineEdit()) e->selectAll();
      break;
    default:
      break;
  }
}

}  // namespace rt

// Qt's own entry for key events from the window system (shortcuts first,
// then the focus widget), declared here as Qt's test library declares it.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace rt {

bool QtScreen::sendKey(int keyCode, const std::string& character) {
  QWindow* win = top_ ? top_->windowHandle() : nullptr;
  if (!win) return false;
  int vk = keyCode & 0xFF;
  Qt::KeyboardModifiers m;
  if (keyCode & KeyShift) m |= Qt::ShiftModifier;
  if (keyCode & KeyCtrl) m |= Qt::ControlModifier;
  if (keyCode & KeyAlt) m |= Qt::AltModifier;
  QString text = qs(character);
  bool plain = !(m & (Qt::ControlModifier | Qt::AltModifier));
  int key = 0;
  if (keyCode == 0 && !text.isEmpty()) {
    // A character with no key of its own (ñ, é, a sign).
    key = text.at(0).toUpper().unicode();
  } else {
    key = toolkitKey(vk);
    if (!key) return false;
    if (key == Qt::Key_Tab && (m & Qt::ShiftModifier)) key = Qt::Key_Backtab;
    if (text.isEmpty() && plain) {
      std::string typed = characterOfKey(keyCode);
      text = qs(typed.empty() ? toolkitText(vk) : typed);
    }
  }
  QPointer<QWindow> alive(win);
  qt_handleKeyEvent(win, QEvent::KeyPress, key, m, text, false, 1);
  if (alive) qt_handleKeyEvent(win, QEvent::KeyRelease, key, m, text, false, 1);
  return true;
}

bool QtScreen::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::FocusIn) {
    arrival_ = static_cast<QFocusEvent*>(event)->reason();
    return false;
  }
  if (event->type() == QEvent::Shortcut) {
    // A button's access key presses it at once (the toolkit would after a
    // tenth of a second), through the same path as a click.
    auto* b = qobject_cast<QAbstractButton*>(watched);
    auto* se = static_cast<QShortcutEvent*>(event);
    if (!b || !top_ || b->window() != top_ || se->isAmbiguous() || se->key() != b->shortcut())
      return false;
    b->click();
    return true;
  }
  if (event->type() != QEvent::KeyPress || !top_) return false;
  auto* w = qobject_cast<QWidget*>(watched);
  if (!w || w->window() != top_) return false;
  QWidget* focusWidget = QApplication::focusWidget();
  if (focusWidget ? w != focusWidget : w != top_) return false;
  auto* ke = static_cast<QKeyEvent*>(event);
  int code = keyCodeOf(ke->key(), ke->modifiers());
  if (!code) return false;
  std::string ch;
  if (!(ke->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && !ke->text().isEmpty() &&
      ke->text().at(0).isPrint())
    ch = ss(ke->text());
  return model_.screenKey(code, ch);
}

}  // namespace rt
