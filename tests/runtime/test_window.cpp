// Windows declared as data, run under the offscreen platform and driven by
// the test driver as a user would.

#include <gtest/gtest.h>

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QWidget>
#include <chrono>
#include <memory>
#include <thread>

#include "runtime/datetime.h"
#include "runtime/picture.h"
#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "testutil/qtapp.h"

namespace {

// Drives windows declared as data through a scripted test driver, then checks what reached the
// bound fields, the event log and the toolkit's widgets. A test first queues steps on a driver;
// they take effect while the driver's run() executes the function it was given, which runs the
// window's loop. Lambdas given to check() therefore see the live window, while expectations after
// run() read what the closed window left in the records and logs. The fixture tests share one
// probe form bound to this record; the later tests declare small windows of their own. A script
// has to end with its window closed, or run() reports failure.
struct Loc : rt::Record {
  Loc() : rt::Record("LOC") {}
  rt::DateField FECHA{this, "FECHA"};
  // Holds two decimals, so a typed "12.345" is rounded on its way in: the entry shows 12.35 and
  // the field equals 1235 units at scale 2.
  rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  // Shorter than its entry's picture, @s20, so it is the field's length that cuts the typed text:
  // "abcdefgh" ends as "abcde".
  rt::StringField NOMBRE{this, "NOMBRE", 5};
  rt::ByteField LLENO{this, "LLENO"};
  rt::StringField TIPO{this, "TIPO", 10};
  rt::StringField COMBUSTIBLE{this, "COMBUSTIBLE", 20};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::StringField ESTACION{this, "ESTACION", 10};
};

// A form with one of each kind the forms use: two tabs, a group, an option,
// a drop list, a check box, a nested window behind a button.
rt::WindowDecl probeDecl(Loc& loc) {
  // The controls are bound to the fields of the record passed in, so that record has to outlive a
  // window made from this declaration.
  rt::WindowDecl d;
  // This name, and not the caption, is what a script's wait("Probe") looks for and what the
  // driver's errors quote.
  d.procedure = "Probe";
  d.caption = "Carga de prueba";
  // The order here matters to the tests: the accept-all pass visits the bound controls in it, and
  // the window opens on the first input, ?LOC:FECHA. in() places a control in a container by its
  // id. The second radio carries a value of its own, "GAS", which is stored in place of its text;
  // the first has none and stands for "Diesel".
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos").in("?Sheet"),
      rt::entry("?LOC:FECHA", "&Fecha:", "@d6", loc.FECHA).in("?Tab:1").required(),
      rt::button("?CALENDAR", "...").in("?Tab:1").beside().withTip("Buscar fecha"),
      rt::entry("?LOC:CANTIDAD", "C&antidad:", "@n10.2", loc.CANTIDAD).in("?Tab:1"),
      rt::entry("?LOC:NOMBRE", "&Nombre:", "@s20", loc.NOMBRE).in("?Tab:1"),
      rt::check("?LOC:LLENO", "&Tanque lleno", loc.LLENO).in("?Tab:1"),
      rt::tab("?Tab:2", "Otros").in("?Sheet"),
      rt::option("?LOC:TIPO", "Tipo", loc.TIPO).in("?Tab:2"),
      rt::radio("?TIPO:1", "&Diesel").in("?LOC:TIPO"),
      rt::radio("?TIPO:2", "&Gasolina", "GAS").in("?LOC:TIPO"),
      rt::dropList("?LOC:COMBUSTIBLE", "&Combustible:", loc.COMBUSTIBLE)
          .in("?Tab:2")
          .withFrom("Magna|Premium|Diesel"),
      rt::group("?GROUP1", "Unidad:").in("?Tab:2"),
      rt::entry("?LOC:UNIDAD", "&Código:", "@s10", loc.UNIDAD).in("?GROUP1").skip(),
      rt::dropCombo("?LOC:ESTACION", "Es&tación:", "@s10", loc.ESTACION).in("?GROUP1"),
      rt::button("?Nested", "&Abrir"),
      rt::button("?OK", "Aceptar").defaultButton(),
      rt::button("?CANCEL", "Cancelar"),
  };
  return d;
}

// The probe form's procedure: OK runs the accept-all pass, its completion
// closes; Cancel closes; ?Nested opens a second window over this one.
struct Probe : rt::Window {
  // Its Cancel leaves without reading the fields, as a form's does.
  explicit Probe(Loc& loc) : rt::Window(probeDecl(loc)) { leavesUnread(control("?CANCEL")); }
  // One line for each event, its name followed by the control's id when it has one, as in
  // "Accepted ?OK" or "OpenWindow". The marker "nested returned" is added between them when the
  // inner window has closed.
  std::vector<std::string> log;
  // The answer given to a Rejected event. True tells the window that the form has dealt with the
  // refusal, so no message box is shown.
  bool takeRejected = false;
  // Replaces what ?OK does when a test sets it; left empty, ?OK starts the accept-all pass.
  std::function<void(Probe&)> onOk;

  // Logs the event before anything can take it, so the log also holds events that a test's handler
  // consumes by returning true. After that the form's own reactions run, and false lets the window
  // go on with its usual handling.
  bool takeEvent(const rt::Event& e) override {
    // Window events such as OpenWindow come with control 0 and are logged by name alone, with no
    // trailing space.
    log.push_back(rt::eventName(e.event) + (e.control ? " " + controlId(e.control) : ""));
    // A handler a test sets goes first.
    if (rt::Window::takeEvent(e)) return true;
    if (e.event == rt::EventRejected) return takeRejected;
    // Completed arrives once the accept-all pass has got through the controls, so closing here
    // means that a blank required field or a refused value keeps the form open.
    if (e.event == rt::EventCompleted) close();
    if (e.event != rt::EventAccepted) return false;
    // A test's onOk goes first. Otherwise a pass is started unless one is already running, so an
    // Accepted for ?OK during a pass cannot start a second one inside it.
    if (e.control == control("?OK")) {
      if (onOk)
        onOk(*this);
      else if (!acceptAllActive())
        acceptAll();
    } else if (e.control == control("?CANCEL")) {
      close();
    } else if (e.control == control("?Nested")) {
      // The second window is run from inside this handler, so the outer window's handling of
      // ?Nested does not finish until the inner one has closed.
      rt::WindowDecl d;
      d.procedure = "Nested";
      d.caption = "Anidada";
      d.controls = {rt::button("?Close", "Cerrar")};
      rt::Window nested(d);
      nested.setHandler([](rt::Window& w, const rt::Event& n) {
        if (n.event == rt::EventAccepted && n.control == w.control("?Close")) w.close();
        return false;
      });
      // Returns when ?Close has closed the inner window; the window object lives on this stack
      // frame for just that long.
      nested.run();
      // Marks the place in the log, so that a test can tell which events of the outer window came
      // after the inner loop had ended.
      log.push_back("nested returned");
    }
    return false;
  }
};

// Holds the record, the options for the next probe form and the log of the last one. GoogleTest
// makes a new fixture for each test, so the record starts blank and the options start unset.
class WindowTest : public ::testing::Test {
 protected:
  // The application object has to exist before a widget is made, so it is asked for first.
  void SetUp() override {
    testutil::app();
    ASSERT_TRUE(dir_.isValid());
    // The registered function captures this fixture, so TearDown has to take it out again before
    // the fixture is destroyed.
    rt::registerProcedure("Probe", [this](int) { runProbe(); });
  }
  void TearDown() override { rt::registerProcedure("Probe", nullptr); }

  // Runs one probe form from opening to closing. The options are copied in before run() because
  // events start to arrive there; the log is copied out after it, so a step that reads the
  // fixture's log during the run would see that of the previous form.
  void runProbe() {
    Probe w(loc);
    w.takeRejected = takeRejected;
    w.onOk = onOk;
    w.run();
    // Replaces the earlier log, so after several runs the log holds the last one.
    log = w.log;
  }
  // Puts a name under the temporary directory without making the file; the driver's transcript or
  // screenshot step writes it.
  std::string path(const char* name) const { return dir_.filePath(name).toStdString(); }

  // Removes itself and the files the driver wrote when the fixture goes.
  QTemporaryDir dir_;
  Loc loc;
  std::vector<std::string> log;
  // Copied into the form by runProbe(), so it has to be set before the driver runs.
  bool takeRejected = false;
  std::function<void(Probe&)> onOk;
};

// One row of the typing test: the control, the text put into it, and what it shows afterwards.
struct Typed {
  const char* control;
  const char* text;
  const char* shown;  // what the entry shows after it was accepted
};

// Gives each text to a form of its own and reads back what the entry shows once it has been
// accepted. A second script then checks the stored values themselves, since the right text on the
// screen does not prove that the field holds the right date or number.
TEST_F(WindowTest, TypedValuesReachTheFieldsThroughTheirPictures) {
  // The three dates are one day written in three ways. The picture @d6 puts the day first, so
  // "3/2/2024" is 3 February; the eight digits without separators and the year "24" come out as
  // the same date.
  const Typed cases[] = {
      {"?LOC:FECHA", "3/2/2024", "03/02/2024"},
      {"?LOC:FECHA", "03022024", "03/02/2024"},
      {"?LOC:FECHA", "3/2/24", "03/02/2024"},
      {"?LOC:CANTIDAD", "1,234.5", "1,234.50"},
      {"?LOC:CANTIDAD", "12.345", "12.35"},
      {"?LOC:NOMBRE", "abcdefgh", "abcde"},  // cut to the field's five characters
  };
  for (const Typed& t : cases) {
    SCOPED_TRACE(std::string(t.control) + " " + t.text);
    // The record outlives the forms, so it is blanked to keep one row's value from passing for the
    // next row's.
    loc.clear();
    rt::TestDriver d;
    // set() both types and accepts, so the value has reached the field before ?CANCEL, which
    // closes without reading the fields.
    d.wait("Probe").set(t.control, t.text).expect("value", t.control, t.shown).press("?CANCEL");
    ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  }
  // What the last cases left in the fields.
  EXPECT_EQ(loc.NOMBRE.get(), "abcde");
  // Starts over with a blank record for one form that sets two fields, whose values are compared
  // after it has closed.
  loc.clear();
  rt::TestDriver d;
  d.wait("Probe").set("?LOC:FECHA", "3/2/2024").set("?LOC:CANTIDAD", "12.345").press("?CANCEL");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  // The date comes back wrapped, as some year, month and day triples are not dates; 3 February
  // 2024 is one, so it can be unwrapped directly.
  EXPECT_EQ(loc.FECHA.get(), *rt::dateFromYmd(2024, 2, 3));
  // 1235 units at scale 2 is 12.35: the third decimal of 12.345 was rounded up and not cut off.
  EXPECT_EQ(loc.CANTIDAD.get(), rt::Decimal::fromUnits(1235, 2));
}

// Choosing is enough to assign here. The script leaves by ?CANCEL, so no accept-all pass runs, and
// the values found afterwards were stored at the moment of choosing. The option is set by the text
// of its radio, without the ampersand.
TEST_F(WindowTest, ChecksOptionsAndDropListsAssignWhenChosen) {
  rt::TestDriver d;
  d.wait("Probe")
      .press("?LOC:LLENO")
      .press("?Tab:2")
      .set("?LOC:TIPO", "Gasolina")
      .set("?LOC:COMBUSTIBLE", "Premium")
      .expect("value", "?LOC:COMBUSTIBLE", "Premium")
      .press("?CANCEL");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  // A press turns the blank check box on, and the bound byte becomes 1.
  EXPECT_EQ(loc.LLENO.get(), 1);
  EXPECT_EQ(loc.TIPO.get(), "GAS");  // the radio's value, not its text
  EXPECT_EQ(loc.COMBUSTIBLE.get(), "Premium");
}

// Fills the drop combo's list from a step, picks a row and then types over it. Rows count from 1,
// so pick 2 is "G02", and the text of the first column is what the combo takes as its value.
TEST_F(WindowTest, ADropComboTakesAChosenRowOrATypedText) {
  rt::TestDriver d;
  d.wait("Probe")
      .check([](rt::Window& w) {
        int c = w.control("?LOC:ESTACION");
        // Two columns are shown in the list, the code and the name; the combo's own text is the
        // code.
        w.setListColumns(c, {{"Código", 44, "@s10"}, {"Nombre", 240, "@s60"}});
        w.setListRows(c, {{{"G01"}, {"Gasolinera Norte"}}, {{"G02"}, {"Gasolinera Sur"}}});
      })
      .pick("?LOC:ESTACION", 2)
      .expect("value", "?LOC:ESTACION", "G02")
      .check([this](rt::Window&) { EXPECT_EQ(loc.ESTACION.get(), "G02"); })
      .set("?LOC:ESTACION", "G01")
      .press("?CANCEL");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  EXPECT_EQ(loc.ESTACION.get(), "G01");
  // Looks for the first selection event. The typed "G01" comes later in the script, so the event
  // found belongs to the pick.
  auto pick = std::find(log.begin(), log.end(), "NewSelection ?LOC:ESTACION");
  // Has to hold before the next line reads the element after the one found.
  ASSERT_NE(pick, log.end());
  EXPECT_EQ(*(pick + 1), "Accepted ?LOC:ESTACION");
}

// Fills the record before the form opens and types nothing, so the texts checked come from the
// opening display alone.
TEST_F(WindowTest, DisplayShowsTheBoundValues) {
  loc.FECHA = *rt::dateFromYmd(2014, 1, 1);
  // 4500 units at scale 2 is forty-five, which the picture shows as "45.00".
  loc.CANTIDAD = rt::Decimal::fromUnits(4500, 2);
  loc.TIPO = "Diesel";
  // The third choice of "Magna|Premium|Diesel"; chosen rows count from 1, so the list has to
  // report "3".
  loc.COMBUSTIBLE = "Diesel";
  loc.LLENO = 1;
  rt::TestDriver d;
  d.wait("Probe")
      .expect("value", "?LOC:FECHA", "01/01/2014")
      .expect("value", "?LOC:CANTIDAD", "45.00")
      .expect("value", "?LOC:LLENO", "1")
      .expect("value", "?LOC:TIPO", "Diesel")
      .expect("selected", "?LOC:COMBUSTIBLE", "3")
      .press("?CANCEL");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
}

// 31 February is refused when the entry is accepted, and each refusal shows a message that the
// script has to answer before its next step. The focus stays on the date until a real one is
// typed, both for the driver and for a select() made by the program.
TEST_F(WindowTest, RefusedDateKeepsTheFocusAndSaysWhy) {
  rt::TestDriver d;
  d.wait("Probe")
      .set("?LOC:FECHA", "31/02/2024")
      .answer("Aceptar", "Fecha no válida")
      .expect("focus", "?LOC:FECHA")
      .check([](rt::Window& w) {
        // Leaving the refused entry is refused again.
        EXPECT_FALSE(w.select(w.control("?LOC:CANTIDAD")));
      })
      .answer("Aceptar", "Fecha no válida")
      .expect("focus", "?LOC:FECHA")
      .set("?LOC:FECHA", "28/02/2024")
      .set("?LOC:CANTIDAD", "1")
      .press("?CANCEL");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  // The last day typed was accepted, so the refusals before it left nothing behind in the field.
  EXPECT_EQ(loc.FECHA.get(), *rt::dateFromYmd(2024, 2, 28));
  // The form also heard of the refusal as an event, which is where it could have taken it over.
  EXPECT_NE(std::find(log.begin(), log.end(), "Rejected ?LOC:FECHA"), log.end());
}

// "12x" is no number. The handler answers the Rejected event with true, so no message appears and
// the script needs no answer step; the focus still stays and the field is still not assigned.
TEST_F(WindowTest, RejectedTakenByTheHandlerShowsNoMessage) {
  takeRejected = true;
  rt::TestDriver d;
  d.wait("Probe").set("?LOC:CANTIDAD", "12x").expect("focus", "?LOC:CANTIDAD").press("?CANCEL");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  // The driver keeps the messages it met, so an empty list shows that none appeared in the whole
  // run.
  EXPECT_TRUE(d.messages().empty());
  EXPECT_TRUE(loc.CANTIDAD.isBlank());
}

// Compares the whole event sequence of a form filled and confirmed. Leaving an input gives
// Selected then Accepted; the pass gives Accepted without Selected, as it does not move the focus.
// It also visits the inputs on the page behind and the entry marked skip, which Tab would pass
// over.
TEST_F(WindowTest, EventsArriveInOrderAndOkCompletesThroughTheAcceptAllPass) {
  rt::TestDriver d;
  d.wait("Probe").set("?LOC:FECHA", "1/1/2014").set("?LOC:CANTIDAD", "2").press("?OK");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  std::vector<std::string> want = {
      "OpenWindow",
      "Selected ?LOC:FECHA",
      "Accepted ?LOC:FECHA",
      "Selected ?LOC:CANTIDAD",
      "Accepted ?LOC:CANTIDAD",
      "Selected ?OK",
      "Accepted ?OK",
      // The pass: every bound control in window order.
      "Accepted ?LOC:FECHA",
      "Accepted ?LOC:CANTIDAD",
      "Accepted ?LOC:NOMBRE",
      "Accepted ?LOC:LLENO",
      "Accepted ?LOC:TIPO",
      "Accepted ?LOC:COMBUSTIBLE",
      "Accepted ?LOC:UNIDAD",
      "Accepted ?LOC:ESTACION",
      "Completed",
      "CloseWindow",
  };
  // Comparing the complete list also catches an event that is extra, doubled or out of place.
  EXPECT_EQ(log, want);
}

// The date is the form's required entry. With it blank, the first ?OK puts the focus there and
// ends the pass without a message; once it is filled, the second ?OK runs a new pass to the end.
TEST_F(WindowTest, TheAcceptAllPassStopsOnABlankRequiredControl) {
  rt::TestDriver d;
  d.wait("Probe")
      .set("?LOC:CANTIDAD", "2")
      .press("?OK")
      .expect("focus", "?LOC:FECHA")
      .check([](rt::Window& w) { EXPECT_FALSE(w.acceptAllActive()); })
      .set("?LOC:FECHA", "2/1/2014")
      .press("?OK");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  EXPECT_TRUE(d.messages().empty());
  // Two presses of ?OK but one completion: the first pass gave up before it could send the event.
  EXPECT_EQ(std::count(log.begin(), log.end(), "Completed"), 1);
  // The first OK reached no other control.
  auto firstOk = std::find(log.begin(), log.end(), "Accepted ?OK");
  // The event right after the first ?OK is the move to the date, so the stopped pass sent no
  // Accepted, not even for the date itself.
  EXPECT_EQ(*(firstOk + 1), "Selected ?LOC:FECHA");
}

// The inner window runs its own loop inside the outer one's handler. The script waits for each
// window by name as it comes to the front, then goes on typing into the outer form to show that
// its loop still works.
TEST_F(WindowTest, ANestedWindowReturnsToTheCallersLoop) {
  rt::TestDriver d;
  d.wait("Probe")
      .press("?Nested")
      .wait("Nested")
      .expect("caption", "Anidada")
      .check([](rt::Window& w) {
        // Both windows are on the stack while the inner one runs, and the inner one is the active
        // one.
        ASSERT_EQ(rt::Window::stack().size(), 2u);
        EXPECT_EQ(rt::Window::active(), &w);
      })
      .press("?Close")
      .wait("Probe")
      .set("?LOC:CANTIDAD", "3")
      .press("?CANCEL");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  auto nested = std::find(log.begin(), log.end(), "nested returned");
  ASSERT_NE(nested, log.end());
  // Searches from the marker onward, so an Accepted from before the inner window opened would not
  // count.
  EXPECT_NE(std::find(nested, log.end(), "Accepted ?LOC:CANTIDAD"), log.end());
  EXPECT_EQ(loc.CANTIDAD.get(), rt::Decimal(3));
  // Both windows took themselves off the stack when they closed.
  EXPECT_TRUE(rt::Window::stack().empty());
}

// Changes properties on the live window and looks at the toolkit's own widgets, not at what the
// window reports about itself. The changes build on one another inside one step, so an earlier one
// has to be undone where a later check needs the control as it was.
TEST_F(WindowTest, PropertiesTakeEffectOnScreen) {
  rt::TestDriver d;
  d.wait("Probe")
      .check([](rt::Window& w) {
        int cantidad = w.control("?LOC:CANTIDAD");
        QWidget* entry = rt::qtControlWidget(w, cantidad);
        ASSERT_NE(entry, nullptr);
        // The prompt is a control of its own, reached through promptOf(), and is expected to be
        // greyed together with its entry.
        w.disable(cantidad);
        EXPECT_FALSE(entry->isEnabled());
        EXPECT_FALSE(rt::qtControlWidget(w, w.promptOf(cantidad))->isEnabled());
        std::string err;
        // A disabled control refuses input by returning false and puts the reason into the string
        // passed to it.
        EXPECT_FALSE(w.input(cantidad, "4", &err));
        EXPECT_NE(err.find("disabled"), std::string::npos);
        // Enabled again because the later checks use this entry for focus order, colour and width.
        w.enable(cantidad);
        EXPECT_TRUE(entry->isEnabled());

        int nombre = w.control("?LOC:NOMBRE");
        w.hide(nombre);
        // isVisibleTo() asks whether the widget would show if the given ancestor did, so the
        // answer does not depend on the state of the window itself.
        EXPECT_FALSE(rt::qtControlWidget(w, nombre)->isVisibleTo(rt::qtWindowWidget(w)));
        EXPECT_FALSE(
            rt::qtControlWidget(w, w.promptOf(nombre))->isVisibleTo(rt::qtWindowWidget(w)));
        // ?LOC:NOMBRE stands between these two in the declaration; now that it is hidden, the
        // focus order passes over it.
        EXPECT_EQ(w.nextFocusable(cantidad), w.control("?LOC:LLENO"));

        // A property can be named by a string, as here, or by a constant, as for ?OK below. The
        // cast relies on a group being a QGroupBox.
        w.setProp(w.control("?GROUP1"), "Text", rt::Value("KM:"));
        EXPECT_EQ(static_cast<QGroupBox*>(rt::qtControlWidget(w, w.control("?GROUP1")))->title(),
                  "KM:");
        w.setProp(w.control("?OK"), rt::Prop::Text, rt::Value("Aceptar y salir"));
        EXPECT_EQ(static_cast<QPushButton*>(rt::qtControlWidget(w, w.control("?OK")))->text(),
                  "Aceptar y salir");
        // A tab's text belongs to the sheet's widget, so it is read there, at index 0 for the
        // first tab.
        w.setProp(w.control("?Tab:1"), "Text", rt::Value("Carga"));
        auto* tabs = static_cast<QTabWidget*>(rt::qtControlWidget(w, w.control("?Sheet")));
        EXPECT_EQ(tabs->tabText(0), "Carga");
        w.setCaption("Altas");
        EXPECT_EQ(rt::qtWindowWidget(w)->windowTitle(), "Altas");

        // 0x00BBGGRR: the focus colour is red CD, green F5, blue FE.
        QColor before = entry->palette().color(QPalette::Base);
        w.setProp(cantidad, "Color", rt::Value(0xFEF5CD));
        EXPECT_EQ(entry->palette().color(QPalette::Base), QColor(0xCD, 0xF5, 0xFE));
        // Set as "Color" and read as "color": property names are matched without regard to case,
        // and the number comes back as it was given.
        EXPECT_EQ(w.prop(cantidad, "color").toInt(), 0xFEF5CD);
        // -1 takes the colour off again and brings back the palette colour saved above.
        w.setProp(cantidad, "Color", rt::Value(-1));
        EXPECT_EQ(entry->palette().color(QPalette::Base), before);
        // Control number 0 stands for the window itself. The number 0xE7F2D5 has red in its lowest
        // byte, so it shows as red D5, green F2, blue E7.
        w.setProp(0, "Color", rt::Value(0xE7F2D5));
        EXPECT_EQ(rt::qtWindowWidget(w)->palette().color(QPalette::Window),
                  QColor(0xD5, 0xF2, 0xE7));

        // Dialog units from the window font; the buttons of the window's row
        // keep the row's one width.
        w.setProp(cantidad, "Width", rt::Value(60));
        EXPECT_EQ(entry->width(), static_cast<int>(std::lround(60 * w.dluX())));
        QWidget* ok = rt::qtControlWidget(w, w.control("?OK"));
        const int rowWidth = ok->width();
        w.setProp(w.control("?OK"), "Width", rt::Value(90));
        // Asking for a width of 90 leaves the button as wide as it was, since the row sets the
        // width of its buttons.
        EXPECT_EQ(ok->width(), rowWidth);
        // Names nobody else knows are kept.
        w.setProp(w.control("?LOC:FECHA"), "LineHeight", rt::Value(0));
        // The window has no use for this name, yet it gives the value back, here under a different
        // case and as text.
        EXPECT_EQ(w.prop(w.control("?LOC:FECHA"), "lineheight").toText(), "0");
      })
      .press("?CANCEL");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
}

// Runs two forms. In the first nothing claims Enter, so it presses the default button. In the
// second the form alerts Enter and turns it into Tab, which has to move the focus without pressing
// ?OK, since ?OK closes the form here.
TEST_F(WindowTest, EnterPressesTheDefaultButtonUnlessTheFormAlertsIt) {
  // Not alerted: Enter completes the entry and presses ?OK.
  onOk = [](Probe& w) { w.close(); };
  rt::TestDriver plain;
  plain.wait("Probe").set("?LOC:FECHA", "1/1/2014").key(rt::KeyEnter);
  ASSERT_TRUE(plain.run([this] { runProbe(); })) << plain.error();
  EXPECT_NE(std::find(log.begin(), log.end(), "Accepted ?OK"), log.end());

  // Alerted: the form gets the key and moves on as Tab does; the skipped
  // entry is passed over.
  rt::TestDriver tab;
  // Collects the codes of the alerted keys; the handler holds it by reference, so it is declared
  // outside the steps.
  std::vector<int> keys;
  tab.wait("Probe")
      .check([&](rt::Window& w) {
        // Alerting a key makes the window send it to the handler as an event before the key has
        // its usual effect.
        w.alert(rt::KeyEnter);
        w.alert(rt::KeyCtrlH);
        // A handler set this way runs first within the form's takeEvent(). Returning true for the
        // alerted key ends the matter there; false lets the form treat other events as usual.
        w.setHandler([&keys](rt::Window& win, const rt::Event& e) {
          if (e.event == rt::EventAlertKey) {
            keys.push_back(win.keyCode());
            if (win.keyCode() == rt::KeyEnter) win.pressKey(rt::KeyTab);
            return true;
          }
          return false;
        });
      })
      .select("?LOC:NOMBRE")
      .key(rt::KeyEnter)
      .expect("focus", "?LOC:LLENO")
      .key(rt::KeyCtrlH)
      .press("?CANCEL");
  ASSERT_TRUE(tab.run([this] { runProbe(); })) << tab.error();
  // 584 is the code of Ctrl+H, as the table of key names further down also states.
  EXPECT_EQ(keys, (std::vector<int>{rt::KeyEnter, 584}));
}

// ?OK asks a question and starts the pass when the answer is Yes. The script answers by the
// button's text and checks the message by part of its own, then the pass completes and closes the
// form, so no closing step is needed.
TEST_F(WindowTest, TheDriverAnswersMessagesAndWritesATranscript) {
  onOk = [](Probe& w) {
    // Blocks until a button is chosen, which under the driver is the script's answer step, and
    // returns that button.
    unsigned b =
        rt::message("¿ Desea guardar los cambios?", "Guardar Registro", rt::MessageIcon::Question,
                    rt::ButtonYes | rt::ButtonNo | rt::ButtonCancel, rt::ButtonCancel);
    if (b == rt::ButtonYes) w.acceptAll();
  };
  std::string file = path("out.txt");
  rt::TestDriver d;
  d.wait("Probe")
      .set("?LOC:FECHA", "1/1/2014")
      .set("?LOC:NOMBRE", "Juan")
      .dump()
      .press("?OK")
      .answer("Sí", "guardar")
      .transcript(file);
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  // Has to hold before the first message is read by index.
  ASSERT_EQ(d.messages().size(), 1u);
  EXPECT_EQ(d.messages()[0].answer, rt::ButtonYes);
  EXPECT_EQ(loc.NOMBRE.get(), "Juan");
  EXPECT_NE(std::find(log.begin(), log.end(), "Completed"), log.end());

  QFile f(QString::fromStdString(file));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // The transcript is checked by pieces and not as a whole: the opening, the answered message, and
  // from the dump an entry with its value, a blank list and one of the list's rows. A missing
  // piece prints the full text.
  std::string text = f.readAll().toStdString();
  for (const char* part :
       {"open Probe \"Carga de prueba\"",
        "message \"¿ Desea guardar los cambios?\" caption \"Guardar Registro\" -> Sí",
        "?LOC:FECHA (entry \"Fecha:\") = \"01/01/2014\"",
        "?LOC:COMBUSTIBLE (droplist \"Combustible:\") = \"\"", "2: Premium"})
    EXPECT_NE(text.find(part), std::string::npos) << part << "\n" << text;
}

// One script that must fail: its title, the steps it adds to a driver, and words its error has to
// contain.
struct Failing {
  const char* name;
  std::function<void(rt::TestDriver&)> steps;
  const char* says;  // part of the error
};

// A script that cannot go on has to end by itself within its time limit, say what it missed and
// leave no window open. The last point also matters to the loop, as the next row needs an empty
// stack to start from.
TEST_F(WindowTest, AScriptThatCannotGoOnFailsNamingWhatWasMissing) {
  // The short limits of 200 and 300 ms make the waiting rows give up soon; their numbers also
  // appear in the expected text where the error quotes them.
  const Failing cases[] = {
      {"window never opens", [](rt::TestDriver& d) { d.wait("Probe").wait("Missing", 300); },
       "window 'Missing' did not open within 300 ms; 'Probe'"},
      {"unexpected message",
       [](rt::TestDriver& d) { d.wait("Probe").set("?LOC:FECHA", "99/99/2024"); },
       "unexpected message \"Fecha no válida\""},
      {"no such control", [](rt::TestDriver& d) { d.wait("Probe").press("?NOPE"); },
       "window 'Probe' has no control ?NOPE"},
      {"steps end with a window open", [](rt::TestDriver& d) { d.wait("Probe"); },
       "the steps ended while window 'Probe' is still open"},
      {"answer with no message",
       [](rt::TestDriver& d) { d.timeout(200).wait("Probe").answer("Sí"); },
       "no message was shown to answer \"Sí\""},
      {"a window in the way",
       [](rt::TestDriver& d) { d.timeout(200).wait("Probe").press("?Nested").press("?OK"); },
       "window 'Nested' \"Anidada\" is open"},
  };
  for (const Failing& c : cases) {
    SCOPED_TRACE(c.name);
    rt::TestDriver d;
    c.steps(d);
    // A steady clock is used because a change of the system time does not disturb it.
    auto start = std::chrono::steady_clock::now();
    // Here a false result is the success: the run has to notice the trouble and return.
    EXPECT_FALSE(d.run([this] { runProbe(); }));
    auto took = std::chrono::steady_clock::now() - start;
    EXPECT_NE(d.error().find(c.says), std::string::npos) << d.error();
    EXPECT_LT(took, std::chrono::seconds(3));
    // The failed run closed the windows it found open, the nested one included.
    EXPECT_TRUE(rt::Window::stack().empty());
  }
}

// Visible controls that share a container never overlap.
void expectNoOverlaps(const rt::Window& w) {
  // Control numbers run from 1 up to the count. The inner loop starts after the outer number, so
  // each pair is compared once.
  for (int a = 1; a <= w.controlCount(); ++a) {
    rt::Window::Rect ra = w.geometry(a);
    // A width of 0 marks a control that is not on the screen, such as one on the page behind. Tabs
    // are left out because the pages of one sheet take up the same place.
    if (ra.width == 0 || w.kind(a) == rt::ControlKind::Tab) continue;
    for (int b = a + 1; b <= w.controlCount(); ++b) {
      // Two controls are compared when they have the same container; a group, for instance,
      // naturally covers the controls inside it.
      if (w.parentOf(a) != w.parentOf(b) || w.kind(b) == rt::ControlKind::Tab) continue;
      rt::Window::Rect rb = w.geometry(b);
      if (rb.width == 0) continue;
      // Two rectangles are apart if one ends before the other begins, across or down. Touching is
      // allowed: one at x 0 with width 50 is apart from one at x 50, since 50 <= 50.
      bool apart = ra.x + ra.width <= rb.x || rb.x + rb.width <= ra.x || ra.y + ra.height <= rb.y ||
                   rb.y + rb.height <= ra.y;
      EXPECT_TRUE(apart) << w.controlId(a) << " overlaps " << w.controlId(b);
    }
  }
}

// Checks the layout by its rules and not by fixed positions, so it holds for whatever font the
// window uses. The second page is checked after its tab has been pressed, because controls on a
// hidden page have no size.
TEST_F(WindowTest, ALaidOutWindowHasNoOverlappingControls) {
  rt::TestDriver d;
  d.wait("Probe")
      .check([](rt::Window& w) {
        expectNoOverlaps(w);
        // Prompts stand beside their controls, left of them.
        int fecha = w.control("?LOC:FECHA");
        rt::Window::Rect prompt = w.geometry(w.promptOf(fecha));
        rt::Window::Rect entry = w.geometry(fecha);
        EXPECT_LE(prompt.x + prompt.width, entry.x);
        // The calendar button lies on the date's row.
        rt::Window::Rect cal = w.geometry(w.control("?CALENDAR"));
        EXPECT_GE(cal.x, entry.x + entry.width);
        // The tops differ by less than the entry's height, which is enough to call it the same row
        // even if the two are not equally tall.
        EXPECT_LT(std::abs(cal.y - entry.y), entry.height);
        // The window's buttons make a row at the bottom.
        rt::Window::Rect ok = w.geometry(w.control("?OK"));
        rt::Window::Rect cancel = w.geometry(w.control("?CANCEL"));
        EXPECT_EQ(ok.y, cancel.y);
        // Comparing with the sheet's last line of pixels means the row may start right below it:
        // with the sheet at y 10 and 100 high, ?OK has to be at 110 or lower.
        EXPECT_GT(ok.y,
                  w.geometry(w.control("?Sheet")).y + w.geometry(w.control("?Sheet")).height - 1);
      })
      .press("?Tab:2")
      .check([](rt::Window& w) {
        EXPECT_EQ(w.geometry(w.control("?LOC:FECHA")).width, 0);  // on the page behind
        expectNoOverlaps(w);
      })
      .screenshot(path("probe.png"))

      .press("?CANCEL");
  ASSERT_TRUE(d.run([this] { runProbe(); })) << d.error();
  // The screenshot step wrote its file while the window was still open.
  EXPECT_TRUE(QFile::exists(QString::fromStdString(path("probe.png"))));
}

// ---------------------------------------------------------------------------
// Lists fed one page at a time.

rt::WindowDecl listDecl() {
  // The list is bound to nothing: each test feeds it rows and sets the handler that closes the
  // window on ?Close.
  rt::WindowDecl d;
  d.procedure = "Lista";
  d.caption = "Lista";
  d.controls = {rt::list("?List").immediate(), rt::button("?Close", "Volver")};
  return d;
}

// Makes rows numbered from the first on: rowsFrom(4, 3) gives U4, U5 and U6, each with its
// description. A count of 0 gives an empty page.
std::vector<rt::ListRow> rowsFrom(int first, int count) {
  std::vector<rt::ListRow> rows;
  for (int i = first; i < first + count; ++i) {
    rt::ListCell code{"U" + std::to_string(i)};
    // Rows with odd numbers get a background on their code cell, so pages with both plain and
    // coloured cells pass through the list.
    if (i % 2) code.background = 0xE7F2D5;
    rows.push_back({code, rt::ListCell{"Unidad " + std::to_string(i)}});
  }
  return rows;
}

// The handler plays the program behind the list: it records what the list reports and, when asked
// for the next page, puts in three new rows. The script goes through selection, the keys that
// leave the page, a double-click and a press on a heading.
TEST(WindowList, RowsColumnsSelectionAndScrollRequests) {
  testutil::app();
  rt::Window w(listDecl());
  int list = w.control("?List");
  w.setListColumns(list, {{"Código", 45, "@s10", 'L', 2}, {"Descripción", 120, "@s30"}});
  std::vector<std::string> events;
  // Number of the first row now in the list; the handler moves it on by three for each page asked
  // for.
  int first = 1;
  // Notes each event of the list with the row selected at that moment, and for Accepted also the
  // key code. The note is made before a page is replaced, so it shows the row on the old page.
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.control == list)
      events.push_back(
          rt::eventName(e.event) + " " + std::to_string(win.selectedRow(list)) +
          (e.event == rt::EventAccepted ? " key " + std::to_string(win.keyCode()) : ""));
    if (e.event == rt::EventPageDown) {
      // From 1 this goes to 4, so the page becomes U4 to U6 and its first row reads "U4 | Unidad
      // 4".
      first += 3;
      win.setListRows(list, rowsFrom(first, 3));
      // A selection made by the program sends no NewSelection, which is why the expected list has
      // none right after the PageDown.
      win.setSelectedRow(list, 1);
    }
    if (e.event == rt::EventAccepted && e.control == win.control("?Close")) win.close();
    return false;
  });
  // Opened ahead of run() so that the first page is in the list when the script begins; run() then
  // continues with the open window.
  w.open();
  w.setListRows(list, rowsFrom(1, 3));
  rt::TestDriver d;
  d.wait("Lista")
      .expect("rows", "?List", "3")
      .expect("row", "?List", "2: U2 | Unidad 2")
      .pick("?List", 3)
      .key(rt::KeyDown)      // past the last row: the list asks for the next
      .key(rt::KeyPageDown)  // a page on
      .expect("row", "?List", "1: U4 | Unidad 4")
      .activate("?List", 2)
      .header("?List", 2)
      .check([list](rt::Window& win) {
        EXPECT_EQ(win.headerColumn(list), 2);
        EXPECT_GE(win.visibleRows(list), 1);
      })
      .press("?Close");
  ASSERT_TRUE(d.run([&] { w.run(); })) << d.error();
  // Row 0 in the first entry means that nothing was selected yet. Going down from row 3 stays on
  // row 3 and asks the program, and activating row 2 first selects it and then accepts it.
  std::vector<std::string> want = {"Selected 0",     "NewSelection 3", "ScrollDown 3",
                                   "PageDown 3",     "NewSelection 2", "Accepted 2 key 5",
                                   "HeaderPressed 2"};
  EXPECT_EQ(events, want);
}

// A list fed a page at a time asks the program for the rows its keys pass,
// alike whether the key comes from the screen or from the program.
TEST(WindowList, APagedListsKeysAskAlikeFromTheScreenAndFromTheProgram) {
  // Sends each key twice, as from the screen and as from the program, with the same row selected
  // before it, and expects the same request both times. Keys that stay within the three loaded
  // rows must ask for nothing.
  testutil::app();
  rt::Window w(listDecl());
  const int list = w.control("?List");
  std::vector<std::string> asked;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    // Selected and NewSelection are left out, since a move within the loaded rows is not a request
    // to the program.
    if (e.control == list && e.event != rt::EventSelected && e.event != rt::EventNewSelection)
      asked.push_back(rt::eventName(e.event));
    if (e.event == rt::EventAccepted && e.control == win.control("?Close")) win.close();
    return false;
  });
  w.open();
  w.setListRows(list, rowsFrom(1, 3));
  // Row is the one selected before the key. Up on row 1 and Down on row 3 leave the page and ask;
  // the same keys on row 2 find a neighbour in the list and do not.
  const struct {
    int key, row;
    const char* asks;  // empty: the list's own rows answer
  } cases[] = {
      {rt::KeyPageDown, 2, "PageDown"},
      {rt::KeyPageUp, 2, "PageUp"},
      {rt::KeyHome, 2, "ScrollTop"},
      {rt::KeyCtrl + rt::KeyEnd, 2, "ScrollBottom"},
      {rt::KeyUp, 1, "ScrollUp"},
      {rt::KeyDown, 3, "ScrollDown"},
      {rt::KeyUp, 2, ""},
      {rt::KeyDown, 2, ""},
  };
  rt::TestDriver d;
  d.wait("Lista").check([list](rt::Window& win) { win.select(list); });
  // The steps run after this loop has ended, so they take copies of the case and the flag and
  // reach only longer-lived things by reference.
  for (const auto& c : cases)
    for (const bool fromScreen : {true, false})
      d.check([&, c, fromScreen](rt::Window& win) {
         win.setSelectedRow(list, c.row);
         // Cleared after the row is set, so that nothing caused by the preparation is counted.
         asked.clear();
         if (fromScreen)
           EXPECT_EQ(win.screenKey(c.key, {}), *c.asks != 0) << "key " << c.key;
         else
           win.pressKey(c.key);
       }).check([&, c, fromScreen](rt::Window&) {
        // Read in a step of its own, after the one that sent the key, so that events delivered
        // between the two are counted as well.
        const std::vector<std::string> want =
            *c.asks ? std::vector<std::string>{c.asks} : std::vector<std::string>{};
        EXPECT_EQ(asked, want) << "key " << c.key << " on row " << c.row
                               << (fromScreen ? " from the screen" : " from the program");
      });
  d.press("?Close");
  ASSERT_TRUE(d.run([&] { w.run(); })) << d.error();
}

TEST(WindowList, GroupHeadingsStandAboveTheirColumnsHeadings) {
  // A column that names a group gets the group's name on a line above its own heading. As soon as
  // one column does, a column without a group gets an empty first line, so that "Folio" stays
  // level with "Código".
  testutil::app();
  rt::Window w(listDecl());
  int list = w.control("?List");
  w.setListColumns(list, {{"Folio", 45, "@n_10", 'R', 2},
                          {"Código", 45, "@s10", 'L', 2, true, "Unidad"},
                          {"Descripción", 120, "@s30", 'L', 2, true, "Unidad"}});
  w.open();
  // A checked cast: if the list were another kind of widget this would be null, and the assertion
  // after it would stop the test.
  auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, list));
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->headerItem()->text(0).toStdString(), "\nFolio");
  EXPECT_EQ(tree->headerItem()->text(1).toStdString(), "Unidad\nCódigo");
  EXPECT_EQ(tree->headerItem()->text(2).toStdString(), "Unidad\nDescripción");
  // Without groups a heading is one line.
  w.setListColumns(list, {{"Código", 45, "@s10", 'L', 2}});
  EXPECT_EQ(tree->headerItem()->text(0).toStdString(), "Código");
}

// A heading aligned apart from its cells keeps the cells as they were, under
// a group heading too; a heading without its own alignment follows its cells.
TEST(WindowList, AHeadingAlignedApartFromItsCells) {
  // Reads the alignment of headings and cells from the toolkit's tree, one column for each
  // combination the test is about.
  testutil::app();
  rt::Window w(listDecl());
  int list = w.control("?List");
  // The letter after the picture aligns the cells; the last letter, where there is one, aligns the
  // heading. So "Inicia" has cells at the right under a centred heading, while "Folio" gives no
  // second letter and its heading goes right with the cells.
  w.setListColumns(list, {{"Folio", 45, "@n_10", 'R', 2},
                          {"Inicia", 45, "@d6", 'R', 2, true, {}, 'C'},
                          {"Medida", 80, "@s40", 'R', 2, true, {}, 'L'},
                          {"Pago", 19, "@s1", 'C', 2, true, "Estado", 'R'},
                          {"Nombre", 80, "@s40", 'L', 2}});
  w.open();
  w.setListRows(list, {{{"7"}, {"01/02/2024"}, {"295/80"}, {"S"}, {"Ana"}}});
  auto* tree = qobject_cast<QTreeWidget*>(rt::qtControlWidget(w, list));
  ASSERT_NE(tree, nullptr);
  // The cells are read from the first row below, so there has to be one.
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  const struct {
    Qt::Alignment heading, cells;
  } want[] = {{Qt::AlignRight, Qt::AlignRight},
              {Qt::AlignHCenter, Qt::AlignRight},
              {Qt::AlignLeft, Qt::AlignRight},
              {Qt::AlignRight, Qt::AlignHCenter},
              {Qt::AlignLeft, Qt::AlignLeft}};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(tree->headerItem()->text(i).toStdString());
    // The toolkit keeps vertical and horizontal alignment in one set of flags; the mask leaves the
    // horizontal part for the comparison.
    auto heading = Qt::Alignment(tree->headerItem()->textAlignment(i)) & Qt::AlignHorizontal_Mask;
    auto cells = Qt::Alignment(tree->topLevelItem(0)->textAlignment(i)) & Qt::AlignHorizontal_Mask;
    EXPECT_EQ(heading, want[i].heading);
    EXPECT_EQ(cells, want[i].cells);
  }
}

// Runs without a driver: the window's own timer moves the progress bar on and closes the window at
// the fourth tick. If no tick came, run() would not return.
TEST(WindowTimer, TimerEventsComeAtTheWindowsTimer) {
  testutil::app();
  rt::WindowDecl d;
  d.procedure = "Progreso";
  d.caption = "Imprimiendo...";
  d.controls = {rt::progress("?PROGRESS:THERMOMETER"), rt::button("?PROGRESS:CANCEL", "Cancelar")};
  rt::Window w(d);
  int ticks = 0;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventOpenWindow) win.setProp(0, "Timer", rt::Value(1));
    if (e.event == rt::EventTimer) {
      ++ticks;
      // Four ticks take the bar through 25, 50 and 75 to 100.
      win.setProp(win.control("?PROGRESS:THERMOMETER"), rt::Prop::Progress, ticks * 25);
      if (ticks == 4) win.close();
    }
    return false;
  });
  auto start = std::chrono::steady_clock::now();
  w.run();
  // Exactly four also means that no tick was delivered after close().
  EXPECT_EQ(ticks, 4);
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

// A first draw slower than the timer (a loaded machine) does not let a tick
// in before the driver's step: the driver acts on the window it waited for,
// and the ticks come while it waits for what they bring.
TEST(WindowTimer, UnderTheDriverATickWaitsForTheStepThatCanRun) {
  // Makes the timer fall due before the driver can act, then checks that the press came before the
  // first tick and that the ticks did come once the script was waiting for the window they open.
  testutil::app();
  rt::WindowDecl d;
  d.procedure = "Progreso";
  d.caption = "Imprimiendo...";
  d.controls = {rt::progress("?PROGRESS:THERMOMETER"), rt::button("?Go", "Marcar")};
  rt::Window w(d);
  // -1 stands for a button that was not accepted at all, which is thus told apart from one
  // accepted before the first tick.
  int ticks = 0, ticksAtPress = -1;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventOpenWindow) {
      win.setProp(0, "Timer", rt::Value(1));
      // Holds up the opening with the timer already set, so that a tick is due before the script's
      // first step.
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    if (e.event == rt::EventAccepted && e.control == win.control("?Go")) ticksAtPress = ticks;
    // The count goes up for timer events alone, as the test before it fails for other events and
    // the increment is then not evaluated.
    if (e.event == rt::EventTimer && ++ticks == 3) {
      rt::WindowDecl f;
      f.procedure = "Fin";
      f.controls = {rt::button("?Close", "Cerrar")};
      rt::Window done(f);
      done.run();
      win.close();
    }
    return false;
  });
  rt::TestDriver drv;
  // The button of "Fin" has no handler, so the script closes that window with close(); the timer
  // handler then continues and closes the outer one.
  drv.wait("Progreso").press("?Go").wait("Fin").close();
  ASSERT_TRUE(drv.run([&] { w.run(); })) << drv.error();
  EXPECT_EQ(ticksAtPress, 0);
  // The outer window received no further tick while "Fin" was open or after it.
  EXPECT_EQ(ticks, 3);
}

TEST(WindowKeys, KeysTypeIntoTheFocusedControl) {
  // Types through the keys of two inputs and checks the stored text. "u0", Backspace and "1" leave
  // "u1", which the upper-case flag turns into "U1". In the notes, Shift+Enter breaks the line,
  // and Shift pressed alone must add nothing.
  testutil::app();
  struct Notes : rt::Record {
    Notes() : rt::Record("NOT") {}
    rt::StringField CODIGO{this, "CODIGO", 10};
    rt::MemoField NOTAS{this, "NOTAS", 1000};
  } rec;
  rt::WindowDecl d;
  d.procedure = "Notas";
  d.controls = {rt::entry("?NOT:CODIGO", "&Código:", "@s10", rec.CODIGO).withFlags(rt::FlagUpper),
                rt::textBox("?NOT:NOTAS", "&Notas:", rec.NOTAS), rt::button("?OK", "Aceptar")};
  rt::Window w(d);
  w.setHandler([](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventAccepted && e.control == win.control("?OK")) {
      // Brings what the controls hold into their fields before the window closes, so that the
      // record can be read afterwards.
      win.update();
      win.close();
    }
    return false;
  });
  rt::TestDriver drv;
  drv.wait("Notas")
      .type("u0")
      .key(rt::KeyBackspace)
      .type("1")
      .key(rt::KeyTab)
      .expect("focus", "?NOT:NOTAS")
      .type("uno")
      .key(rt::KeyShiftEnter)
      .key(rt::KeyShiftAlone)
      .type("dos")
      .press("?OK");
  ASSERT_TRUE(drv.run([&] { w.run(); })) << drv.error();
  EXPECT_EQ(rec.CODIGO.get(), "U1");
  EXPECT_EQ(rec.NOTAS.get(), "uno\ndos");
}

// A memo's text box takes as many characters as the memo holds, counted as
// characters, however they come: typed, a line break, a long text put in.
TEST(WindowKeys, TypingIntoAMemoStopsAtItsCharacters) {
  // The limit counts characters, the line break among them: three Ñ, the break and one more Ñ make
  // five, and the remaining two are dropped. These letters take several bytes each in UTF-8, so
  // counting bytes would stop too early.
  testutil::app();
  struct Notes : rt::Record {
    Notes() : rt::Record("NOT") {}
    rt::MemoField NOTAS{this, "NOTAS", 5};
  } rec;
  rt::WindowDecl d;
  d.procedure = "Notas";
  d.controls = {rt::textBox("?NOT:NOTAS", "&Notas:", rec.NOTAS), rt::button("?OK", "Aceptar")};
  rt::Window w(d);
  w.setHandler([](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventAccepted && e.control == win.control("?OK")) {
      win.update();
      win.close();
    }
    return false;
  });
  rt::TestDriver drv;
  drv.wait("Notas")
      .type("ÑÑÑ")
      .key(rt::KeyShiftEnter)
      .type("ÑÑÑ")
      .expect("value", "?NOT:NOTAS", "ÑÑÑ\nÑ")
      .key(rt::KeyBackspace)
      .type("€")
      .expect("value", "?NOT:NOTAS", "ÑÑÑ\n€")
      .press("?OK");
  ASSERT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
  // Backspace freed one place and "€" took it, so the field holds the full five characters.
  EXPECT_EQ(rec.NOTAS.get(), "ÑÑÑ\n€");
}

TEST(WindowSpin, ArrowsStepTheValueWithinItsRange) {
  // Steps a spin box through its toolkit widget, as its arrows do, and checks the value, the
  // events and the stored number.
  testutil::app();
  struct Q : rt::Record {
    Q() : rt::Record("Q") {}
    rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  } q;
  rt::WindowDecl d;
  d.procedure = "Spin";
  // From blank the steps of 0.75 give 0.75 and 1.50; the third would reach 2.25 and is held at 2,
  // the top of the range.
  d.controls = {rt::spin("?Q:CANTIDAD", "C&antidad:", "@n10.2", q.CANTIDAD).withRange(0, 2, "0.75"),
                rt::button("?OK", "Aceptar")};
  rt::Window w(d);
  int steps = 0;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventNewSelection) ++steps;
    if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
    return false;
  });
  auto arrowUp = [](rt::Window& win) {
    static_cast<QAbstractSpinBox*>(rt::qtControlWidget(win, win.control("?Q:CANTIDAD")))->stepUp();
  };
  rt::TestDriver drv;
  drv.wait("Spin")
      .check(arrowUp)
      .check(arrowUp)
      .expect("value", "?Q:CANTIDAD", "1.50")
      .check(arrowUp)
      .expect("value", "?Q:CANTIDAD", "2.00")  // held at the top of the range
      .press("?OK");
  ASSERT_TRUE(drv.run([&] { w.run(); })) << drv.error();
  // The step that was held at the top counts as well, since it still moved the value from 1.50 to
  // 2.00.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(q.CANTIDAD.get(), rt::Decimal(2));
}

// A quantity that must be above zero: a typed 0, a negative number or a
// blank keeps the focus with the invalid-value message, and OK's pass
// stops the same way on one left at 0; nothing completes until it is.
TEST(WindowSpin, APositiveQuantityRefusesZeroAndBelowAlsoInOksPass) {
  // The range starts at 0, so it is positive() that refuses a zero. The first ?OK meets a quantity
  // nobody has touched and the pass has to stop on it; then the typed values are refused one by
  // one until 0.5 is accepted.
  testutil::app();
  struct Q : rt::Record {
    Q() : rt::Record("Q") {}
    rt::StringField NOTA{this, "NOTA", 10};
    rt::DecimalField CANTIDAD{this, "CANTIDAD", 9, 2};
  } q;
  rt::WindowDecl d;
  d.procedure = "Positive";
  d.controls = {
      rt::entry("?Q:NOTA", "&Nota:", "@s10", q.NOTA),
      rt::spin("?Q:CANTIDAD", "C&antidad:", "@n-10.2", q.CANTIDAD).withRange(0, 99, "1").positive(),
      rt::button("?OK", "Aceptar"), rt::button("?CANCEL", "Cancelar")};
  rt::Window w(d);
  // Counts completions; the steps read it by reference while the window runs, to see that a
  // refused value has completed nothing.
  int completed = 0;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventCompleted) {
      ++completed;
      win.close();
    }
    // A pass is started when none is running, so one cannot begin inside another.
    if (e.event == rt::EventAccepted && e.control == win.control("?OK") && !win.acceptAllActive())
      win.acceptAll();
    return false;
  });
  rt::TestDriver drv;
  drv.wait("Positive").set("?Q:NOTA", "x").press("?OK").answer("Aceptar", "Valor no válido");
  drv.expect("focus", "?Q:CANTIDAD");
  // Each value has its own message to answer. "-0.01" lies just below zero, and the empty text
  // shows that a blank is no way around the rule.
  for (const char* typed : {"-5", "0", "", "-0.01"})
    drv.set("?Q:CANTIDAD", typed)
        .answer("Aceptar", "Valor no válido")
        .expect("focus", "?Q:CANTIDAD")
        .check([&](rt::Window&) { EXPECT_EQ(completed, 0); });
  drv.set("?Q:CANTIDAD", "0.5").press("?OK");
  ASSERT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(q.CANTIDAD.get(), *rt::Decimal::parse("0.5"));
}

TEST(WindowDriver, ADialogNoLoopRunsIsClosedAndNamed) {
  // The dialog is run by the toolkit itself and not by a window's loop. The driver has to notice
  // it, close it so that exec() returns, and name it by its title in the error.
  testutil::app();
  rt::TestDriver d;
  // Shortens the wait, so the dialog is given up on well inside the three seconds checked below.
  d.setDefaultTimeout(300);
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(d.run([] {
    QDialog dialog;
    dialog.setWindowTitle("Elija un color");
    dialog.exec();
  }));
  EXPECT_NE(d.error().find("a dialog \"Elija un color\" is open"), std::string::npos) << d.error();
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(3));
}

TEST(WindowKeys, KeysFromTheScreenReachAlertsAndTheDefaultButton) {
  // Sends toolkit key events in place of the driver's key step, to cover the way from a key on the
  // screen to an alert or the default button. It uses a plain window with the probe's controls, so
  // ?OK closes at once without an accept-all pass.
  testutil::app();
  Loc loc;
  rt::Window w(probeDecl(loc));
  std::vector<std::string> log;
  w.setHandler([&](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventAlertKey) log.push_back("alert " + std::to_string(e.keyCode));
    if (e.event == rt::EventAccepted) log.push_back("accepted " + win.controlId(e.control));
    if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
    return false;
  });
  // Sends the key to the widget with the focus, or to the window when none has it. sendEvent()
  // delivers before it returns, so the event can live on the stack.
  auto typeOnScreen = [&w](int key, Qt::KeyboardModifiers mods, const QString& text = {}) {
    QWidget* target =
        QApplication::focusWidget() ? QApplication::focusWidget() : rt::qtWindowWidget(w);
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QCoreApplication::sendEvent(target, &press);
  };
  rt::TestDriver d;
  d.wait("Probe")
      .check([&](rt::Window& win) {
        // Alerts the key for one control, the entry on which the window opens and which therefore
        // has the focus when the key comes.
        win.alert(win.control("?LOC:FECHA"), rt::KeyCtrlQuote);
        typeOnScreen(Qt::Key_Apostrophe, Qt::ControlModifier);
      })
      .check([&](rt::Window&) { typeOnScreen(Qt::Key_Return, Qt::NoModifier); });
  ASSERT_TRUE(d.run([&] { w.run(); })) << d.error();
  // The date has no Accepted of its own in the log: nothing was typed there, and Enter went
  // straight to the default button.
  EXPECT_EQ(log, (std::vector<std::string>{"alert 734", "accepted ?OK"}));
}

// A button pressed while the entry with the focus still holds what was just
// typed there acts on that text, whichever way it is pressed; a value the
// entry refuses keeps the focus and presses nothing but a button that
// leaves without reading it. (Pressed by its access
// key, a find searched for the text the entry held before.)
TEST(WindowKeys, AButtonPressedAnyWayActsOnWhatWasJustTyped) {
  // Tries four ways of pressing a button, each with a text the entry takes and one it refuses. A
  // taken text has to be accepted before the button acts; a refused one must leave the log empty.
  testutil::app();
  // Sends a press and a release to the middle of the button. On the release no button is held any
  // more, which is how the toolkit reports a real click.
  auto mouse = [](rt::Window& w) {
    QWidget* b = rt::qtControlWidget(w, w.control("?Find"));
    const QPointF at(b->width() / 2.0, b->height() / 2.0);
    for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
      QMouseEvent e(t, at, b->mapToGlobal(at), Qt::LeftButton,
                    t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
      QApplication::sendEvent(b, &e);
    }
  };
  // One way of pressing ?Find, as a function that adds its step to the script.
  struct Way {
    const char* name;
    std::function<void(rt::TestDriver&)> press;
  };
  const Way ways[] = {
      {"its access key", [](rt::TestDriver& d) { d.key(rt::KeyAlt + 'E'); }},
      {"a click", [&](rt::TestDriver& d) { d.check(mouse); }},
      {"the driver's press", [](rt::TestDriver& d) { d.press("?Find"); }},
      {"Enter on the default button", [](rt::TestDriver& d) { d.key(rt::KeyEnter); }},
  };
  for (const Way& way : ways)
    for (const char* picture : {"@s20", "@d6"}) {
      // "xx" is no date, so the entry with the date picture refuses it, while the text picture
      // takes "chico".
      const bool refused = std::string(picture) == "@d6";
      SCOPED_TRACE(std::string(way.name) + (refused ? ", a refused date" : ""));
      // What the entry holds before the typing. If a button acted on the old text, the log would
      // show "Tracto" in place of "chico".
      rt::Value value =
          refused ? rt::Value(*rt::dateFromYmd(2024, 2, 1)) : rt::Value(std::string("Tracto"));
      // Binds the entry to a local variable through a reader and a writer, with no record behind
      // it; the variable is declared first so that it outlives the window.
      rt::Binding bound([&] { return value; },
                        [&](const rt::Value& v) {
                          value = v;
                          return true;
                        });
      // The bound value as text through the entry's picture, clipped at the right so that it
      // compares equal to the typed word.
      auto shown = [&] { return std::string(rt::clipRight(rt::format(value, picture))); };
      rt::WindowDecl d;
      d.procedure = "Busca";
      d.controls = {rt::entry("?Dato", "&Dato:", picture, bound),
                    rt::button("?Find", "&Encontrar").defaultButton(),
                    rt::button("?Close", "&Cerrar")};
      rt::Window w(d);
      // Lets ?Close work while the entry holds a text it refuses, which is how the refused cases
      // get out of the window.
      w.leavesUnread(w.control("?Close"));
      std::vector<std::string> log;
      w.setHandler([&](rt::Window& win, const rt::Event& e) {
        if (e.event == rt::EventAccepted && e.control == win.control("?Dato"))
          log.push_back("accepted " + shown());
        if (e.event == rt::EventAccepted && e.control == win.control("?Find")) {
          log.push_back("pressed on " + shown());
          win.close();
        }
        if (e.event == rt::EventAccepted && e.control == win.control("?Close")) win.close();
        return false;
      });
      rt::TestDriver drv;
      drv.wait("Busca").type(refused ? "xx" : "chico");
      // In the refused cases the press brings a message. It is answered, the focus is found still
      // on the entry, and the access key of ?Close ends the window.
      way.press(drv);
      // A button that leaves without reading the entry is pressed all the same.
      if (refused) drv.answer("Aceptar").expect("focus", "?Dato").key(rt::KeyAlt + 'C');
      EXPECT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
      const std::vector<std::string> pressedOnTyped = {"accepted chico", "pressed on chico"};
      // The order matters: the entry is accepted first, and the button then sees the new text.
      EXPECT_EQ(log, refused ? std::vector<std::string>() : pressedOnTyped);
    }
}

// The Tab round of a small form, by key events through the toolkit: the
// entry, the option's chosen radio, the notes box, OK, Cancel and the entry
// again, passing the read-only description and the radios not chosen;
// Shift+Tab the same stops the other way. Each stop is where the keys go:
// the toolkit's focus widget and the window's focus both. The inputs are on
// a tab, as a form's are: Shift+Tab left to the toolkit stopped on the tab's
// heading.
TEST(WindowKeys, TabRunsRoundTheInputsTheChosenRadioOkAndCancelBothWays) {
  // Queues a Tab for each stop of the round and a check after it, then goes back the same way with
  // Shift+Tab.
  testutil::app();
  struct R : rt::Record {
    R() : rt::Record("R") {}
    rt::StringField CODIGO{this, "CODIGO", 10};
    rt::StringField DESCRIPCION{this, "DESCRIPCION", 20};
    rt::StringField TIPO{this, "TIPO", 1};
    rt::MemoField NOTAS{this, "NOTAS", 200};
  } rec;
  rec.DESCRIPCION.set(std::string("Camión"));
  // Makes ?TIPO:2 the chosen radio, which is why the round stops there and at neither of the
  // others.
  rec.TIPO.set(std::string("B"));
  rt::WindowDecl d;
  d.procedure = "Vuelta";
  d.controls = {
      rt::sheet("?Sheet"),
      rt::tab("?Tab:1", "Datos").in("?Sheet"),
      rt::entry("?R:CODIGO", "&Código:", "@s10", rec.CODIGO).in("?Tab:1"),
      rt::entry("?R:DESCRIPCION", "Descripción:", "@s20", rec.DESCRIPCION)
          .in("?Tab:1")
          .withFlags(rt::FlagReadOnly | rt::FlagSkip),
      rt::option("?R:TIPO", "Tipo", rec.TIPO).in("?Tab:1"),
      rt::radio("?TIPO:1", "&Uno", "A").in("?R:TIPO"),
      rt::radio("?TIPO:2", "&Dos", "B").in("?R:TIPO"),
      rt::radio("?TIPO:3", "&Tres", "C").in("?R:TIPO"),
      rt::textBox("?R:NOTAS", "&Notas:", rec.NOTAS).in("?Tab:1"),
      rt::button("?OK", "Aceptar"),
      rt::button("?CANCEL", "Cancelar"),
  };
  rt::Window w(d);
  w.setHandler([](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventAccepted && e.control == win.control("?CANCEL")) win.close();
    return false;
  });
  // The first stop stands again at the end, so the five moves through the list include the one
  // that closes the circle.
  const std::vector<std::string> round = {"?R:CODIGO", "?TIPO:2", "?R:NOTAS",
                                          "?OK",       "?CANCEL", "?R:CODIGO"};
  rt::TestDriver drv;
  drv.wait("Vuelta");
  // Adds a step that checks where the focus is. The id is copied into the step, as it runs long
  // after this call has returned.
  auto at = [&drv](const std::string& id) {
    drv.check([id](rt::Window& win) {
      EXPECT_EQ(win.controlId(win.focus()), id);
      EXPECT_EQ(QApplication::focusWidget(), rt::qtControlWidget(win, win.control(id)))
          << "the toolkit's focus is not on " << id;
    });
  };
  at(round.front());
  for (std::size_t i = 1; i < round.size(); ++i) {
    drv.key(rt::KeyTab);
    at(round[i]);
  }
  // Starts at the repeated first stop and checks the one before it each time. The index is
  // unsigned, so the loop ends at 1 and does not count below zero.
  for (std::size_t i = round.size() - 1; i > 0; --i) {
    drv.key(rt::KeyShift + rt::KeyTab);
    at(round[i - 1]);
  }
  drv.press("?CANCEL");
  ASSERT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
}

// A window manager's row of buttons declared with Cancel before OK still
// has OK first, on the screen and for Tab.
TEST(WindowKeys, AButtonRowPutsOkBeforeCancelWhateverTheirDeclaredOrder) {
  testutil::app();
  struct R : rt::Record {
    R() : rt::Record("R") {}
    rt::StringField CODIGO{this, "CODIGO", 10};
  } rec;
  rt::WindowDecl d;
  d.procedure = "Fila";
  // Asks for the buttons to be laid out as a row, in which ?OK goes first although it is declared
  // last.
  d.layout.buttonRow = true;
  d.controls = {rt::entry("?R:CODIGO", "&Código:", "@s10", rec.CODIGO),
                rt::button("?CANCEL", "Cancelar"), rt::button("?OK", "Aceptar")};
  rt::Window w(d);
  w.setHandler([](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventAccepted && e.control == win.control("?CANCEL")) win.close();
    return false;
  });
  rt::TestDriver drv;
  drv.wait("Fila")
      .check([](rt::Window& win) {
        QWidget* ok = rt::qtControlWidget(win, win.control("?OK"));
        QWidget* cancel = rt::qtControlWidget(win, win.control("?CANCEL"));
        // Both widgets are used below, so the step stops here if one is missing.
        ASSERT_TRUE(ok && cancel);
        QWidget* top = rt::qtWindowWidget(win);
        // Both positions are taken in the window's coordinates, so they compare rightly whatever
        // container the buttons sit in.
        EXPECT_LT(ok->mapTo(top, QPoint()).x(), cancel->mapTo(top, QPoint()).x());
      })
      .key(rt::KeyTab)
      .expect("focus", "?OK")
      .key(rt::KeyTab)
      .expect("focus", "?CANCEL")
      .press("?CANCEL");
  ASSERT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
}

// Checks the table of key names in both directions, then that the toolkit's key and modifiers lead
// to the same codes. The scripts and alerts in the other tests rely on the two agreeing.
TEST(WindowKeys, NamesAndCodes) {
  struct Case {
    const char* name;
    int code;
  } cases[] = {
      {"Ctrl+H", 584},      {"Ctrl+'", 734}, {"Ctrl+F", 582}, {"F3", 114},   {"Ctrl+Enter", 525},
      {"Shift+Enter", 269}, {"Insert", 45},  {"Delete", 46},  {"Enter", 13}, {"Tab", 9}};
  for (const Case& c : cases) {
    EXPECT_EQ(rt::keyFromName(c.name), c.code) << c.name;
    EXPECT_EQ(rt::keyName(c.code), c.name);
  }
  // A number written as text is taken as the code itself.
  EXPECT_EQ(rt::keyFromName("13"), 13);
  // 0 is the answer for a name that is not known, even when its modifier part is.
  EXPECT_EQ(rt::keyFromName("Ctrl+Nope"), 0);
  EXPECT_EQ(rt::QtWindow::keyCodeOf(Qt::Key_H, Qt::ControlModifier), 584);
  EXPECT_EQ(rt::QtWindow::keyCodeOf(Qt::Key_Apostrophe, Qt::ControlModifier), 734);
  EXPECT_EQ(rt::QtWindow::keyCodeOf(Qt::Key_Return, Qt::ShiftModifier), 269);
}

}  // namespace

// A number typed into an input control that the keyboard or the window
// brought the focus to replaces what it showed: after Enter (as Tab), Tab,
// Shift+Tab, an access key, the window's taking the focus back from a
// refused value, its opening (on its first control or on one of its own
// choice), a window over it closing, and after the field left filled the
// one reached. The keys go through the toolkit as the keyboard's do.
TEST(WindowKeys, TypingAfterAKeyboardMoveReplacesTheShownText) {
  // Goes through each kind of input and each way of reaching it. The field shows a price, the
  // script types "12" and presses ?OK, and the stored price has to be 12.00, with nothing left of
  // the text shown before.
  testutil::app();
  struct Q : rt::Record {
    Q() : rt::Record("Q") {}
    rt::StringField NOTA{this, "NOTA", 10};
    rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
    rt::StringField FIN{this, "FIN", 10};
  };
  // "b": blank while zero, so that a price filled in later is not what the
  // field showed when it was reached.
  constexpr const char* kPicture = "@n10.2b";
  using Make = rt::ControlDecl (*)(rt::Field&);
  struct Kind {
    const char* name;
    // A plain function pointer, so the lambdas in the table capture nothing; the picture is a
    // constant, which they can use without a capture.
    Make make;
  };
  const Kind kinds[] = {
      {"entry", [](rt::Field& f) { return rt::entry("?Q:PRECIO", "&Precio:", kPicture, f); }},
      {"spin",
       [](rt::Field& f) {
         return rt::spin("?Q:PRECIO", "&Precio:", kPicture, f).withRange(0, 999, "1");
       }},
      {"drop combo",
       [](rt::Field& f) {
         return rt::dropCombo("?Q:PRECIO", "&Precio:", kPicture, f).withFrom("1.00|2.00");
       }},
      {"combo",
       [](rt::Field& f) {
         return rt::combo("?Q:PRECIO", "&Precio:", kPicture, f).withFrom("1.00|2.00");
       }},
      // Its list holds what it shows: the row is chosen as it is shown.
      {"drop combo on one of its rows",
       [](rt::Field& f) {
         return rt::dropCombo("?Q:PRECIO", "&Precio:", kPicture, f).withFrom("5.00|7.00");
       }},
  };
  // Where the focus is when the window opens: on the note, on the price because it is declared
  // first, or on the price because the handler selects it during OpenWindow.
  enum class Start { OnNota, OnPrecioFirst, OnPrecioChosen };
  struct Path {
    const char* name;
    // Adds the steps that lead from the opening to the focus on the price; the paths that open
    // there add none.
    std::function<void(rt::TestDriver&)> reach;  // from the window's opening
    Start start = Start::OnNota;
  };
  // Shift+Tab first goes two stops on, to the last entry, and comes back one. The refused path
  // types "x", is sent back from leaving, and has to find that "x" selected for replacement.
  const Path paths[] = {
      {"Enter", [](rt::TestDriver& d) { d.key(rt::KeyEnter); }},
      {"Tab", [](rt::TestDriver& d) { d.key(rt::KeyTab); }},
      {"Shift+Tab",
       [](rt::TestDriver& d) { d.key(rt::KeyTab).key(rt::KeyTab).key(rt::KeyShift + rt::KeyTab); }},
      {"access key", [](rt::TestDriver& d) { d.key(rt::KeyAlt + 'P'); }},
      {"refused value",
       [](rt::TestDriver& d) {
         d.key(rt::KeyTab).type("x").key(rt::KeyTab).answer("Aceptar", "Número no válido");
       }},
      {"opening on the first control", [](rt::TestDriver&) {}, Start::OnPrecioFirst},
      {"opening on the window's choice", [](rt::TestDriver&) {}, Start::OnPrecioChosen},
      {"a window over it closing",
       [](rt::TestDriver& d) {
         // A click leaves the caret; the window over it comes and goes.
         d.press("?Q:PRECIO").key(rt::KeyF3).wait("Encima").press("?Close").wait("Precio");
       }},
      {"the field left filling it", [](rt::TestDriver& d) { d.type("a").key(rt::KeyTab); }},
  };
  for (const Kind& k : kinds)
    for (const Path& p : paths) {
      SCOPED_TRACE(std::string(k.name) + " after " + p.name);
      Q q;
      // The price before the script; the combo that offers "5.00" thus opens on one of its own
      // rows.
      q.PRECIO.set(rt::Decimal(5));
      rt::WindowDecl d;
      d.procedure = "Precio";
      d.controls = {rt::entry("?Q:NOTA", "&Nota:", "@s10", q.NOTA), k.make(q.PRECIO),
                    rt::entry("?Q:FIN", "&Fin:", "@s10", q.FIN),
                    rt::button("?OK", "Aceptar").defaultButton()};
      // The window opens on its first input, so exchanging the two makes that the price.
      if (p.start == Start::OnPrecioFirst) std::swap(d.controls[0], d.controls[1]);
      rt::Window w(d);
      // Enter acts as Tab, as the forms have it; F2 opens a window over it;
      // a note typed sets the price at 7 and shows it.
      w.alert(0, rt::KeyEnter);
      w.alert(0, rt::KeyF3);
      w.setHandler([&](rt::Window& win, const rt::Event& e) {
        if (e.event == rt::EventOpenWindow && p.start == Start::OnPrecioChosen)
          win.select(win.control("?Q:PRECIO"));
        if (e.event == rt::EventAlertKey && e.keyCode == rt::KeyEnter) win.pressKey(rt::KeyTab);
        if (e.event == rt::EventAlertKey && e.keyCode == rt::KeyF3) {
          rt::WindowDecl over;
          over.procedure = "Encima";
          over.controls = {rt::button("?Close", "Cerrar")};
          rt::Window nested(over);
          // The inner window has a single button, so an Accepted there can close it without asking
          // which control it came from.
          nested.setHandler([](rt::Window& n, const rt::Event& ne) {
            if (ne.event == rt::EventAccepted) n.close();
            return false;
          });
          nested.run();
        }
        // Changes the price just as the focus is moving to it. In the path where the note fills
        // it, the price goes from blank to 7.00, and that new text has to be the one replaced.
        if (e.event == rt::EventAccepted && e.control == win.control("?Q:NOTA")) {
          q.PRECIO.set(rt::Decimal(7));
          win.display(win.control("?Q:PRECIO"));
        }
        if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
        return false;
      });
      // The picture shows zero as blank, so the price is empty until the note fills it. The path
      // is recognised by its name, so this text and the one in the table have to stay the same.
      if (std::string(p.name) == "the field left filling it") q.PRECIO.set(rt::Decimal(0));
      rt::TestDriver drv;
      // Confirms the starting point first, so a wrong opening focus is reported as such and not as
      // a failure of the path.
      drv.wait("Precio").expect("focus", p.start == Start::OnNota ? "?Q:NOTA" : "?Q:PRECIO");
      p.reach(drv);
      drv.expect("focus", "?Q:PRECIO").type("12").press("?OK");
      EXPECT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
      EXPECT_EQ(q.PRECIO.get().toString(), "12.00");
    }
}

// A field whose whole text the keyboard selected keeps its new text
// selected when the window shows it another one (a redisplay, a text put in,
// a spin box's step), so that what is typed next still replaces it; one the
// mouse put the caret in keeps no selection.
TEST(WindowKeys, ANewTextInAFieldTheKeyboardSelectedStaysSelected) {
  // Has three parts: a text changed by the program after Tab or after a click, a spin box's own
  // step, and two cases where no selection may appear.
  testutil::app();
  struct Q : rt::Record {
    Q() : rt::Record("Q") {}
    rt::StringField NOTA{this, "NOTA", 10};
    rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  };
  using Make = rt::ControlDecl (*)(rt::Field&);
  struct Kind {
    const char* name;
    Make make;
  };
  const Kind kinds[] = {
      {"entry", [](rt::Field& f) { return rt::entry("?Q:PRECIO", "&Precio:", "@n10.2", f); }},
      {"spin",
       [](rt::Field& f) {
         return rt::spin("?Q:PRECIO", "&Precio:", "@n10.2", f).withRange(0, 999, "1");
       }},
      {"drop combo",
       [](rt::Field& f) {
         return rt::dropCombo("?Q:PRECIO", "&Precio:", "@n10.2", f).withFrom("1.00|2.00");
       }},
  };
  // A way for the program to change the text of the focused field, with the text it shows
  // afterwards.
  struct Change {
    const char* name;
    std::function<void(rt::Window&, Q&)> make;
    const char* shown;
  };
  const Change changes[] = {
      {"redisplay",
       [](rt::Window& w, Q& q) {
         q.PRECIO.set(rt::Decimal(7));
         w.display(w.control("?Q:PRECIO"));
       },
       "7.00"},
      {"text put in",
       [](rt::Window& w, Q&) { w.setProp(w.control("?Q:PRECIO"), rt::Prop::Text, "8.00"); },
       "8.00"},
  };
  // Finds the line of text inside each kind of input: an entry is one itself, an editable combo
  // hands out its own, and a spin box has one among its children. Null when there is none.
  auto lineOf = [](rt::Window& w) -> QLineEdit* {
    QWidget* c = rt::qtControlWidget(w, w.control("?Q:PRECIO"));
    if (auto* e = qobject_cast<QLineEdit*>(c)) return e;
    if (auto* b = qobject_cast<QComboBox*>(c)) return b->lineEdit();
    return c ? c->findChild<QLineEdit*>() : nullptr;
  };
  // Twelve windows in all: three kinds, two changes, and for each of them the field reached by Tab
  // and by a click.
  for (const Kind& k : kinds)
    for (const Change& ch : changes)
      for (bool keyboard : {true, false}) {
        SCOPED_TRACE(std::string(k.name) + ", " + ch.name + (keyboard ? ", Tab" : ", click"));
        Q q;
        q.PRECIO.set(rt::Decimal(5));
        rt::WindowDecl d;
        d.procedure = "Precio";
        d.controls = {rt::entry("?Q:NOTA", "&Nota:", "@s10", q.NOTA), k.make(q.PRECIO),
                      rt::button("?OK", "Aceptar")};
        rt::Window w(d);
        w.setHandler([](rt::Window& win, const rt::Event& e) {
          if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
          return false;
        });
        rt::TestDriver drv;
        drv.wait("Precio");
        if (keyboard)
          drv.key(rt::KeyTab);
        else
          drv.press("?Q:PRECIO");
        drv.expect("focus", "?Q:PRECIO")
            .check([&](rt::Window& win) { ch.make(win, q); })
            .check([&](rt::Window& win) {
              QLineEdit* e = lineOf(win);
              ASSERT_NE(e, nullptr);
              EXPECT_EQ(e->text().toStdString(), ch.shown);
              // After Tab the whole new text is selected; after a click nothing is, as the user
              // had put the caret there to edit.
              EXPECT_EQ(e->selectedText().toStdString(), keyboard ? ch.shown : "");
            });
        // Typing is tried for the keyboard case alone, where the selection fixes the result; after
        // a click it would depend on where the caret stands.
        if (keyboard) drv.type("12").expect("value", "?Q:PRECIO", "12");
        drv.press("?OK");
        EXPECT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
        if (keyboard) {
          EXPECT_EQ(q.PRECIO.get().toString(), "12.00");
        }
      }
  // A spin box's step from the keyboard keeps the stepped text selected.
  Q q;
  q.PRECIO.set(rt::Decimal(5));
  rt::WindowDecl d;
  d.procedure = "Paso";
  // With a step of 1 the price goes from 5 to 6.00. The "3" typed next has to replace that, so
  // 3.00 is stored.
  d.controls = {rt::entry("?Q:NOTA", "&Nota:", "@s10", q.NOTA),
                rt::spin("?Q:PRECIO", "&Precio:", "@n10.2", q.PRECIO).withRange(0, 999, "1"),
                rt::button("?OK", "Aceptar")};
  rt::Window w(d);
  w.setHandler([](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
    return false;
  });
  rt::TestDriver drv;
  drv.wait("Paso")
      .key(rt::KeyTab)
      .check([](rt::Window& win) {
        static_cast<QAbstractSpinBox*>(rt::qtControlWidget(win, win.control("?Q:PRECIO")))
            ->stepUp();
      })
      .check([&](rt::Window& win) {
        QLineEdit* e = lineOf(win);
        ASSERT_NE(e, nullptr);
        EXPECT_EQ(e->text().toStdString(), "6.00");
        EXPECT_EQ(e->selectedText().toStdString(), "6.00");
      })
      .type("3")
      .press("?OK");
  EXPECT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
  EXPECT_EQ(q.PRECIO.get().toString(), "3.00");
  // Only the focused field, and only while not typed into: a redisplay of
  // the price after "1" was typed leaves no selection (the next key goes on
  // after the text), and a text put into the note, which has no focus,
  // selects nothing there.
  Q t;
  t.PRECIO.set(rt::Decimal(5));
  d.procedure = "Tecleado";
  // The declaration is used again with a new list of controls, bound to the second record, so the
  // price checked above is not touched.
  d.controls = {rt::entry("?Q:NOTA", "&Nota:", "@s10", t.NOTA),
                rt::entry("?Q:PRECIO", "&Precio:", "@n10.2", t.PRECIO),
                rt::button("?OK", "Aceptar")};
  rt::Window typed(d);
  typed.setHandler([](rt::Window& win, const rt::Event& e) {
    if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
    return false;
  });
  // Serves this last window, where both inputs are entries and their widgets can be taken as line
  // edits.
  auto selected = [](rt::Window& win, const char* id) {
    return static_cast<QLineEdit*>(rt::qtControlWidget(win, win.control(id)))
        ->selectedText()
        .toStdString();
  };
  rt::TestDriver typing;
  typing.wait("Tecleado")
      .key(rt::KeyTab)
      .type("1")
      .check([&](rt::Window& win) {
        // By now "1" has been typed, so the user is in the middle of a text. The redisplay
        // replaces it with the new price but must not select it, or the next key would wipe it
        // out.
        t.PRECIO.set(rt::Decimal(7));
        win.display(win.control("?Q:PRECIO"));
        win.setProp(win.control("?Q:NOTA"), rt::Prop::Text, "otra");
      })
      .check([&](rt::Window& win) {
        EXPECT_EQ(selected(win, "?Q:PRECIO"), "");
        EXPECT_EQ(selected(win, "?Q:NOTA"), "");
      })
      .press("?OK");
  EXPECT_TRUE(typing.run([&] { typed.run(); })) << typing.error() << "\n"
                                                << typing.transcriptText();
}

// The field a window opens on has its text selected whatever it holds: a
// text, a number or a date typed there is what it stores.
TEST(WindowKeys, WhatIsTypedOverTheOpeningFieldIsWhatItStores) {
  // Opens a window on a field that already holds something, types at once and checks what is
  // stored. Text, number and date each have a row, since each goes through a picture of its own.
  testutil::app();
  struct Case {
    const char* picture;
    // What the field holds when the window opens. The zero matters: it is shown as a number and
    // has to be replaced like any other text.
    rt::Value shown;
    const char* typed;
    const char* stored;  // through the picture
  };
  const Case cases[] = {
      {"@s20", rt::Value("Acme"), "Acme Dos", "Acme Dos"},
      {"@n10.2", rt::Value(rt::Decimal(0)), "16", "16.00"},
      {"@d6", rt::Value(*rt::dateFromYmd(2024, 3, 15)), "14/03/2024", "14/03/2024"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.picture);
    rt::Value value = c.shown;
    // The entry reads and writes the local copy, not the table, so a row's starting value stays as
    // written.
    rt::Binding bound([&] { return value; },
                      [&](const rt::Value& v) {
                        value = v;
                        return true;
                      });
    rt::WindowDecl d;
    d.procedure = "Abre";
    d.controls = {rt::entry("?Dato", "&Dato:", c.picture, bound),
                  rt::button("?OK", "Aceptar").defaultButton()};
    rt::Window w(d);
    w.setHandler([](rt::Window& win, const rt::Event& e) {
      if (e.event == rt::EventAccepted && e.control == win.control("?OK")) win.close();
      return false;
    });
    rt::TestDriver drv;
    drv.wait("Abre").expect("focus", "?Dato").type(c.typed).press("?OK");
    EXPECT_TRUE(drv.run([&] { w.run(); })) << drv.error() << "\n" << drv.transcriptText();
    // Compares through the picture, so one column of strings serves for text, number and date.
    EXPECT_EQ(rt::format(value, c.picture), c.stored);
  }
}
