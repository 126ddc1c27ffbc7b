// The print preview on screen: maximised, its zoom in per cent.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QScreen>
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

}  // namespace
