// Every enabled button of every registered window, pressed as a user
// presses it: each does something a user sees (a window opens, a message,
// a dialog or a file, a value, a list or the focus changes, the window
// closes). The few buttons that do nothing by design are named below with
// the reason. UpdateCargas' "..." beside "Fecha:" opened nothing.

#include <QGuiApplication>
#include <QImage>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "classlib/printer.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/procedures.h"
#include "runtime/qtwindow.h"
#include "runtime/text.h"
#include "windows_fixture.h"

namespace apptest {
namespace {

// Buttons that show nothing new in the state the walk presses them in,
// by design: window and button id, and why.
const std::string kRedraws =
    "draws the chart of the year in its entry, which the window drew as it opened";
const std::map<std::string, std::string> kQuiet = {
    {"Inicio ?Actualizar",
     "reads the dashboard's lists again, which show the same rows while the data stays"},
    {"graficoAnualAceites ?BUTTON1", kRedraws},
    {"graficoAnualCargas ?OK", kRedraws},
    {"graficoAnualGastosDiversos ?BUTTON1", kRedraws},
    {"graficoAnualImpuestos ?BUTTON1", kRedraws},
    {"graficoAnualMontajes ?BUTTON1", kRedraws},
    {"graficoAnualReparaciones ?BUTTON1", kRedraws},
    {"graficoAnualSeguros ?BUTTON1", kRedraws},
    {"GraficoInfraccionesAnual ?BUTTON1", kRedraws},
    {"GraficoSiniestrosAnual ?BUTTON1", kRedraws},
};

// What a user sees of a window: its caption, each control's text, state
// and rows, a cell editor, what its charts and pictures draw.
struct Seen {
  std::string caption;
  std::vector<std::string> texts;
  std::vector<int> states;
  std::vector<std::string> rows;
  std::vector<QImage> drawn;
  int editor = 0;
  bool operator==(const Seen&) const = default;
};

Seen seen(rt::Window& w) {
  Seen s;
  s.caption = w.caption();
  s.editor = w.cellEditorOpen() ? w.cellEditorList() * 1000 + w.cellEditorRow() : 0;
  for (int c = 1; c <= w.controlCount(); ++c) {
    s.texts.push_back(w.screenText(c));
    s.states.push_back((w.isHidden(c) ? 1 : 0) | (w.isDisabled(c) ? 2 : 0));
    if (w.kind(c) == rt::ControlKind::Region || w.kind(c) == rt::ControlKind::Image)
      if (QWidget* drawn = rt::qtControlWidget(w, c)) s.drawn.push_back(drawn->grab().toImage());
    if (w.kind(c) != rt::ControlKind::List) continue;
    std::string all = std::to_string(w.selectedRow(c)) + ":";
    for (const rt::ListRow& row : w.listRows(c))
      for (const rt::ListCell& cell : row) all += cell.text + "|";
    s.rows.push_back(std::move(all));
  }
  return s;
}

// What a press made happen outside the window.
struct Outside {
  int windows = 0, messages = 0, dialogs = 0;
  int total() const { return windows + messages + dialogs; }
};

std::string lowered(std::string s) {
  for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return s;
}

// Buttons that leave the window go last, so that the others are pressed
// first on one opening.
bool leaves(const std::string& id) {
  std::string_view v = id;
  v = v.substr(0, v.find(':'));
  for (const char* l : {"?OK", "?CANCEL", "?CLOSE", "?VOLVER", "?CANCELAR", "?SELECT"})
    if (rt::equalsIgnoreCase(v, l)) return true;
  return false;
}

class ButtonsTest : public WindowsTest {
 protected:
  void SetUp() override {
    WindowsTest::SetUp();
    // The pressed window's questions answered "No" (or cancelled) where
    // they can be, so that nothing the next windows show is deleted; those
    // of the windows it opens as the walk answers them, so that they
    // close. Every message, dialog and opened file counted.
    messages_ = rt::setMessageResponder([this](const rt::MessageRequest& r) -> unsigned {
      ++outside_.messages;
      const bool declines = declining && target && rt::Window::active() == target;
      for (unsigned b : declines ? std::vector<unsigned>{rt::ButtonNo, rt::ButtonCancel,
                                                         rt::ButtonIgnore, rt::ButtonOk}
                                 : std::vector<unsigned>{rt::ButtonYes, rt::ButtonOk,
                                                         rt::ButtonIgnore, rt::ButtonCancel})
        if (r.buttons & b) return b;
      return rt::ButtonOk;
    });
    files_ = pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      ++outside_.dialogs;
      return std::optional<std::string>();
    });
    colours_ = pf::setColorDialogResponder([this](const std::string&, unsigned) {
      ++outside_.dialogs;
      return std::optional<unsigned>();
    });
    opener_ = pf::setOpenHook([this](const std::string&) {
      ++outside_.dialogs;
      return true;
    });
    printer_ = cl::setPrinterDialogResponder([this](QPrinter&) {
      ++outside_.dialogs;
      return false;
    });
    popup_ = rt::setPopupResponder([this](const std::vector<std::string>&) {
      ++outside_.dialogs;
      return 0;
    });
  }
  void TearDown() override {
    rt::setMessageResponder(messages_);
    pf::setFileDialogResponder(files_);
    pf::setColorDialogResponder(colours_);
    pf::setOpenHook(opener_);
    cl::setPrinterDialogResponder(printer_);
    rt::setPopupResponder(popup_);
    WindowsTest::TearDown();
  }

  std::vector<std::string> pressEveryButton(const std::function<bool(const std::string&)>& walked,
                                            int& presses);

  Outside outside_;
  // The window whose buttons are pressed: its questions are declined while
  // a press is answered.
  rt::Window* target = nullptr;
  bool declining = false;

 private:
  rt::MessageResponder messages_;
  pf::FileDialogResponder files_;
  pf::ColorDialogResponder colours_;
  pf::OpenHook opener_;
  cl::PrinterDialogResponder printer_;
  rt::PopupResponder popup_;
};

// Presses every enabled button of the windows `walked` accepts, one
// opening after another until each was pressed; the faults.
std::vector<std::string> ButtonsTest::pressEveryButton(
    const std::function<bool(const std::string&)>& walked, int& presses) {
  std::vector<std::string> faults;
  std::set<std::string> quiet, windows;
  for (const std::string& name : rt::registeredProcedures()) {
    if (name == "PROGRAMMAIN" || !walked(name)) continue;
    const int request = lowered(name).rfind("update", 0) == 0 ? 1 : 0;
    std::set<std::string> done;  // the buttons pressed, by id
    // One opening after another until every button was pressed: a button
    // that closes the window ends one.
    for (int opening = 0; opening < 40; ++opening) {
      target = nullptr;
      std::string window;
      std::vector<std::string> order;
      std::string pressing;
      Seen before;
      Outside was;
      opened = [&](rt::Window&) {
        if (!pressing.empty()) ++outside_.windows;
      };
      auto look = [&](rt::Window& w) {
        if (!target && rt::equalsIgnoreCase(w.procedure(), name)) {
          target = &w;
          window = w.procedure();
        }
      };
      auto changes = [&](rt::Window& w) {
        std::vector<Change> out;
        if (&w != target) return out;
        for (int c = 1; c <= w.controlCount(); ++c) {
          if (w.kind(c) == rt::ControlKind::Button && !w.isHidden(c) && !w.isDisabled(c) &&
              !done.count(w.controlId(c)))
            order.push_back(w.controlId(c));
        }
        std::stable_partition(order.begin(), order.end(),
                              [](const std::string& id) { return !leaves(id); });
        for (const std::string& id : order)
          out.push_back({id, [&, id](rt::Window& win) {
                           done.insert(id);
                           pressing = id;
                           declining = true;
                           before = seen(win);
                           was = outside_;
                           ++presses;
                           win.click(win.control(id));
                         }});
        return out;
      };
      auto after = [&](rt::Window& w, const Change& c) {
        // The press put the focus on the button: where it went on from
        // there, the window took it (a refused OK, a field to fill).
        const bool acted = outside_.total() != was.total() || !(seen(w) == before) ||
                           w.focus() != w.control(c.name);
        const std::string key = window + " " + c.name;
        if (acted) {
          if (kQuiet.count(key)) faults.push_back(key + ": named as doing nothing, yet it acts");
        } else if (kQuiet.count(key)) {
          quiet.insert(key);
        } else {
          faults.push_back(key + " \"" +
                           before.texts[static_cast<std::size_t>(w.control(c.name) - 1)] +
                           "\": pressed, it does nothing a user sees");
        }
        pressing.clear();
        declining = false;
      };
      if (!visit(name, request, look, changes, after)) {
        faults.push_back(name + ": " + error);
        break;
      }
      // The press that closed the window acted.
      pressing.clear();
      declining = false;
      opened = nullptr;
      if (!target) break;
      windows.insert(window);
      bool left = false;
      for (const std::string& id : order) left = left || !done.count(id);
      if (!left) break;
    }
  }
  target = nullptr;
  for (const auto& [key, why] : kQuiet)
    if (windows.count(key.substr(0, key.find(' '))) && !quiet.count(key))
      faults.push_back(key + ": named as doing nothing (" + why + "), not seen");
  return faults;
}

std::string joined(const std::vector<std::string>& lines) {
  std::string out;
  for (const std::string& l : lines) out += l + "\n";
  return out;
}

TEST_F(ButtonsTest, EveryEnabledButtonOfEveryWindowDoesWhatAUserSees) {
  int presses = 0;
  const std::vector<std::string> faults =
      pressEveryButton([](const std::string&) { return true; }, presses);
  EXPECT_GT(presses, 600);
  EXPECT_TRUE(faults.empty()) << joined(faults);
  RecordProperty("presses", presses);
}

// On a real X server the fuel area's windows (the walk over every window
// runs on the offscreen screen, where it sees the same).
TEST_F(ButtonsTest, OnADesktopTheFuelWindowsButtonsDoWhatAUserSees) {
  if (QGuiApplication::platformName() != QLatin1String("xcb"))
    GTEST_SKIP() << "the walk over every window covers them off the desktop";
  int presses = 0;
  const std::vector<std::string> faults = pressEveryButton(
      [](const std::string& name) { return lowered(name).find("cargas") != std::string::npos; },
      presses);
  EXPECT_GT(presses, 20);
  EXPECT_TRUE(faults.empty()) << joined(faults);
}

}  // namespace
}  // namespace apptest
