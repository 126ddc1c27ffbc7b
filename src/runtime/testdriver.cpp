#include "runtime/testdriver.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QTimer>
#include <QWidget>
#include <map>

#include "runtime/qtwindow.h"
#include "runtime/text.h"

namespace rt {

// ---------------------------------------------------------------------------
// Procedures by name

namespace {
std::map<std::string, Procedure>& procedures() {
  static std::map<std::string, Procedure> p;
  return p;
}

std::string upperKey(std::string_view s) { return toUpper(s); }
}  // namespace

void registerProcedure(std::string name, Procedure procedure) {
  procedures()[upperKey(name)] = std::move(procedure);
}

bool callProcedure(const std::string& name, int requestCode) {
  auto it = procedures().find(upperKey(name));
  if (it == procedures().end() || !it->second) return false;
  Procedure p = it->second;  // the registry may change while it runs
  p(requestCode);
  return true;
}

std::vector<std::string> registeredProcedures() {
  std::vector<std::string> names;
  for (const auto& [n, p] : procedures()) names.push_back(n);
  return names;
}

// ---------------------------------------------------------------------------

namespace {

const std::pair<const char*, unsigned> kButtonNames[] = {
    {"Aceptar", ButtonOk},      {"OK", ButtonOk},          {"Sí", ButtonYes},
    {"Si", ButtonYes},          {"Yes", ButtonYes},        {"No", ButtonNo},
    {"Abortar", ButtonAbort},   {"Abort", ButtonAbort},    {"Reintentar", ButtonRetry},
    {"Retry", ButtonRetry},     {"Ignorar", ButtonIgnore}, {"Ignore", ButtonIgnore},
    {"Cancelar", ButtonCancel}, {"Cancel", ButtonCancel},  {"Ayuda", ButtonHelp},
    {"Help", ButtonHelp}};

unsigned buttonFromName(std::string_view name) {
  std::string plain;
  for (char c : name)
    if (c != '&') plain += c;
  for (const auto& [n, b] : kButtonNames)
    if (equalsIgnoreCase(plain, n)) return b;
  return 0;
}

const char* buttonName(unsigned b) {
  switch (b) {
    case ButtonOk:
      return "Aceptar";
    case ButtonYes:
      return "Sí";
    case ButtonNo:
      return "No";
    case ButtonAbort:
      return "Abortar";
    case ButtonRetry:
      return "Reintentar";
    case ButtonIgnore:
      return "Ignorar";
    case ButtonCancel:
      return "Cancelar";
    case ButtonHelp:
      return "Ayuda";
  }
  return "?";
}

// The answer of a box nobody answers: the cancelling button when there is one.
unsigned fallbackAnswer(const MessageRequest& r) {
  unsigned buttons = r.buttons ? r.buttons : ButtonOk;
  if (buttons & ButtonCancel) return ButtonCancel;
  if (buttons & ButtonNo) return ButtonNo;
  if (r.defaultButton & buttons) return r.defaultButton;
  for (unsigned b = 1; b <= ButtonHelp; b <<= 1)
    if (buttons & b) return b;
  return ButtonOk;
}

std::string inQuotes(const std::string& s) {
  std::string out = "\"";
  for (char c : s) {
    if (c == '"' || c == '\\') out += '\\';
    if (c == '\n') {
      out += "\\n";
      continue;
    }
    out += c;
  }
  return out + "\"";
}

std::string rowText(const ListRow& row) {
  std::string t;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i) t += " | ";
    t += row[i].text;
  }
  return t;
}

std::string plainText(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size() && s[i + 1] != '&') continue;
    out += s[i];
  }
  return out;
}

bool isContainer(ControlKind k) {
  return k == ControlKind::Group || k == ControlKind::Option || k == ControlKind::Sheet ||
         k == ControlKind::Tab;
}

}  // namespace

// Closes dialogs that no window loop runs (a toolkit dialog opened directly),
// so that a test never hangs on one.
struct TestDriver::Watch {
  QTimer timer;
  QPointer<QWidget> seen;
  std::chrono::steady_clock::time_point since;
};

TestDriver::TestDriver() = default;

TestDriver::~TestDriver() { delete watch_; }

// ---------------------------------------------------------------------------
// Steps

TestDriver& TestDriver::add(DriverStep step) {
  steps_.push_back(std::move(step));
  return *this;
}

TestDriver& TestDriver::wait(std::string procedure, int timeoutMs) {
  DriverStep s;
  s.kind = DriverStep::Kind::Wait;
  s.a = std::move(procedure);
  s.n = timeoutMs;
  return add(std::move(s));
}

TestDriver& TestDriver::set(std::string control, std::string text) {
  DriverStep s;
  s.kind = DriverStep::Kind::Set;
  s.a = std::move(control);
  s.b = std::move(text);
  return add(std::move(s));
}

TestDriver& TestDriver::press(std::string control) {
  DriverStep s;
  s.kind = DriverStep::Kind::Press;
  s.a = std::move(control);
  return add(std::move(s));
}

TestDriver& TestDriver::key(int keyCode) {
  DriverStep s;
  s.kind = DriverStep::Kind::Key;
  s.n = keyCode;
  return add(std::move(s));
}

TestDriver& TestDriver::type(std::string characters) {
  DriverStep s;
  s.kind = DriverStep::Kind::Type;
  s.b = std::move(characters);
  return add(std::move(s));
}

TestDriver& TestDriver::select(std::string control) {
  DriverStep s;
  s.kind = DriverStep::Kind::Select;
  s.a = std::move(control);
  return add(std::move(s));
}

TestDriver& TestDriver::pick(std::string list, int row) {
  DriverStep s;
  s.kind = DriverStep::Kind::Pick;
  s.a = std::move(list);
  s.n = row;
  return add(std::move(s));
}

TestDriver& TestDriver::activate(std::string list, int row) {
  DriverStep s;
  s.kind = DriverStep::Kind::Activate;
  s.a = std::move(list);
  s.n = row;
  return add(std::move(s));
}

TestDriver& TestDriver::header(std::string list, int column) {
  DriverStep s;
  s.kind = DriverStep::Kind::Header;
  s.a = std::move(list);
  s.n = column;
  return add(std::move(s));
}

TestDriver& TestDriver::close() {
  DriverStep s;
  s.kind = DriverStep::Kind::Close;
  return add(std::move(s));
}

TestDriver& TestDriver::answer(std::string button, std::string mustContain) {
  DriverStep s;
  s.kind = DriverStep::Kind::Answer;
  s.a = std::move(button);
  s.b = std::move(mustContain);
  return add(std::move(s));
}

TestDriver& TestDriver::popup(int item) {
  DriverStep s;
  s.kind = DriverStep::Kind::Popup;
  s.n = item;
  return add(std::move(s));
}

TestDriver& TestDriver::popup(std::string itemText) {
  DriverStep s;
  s.kind = DriverStep::Kind::Popup;
  s.b = std::move(itemText);
  return add(std::move(s));
}

TestDriver& TestDriver::expect(std::string what, std::string control, std::string value) {
  DriverStep s;
  s.kind = DriverStep::Kind::Expect;
  s.a = std::move(what);
  s.b = std::move(control);
  s.c = std::move(value);
  return add(std::move(s));
}

TestDriver& TestDriver::check(std::function<void(Window&)> fn) {
  DriverStep s;
  s.kind = DriverStep::Kind::Check;
  s.fn = std::move(fn);
  return add(std::move(s));
}

TestDriver& TestDriver::call(std::string procedure, int request) {
  DriverStep s;
  s.kind = DriverStep::Kind::Call;
  s.a = std::move(procedure);
  s.n = request;
  return add(std::move(s));
}

TestDriver& TestDriver::timeout(int ms) {
  DriverStep s;
  s.kind = DriverStep::Kind::Timeout;
  s.n = ms;
  return add(std::move(s));
}

TestDriver& TestDriver::screenshot(std::string path) {
  DriverStep s;
  s.kind = DriverStep::Kind::Screenshot;
  s.b = std::move(path);
  return add(std::move(s));
}

TestDriver& TestDriver::transcript(std::string path) {
  DriverStep s;
  s.kind = DriverStep::Kind::Transcript;
  s.b = std::move(path);
  return add(std::move(s));
}

TestDriver& TestDriver::dump() {
  DriverStep s;
  s.kind = DriverStep::Kind::Dump;
  return add(std::move(s));
}

// ---------------------------------------------------------------------------
// Running

bool TestDriver::run(std::function<void()> body) {
  running_ = true;
  failed_ = false;
  error_.clear();
  pc_ = 0;
  target_ = nullptr;
  stepStart_ = std::chrono::steady_clock::now();
  previousObserver_ = setWindowObserver(this);
  previousResponder_ = setMessageResponder([this](const MessageRequest& r) { return respond(r); });
  previousPopup_ = setPopupResponder(
      [this](const std::vector<std::string>& items) { return respondPopup(items); });
  if (QCoreApplication::instance() && !watch_) {
    watch_ = new Watch;
    QObject::connect(&watch_->timer, &QTimer::timeout, [this] { watchdog(); });
  }
  if (watch_) watch_->timer.start(100);

  if (body) body();
  // What is left runs with no window open.
  while (!failed_ && pc_ < steps_.size()) {
    if (!runStep(nullptr)) break;
  }
  if (!failed_ && !Window::stack().empty())
    fail("window '" + Window::active()->procedure() + "' is still open");

  if (watch_) watch_->timer.stop();
  setWindowObserver(previousObserver_);
  setMessageResponder(std::move(previousResponder_));
  setPopupResponder(std::move(previousPopup_));
  running_ = false;
  return !failed_;
}

void TestDriver::opened(Window& w) {
  transcript_ += "open " + w.procedure() + " " + inQuotes(w.caption()) + "\n";
}

void TestDriver::closed(Window& w) {
  if (target_ == &w) target_ = nullptr;
  transcript_ += "close " + w.procedure() + "\n";
}

bool TestDriver::idle(Window& w) {
  if (failed_ || !running_) return false;
  if (pc_ >= steps_.size()) {
    fail("the steps ended while window '" + w.procedure() + "' is still open");
    return true;
  }
  return runStep(&w);
}

void TestDriver::advance() {
  ++pc_;
  stepStart_ = std::chrono::steady_clock::now();
}

void TestDriver::fail(std::string why) {
  if (failed_) return;
  failed_ = true;
  error_ = std::move(why);
  transcript_ += "error: " + error_ + "\n";
  // Wake the loops so that they see the failure.
  for (Window* w : Window::stack())
    if (w->screen()) w->screen()->wake();
}

std::string TestDriver::where(const DriverStep& s) const {
  return s.line ? "line " + std::to_string(s.line) + ": " : std::string();
}

int TestDriver::timeoutOf(const DriverStep& s) const {
  if (s.kind == DriverStep::Kind::Wait && s.n > 0) return s.n;
  return timeout_ > 0 ? timeout_ : defaultTimeout_;
}

// Runs the step at pc_ on the innermost window w (nullptr: none). Returns
// false while the step waits for something.
bool TestDriver::runStep(Window* w) {
  using K = DriverStep::Kind;
  const DriverStep& s = steps_[pc_];
  auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now() - stepStart_)
                     .count();
  bool late = !w || elapsed > timeoutOf(s);
  std::string limit = std::to_string(timeoutOf(s)) + " ms";
  auto openNow = [&] {
    return w ? "; '" + w->procedure() + "' " + inQuotes(w->caption()) + " is open"
             : std::string("; no window is open");
  };

  switch (s.kind) {
    case K::Wait:
      if (w && equalsIgnoreCase(w->procedure(), s.a) && w->openHandled()) {
        target_ = w;
        transcript_ += "window " + w->procedure() + " " + inQuotes(w->caption()) + "\n";
        advance();
        return true;
      }
      if (late) {
        fail(where(s) + "window '" + s.a + "' did not open within " + limit + openNow());
        return true;
      }
      return false;
    case K::Answer:
    case K::Popup:
      if (late) {
        fail(where(s) +
             (s.kind == K::Answer ? "no message was shown to answer " + inQuotes(s.a)
                                  : std::string("no popup menu was shown")) +
             openNow());
        return true;
      }
      return false;
    case K::Call: {
      advance();
      transcript_ += "call " + s.a + " " + std::to_string(s.n) + "\n";
      if (!callProcedure(s.a, s.n)) fail(where(s) + "no procedure is named '" + s.a + "'");
      return true;
    }
    case K::Timeout:
      timeout_ = s.n;
      advance();
      return true;
    case K::Note:
      transcript_ += s.b + "\n";
      advance();
      return true;
    case K::Transcript: {
      std::string path = s.b;
      advance();
      if (!writeTranscript(path, w))
        fail(where(s) + "cannot write the transcript " + inQuotes(path));
      return true;
    }
    default:
      break;
  }

  // Steps on the window last waited for.
  if (!w) {
    fail(where(s) + "no window is open");
    return true;
  }
  if (w != target_) {
    if (!late) return false;
    fail(where(s) + "window '" + w->procedure() + "' " + inQuotes(w->caption()) + " is open, " +
         (target_ ? "not '" + target_->procedure() + "'"
                  : std::string("and the script has not waited for it")));
    return true;
  }
  auto controlOf = [&](const std::string& id) {
    int c = w->control(id);
    if (!c) fail(where(s) + "window '" + w->procedure() + "' has no control " + id);
    return c;
  };
  std::string err;
  switch (s.kind) {
    case K::Set: {
      int c = controlOf(s.a);
      if (!c) return true;
      advance();
      if (!w->input(c, s.b, &err)) fail(where(s) + "cannot set " + s.a + ": " + err);
      return true;
    }
    case K::Press: {
      int c = controlOf(s.a);
      if (!c) return true;
      advance();
      if (!w->click(c, &err)) fail(where(s) + "cannot press " + s.a + ": " + err);
      return true;
    }
    case K::Select: {
      int c = controlOf(s.a);
      if (!c) return true;
      advance();
      if (!w->select(c)) fail(where(s) + "cannot move the focus to " + s.a);
      return true;
    }
    case K::Pick:
    case K::Activate: {
      int c = controlOf(s.a);
      if (!c) return true;
      advance();
      if (!w->choose(c, s.n, s.kind == K::Activate, &err))
        fail(where(s) + "cannot pick " + s.a + " row " + std::to_string(s.n) + ": " + err);
      return true;
    }
    case K::Header: {
      int c = controlOf(s.a);
      if (!c) return true;
      advance();
      if (!w->clickHeader(c, s.n, &err))
        fail(where(s) + "cannot click the heading " + std::to_string(s.n) + " of " + s.a + ": " +
             err);
      return true;
    }
    case K::Key:
      advance();
      w->pressKey(s.n);
      return true;
    case K::Type: {
      std::string chars = s.b;
      advance();
      for (std::size_t i = 0; i < chars.size();) {
        std::size_t len = 1;
        unsigned char b = static_cast<unsigned char>(chars[i]);
        if (b >= 0xF0)
          len = 4;
        else if (b >= 0xE0)
          len = 3;
        else if (b >= 0xC0)
          len = 2;
        std::string ch = chars.substr(i, len);
        int code = 0;
        char c = ch.size() == 1 ? ch[0] : 0;
        if (c >= 'a' && c <= 'z')
          code = c - 32;
        else if (c >= 'A' && c <= 'Z')
          code = c + KeyShift;
        else if ((c >= '0' && c <= '9') || c == ' ')
          code = c;
        w->pressKey(code, ch);
        i += len;
      }
      return true;
    }
    case K::Close:
      advance();
      w->close();
      return true;
    case K::Check:
      advance();
      if (s.fn) s.fn(*w);
      return true;
    case K::Dump:
      advance();
      transcript_ += describe(*w);
      return true;
    case K::Screenshot:
      advance();
      if (!w->screenshot(s.b)) fail(where(s) + "cannot write the screenshot " + inQuotes(s.b));
      return true;
    case K::Expect: {
      advance();
      std::string what = toLower(s.a);
      auto mismatch = [&](const std::string& expected, const std::string& found) {
        fail(where(s) + "expected " + s.a + (s.b.empty() || what == "caption" ? "" : " " + s.b) +
             " " + inQuotes(expected) + ", found " + inQuotes(found));
      };
      if (what == "caption") {
        std::string want = s.c.empty() ? s.b : s.c;
        if (compareText(w->caption(), want) != 0) mismatch(want, w->caption());
        return true;
      }
      if (what == "message") {
        std::string want = s.c.empty() ? s.b : s.c;
        std::string last = messages_.empty() ? std::string() : messages_.back().request.text;
        if (messages_.empty() || last.find(want) == std::string::npos) mismatch(want, last);
        return true;
      }
      int c = controlOf(s.b);
      if (!c) return true;
      auto flag = [&](bool actual, bool wanted, const char* name) {
        if (actual != wanted) fail(where(s) + s.b + " is " + (actual ? "" : "not ") + name);
      };
      if (what == "value") {
        std::string shown = w->screenText(c);
        if (compareText(shown, s.c) != 0) mismatch(s.c, shown);
      } else if (what == "focus") {
        if (w->focus() != c) mismatch(s.b, w->controlId(w->focus()));
      } else if (what == "hidden") {
        flag(w->isHidden(c), true, "hidden");
      } else if (what == "visible") {
        flag(w->isHidden(c), false, "hidden");
      } else if (what == "disabled") {
        flag(w->isDisabled(c), true, "disabled");
      } else if (what == "enabled") {
        flag(w->isDisabled(c), false, "disabled");
      } else if (what == "readonly") {
        flag(w->prop(c, Prop::ReadOnly).truthy(), true, "read-only");
      } else if (what == "rows") {
        std::string n = std::to_string(w->listRows(c).size());
        if (n != s.c) mismatch(s.c, n);
      } else if (what == "selected") {
        std::string n = std::to_string(w->selectedRow(c));
        if (n != s.c) mismatch(s.c, n);
      } else if (what == "editor") {
        if (w->cellEditorList() != c)
          fail(where(s) + s.b + " has no cell editor open");
        else if (compareText(w->cellEditorText(), s.c) != 0)
          mismatch(s.c, w->cellEditorText());
      } else if (what == "noeditor") {
        if (w->cellEditorList() == c)
          fail(where(s) + s.b + " has a cell editor open on row " +
               std::to_string(w->cellEditorRow()) + " showing " + inQuotes(w->cellEditorText()));
      } else if (what == "row") {
        // "n: a | b"
        std::size_t colon = s.c.find(':');
        int n = colon == std::string::npos ? 0 : std::atoi(s.c.substr(0, colon).c_str());
        std::string want = colon == std::string::npos ? s.c : s.c.substr(colon + 1);
        while (!want.empty() && want.front() == ' ') want.erase(0, 1);
        const auto& rows = w->listRows(c);
        std::string found = n >= 1 && n <= static_cast<int>(rows.size())
                                ? rowText(rows[n - 1])
                                : std::string("(no row ") + std::to_string(n) + ")";
        if (compareText(found, want) != 0) mismatch(want, found);
      } else {
        fail(where(s) + "unknown expectation '" + s.a + "'");
      }
      return true;
    }
    default:
      advance();
      return true;
  }
}

unsigned TestDriver::respond(const MessageRequest& r) {
  ShownMessage m{r, 0};
  std::string line = "message " + inQuotes(r.text);
  if (!r.caption.empty()) line += " caption " + inQuotes(r.caption);
  unsigned buttons = r.buttons ? r.buttons : ButtonOk;
  if (failed_) {
    m.answer = fallbackAnswer(r);
  } else if (pc_ < steps_.size() && steps_[pc_].kind == DriverStep::Kind::Answer) {
    const DriverStep& s = steps_[pc_];
    unsigned b = buttonFromName(s.a);
    if (!b) {
      fail(where(s) + "no button is named " + inQuotes(s.a));
      m.answer = fallbackAnswer(r);
    } else if (!(buttons & b)) {
      fail(where(s) + "the message " + inQuotes(r.text) + " has no button " + inQuotes(s.a));
      m.answer = fallbackAnswer(r);
    } else if (!s.b.empty() && r.text.find(s.b) == std::string::npos) {
      fail(where(s) + "expected a message holding " + inQuotes(s.b) + ", shown " +
           inQuotes(r.text));
      m.answer = fallbackAnswer(r);
    } else {
      m.answer = b;
      advance();
    }
  } else {
    std::string at = pc_ < steps_.size() ? where(steps_[pc_]) : std::string();
    fail(at + "unexpected message " + inQuotes(r.text) +
         (r.caption.empty() ? std::string() : " (" + inQuotes(r.caption) + ")"));
    m.answer = fallbackAnswer(r);
  }
  transcript_ += line + " -> " + buttonName(m.answer) + "\n";
  messages_.push_back(std::move(m));
  return messages_.back().answer;
}

int TestDriver::respondPopup(const std::vector<std::string>& items) {
  std::string line = "popup";
  for (const auto& i : items) line += " " + inQuotes(i);
  int answer = 0;
  if (!failed_ && pc_ < steps_.size() && steps_[pc_].kind == DriverStep::Kind::Popup) {
    const DriverStep& s = steps_[pc_];
    if (s.b.empty()) {
      answer = s.n;
    } else {
      for (std::size_t i = 0; i < items.size(); ++i) {
        std::string item = items[i];
        if (!item.empty() && item[0] == '~') item.erase(0, 1);
        if (compareText(plainText(item), plainText(s.b)) == 0) answer = static_cast<int>(i) + 1;
      }
    }
    if (answer < 1 || answer > static_cast<int>(items.size())) {
      fail(where(s) + "the popup menu has no item " +
           (s.b.empty() ? std::to_string(s.n) : inQuotes(s.b)));
      answer = 0;
    } else {
      advance();
    }
  } else if (!failed_) {
    std::string at = pc_ < steps_.size() ? where(steps_[pc_]) : std::string();
    fail(at + "unexpected popup menu" + line.substr(5));
  }
  transcript_ += line + " -> " + std::to_string(answer) + "\n";
  return answer;
}

bool TestDriver::writeTranscript(const std::string& path, Window* w) {
  std::string text = transcript_;
  if (w) text += describe(*w);
  QFile f(QString::fromStdString(path));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
  bool ok = f.write(bytes) == bytes.size();
  f.close();
  return ok && f.error() == QFileDevice::NoError;
}

void TestDriver::watchdog() {
  if (!watch_ || failed_) return;
  QWidget* modal = QApplication::activeModalWidget();
  bool ours = false;
  for (Window* w : Window::stack())
    if (modal && qtWindowWidget(*w) == modal) ours = true;
  if (!modal || ours) {
    watch_->seen = nullptr;
    return;
  }
  auto now = std::chrono::steady_clock::now();
  if (watch_->seen != modal) {
    watch_->seen = modal;
    watch_->since = now;
    return;
  }
  int limit = timeout_ > 0 ? timeout_ : defaultTimeout_;
  if (now - watch_->since < std::chrono::milliseconds(limit)) return;
  fail("a dialog " + inQuotes(modal->windowTitle().toStdString()) +
       " is open that the driver cannot answer");
  if (auto* d = qobject_cast<QDialog*>(modal))
    d->reject();
  else
    modal->close();
}

// ---------------------------------------------------------------------------

std::string TestDriver::describe(const Window& w) {
  std::string out = "state " + w.procedure() + " " + inQuotes(w.caption()) + "\n";
  for (int c = 1; c <= w.controlCount(); ++c) {
    ControlKind k = w.kind(c);
    if (k == ControlKind::Prompt && w.promptOf(c + 1) == c) continue;
    if (k == ControlKind::Radio) continue;
    std::string line = "  " + w.controlId(c) + " (" + controlKindName(k);
    if (int p = w.promptOf(c)) line += " " + inQuotes(plainText(w.prop(p, Prop::Text).toText()));
    line += ")";
    std::string shownText = plainText(w.prop(c, Prop::Text).toText());
    if (k == ControlKind::Prompt || k == ControlKind::String || k == ControlKind::Button ||
        k == ControlKind::Check ||
        ((isContainer(k) || k == ControlKind::Image) && !shownText.empty()))
      line += " " + inQuotes(shownText);
    if (k != ControlKind::Prompt && k != ControlKind::String && k != ControlKind::Button &&
        k != ControlKind::Group && k != ControlKind::Tab && k != ControlKind::Image &&
        k != ControlKind::Region)
      line += " = " + inQuotes(w.screenText(c));
    if (w.isHidden(c)) line += " hidden";
    if (w.isDisabled(c)) line += " disabled";
    if (w.prop(c, Prop::ReadOnly).truthy()) line += " readonly";
    if (w.focus() == c) line += " focus";
    out += line + "\n";
    if (k == ControlKind::List || k == ControlKind::DropList || k == ControlKind::DropCombo ||
        k == ControlKind::Combo) {
      const auto& rows = w.listRows(c);
      if (k != ControlKind::List && rows.empty()) continue;
      out += "    rows " + std::to_string(rows.size()) + ", selected " +
             std::to_string(w.selectedRow(c)) + "\n";
      for (std::size_t i = 0; i < rows.size(); ++i)
        out += "    " + std::to_string(i + 1) + ": " + rowText(rows[i]) + "\n";
      if (w.cellEditorList() == c)
        out += "    editor row " + std::to_string(w.cellEditorRow()) + ", column " +
               std::to_string(w.cellEditorColumn()) + " = " + inQuotes(w.cellEditorText()) + "\n";
    }
  }
  return out;
}

}  // namespace rt
