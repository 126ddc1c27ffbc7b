// The print preview on screen: maximised, its zoom in per cent, its page
// buttons, the page clear of the scroll bar.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "classlib/printpreview.h"
#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "testutil/qtapp.h"

namespace {

TEST(PrintPreview, OpensMaximisedAtOneHundredPerCent) {
  testutil::app();
  cl::ReportDocument doc;
  doc.pages = {cl::ReportPage{}, cl::ReportPage{}};
  cl::PrintPreview preview;
  preview.title = "Cargas";
  rt::TestDriver d;
  d.wait("PrintPreview")
      .expect("value", "?Zoom", "100 %")
      .check([](rt::Window& w) {
        QWidget* top = rt::qtWindowWidget(w);
        EXPECT_TRUE(top->isMaximized());
        EXPECT_EQ(top->frameGeometry().width(),
                  QGuiApplication::primaryScreen()->availableGeometry().width());
      })
      .set("?Zoom", "50 %")
      .expect("value", "?Zoom", "50 %")
      .press("?Close");
  ASSERT_TRUE(d.run([&] { preview.Display(doc); })) << d.error();
}

// The page buttons show arrows, not letters; a page sized to the window
// ends left of the vertical scroll bar, which holds its room. Before, "Ancho de página" measured the room before the bar came
// and the page's right edge went under it.
TEST(PrintPreview, PageButtonsShowArrowsAndThePageClearsTheScrollBar) {
  testutil::app();
  cl::ReportDocument doc;
  doc.pages = {cl::ReportPage{}, cl::ReportPage{}};
  cl::PrintPreview preview;
  auto pageClearsTheBar = [](rt::Window& w) {
    QCoreApplication::processEvents();
    auto* scroll = rt::qtControlWidget(w, w.control("?PAGE"))->findChild<QScrollArea*>();
    ASSERT_TRUE(scroll && scroll->widget());
    EXPECT_LE(scroll->widget()->geometry().right(), scroll->viewport()->width());
    EXPECT_TRUE(scroll->verticalScrollBar()->isVisible());
  };
  rt::TestDriver d;
  d.wait("PrintPreview")
      .check([](rt::Window& w) {
        for (const char* id : {"?First", "?Prior", "?Next", "?Last"}) {
          auto* b = qobject_cast<QAbstractButton*>(rt::qtControlWidget(w, w.control(id)));
          ASSERT_TRUE(b) << id;
          EXPECT_TRUE(b->text().isEmpty()) << id;
          EXPECT_FALSE(b->icon().isNull()) << id;
        }
      })
      .set("?Zoom", "Ancho de página")
      .check(pageClearsTheBar)
      .set("?Zoom", "Página completa")
      .check(pageClearsTheBar)
      .press("?Close");
  ASSERT_TRUE(d.run([&] { preview.Display(doc); })) << d.error();
}

}  // namespace
