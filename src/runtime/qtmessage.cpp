// Message boxes on the screen: a dialog of the window it stands over, as
// wide as its caption, with the program's button texts.

#include <QApplication>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QSpacerItem>
#include <utility>
#include <vector>

#include "runtime/message.h"
#include "runtime/qtwindow.h"
#include "runtime/screen.h"
#include "runtime/window.h"
#include "runtime/xserver.h"

namespace rt {

namespace {
// The window a message stands over: a dialog of the toolkit's that is
// open, else the innermost window on the screen, else the active one.
QWidget* overWindow() {
  if (QWidget* modal = QApplication::activeModalWidget()) return modal;
  const std::vector<Window*>& stack = Window::stack();
  for (auto it = stack.rbegin(); it != stack.rend(); ++it)
    if (QWidget* w = qtWindowWidget(**it); w && w->isVisible()) return w;
  return QApplication::activeWindow();
}

const char* buttonText(unsigned b) {
  switch (b) {
    case ButtonOk:
      return "Aceptar";
    case ButtonYes:
      return "&Sí";
    case ButtonNo:
      return "&No";
    case ButtonAbort:
      return "&Abortar";
    case ButtonRetry:
      return "&Reintentar";
    case ButtonIgnore:
      return "&Ignorar";
    case ButtonCancel:
      return "Cancelar";
    case ButtonHelp:
      return "&Ayuda";
  }
  return "Aceptar";
}
}  // namespace

unsigned showMessageBox(const MessageRequest& req, unsigned def) {
  const unsigned buttons = req.buttons ? req.buttons : ButtonOk;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return def;

  // Modal, a dialog of the window it stands over.
  QMessageBox box(overWindow());
  box.setWindowModality(Qt::ApplicationModal);
  box.setWindowTitle(QString::fromStdString(req.caption));
  // Messages carry typed values: never read them as markup.
  box.setTextFormat(Qt::PlainText);
  box.setText(QString::fromStdString(req.text));
  switch (req.icon) {
    case MessageIcon::None:
      box.setIcon(QMessageBox::NoIcon);
      break;
    case MessageIcon::Exclamation:
      box.setIcon(QMessageBox::Warning);
      break;
    case MessageIcon::Question:
      box.setIcon(QMessageBox::Question);
      break;
    case MessageIcon::Information:
      box.setIcon(QMessageBox::Information);
      break;
    case MessageIcon::Hand:
      box.setIcon(QMessageBox::Critical);
      break;
  }
  std::vector<std::pair<QPushButton*, unsigned>> map;
  for (unsigned b = 1; b <= ButtonHelp; b <<= 1) {
    if (!(buttons & b)) continue;
    QMessageBox::ButtonRole role = QMessageBox::ActionRole;
    if (b == ButtonOk || b == ButtonYes) role = QMessageBox::AcceptRole;
    if (b == ButtonNo || b == ButtonCancel || b == ButtonAbort) role = QMessageBox::RejectRole;
    QPushButton* pb = box.addButton(QString::fromUtf8(buttonText(b)), role);
    map.emplace_back(pb, b);
    if (b == def) box.setDefaultButton(pb);
  }
  // Esc answers with the cancelling button, or the only one.
  for (unsigned esc : {unsigned(ButtonCancel), unsigned(ButtonNo), unsigned(ButtonAbort)})
    if (buttons & esc) {
      for (auto& [pb, b] : map)
        if (b == esc) box.setEscapeButton(pb);
      break;
    }
  if (map.size() == 1) box.setEscapeButton(map.front().first);
  // As wide as its caption, which the window manager would cut otherwise.
  if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
    grid->addItem(new QSpacerItem(titleBarWidth(box.windowTitle()), 0, QSizePolicy::Fixed,
                                  QSizePolicy::Minimum),
                  grid->rowCount(), 0, 1, grid->columnCount());
  declareMessageBox(&box, !req.caption.empty());
  box.exec();
  for (auto& [pb, b] : map)
    if (box.clickedButton() == pb) return b;
  // Closed with Esc or the close box: the cancelling button if any.
  if (buttons & ButtonCancel) return ButtonCancel;
  if (buttons & ButtonNo) return ButtonNo;
  return def;
}

}  // namespace rt
