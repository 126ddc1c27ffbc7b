// The process manager: the records to expect are counted before the pass
// (filter and range applied), and the progress is the share taken.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>
#include <QWidget>

#include "classlib/processmanager.h"
#include "classlib/reportmanager.h"
#include "classlib/scrollstep.h"
#include "classlib/viewmanager.h"
#include "managers_fixture.h"
#include "runtime/qtwindow.h"
#include "runtime/window.h"
#include "testutil/qtapp.h"

namespace {

// Gives each test an open table of five records, three of them with ESTATUS "A". The record buffer
// uni is bound to the table definition, so tests read the current record from uni after each
// Next().
class ReportProcessTest : public mt::ManagersTest {
 protected:
  void SetUp() override {
    ManagersTest::SetUp();
    def = mt::table("unidades", "uni.tps", &uni);
    cl::FileManager& fm = add(def);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    // The codes are inserted out of order on purpose: a pass that ignored the sort key would give
    // U04, U03, U02 for status "A" instead of U02, U03, U04.
    const char* rows[][2] = {{"U04", "A"}, {"U01", "B"}, {"U03", "A"}, {"U02", "A"}, {"U05", "B"}};
    for (auto& r : rows) {
      fm.PrimeRecord();
      uni.CODIGO = r[0];
      uni.ESTATUS = r[1];
      ASSERT_EQ(fm.Insert(), cl::LevelBenign);
    }
  }
  void TearDown() override {
    // The table is closed before the base class takes down what its own SetUp prepared, the
    // reverse of the order of setting up.
    cl::access(def).Close();
    ManagersTest::TearDown();
  }

  mt::Vehicle uni;
  rt::TableDef def;
};

TEST_F(ReportProcessTest, ProgressIsTheShareOfTheRecordsExpected) {
  cl::ViewManager view(cl::access(def));
  view.AddSortOrder(&uni.KeyCodigo);
  // The filter has to be in place before p.Open(), because the expected count is already checked
  // right after it.
  ASSERT_EQ(view.SetFilter("UNI:ESTATUS = 'A'"), cl::LevelBenign);
  rt::Window w(cl::progressWindow("Probe"));
  int pct = w.control("?PROGRESS:PCTTEXT"), bar = w.control("?PROGRESS:THERMOMETER");
  cl::ProcessManager p;
  p.Init(view, &cl::relate(def));
  p.SetProgressControls(w, pct, bar);
  ASSERT_EQ(p.Open(), cl::LevelBenign);
  EXPECT_EQ(p.expected(), 3);
  // Opening alone must show zero, before any record is read.
  EXPECT_EQ(w.prop(pct, rt::Prop::Text).toText(), "0% Completo");
  std::vector<std::string> codes, shown;
  // Next() brings the record into uni and TakeRecord() moves the progress on, so the text is read
  // after TakeRecord().
  while (p.Next() == cl::LevelBenign) {
    codes.push_back(uni.CODIGO.get());
    p.TakeRecord();
    shown.push_back(w.prop(pct, rt::Prop::Text).toText());
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"U02", "U03", "U04"})) << "in key order";
  // Shares are cut, not rounded: 2 of 3 is 66.67 and shows as 66. The last record gives exactly
  // 100.
  EXPECT_EQ(shown, (std::vector<std::string>{"33% Completo", "66% Completo", "100% Completo"}));
  EXPECT_EQ(w.prop(bar, rt::Prop::Progress).toInt(), 100);
  EXPECT_EQ(p.done(), 3);
  p.Close();
}

// The progress window holds its widest text, "100% Completo", and paints
// its percentage with its bar: the screen never shows the bar ahead of the
// text. (It showed "66% Complet" beside a full bar.)
TEST_F(ReportProcessTest, TheProgressWindowShowsItsTextWholeAndInStepWithItsBar) {
  testutil::app();
  cl::ViewManager view(cl::access(def));
  view.AddSortOrder(&uni.KeyCodigo);
  ASSERT_EQ(view.SetFilter("UNI:ESTATUS = 'A'"), cl::LevelBenign);
  rt::Window w(cl::progressWindow("Probe"));
  const int pct = w.control("?PROGRESS:PCTTEXT"), bar = w.control("?PROGRESS:THERMOMETER");
  cl::ProcessManager p;
  p.Init(view, &cl::relate(def));
  p.SetProgressControls(w, pct, bar);
  w.open();
  ASSERT_EQ(p.Open(), cl::LevelBenign);
  // Painting the 0% state first gives the loop a settled picture to compare its first step with.
  w.screen()->flush();
  QWidget* top = rt::qtWindowWidget(w);
  QWidget* text = rt::qtControlWidget(w, pct);
  QWidget* thermometer = rt::qtControlWidget(w, bar);
  ASSERT_TRUE(top && text && thermometer);
  // Measured while the text is still "0% Completo": the control must have room for the widest text
  // from the start, and is measured again at the end.
  EXPECT_GE(text->width(), QFontMetrics(text->font()).horizontalAdvance("100% Completo"));
  // What the screen shows of a control.
  auto shown = [&](QWidget* c) {
    // The control's place is mapped into the top window, since the grab takes the whole window and
    // is then cut down to that rectangle.
    const QRect at(c->mapTo(top, QPoint(0, 0)), c->size());
    return QGuiApplication::primaryScreen()->grabWindow(top->winId()).toImage().copy(at);
  };
  int steps = 0;
  while (p.Next() == cl::LevelBenign) {
    const QImage barBefore = shown(thermometer), textBefore = shown(text);
    p.TakeRecord();
    // Before the flush either both controls have been repainted or neither has; both outcomes
    // pass, and one without the other fails.
    EXPECT_EQ(shown(thermometer) != barBefore, shown(text) != textBefore)
        << w.prop(pct, rt::Prop::Text).toText();
    w.screen()->flush();
    // After the flush both must have changed, as each step moves the share: 0, 33, 66, 100.
    EXPECT_NE(shown(thermometer), barBefore);
    EXPECT_NE(shown(text), textBefore);
    ++steps;
  }
  // Without this count, a pass that read no records would skip every check in the loop and still
  // succeed.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(w.prop(pct, rt::Prop::Text).toText(), "100% Completo");
  EXPECT_GE(text->width(), QFontMetrics(text->font()).horizontalAdvance("100% Completo"));
  p.Close();
}

TEST_F(ReportProcessTest, ARangeLimitsThePassAndNothingMatchedExpectsNothing) {
  cl::ViewManager view(cl::access(def));
  view.AddSortOrder(&uni.KeyCodigo);
  view.AddRangeValue(uni.KeyCodigo, rt::Value("U03"));
  cl::ProcessManager p;
  p.Init(view);
  ASSERT_EQ(p.Open(), cl::LevelBenign);
  EXPECT_EQ(p.expected(), 1);
  ASSERT_EQ(p.Next(), cl::LevelBenign);
  EXPECT_EQ(uni.CODIGO.get(), "U03");
  // LevelNotify marks the end of the records, and is what ends the loops on LevelBenign in the
  // other tests.
  EXPECT_EQ(p.Next(), cl::LevelNotify);
  p.Close();

  cl::ViewManager none(cl::access(def));
  none.AddSortOrder(&uni.KeyCodigo);
  none.SetFilter("UNI:ESTATUS = 'Z'");
  cl::ProcessManager q;
  q.Init(none);
  // A filter that matches nothing is no error at opening; the end shows at the first Next().
  ASSERT_EQ(q.Open(), cl::LevelBenign);
  EXPECT_EQ(q.expected(), 0);
  EXPECT_EQ(q.Next(), cl::LevelNotify);
  q.Close();
}

TEST_F(ReportProcessTest, WithoutCountingTheStepPlacesTheProgress) {
  cl::ViewManager view(cl::access(def));
  view.AddSortOrder(&uni.KeyId);
  cl::LongScrollStep step;
  step.Init();
  rt::Window w(cl::progressWindow("Probe"));
  int bar = w.control("?PROGRESS:THERMOMETER");
  cl::ProcessManager p;
  // With counting off, expected() stays 0 and no share can be taken from it, so the progress comes
  // from the step and the value of uni.ID.
  p.countRecords = false;
  p.Init(view, nullptr, &step, &uni.ID);
  p.SetProgressControls(w, 0, bar);
  ASSERT_EQ(p.Open(), cl::LevelBenign);
  EXPECT_EQ(p.expected(), 0);
  std::vector<long long> at;
  while (p.Next() == cl::LevelBenign) {
    p.TakeRecord();
    at.push_back(w.prop(bar, rt::Prop::Progress).toInt());
  }
  // Here the progress is a position between the first and last record: record k of five stands at
  // (k - 1) * 100 / 4. The first therefore shows 0, where a counted pass would already show 20.
  EXPECT_EQ(at, (std::vector<long long>{0, 25, 50, 75, 100}));
}

}  // namespace
