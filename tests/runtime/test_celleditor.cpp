// The cell editor of a list: the keys that end or move it reach the program
// as events on the list (neither Esc nor Enter keep their window meaning),
// characters edit it, leaving it is reported, and on screen it is a real
// line edit over its cell.

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTreeWidget>
#include <functional>
#include <string>
#include <vector>

#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "runtime/uiscript.h"
#include "runtime/window.h"
#include "testutil/geometry.h"
#include "testutil/qtapp.h"

namespace {

// The control id shared by the declaration, the script steps and the checks, so that they name the
// same list.
constexpr const char* kList = "?List";

// ?OK is declared as the default button so that Enter has a window meaning for the editor to take
// away. If Enter slipped past the editor, "pressed ?OK" would turn up in the log.
rt::WindowDecl editDecl() {
  rt::WindowDecl d;
  d.procedure = "Lecturas";
  d.caption = "Lecturas";
  d.controls = {rt::list(kList).immediate(), rt::button("?OK", "Aceptar").defaultButton(),
                rt::button("?Close", "Volver")};
  return d;
}

// A list of three readings; "?Close" closes. Every event on the list and
// every press is logged.
struct Readings {
  rt::Window w{editDecl()};
  // Initialised from w, so it has to stay declared after it; members are built in the order they
  // are declared.
  int list = w.control(kList);
  std::vector<std::string> log;

  // The handler captures this, so a Readings object must stay where it was built for as long as
  // its window can send events.
  Readings() {
    w.setListColumns(list, {{"Código", 45, "@s10", 'L', 2}, {"Recorrido", 50, "@n11.0", 'R', 2}});
    w.setHandler([this](rt::Window& win, const rt::Event& e) {
      // Key events are logged with the key's name, as in "EditKey Shift+Tab"; loss of focus is
      // logged as the bare event name.
      if (e.control == list && (e.event == rt::EventEditKey || e.event == rt::EventEditLostFocus))
        log.push_back(rt::eventName(e.event) +
                      (e.event == rt::EventEditKey ? " " + rt::keyName(e.keyCode) : ""));
      // Accepted events from the list itself are left out, so picking a row adds no entry of its
      // own.
      if (e.event == rt::EventAccepted && e.control != list)
        log.push_back("pressed " + win.controlId(e.control));
      if (e.event == rt::EventAccepted && e.control == win.control("?Close")) win.close();
      if (e.event == rt::EventCloseWindow) log.push_back("close");
      return false;
    });
    w.open();
    w.setListRows(list, {{{"U01"}, {"10,000"}}, {{"U02"}, {"25,000"}}, {{"U03"}, {"7"}}});
  }
  // Rows and columns count from 1 here, so column 2 is "Recorrido". ASSERT_TRUE returns from edit
  // alone: a failed opening is recorded as a failure but does not by itself end the calling test.
  void edit(int row) { ASSERT_TRUE(w.openCellEditor(list, row, 2, "10,000", "@n11.0")); }
};

TEST(CellEditor, KeysEditTheTextAndTheEndingKeysReachTheList) {
  testutil::app();
  Readings r;
  rt::TestDriver d;
  d.wait("Lecturas")
      .check([&](rt::Window&) { r.edit(1); })
      .expect("editor", kList, "10,000")
      .expect("focus", kList)
      .type("12345")  // the text opens selected: typing replaces it
      .key(rt::KeyBackspace)
      .expect("editor", kList, "1234")
      .check([](rt::Window& w) {
        rt::Value v;
        // The editor's text is converted to a number: "12345" less one backspace gives 1234. The
        // assertion leaves the step on failure, before v is read.
        ASSERT_TRUE(w.cellEditorValue(&v));
        EXPECT_EQ(v.toDecimal(), rt::Decimal(1234));
      })
      .key(rt::KeyEnter)  // no default button
      .key(rt::KeyEsc)    // no closing
      .key(rt::KeyTab)
      .key(rt::KeyShift + rt::KeyTab)
      .key(rt::KeyUp)
      .key(rt::KeyDown)
      .key(rt::KeyF3)  // nothing: not an editing key
      .expect("editor", kList, "1234")
      .set(kList, "12a")
      .check([](rt::Window& w) {
        std::string why;
        // With "12a" in the editor the conversion fails and gives a reason. The value pointer may
        // be null when just the verdict and the reason are wanted.
        EXPECT_FALSE(w.cellEditorValue(nullptr, &why));
        EXPECT_FALSE(why.empty());
      })
      .check([](rt::Window& w) { w.closeCellEditor(); })
      .expect("noeditor", kList)
      .key(rt::KeyEsc);  // closed: Esc closes the window again
  ASSERT_TRUE(d.run([&] { r.w.run(); })) << d.error();
  // Six editing keys give six entries in the order typed. F3 leaves none, and the single "close"
  // comes from the Esc pressed after the editor was closed.
  std::vector<std::string> want = {
      "EditKey Enter", "EditKey Esc",  "EditKey Tab", "EditKey Shift+Tab",
      "EditKey Up",    "EditKey Down", "close"};
  EXPECT_EQ(r.log, want);
}

TEST(CellEditor, LeavingItIsReportedBeforeWhatTheUserDid) {
  testutil::app();
  struct Case {
    const char* what;
    std::function<void(rt::TestDriver&)> act;
    std::vector<std::string> log;
  } cases[] = {
      {"a button", [](rt::TestDriver& d) { d.press("?OK"); }, {"EditLostFocus", "pressed ?OK"}},
      {"another row", [](rt::TestDriver& d) { d.pick(kList, 3); }, {"EditLostFocus"}},
      {"a heading", [](rt::TestDriver& d) { d.header(kList, 1); }, {"EditLostFocus"}},
  };
  for (const Case& c : cases) {
    // A new window and driver for each case, so no log entry carries over from the case before.
    Readings r;
    rt::TestDriver d;
    d.wait("Lecturas").check([&](rt::Window&) { r.edit(2); });
    c.act(d);
    // The program closes the editor before ?Close is pressed, so that press brings no second
    // EditLostFocus into the log.
    d.check([&](rt::Window& w) { w.closeCellEditor(); }).press("?Close");
    ASSERT_TRUE(d.run([&] { r.w.run(); })) << c.what << ": " << d.error();
    std::vector<std::string> want = c.log;
    want.push_back("pressed ?Close");
    want.push_back("close");
    EXPECT_EQ(r.log, want) << c.what;
  }
}

TEST(CellEditor, OnScreenALineEditCoversTheCellAndTakesTheKeys) {
  testutil::app();
  Readings r;
  // Sends the key press to whichever widget has the focus, past the driver's own key step, so it
  // arrives where a user's typing would.
  auto keyOnScreen = [](int key, Qt::KeyboardModifiers mods = Qt::NoModifier,
                        const QString& text = {}) {
    QWidget* target = QApplication::focusWidget();
    ASSERT_NE(target, nullptr);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
  };
  rt::TestDriver d;
  d.wait("Lecturas")
      .check([&](rt::Window&) { r.edit(2); })
      .check([&](rt::Window& w) {
        auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, r.list));
        ASSERT_NE(tree, nullptr);
        auto* edit = tree->viewport()->findChild<QLineEdit*>();
        ASSERT_NE(edit, nullptr);
        EXPECT_TRUE(edit->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), edit);
        // The model counts from 0 while openCellEditor counts from 1: row 2, column 2 of the list
        // is index(1, 1).
        EXPECT_EQ(edit->geometry(), tree->visualRect(tree->model()->index(1, 1)));
        // The mask drops the vertical part of the alignment. Right is what the column was declared
        // with, by its 'R'.
        EXPECT_EQ(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        testutil::expectInside(w.cellEditorGeometry(), w.geometry(r.list));
        keyOnScreen(Qt::Key_9, Qt::NoModifier, "9");
        keyOnScreen(Qt::Key_8, Qt::NoModifier, "8");
        // Esc and Enter are reported to the list but neither closes the editor nor changes its
        // text: the next step still finds "98", which replaced the selected "10,000".
        keyOnScreen(Qt::Key_Escape);
        keyOnScreen(Qt::Key_Return);
      })
      .expect("editor", kList, "98")
      .check([&](rt::Window& w) {
        // Another control takes the focus on screen.
        rt::qtControlWidget(w, w.control("?OK"))->setFocus(Qt::MouseFocusReason);
      })
      .check([](rt::Window& w) {
        w.closeCellEditor();
        // A width of 0 is how the geometry tells that no editor is open.
        EXPECT_EQ(w.cellEditorGeometry().width, 0);
      })
      .press("?Close");
  ASSERT_TRUE(d.run([&] { r.w.run(); })) << d.error();
  std::vector<std::string> want = {"EditKey Esc", "EditKey Enter", "EditLostFocus",
                                   "pressed ?Close", "close"};
  EXPECT_EQ(r.log, want);
}

// Parses text without running a window. An expect line splits into what is expected, the control
// and the text; "12,500" keeps its comma, and noeditor takes no text.
TEST(CellEditor, ScriptsSetAndExpectTheEditor) {
  std::vector<rt::DriverStep> steps;
  std::string error;
  ASSERT_TRUE(
      rt::parseUiScript("expect editor ?List 12,500\nexpect noeditor ?List\n", &steps, &error))
      << error;
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_EQ(steps[0].a, "editor");
  EXPECT_EQ(steps[0].b, "?List");
  EXPECT_EQ(steps[0].c, "12,500");
  EXPECT_EQ(steps[1].a, "noeditor");
  EXPECT_EQ(steps[1].b, "?List");
}

}  // namespace
