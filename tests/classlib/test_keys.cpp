// The procedure frame's keys: what Enter does where the focus stands, and
// the calendar's date typed over the one it opens on.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "classlib/calendar.h"
#include "classlib/procframe.h"
#include "runtime/datetime.h"
#include "runtime/testdriver.h"
#include "testutil/qtapp.h"

namespace {

// A window of the frame: a list's (Enter as Tab off, its leaving button
// "?Close") or a form's ("?OK" and "?CANCEL"), each with an entry, a list
// and a further button; the buttons pressed are noted.
class Keys : public cl::ProcedureWindow {
 public:
  explicit Keys(bool form) : ProcedureWindow("Teclas", declaration(form)), form_(form) {}
  std::vector<std::string> pressed;

  int Init() override {
    int rc = ProcedureWindow::Init();
    if (rc) return rc;
    enterAsTab = form_;
    AddResponseButton(control(form_ ? "?CANCEL" : "?Close"), cl::RequestCancelled);
    OpenWindow();
    window().setListRows(control("?Lista"), {{{"uno"}}, {{"dos"}}});
    AlertEnter();
    SetAlerts();
    return 0;
  }
  int TakeAccepted() override {
    if (window().kind(field()) == rt::ControlKind::Button)
      pressed.push_back(window().controlId(field()));
    if (field() == okButton) SetResponse(cl::RequestCompleted);
    return ProcedureWindow::TakeAccepted();
  }

 private:
  static rt::WindowDecl declaration(bool form) {
    rt::WindowDecl d;
    d.procedure = "Teclas";
    d.controls = {rt::entry("?Dato", "&Dato:", "@s10"), rt::list("?Lista"),
                  rt::button("?Otro", "&Otro")};
    if (form) {
      d.controls.push_back(rt::button("?OK", "Aceptar"));
      d.controls.push_back(rt::button("?CANCEL", "Ignorar"));
    } else {
      d.controls.push_back(rt::button("?Close", "Volver"));
    }
    return d;
  }
  bool form_;
};

// With Enter as Tab (a form) Enter moves on except on OK and cancel, which
// it presses; without (a list) it presses the focused button, "Volver"
// among them. On a list box it does nothing.
TEST(FrameKeys, EnterMovesOnOrPressesTheButtonAndLeavesAListBoxAlone) {
  testutil::app();
  struct Case {
    bool form;
    const char* on;
    const char* focusAfter;  // empty: the window closed
    const char* pressed;     // the button Enter pressed; empty: none
  };
  const Case cases[] = {
      {false, "?Lista", "?Lista", ""}, {false, "?Otro", "?Otro", "?Otro"},
      {false, "?Close", "", "?Close"}, {true, "?Dato", "?Lista", ""},
      {true, "?Lista", "?Lista", ""},  {true, "?Otro", "?OK", ""},
      {true, "?OK", "", "?OK"},        {true, "?CANCEL", "", "?CANCEL"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.form ? "form, " : "list, ") + c.on);
    cl::OpenProcedures().clear();
    Keys w(c.form);
    rt::TestDriver d;
    d.wait("Teclas").select(c.on).key(rt::KeyEnter);
    if (*c.focusAfter) d.expect("focus", c.focusAfter).close();
    EXPECT_TRUE(d.run([&] { w.Run(); })) << d.error();
    EXPECT_EQ(w.pressed,
              *c.pressed ? std::vector<std::string>{c.pressed} : std::vector<std::string>{});
  }
}

// The calendar opens on its date with the whole text selected: a date typed
// there is the one picked.
TEST(FrameKeys, ADateTypedOverTheCalendarsOwnIsTheOnePicked) {
  testutil::app();
  cl::Calendar calendar;
  rt::TestDriver d;
  d.wait("Calendar").expect("focus", "?FECHA").type("14/03/2024").press("?OK");
  ASSERT_TRUE(d.run([&] { calendar.Ask("Elija una fecha", *rt::dateFromYmd(2024, 3, 15)); }))
      << d.error();
  EXPECT_EQ(calendar.Response, cl::RequestCompleted);
  EXPECT_EQ(calendar.SelectedDate, *rt::dateFromYmd(2024, 3, 14));
}

}  // namespace
