// Drop lists of several columns dropped down as a user drops them (Alt+Down):
// the list as wide as its columns within the screen, each column as wide as
// its heading, the widest value its rows hold and the widest text its
// picture writes, none of them scrolled out of sight.

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QEventLoop>
#include <QGuiApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>
#include <QTimer>
#include <QTreeView>
#include <QWindow>
#include <algorithm>
#include <chrono>

#include "runtime/qtwidgets.h"
#include "runtime/qtwindow.h"
#include "windows_fixture.h"

namespace apptest {

namespace {

bool dropsDown(rt::ControlKind k) {
  return k == rt::ControlKind::DropList || k == rt::ControlKind::DropCombo ||
         k == rt::ControlKind::Combo;
}

std::string text(const QString& s) { return s.toStdString(); }

// On a real X server the list comes on the screen once the server has
// shown it, for the picture to hold it.
void waitShown(QWidget* popup) {
  if (QGuiApplication::platformName() != QLatin1String("xcb")) return;
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (std::chrono::steady_clock::now() < until &&
         !(popup->windowHandle() && popup->windowHandle()->isExposed())) {
    QEventLoop loop;
    QTimer::singleShot(10, &loop, &QEventLoop::quit);
    loop.exec();
  }
  QCoreApplication::processEvents();
}

}  // namespace

std::vector<std::string> dropFaults(rt::Window& w, std::set<int>& dropped,
                                    const std::string& pictures) {
  std::vector<std::string> out;
  for (int c = 1; c <= w.controlCount(); ++c) {
    if (!dropsDown(w.kind(c)) || w.isHidden(c) || w.isDisabled(c) || dropped.count(c)) continue;
    const std::vector<rt::ListColumn>& cols = w.listColumns(c);
    auto* box = qobject_cast<QComboBox*>(rt::qtControlWidget(w, c));
    if (cols.size() < 2 || !box || box->count() == 0) continue;
    dropped.insert(c);
    const std::string at = w.controlId(c) + " dropped down: ";
    box->showPopup();
    auto* view = qobject_cast<QTreeView*>(box->view());
    QWidget* popup = box->view()->window();
    if (!view || !popup || !popup->isVisible()) {
      out.push_back(at + "no table of its columns shows");
      box->hidePopup();
      continue;
    }
    if (!pictures.empty()) {
      waitShown(popup);
      picture(w, pictures + "/" + w.procedure() + "-" + w.controlId(c).substr(1) + "-abierto.png");
    }
    if (QScreen* screen = QGuiApplication::primaryScreen();
        screen && !screen->availableGeometry().contains(popup->geometry()))
      out.push_back(at + "it passes the screen's edge");
    if (view->horizontalScrollBar()->maximum() > 0)
      out.push_back(at + "its columns scroll sideways by " +
                    std::to_string(view->horizontalScrollBar()->maximum()) + " pixels in " +
                    std::to_string(view->viewport()->width()) + " pixels");
    const QFontMetrics cells = view->fontMetrics(), heads = view->header()->fontMetrics();
    const std::vector<rt::ListRow>& rows = w.listRows(c);
    for (std::size_t i = 0; i < cols.size(); ++i) {
      const int column = static_cast<int>(i);
      const int width = view->header()->sectionSize(column);
      const int right = view->header()->sectionViewportPosition(column) + width;
      if (right > view->viewport()->width())
        out.push_back(at + "column \"" + cols[i].header + "\" ends at " + std::to_string(right) +
                      " of " + std::to_string(view->viewport()->width()) + " pixels");
      if (width < heads.horizontalAdvance(QString::fromStdString(cols[i].header)) + 6)
        out.push_back(at + "heading \"" + cols[i].header + "\" is cut");
      // Its widest value, and the widest its picture may bring.
      QString widest;
      for (const rt::ListRow& row : rows)
        if (i < row.size())
          if (const QString t = QString::fromStdString(row[i].text).trimmed();
              cells.horizontalAdvance(t) > cells.horizontalAdvance(widest))
            widest = t;
      if (width < cells.horizontalAdvance(widest) + 6)
        out.push_back(at + "\"" + text(widest) + "\" is cut in column \"" + cols[i].header +
                      "\" (" + std::to_string(width) + " pixels)");
      if (const int most = rt::qtw::widestText(cols[i].picture, cells); width < most)
        out.push_back(at + "column \"" + cols[i].header + "\" is " + std::to_string(width) +
                      " pixels, not the " + std::to_string(most) + " its picture " +
                      cols[i].picture + " writes");
    }
    box->hidePopup();
  }
  return out;
}

}  // namespace apptest
