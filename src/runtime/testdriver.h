#pragma once
// The test driver: plays a scenario against the real windows, as a user
// would, from inside the windows' own loops, so that modal windows never
// block a test.
//
//   rt::TestDriver d;
//   d.wait("UpdateCargas")
//       .set("?CAR:CANTIDAD", "45.00")
//       .press("?OK")
//       .answer("Sí", "¿ Desea guardar")
//       .check([](rt::Window& w) { EXPECT_EQ(w.caption(), "Altas"); });
//   ASSERT_TRUE(d.run([] { UpdateCargas(); })) << d.error();
//
// Steps run in order. Every step but wait, answer, popup and the top-level
// ones (call, timeout, transcript) acts on the window last waited for, which
// must then be the innermost running window. A step that cannot go on within
// the timeout (a window that does not open, another window in the way, a
// message nobody expected, a disabled button) fails the run: every window
// loop then ends at once, message boxes answer Cancel (or their default), and
// run() returns false with error() naming the window, message or control.
//
// Message boxes are answered by the answer() step that follows the step that
// caused them; popup menus by popup(). Everything shown goes into the
// transcript: windows opened and closed with their captions, messages with
// their answers, and the full state of a window at dump() and transcript().

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/message.h"
#include "runtime/window.h"

namespace rt {

struct DriverStep {
  enum class Kind {
    Wait,        // a = procedure, n = timeout (ms; 0 the driver's)
    Set,         // a = control, b = text
    Press,       // a = control
    Key,         // n = key code
    Type,        // b = characters, each as a key
    Select,      // a = control: move the focus there
    Pick,        // a = list, n = row
    Activate,    // a = list, n = row: double click
    Header,      // a = list, n = column: a click on its heading
    Close,       // the close box of the window
    Answer,      // a = button text ("Sí", "Aceptar", "No" ...), b = text the message must hold
    Popup,       // n = item number, or b = item text
    Expect,      // a = what, b = control or value, c = value
    Check,       // fn
    Call,        // a = procedure, n = request
    Timeout,     // n = ms
    Screenshot,  // b = file
    Transcript,  // b = file
    Dump,
    Note  // b = a line for the transcript
  };
  Kind kind = Kind::Note;
  std::string a, b, c;
  int n = 0;
  std::function<void(Window&)> fn;
  int line = 0;  // in the script file; 0 from code
};

// Procedures by name, for `call` steps and UI scripts.
using Procedure = std::function<void(int requestCode)>;
void registerProcedure(std::string name, Procedure procedure);
// False when no procedure has that name.
bool callProcedure(const std::string& name, int requestCode);
std::vector<std::string> registeredProcedures();

struct ShownMessage {
  MessageRequest request;
  unsigned answer = 0;
};

class TestDriver : public WindowObserver {
 public:
  TestDriver();
  ~TestDriver() override;
  TestDriver(const TestDriver&) = delete;
  TestDriver& operator=(const TestDriver&) = delete;

  // --- Steps ----------------------------------------------------------------
  TestDriver& wait(std::string procedure, int timeoutMs = 0);
  TestDriver& set(std::string control, std::string text);
  TestDriver& press(std::string control);
  TestDriver& key(int keyCode);
  TestDriver& type(std::string characters);
  TestDriver& select(std::string control);
  TestDriver& pick(std::string list, int row);
  TestDriver& activate(std::string list, int row);
  TestDriver& header(std::string list, int column);
  TestDriver& close();
  TestDriver& answer(std::string button, std::string mustContain = {});
  TestDriver& popup(int item);
  TestDriver& popup(std::string itemText);
  // what: "caption" (value), "value" (control, text), "focus", "hidden",
  // "visible", "disabled", "enabled", "readonly" (control), "rows" (list,
  // count), "row" (list, "n: a | b"), "selected" (list, row), "editor" (list,
  // the text its open cell editor shows), "noeditor" (list: no cell editor
  // open), "message" (text the last message holds).
  TestDriver& expect(std::string what, std::string control, std::string value = {});
  TestDriver& check(std::function<void(Window&)> fn);
  TestDriver& call(std::string procedure, int request = 0);
  TestDriver& timeout(int ms);
  TestDriver& screenshot(std::string path);
  TestDriver& transcript(std::string path);
  TestDriver& dump();
  TestDriver& add(DriverStep step);

  // --- Running --------------------------------------------------------------
  // Runs body (which opens the windows) and then the steps left at top
  // level. True when every step ran and nothing failed.
  bool run(std::function<void()> body = {});
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }
  const std::string& transcriptText() const { return transcript_; }
  const std::vector<ShownMessage>& messages() const { return messages_; }
  // Default time a step may wait (ms); 5000 unless changed.
  void setDefaultTimeout(int ms) { defaultTimeout_ = ms; }

  // WindowObserver
  void opened(Window& w) override;
  void closed(Window& w) override;
  bool idle(Window& w) override;
  bool aborting() const override { return failed_; }

  // The state of a window as the transcript shows it.
  static std::string describe(const Window& w);

 private:
  bool runStep(Window* w);
  bool stepReady(Window* w);
  void advance();
  void fail(std::string why);
  std::string where(const DriverStep& s) const;
  unsigned respond(const MessageRequest& r);
  int respondPopup(const std::vector<std::string>& items);
  bool writeTranscript(const std::string& path, Window* w);
  int timeoutOf(const DriverStep& s) const;
  void watchdog();

  std::vector<DriverStep> steps_;
  std::size_t pc_ = 0;
  std::chrono::steady_clock::time_point stepStart_;
  Window* target_ = nullptr;
  int defaultTimeout_ = 5000;
  int timeout_ = 0;  // set by a timeout step; 0 the default
  bool failed_ = false;
  bool running_ = false;
  std::string error_;
  std::string transcript_;
  std::vector<ShownMessage> messages_;
  WindowObserver* previousObserver_ = nullptr;
  MessageResponder previousResponder_;
  PopupResponder previousPopup_;
  struct Watch;
  Watch* watch_ = nullptr;
};

}  // namespace rt
