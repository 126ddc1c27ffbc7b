/*
 * Checks how windows return a response, start procedures and restore earlier field values, and how
 * the file selector asks for a name. Window tests that need a user queue a script in a test
 * driver, then run the window inside the driver so that the script plays against its event loop.
 * Procedures talk to their caller through the global RequestCode and ResponseCode. The file
 * selector is tested through a replaced dialog responder, so no real dialog opens.
 */
#include <gtest/gtest.h>

#include "classlib/fileselector.h"
#include "classlib/toolbar.h"
#include "test_form_fixture.h"

namespace {

using ft::PRB;

class WindowManagerTest : public ft::FormFixture {};

// Builds a new declaration on each call, but the entry is tied to the shared PRB.NOMBRE. What a
// test writes there is what the window shows.
rt::WindowDecl plainDecl() {
  rt::WindowDecl d;
  d.procedure = "Plain";
  d.caption = "Plain";
  d.controls = {rt::entry("?PRB:NOMBRE", "&Nombre:", "@s30", PRB.NOMBRE),
                rt::button("?HIST", "Historia"), rt::button("?OK", "Aceptar"),
                rt::button("?CANCEL", "Cancelar")};
  return d;
}

// A response button ends the window with its response; with none set the
// run answers 2.
TEST_F(WindowManagerTest, RunAnswersTheResponseSetOrCancelled) {
  struct Case {
    const char* button;
    int response;
  };
  for (Case c : {Case{"?OK", cl::RequestCompleted}, Case{"?CANCEL", cl::RequestCancelled}}) {
    SCOPED_TRACE(c.button);
    int result = 0;
    rt::TestDriver d;
    d.wait("Plain").press(c.button);
    ASSERT_TRUE(d.run([&] {
      cl::WindowManager w(plainDecl());
      w.AddResponseButton("?OK", cl::RequestCompleted);
      w.AddResponseButton("?CANCEL", cl::RequestCancelled);
      result = w.Run();
    })) << d.error();
    EXPECT_EQ(result, c.response);
  }
  // Closing the window without a response button must count as cancelled.
  int result = 0;
  rt::TestDriver d;
  d.wait("Plain").close();
  ASSERT_TRUE(d.run([&] {
    cl::WindowManager w(plainDecl());
    result = w.Run();
  })) << d.error();
  EXPECT_EQ(result, cl::RequestCancelled);
}

TEST_F(WindowManagerTest, RunProcedurePassesTheRequestUnlessTheWindowViews) {
  cl::WindowManager w(plainDecl());
  int calledWith = -1;
  w.AddProcedure(1, [&] {
    calledWith = cl::RequestCode;
    cl::ResponseCode = cl::RequestCompleted;
  });
  w.request = cl::ChangeRecord;
  EXPECT_EQ(w.RunProcedure(1, cl::DeleteRecord), cl::RequestCompleted);
  EXPECT_EQ(calledWith, cl::DeleteRecord);
  // Reset to a value that is no request made here, so a call that should not happen would show.
  calledWith = -1;
  w.request = cl::ViewRecord;
  EXPECT_EQ(w.RunProcedure(1, cl::InsertRecord), cl::RequestCancelled);
  EXPECT_EQ(calledWith, -1) << "nothing runs from a window opened to view";
  // Number 9 was not added. It answers LevelBenign even though the window still only views.
  EXPECT_EQ(w.RunProcedure(9, cl::InsertRecord), cl::LevelBenign);
}

TEST_F(WindowManagerTest, CallProcedureByName) {
  int seen = -1;
  cl::RegisterProcedure("ProbeProcedure", [&] {
    seen = cl::RequestCode;
    cl::ResponseCode = cl::RequestCompleted;
  });
  EXPECT_EQ(cl::CallProcedure("ProbeProcedure", cl::ViewRecord), cl::RequestCompleted);
  EXPECT_EQ(seen, cl::ViewRecord);
  EXPECT_EQ(cl::CallProcedure("NoSuchProcedure", 1), -1);
}

class HistoryWindow : public cl::WindowManager {
 public:
  HistoryWindow() : WindowManager(plainDecl()) {}
  int Init() override {
    int rc = WindowManager::Init();
    // The base Init runs first; the history record and field are registered before the window
    // opens and before SaveHistory is called.
    AddHistoryRecord(history_, PRB);
    AddHistoryField(control("?PRB:NOMBRE"), PRB.NOMBRE);
    toolbar_.Init(*this);
    toolbar_.AddButton(control("?HIST"), cl::ToolbarButton::History);
    toolbar_.AddTarget(target_, 0);
    historyKey = rt::KeyCtrlH;
    AddResponseButton("?CANCEL", cl::RequestCancelled);
    OpenWindow();
    SetAlerts();
    return rc;
  }
  cl::HistoryRecord history_;

 private:
  cl::Toolbar toolbar_;
  cl::ToolbarFormTarget target_{*this};
};

TEST_F(WindowManagerTest, ToolbarHistoryButtonRestoresTheFocusedField) {
  rt::TestDriver t;
  // The first press changes nothing, as the entry is not the focused field then. After the entry
  // is selected, the event is posted straight to the button, which leaves the focus on the entry,
  // and "Antes" comes back.
  t.wait("Plain")
      .set("?PRB:NOMBRE", "Escrito")
      .press("?HIST")
      .expect("value", "?PRB:NOMBRE", "Escrito")
      .select("?PRB:NOMBRE")
      .check([](rt::Window& w) { w.post(rt::EventAccepted, w.control("?HIST")); })
      .expect("value", "?PRB:NOMBRE", "Antes")
      .press("?CANCEL");
  ASSERT_TRUE(t.run([&] {
    HistoryWindow w;
    PRB.NOMBRE = "Antes";
    w.Init();
    w.SaveHistory();
    // Blanked after saving, so "Antes" can only come from the history and not from the record
    // itself.
    PRB.NOMBRE = "";
    w.RunEventLoop();
    w.Kill();
  })) << t.error()
      << "\n"
      << t.transcriptText();
}

TEST(FileSelector, AsksWithTitleAndMasksAndAnswersEmptyOnCancel) {
  pf::FileDialogRequest seen;
  std::optional<std::string> answer = "/tmp/a.jpg";
  auto old = pf::setFileDialogResponder([&](const pf::FileDialogRequest& r) {
    seen = r;
    return answer;
  });
  cl::FileSelector fs;
  fs.Init("Select A File");
  fs.AddMask("All Files", "*.*");
  EXPECT_EQ(fs.Ask(), "/tmp/a.jpg");
  EXPECT_EQ(seen.title, "Select A File");
  ASSERT_EQ(seen.filters.size(), 1u);
  EXPECT_EQ(seen.filters[0].name, "All Files");
  EXPECT_EQ(seen.filters[0].pattern, "*.*");
  // The responder holds answer by reference, so emptying it makes the next Ask a cancelled dialog.
  answer.reset();
  EXPECT_EQ(fs.Ask(), "");
  // The responder is global and refers to locals of this test, so the old one must be put back
  // before they go.
  pf::setFileDialogResponder(std::move(old));
}

}  // namespace
