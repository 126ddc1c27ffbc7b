// How a list's columns share its width as the window is resized: the room
// beyond them to the widest text column, less room taken in proportion down
// to each column's heading and digits, and only then a sideways bar; the
// sort arrow on its heading whenever the columns come.

#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTreeWidget>

#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "runtime/window.h"
#include "testutil/qtapp.h"

namespace {

// A plain window of one list and its close button.
rt::WindowDecl aListWindow() {
  rt::WindowDecl d;
  d.dialog = false;
  d.controls = {rt::list("?List"), rt::button("?Close", "Volver")};
  return d;
}

TEST(ListColumns, ShareTheListsWidthAsTheWindowIsResized) {
  testutil::app();
  rt::Window w(aListWindow());
  const int list = w.control("?List");
  w.setListColumns(list, {{"Folio", 45, "@n_5", 'R'},
                          {"Descripción", 200, "@s40"},
                          {"Fecha", 60, "@d6", 'R'},
                          {"Importe", 60, "@n12.2", 'R'}});
  w.setListRows(list, {{{"1"}, {"Uno"}, {"01/07/2014"}, {"1,234.00"}}});
  w.open();
  auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, list));
  ASSERT_NE(tree, nullptr);
  QWidget* top = rt::qtWindowWidget(w);
  QHeaderView* h = tree->header();
  auto declared = [&w](int dlu) { return static_cast<int>(dlu * w.dluX() + 0.5); };
  const int digits = tree->fontMetrics().horizontalAdvance("1,234.00");

  struct Case {
    int width;      // of the window
    bool sideways;  // the list scrolls its columns
  };
  const int opened = top->width();
  for (Case c : {Case{opened + 300, false}, Case{opened, false}, Case{opened * 2 / 3, false},
                 Case{opened / 3, true}}) {
    SCOPED_TRACE("window " + std::to_string(c.width));
    top->resize(c.width, top->height());
    const int room = tree->viewport()->width();
    EXPECT_EQ(tree->horizontalScrollBar()->maximum() > 0, c.sideways);
    if (!c.sideways) {
      EXPECT_EQ(h->length(), room) << "the columns end at the list's edge";
    }
    // Each column keeps its heading and its digits whole.
    for (int i = 0; i < 4; ++i) {
      QString heading = tree->headerItem()->text(i);
      EXPECT_GE(h->sectionSize(i), h->fontMetrics().horizontalAdvance(heading) + 6) << i;
    }
    EXPECT_GE(h->sectionSize(3), digits + 4);
    if (room >= declared(45 + 200 + 60 + 60)) {
      // The room beyond the columns goes to the description alone.
      EXPECT_EQ(h->sectionSize(0), declared(45));
      EXPECT_EQ(h->sectionSize(3), declared(60));
      EXPECT_GE(h->sectionSize(1), declared(200));
    }
  }
  w.close();
}

// A column of times, dates or numbers declared narrower than what its
// picture writes is widened to show it whole.
TEST(ListColumns, ANumberDateOrTimeColumnShowsItsWidestValueWhole) {
  testutil::app();
  rt::Window w(aListWindow());
  const int list = w.control("?List");
  struct Case {
    rt::ListColumn column;
    const char* widest;
  };
  const Case cases[] = {
      {{"H", 20, "@t1", 'L', 2}, "12:00"},
      {{"F", 30, "@d6", 'R'}, "28/12/2088"},
      {{"Id", 20, "@n_10", 'R'}, "8888888888"},
      {{"Importe", 30, "@n-14.2", 'R'}, "-88,888,888.88"},
  };
  std::vector<rt::ListColumn> columns;
  for (const Case& c : cases) columns.push_back(c.column);
  w.setListColumns(list, columns);
  w.open();
  auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, list));
  ASSERT_NE(tree, nullptr);
  for (int i = 0; i < static_cast<int>(std::size(cases)); ++i) {
    QString text = QString::fromLatin1(cases[i].widest);
    if (cases[i].column.align == 'L') text.prepend(' ');
    EXPECT_GE(tree->header()->sectionSize(i), tree->fontMetrics().horizontalAdvance(text) + 8)
        << cases[i].column.picture;
  }
  w.close();
}

// The sort arrow set before the list has its columns stays on its heading
// when they come.
TEST(ListColumns, TheSortArrowStaysOnItsHeadingWhenTheColumnsAreSet) {
  testutil::app();
  rt::Window w(aListWindow());
  const int list = w.control("?List");
  w.open();
  w.setSortMark(list, 2, false);
  w.setListColumns(list,
                   {{"Folio", 45, "@n_5", 'R'}, {"Código", 40, "@s10"}, {"Nombre", 80, "@s30"}});
  auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, list));
  ASSERT_NE(tree, nullptr);
  EXPECT_TRUE(tree->header()->isSortIndicatorShown());
  EXPECT_EQ(tree->header()->sortIndicatorSection(), 1);
  w.close();
}

// A click on a heading sorts up, a second click on it down, and the arrow
// points the way the rows run: up for an ascending sort, down for a
// descending one. (Qt hands its style an arrow pointing down for what it
// calls Qt::AscendingOrder.) The handler marks the list as the class
// library's sort header does.
TEST(ListColumns, TheSortArrowPointsTheWayTheClickSorted) {
  testutil::app();
  rt::WindowDecl d = aListWindow();
  d.procedure = "Orden";
  rt::Window w(d);
  const int list = w.control("?List");
  w.setListColumns(list,
                   {{"Folio", 45, "@n_5", 'R'}, {"Código", 40, "@s10"}, {"Nombre", 80, "@s30"}});
  int column = 0;
  bool descending = false;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventHeaderPressed) {
      const int clicked = win.headerColumn(list);
      descending = clicked == column && !descending;
      column = clicked;
      win.setSortMark(list, column, descending);
    }
    if (e.event == rt::EventAccepted && e.control == win.control("?Close")) win.close();
    return false;
  });
  auto click = [](rt::Window& win, int section) {
    auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(win, win.control("?List")));
    ASSERT_NE(tree, nullptr);
    QHeaderView* h = tree->header();
    const QPoint at(h->sectionViewportPosition(section) + h->sectionSize(section) / 2,
                    h->height() / 2);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(t, at, h->viewport()->mapToGlobal(at), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(h->viewport(), &e);
    }
  };
  enum Arrow { Up, Down };
  auto arrow = [](rt::Window& win, int section, Arrow way) {
    auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(win, win.control("?List")));
    ASSERT_NE(tree, nullptr);
    QHeaderView* h = tree->header();
    EXPECT_TRUE(h->isSortIndicatorShown());
    EXPECT_EQ(h->sortIndicatorSection(), section);
    EXPECT_EQ(h->sortIndicatorOrder(), way == Up ? Qt::DescendingOrder : Qt::AscendingOrder);
  };
  rt::TestDriver drv;
  drv.wait("Orden")
      .check([&](rt::Window& win) { click(win, 1); })
      .check([&](rt::Window& win) {
        EXPECT_EQ(column, 2);
        EXPECT_FALSE(descending);
        arrow(win, 1, Up);
        click(win, 1);
      })
      .check([&](rt::Window& win) {
        EXPECT_TRUE(descending);
        arrow(win, 1, Down);
        click(win, 2);
      })
      .check([&](rt::Window& win) { arrow(win, 2, Up); })
      .press("?Close");
  ASSERT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
}

}  // namespace
