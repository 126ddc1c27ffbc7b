// The focus and the keys of a window on screen: which control a widget
// belongs to, the focus moved to a control, and keys from the keyboard and
// the test driver turned into the runtime's key codes.
#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>

#include "runtime/qtwidgets.h"
#include "runtime/qtwindow.h"

namespace rt {

using namespace qtw;

// ---------------------------------------------------------------------------
// Focus

int QtWindow::controlOf(QWidget* w) const {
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
// The status text of a control: its own, else its tip.
void showStatus(QWidget* window, const Window& model, int c) {
  auto* top = static_cast<TopWidget*>(window);
  if (!top || !top->status || !c) return;
  std::string msg = model.prop(c, Prop::Msg).toText();
  top->focusText = QString::fromStdString(msg.empty() ? model.prop(c, Prop::Tip).toText() : msg);
  top->status->setText(top->focusText);
}
}  // namespace

void QtWindow::focusChanged(QWidget* old, QWidget* now) {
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
  if (c && model_.kind(c) != ControlKind::Sheet) model_.screenFocus(c);
}

void QtWindow::focus(int c, bool wholeText) {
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
  if (!wholeText) return;
  // As Tab does: what is typed next replaces the text.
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

int QtWindow::keyCodeOf(int key, Qt::KeyboardModifiers m) {
  int vk = 0;
  if (key >= Qt::Key_A && key <= Qt::Key_Z)
    vk = 'A' + (key - Qt::Key_A);
  else if (key >= Qt::Key_0 && key <= Qt::Key_9)
    vk = '0' + (key - Qt::Key_0);
  else if (key >= Qt::Key_F1 && key <= Qt::Key_F12)
    vk = KeyF1 + (key - Qt::Key_F1);
  else {
    switch (key) {
      case Qt::Key_Return:
      case Qt::Key_Enter:
        vk = KeyEnter;
        break;
      case Qt::Key_Tab:
        vk = KeyTab;
        break;
      case Qt::Key_Backtab:
        vk = KeyTab;
        m |= Qt::ShiftModifier;
        break;
      case Qt::Key_Escape:
        vk = KeyEsc;
        break;
      case Qt::Key_Space:
        vk = KeySpace;
        break;
      case Qt::Key_Backspace:
        vk = KeyBackspace;
        break;
      case Qt::Key_PageUp:
        vk = KeyPageUp;
        break;
      case Qt::Key_PageDown:
        vk = KeyPageDown;
        break;
      case Qt::Key_End:
        vk = KeyEnd;
        break;
      case Qt::Key_Home:
        vk = KeyHome;
        break;
      case Qt::Key_Left:
        vk = KeyLeft;
        break;
      case Qt::Key_Up:
        vk = KeyUp;
        break;
      case Qt::Key_Right:
        vk = KeyRight;
        break;
      case Qt::Key_Down:
        vk = KeyDown;
        break;
      case Qt::Key_Insert:
        vk = KeyInsert;
        break;
      case Qt::Key_Delete:
        vk = KeyDelete;
        break;
      case Qt::Key_Apostrophe:
        vk = KeyQuote;
        break;
      case Qt::Key_Shift:
        vk = KeyShiftOnly;
        break;
      default:
        return 0;
    }
  }
  if (m & Qt::ShiftModifier) vk += KeyShift;
  if (m & Qt::ControlModifier) vk += KeyCtrl;
  if (m & Qt::AltModifier) vk += KeyAlt;
  return vk;
}

}  // namespace rt

// Qt's own entry for key events from the window system (shortcuts first,
// then the focus widget), declared here as Qt's test library declares it.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* w, QEvent::Type t, int k, Qt::KeyboardModifiers mods,
                                    const QString& text, bool autorep, ushort count);

namespace rt {

bool QtWindow::sendKey(int keyCode, const std::string& character) {
  QWindow* win = top_ ? top_->windowHandle() : nullptr;
  if (!win) return false;
  int vk = keyCode & 0xFF;
  Qt::KeyboardModifiers m;
  if (keyCode & KeyShift) m |= Qt::ShiftModifier;
  if (keyCode & KeyCtrl) m |= Qt::ControlModifier;
  if (keyCode & KeyAlt) m |= Qt::AltModifier;
  QString text = qs(character);
  int key = 0;
  if (vk >= 'A' && vk <= 'Z') {
    key = Qt::Key_A + (vk - 'A');
    if (text.isEmpty() && !(m & (Qt::ControlModifier | Qt::AltModifier)))
      text = QChar((m & Qt::ShiftModifier) ? vk : vk + 32);
  } else if (vk >= '0' && vk <= '9') {
    key = Qt::Key_0 + (vk - '0');
    if (text.isEmpty() && !(m & (Qt::ControlModifier | Qt::AltModifier))) text = QChar(vk);
  } else if (vk >= KeyF1 && vk <= KeyF1 + 11) {
    key = Qt::Key_F1 + (vk - KeyF1);
  } else if (keyCode == 0 && !text.isEmpty()) {
    // A character with no key of its own (ñ, é, a sign).
    key = text.at(0).toUpper().unicode();
  } else {
    static const std::pair<int, int> keys[] = {
        {KeyEnter, Qt::Key_Return},
        {KeyTab, Qt::Key_Tab},
        {KeyEsc, Qt::Key_Escape},
        {KeySpace, Qt::Key_Space},
        {KeyBackspace, Qt::Key_Backspace},
        {KeyPageUp, Qt::Key_PageUp},
        {KeyPageDown, Qt::Key_PageDown},
        {KeyEnd, Qt::Key_End},
        {KeyHome, Qt::Key_Home},
        {KeyLeft, Qt::Key_Left},
        {KeyUp, Qt::Key_Up},
        {KeyRight, Qt::Key_Right},
        {KeyDown, Qt::Key_Down},
        {KeyInsert, Qt::Key_Insert},
        {KeyDelete, Qt::Key_Delete},
        {KeyQuote, Qt::Key_Apostrophe},
        {KeyShiftOnly, Qt::Key_Shift},
    };
    for (auto [v, k] : keys)
      if (v == vk) key = k;
    if (!key) return false;
    if (key == Qt::Key_Tab && (m & Qt::ShiftModifier)) key = Qt::Key_Backtab;
    if (text.isEmpty() && !(m & (Qt::ControlModifier | Qt::AltModifier))) {
      if (key == Qt::Key_Return) text = QStringLiteral("\r");
      if (key == Qt::Key_Tab) text = QStringLiteral("\t");
      if (key == Qt::Key_Space) text = QStringLiteral(" ");
      if (key == Qt::Key_Escape) text = QString(QChar(27));
      if (key == Qt::Key_Backspace) text = QString(QChar(8));
    }
  }
  QPointer<QWindow> alive(win);
  qt_handleKeyEvent(win, QEvent::KeyPress, key, m, text, false, 1);
  if (alive) qt_handleKeyEvent(win, QEvent::KeyRelease, key, m, text, false, 1);
  return true;
}

bool QtWindow::eventFilter(QObject* watched, QEvent* event) {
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
