/*
 * Plays a scripted list of steps against a running program, standing in for the person at the
 * screen, and keeps a text transcript of what happened. The builder methods queue steps; run()
 * then installs the driver as window observer and as responder for messages, popup menus and
 * calls, and starts the program's body. From there control comes from outside: idle() performs the
 * step at pc_ on the innermost window, while respond(), respondPopup() and respondDialog() use up
 * the answer steps when the program asks something. They share pc_, target_ (the window last
 * waited for) and failed_. The first failure ends the script and its text becomes the error, so a
 * script has to wait for a window before acting on it.
 */
#include "runtime/testdriver.h"

#include <sqlite3.h>

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>
#include <QWidget>
#include <algorithm>

#include "runtime/field.h"
#include "runtime/picture.h"
#include "runtime/qtwindow.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"

namespace rt {

// ---------------------------------------------------------------------------
// What leaves the program

namespace {

// Returns a reference so that run() can both save the driver in place and assign its own; null
// while no driver is running, which is what the three hooks below test.
TestDriver*& activeDriver() {
  static TestDriver* d = nullptr;
  return d;
}

}  // namespace

// False means that no driver is running and nothing was recorded. True means that the opening went
// into the transcript instead, where an "opened" expectation can find it.
bool driverOpens(const std::vector<std::string>& what) {
  TestDriver* d = activeDriver();
  if (!d) return false;
  d->recordOpening(what);
  return true;
}

// Leaves *answer untouched and returns false when no driver is running. Otherwise the dialog is
// settled here, even if the script did not expect it: respondDialog() then fails the script but
// still gives an answer.
bool driverAnswers(const DialogRequest& request, DialogAnswer* answer) {
  TestDriver* d = activeDriver();
  if (!d) return false;
  *answer = d->respondDialog(request);
  return true;
}

void driverSeesFatalEnd() {
  if (TestDriver* d = activeDriver()) d->fatalEnd();
}

// ---------------------------------------------------------------------------

namespace {

// Scripts may name a button in Spanish or English, and "Sí" also without its accent. Several names
// map to one bit, so the way back from bit to name is a separate function with one fixed spelling.
const std::pair<const char*, unsigned> kButtonNames[] = {
    {"Aceptar", ButtonOk},      {"OK", ButtonOk},          {"Sí", ButtonYes},
    {"Si", ButtonYes},          {"Yes", ButtonYes},        {"No", ButtonNo},
    {"Abortar", ButtonAbort},   {"Abort", ButtonAbort},    {"Reintentar", ButtonRetry},
    {"Retry", ButtonRetry},     {"Ignorar", ButtonIgnore}, {"Ignore", ButtonIgnore},
    {"Cancelar", ButtonCancel}, {"Cancel", ButtonCancel},  {"Ayuda", ButtonHelp},
    {"Help", ButtonHelp}};

// Drops each "&" before comparing, so "&Aceptar" and "aceptar" both give ButtonOk. Returns 0 for
// an unknown name, which respond() reports as a failure.
unsigned buttonFromName(std::string_view name) {
  std::string plain;
  for (char c : name)
    if (c != '&') plain += c;
  for (const auto& [n, b] : kButtonNames)
    if (equalsIgnoreCase(plain, n)) return b;
  return 0;
}

// Expects a single button bit; a combination of bits or 0 gives "?". The transcript uses these
// Spanish names whatever the script wrote: an answer "OK" is logged as "Aceptar".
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
  // A request without buttons counts as one with OK alone, the same reading respond() uses, so the
  // answer is a button the box has.
  unsigned buttons = r.buttons ? r.buttons : ButtonOk;
  if (buttons & ButtonCancel) return ButtonCancel;
  if (buttons & ButtonNo) return ButtonNo;
  if (r.defaultButton & buttons) return r.defaultButton;
  // Tries the bits from the lowest up to ButtonHelp. It is reached only when there is no Cancel,
  // no No and no usable default: Abort is not preferred over the others, the lowest bit present
  // simply wins.
  for (unsigned b = 1; b <= ButtonHelp; b <<= 1)
    if (buttons & b) return b;
  return ButtonOk;
}

// Keeps a value on one transcript line: quotes and backslashes get a backslash before them and a
// line break becomes the two characters \n. Other characters, tabs included, pass unchanged.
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

// Joins the cells as "a | b", the form a script writes in a "row" expectation; an empty row gives
// an empty text.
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
    // Drops a "&" that marks the next character, yet keeps one of a doubled pair: in "A&&B" the
    // first "&" is followed by another and stays, the second is followed by "B" and goes, giving
    // "A&B". A "&" at the very end stays.
    if (s[i] == '&' && i + 1 < s.size() && s[i + 1] != '&') continue;
    out += s[i];
  }
  return out;
}

bool isContainer(ControlKind k) {
  return k == ControlKind::Group || k == ControlKind::Option || k == ControlKind::Sheet ||
         k == ControlKind::Tab;
}

bool isPassword(const Window& w, int c) { return w.controlDecl(c).flags & FlagPassword; }

// What a password entry shows in dumps and errors.
std::string masked(const std::string& typed) { return typed.empty() ? typed : "***"; }

// A control's text with its "&": its own, or its prompt's.
std::string labelOf(const Window& w, int c) {
  std::string text = w.prop(c, Prop::Text).toText();
  ControlKind k = w.kind(c);
  bool ownText = k == ControlKind::Button || k == ControlKind::Check || k == ControlKind::Radio ||
                 k == ControlKind::Prompt || k == ControlKind::String || isContainer(k);
  // Controls that show no text of their own, such as entries and lists, are labelled by the prompt
  // tied to them. Without a prompt they have no label, and the Text property is not used in its
  // place.
  if (!ownText)
    if (int p = w.promptOf(c)) return w.prop(p, Prop::Text).toText();
  return ownText ? text : std::string();
}

// Gives "32x16" for an image of that size and "none" when either side is zero or less. The "image"
// expectation and the dumps share this form.
std::string imageText(const Window& w, int c) {
  auto [width, height] = w.imageSize(c);
  if (width <= 0 || height <= 0) return "none";
  return std::to_string(width) + "x" + std::to_string(height);
}

std::string colorText(unsigned color) {
  char buf[16];
  // The mask holds the result to six digits, so "0x", the digits and the closing zero take 9 of
  // the 16 bytes.
  std::snprintf(buf, sizeof buf, "0x%06X", color & 0xFFFFFF);
  return buf;
}

// A program may run this long at least (a script's timeout may allow more).
constexpr int kExecLimitMs = 60000;

// Runs the program without a shell, its output passed through; its exit
// code, or -1 with the reason.
int runProgram(const std::vector<std::string>& command, int limitMs, std::string* error) {
  // The caller must pass at least the program's name, since front() is read unchecked. The calls
  // below block until the program ends, so the script stands still meanwhile.
  QProcess p;
  p.setProgram(QString::fromStdString(command.front()));
  QStringList args;
  for (std::size_t i = 1; i < command.size(); ++i) args << QString::fromStdString(command[i]);
  p.setArguments(args);
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start();
  // The limit applies to starting and to finishing separately, so the whole may take up to twice
  // limitMs.
  if (!p.waitForStarted(limitMs)) {
    *error = "cannot start it (" + p.errorString().toStdString() + ")";
    return -1;
  }
  if (!p.waitForFinished(limitMs)) {
    // The process is killed and then waited for, so that it has ended before the QProcess goes out
    // of scope.
    p.kill();
    p.waitForFinished();
    *error = "did not end within " + std::to_string(limitMs) + " ms";
    return -1;
  }
  // A crashed program has no meaningful exit code, so it is reported through *error. Callers tell
  // failures apart by that text being set, not by the value -1.
  if (p.exitStatus() != QProcess::NormalExit) {
    *error = "it crashed";
    return -1;
  }
  return p.exitCode();
}

// The rows the query returns on the table file, read-only; -1 with the
// reason when the file or the query cannot be read.
long long countRows(const std::string& path, const std::string& sql, std::string* error) {
  sqlite3* db = nullptr;
  // Opening read-only does not create a missing file, so a wrong name is reported as an error
  // instead of leaving an empty database behind.
  int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  long long n = -1;
  sqlite3_stmt* st = nullptr;
  const char* tail = nullptr;
  if (rc == SQLITE_OK) {
    // Another connection may hold the file for a moment; the query then retries for up to 2
    // seconds before it gives up with a busy error.
    sqlite3_busy_timeout(db, 2000);
    // Only the first statement is prepared and tail points just past it. For "SELECT 1; DELETE
    // FROM t" the tail still holds text other than blanks and semicolons, so the query is refused
    // below before anything is stepped.
    rc = sqlite3_prepare_v2(db, sql.c_str(), static_cast<int>(sql.size()), &st, &tail);
  }
  if (rc != SQLITE_OK) {
    *error = db ? sqlite3_errmsg(db) : "out of memory";
  } else if (!st || !sqlite3_stmt_readonly(st) ||
             std::string_view(tail).find_first_not_of(" \t\r\n;") != std::string_view::npos) {
    *error = "not one query that only reads";
  } else {
    // Counts the rows stepped, not a value in them: a "SELECT COUNT(*)" gives 1 whatever the count
    // is. An error part way turns the result back into -1, so a partial count is not returned.
    n = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) ++n;
    if (rc != SQLITE_DONE) {
      *error = sqlite3_errmsg(db);
      n = -1;
    }
  }
  // Runs on the failing paths too: SQLite normally hands out a connection even when opening fails,
  // and it has to be closed. Both calls accept null. The statement goes first, because a
  // connection with a live statement refuses to close.
  sqlite3_finalize(st);
  sqlite3_close(db);
  return n;
}

// The path handed to the desktop names the file: the same path, the file
// in the current folder, or a path ending with it.
bool sameOpening(const std::string& opened, const std::string& file) {
  if (opened == file) return true;
  if (QFileInfo(QString::fromStdString(file)).absoluteFilePath().toStdString() == opened)
    return true;
  // The size test comes first so that the index of the character before the match stays in range.
  // That character must be "/": "/tmp/a/x.pdf" is named by "a/x.pdf", but "/tmp/ba/x.pdf" is not.
  return opened.size() > file.size() &&
         opened.compare(opened.size() - file.size(), file.size(), file) == 0 &&
         opened[opened.size() - file.size() - 1] == '/';
}

// Assigns a field from its picture-free form: a text as it is; a number in
// plain digits; a date also as dd/mm/yyyy, a time as hh:mm[:ss].
bool assignPlain(Field& f, const std::string& text) {
  // Texts are taken before any trimming, so their blanks reach the field as written. Only the
  // other types are trimmed and parsed.
  if (f.isText()) return f.assign(Value(text));
  std::string t(clipRight(text));
  t.erase(0, t.find_first_not_of(' '));
  // Plain digits win over the pictures, so a date or time can be given as its stored number. Only
  // a text that is not a number, such as "05/03/2020", goes on to the pictures.
  if (auto d = Decimal::parse(t)) return f.assign(Value(*d));
  const char* pictures[2] = {nullptr, nullptr};
  if (f.type() == FieldType::Date) pictures[0] = "@d6";
  if (f.type() == FieldType::Time) {
    pictures[0] = "@t4";
    pictures[1] = "@t1";
  }
  // The pictures are tried in turn and the first that reads the text decides. Fields other than
  // dates and times have none, so for them a text that is not a number ends in false.
  for (const char* p : pictures) {
    if (!p) continue;
    Deformatted r = deformat(t, p);
    if (r) return f.assign(r.value);
  }
  return false;
}

// A field's value to compare with `want`: dates and times as `want` is
// written (a day number or dd/mm/yyyy), numbers as `want` writes them when
// they are equal.
std::string plainValueText(const Field& f, const std::string& want) {
  Value v = f.value();
  if (f.isText()) return v.toText();
  auto wanted = Decimal::parse(want);
  if (f.type() == FieldType::Date && !wanted) return format(v, "@d6");
  // The length of the wanted text chooses the picture: "10:30" has 5 characters and uses "@t1",
  // "10:30:15" has 8 and uses "@t4". The value is thus shown with the same detail as the script
  // wrote.
  if (f.type() == FieldType::Time && !wanted) return format(v, want.size() > 5 ? "@t4" : "@t1");
  // Equal numbers return the script's own spelling: a field holding 1.5 checked against "1.50"
  // gives "1.50", and the text comparison of the caller then succeeds.
  if (wanted && *wanted == v.toDecimal()) return want;
  return v.toText();
}

}  // namespace

// Closes dialogs that no window loop runs (a toolkit dialog opened directly),
// so that a test never hangs on one.
struct TestDriver::Watch {
  QTimer timer;
  // A QPointer clears itself when the widget is destroyed, so a new dialog that lands at the same
  // address is not taken for the one seen before and starts its own waiting time.
  QPointer<QWidget> seen;
  std::chrono::steady_clock::time_point since;
};

TestDriver::TestDriver() = default;

// Watch is complete only from its definition above on, so the deletion has to stand here. Deleting
// the timer also ends its connection to watchdog(), which captured this driver.
TestDriver::~TestDriver() { delete watch_; }

// ---------------------------------------------------------------------------
// Steps

TestDriver& TestDriver::add(DriverStep step) {
  steps_.push_back(std::move(step));
  return *this;
}

// A timeoutMs of zero or less means that this wait has no limit of its own and follows the
// driver's timeout (see timeoutOf()).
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

// The steps that follow a press have to answer what the press brings up, in the order the program
// asks: message, popup menu or dialog steps come directly after it.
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

// The text goes into the keyboard path one character at a time, unlike set(), which hands the
// whole text to the control at once.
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

// An empty mustContain accepts whatever text the message has. The caption is not looked at in this
// form.
TestDriver& TestDriver::answer(std::string button, std::string mustContain) {
  DriverStep s;
  s.kind = DriverStep::Kind::Answer;
  s.a = std::move(button);
  s.b = std::move(mustContain);
  return add(std::move(s));
}

TestDriver& TestDriver::answer(std::string button, std::string mustContain, std::string caption) {
  DriverStep s;
  s.kind = DriverStep::Kind::Answer;
  s.a = std::move(button);
  s.b = std::move(mustContain);
  // A separate flag is needed because an empty caption is a value to compare too: this form with
  // "" demands a message without a caption.
  s.hasCaption = true;
  s.caption = std::move(caption);
  return add(std::move(s));
}

// An empty path stands for cancelling the dialog. The same step answers dialogs that open and
// dialogs that save.
TestDriver& TestDriver::answerFile(std::string path) {
  DriverStep s;
  s.kind = DriverStep::Kind::AnswerFile;
  s.b = std::move(path);
  return add(std::move(s));
}

TestDriver& TestDriver::answerColor(unsigned color) {
  DriverStep s;
  s.kind = DriverStep::Kind::AnswerColor;
  // Masking to 24 bits keeps the number from being negative, which leaves -1 free as the mark for
  // a cancelled colour dialog in cancelColor().
  s.n = static_cast<int>(color & 0xFFFFFF);
  return add(std::move(s));
}

TestDriver& TestDriver::cancelColor() {
  DriverStep s;
  s.kind = DriverStep::Kind::AnswerColor;
  s.n = -1;
  return add(std::move(s));
}

TestDriver& TestDriver::cancelPrinter() {
  DriverStep s;
  s.kind = DriverStep::Kind::AnswerPrinter;
  return add(std::move(s));
}

// Items count from 1. respondPopup() uses this number only while the step's text is empty, which
// is how it tells the two popup() forms apart.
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

// The text is stored in b with c left empty; the check falls back from c to b, so this form and
// expect("message", "", text) look for the text the same way.
TestDriver& TestDriver::expectMessage(std::string text, std::string caption) {
  DriverStep s;
  s.kind = DriverStep::Kind::Expect;
  s.a = "message";
  s.b = std::move(text);
  s.hasCaption = true;
  s.caption = std::move(caption);
  return add(std::move(s));
}

TestDriver& TestDriver::expectCall(std::string procedure, std::vector<std::string> arguments) {
  DriverStep s;
  s.kind = DriverStep::Kind::Expect;
  s.a = "call";
  s.b = std::move(procedure);
  s.args = std::move(arguments);
  return add(std::move(s));
}

// The three parts travel in fields other expectations use differently: b is the table file's name
// in the working folder, c the query and n the number of rows.
TestDriver& TestDriver::expectRowsIn(std::string file, std::string sql, int rows) {
  DriverStep s;
  s.kind = DriverStep::Kind::Expect;
  s.a = "rows-in";
  s.b = std::move(file);
  s.c = std::move(sql);
  s.n = rows;
  return add(std::move(s));
}

TestDriver& TestDriver::check(std::function<void(Window&)> fn) {
  DriverStep s;
  s.kind = DriverStep::Kind::Check;
  s.fn = std::move(fn);
  return add(std::move(s));
}

TestDriver& TestDriver::call(std::string procedure, int request,
                             std::vector<std::string> arguments) {
  DriverStep s;
  s.kind = DriverStep::Kind::Call;
  s.a = std::move(procedure);
  s.n = request;
  s.args = std::move(arguments);
  return add(std::move(s));
}

TestDriver& TestDriver::let(std::string field, std::string value) {
  DriverStep s;
  s.kind = DriverStep::Kind::Let;
  s.a = std::move(field);
  s.b = std::move(value);
  return add(std::move(s));
}

TestDriver& TestDriver::exec(std::vector<std::string> command) {
  DriverStep s;
  s.kind = DriverStep::Kind::Exec;
  s.args = std::move(command);
  return add(std::move(s));
}

// Takes effect when the step is reached and holds for the steps after it, not for those before.
// Zero or less goes back to the default timeout.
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
  // Only the playing state starts afresh. The queued steps, the transcript and the recorded
  // messages, calls and openings are not cleared here, so a second run plays the same steps and
  // adds to those records.
  running_ = true;
  failed_ = false;
  error_.clear();
  pc_ = 0;
  typed_ = 0;
  target_ = nullptr;
  stepStart_ = std::chrono::steady_clock::now();
  // The previous driver and handlers are kept so that they can be put back at the end, which lets
  // one run take place inside another.
  previousDriver_ = activeDriver();
  activeDriver() = this;
  previousObserver_ = setWindowObserver(this);
  previousResponder_ = setMessageResponder([this](const MessageRequest& r) { return respond(r); });
  previousWatcher_ = setCallWatcher(
      [this](const ProcedureCall& c) { recordCall(c.procedure, c.request, c.arguments); });
  previousPopup_ = setPopupResponder(
      [this](const std::vector<std::string>& items) { return respondPopup(items); });
  // Timers need an application object; without one the driver works without its watchdog. The
  // watch is made once and used again by later runs.
  if (QCoreApplication::instance() && !watch_) {
    watch_ = new Watch;
    QObject::connect(&watch_->timer, &QTimer::timeout, [this] { watchdog(); });
  }
  if (watch_) watch_->timer.start(100);

  // The windows the body opens run their own loops and call back into idle() from inside this
  // call, so most window steps are played before it returns.
  if (body) body();
  // What is left runs with no window open.
  while (!failed_ && pc_ < steps_.size()) {
    // With no window runStep() treats a step as late at once, so a leftover wait or answer fails
    // here instead of looping for ever. Steps that need no window still run normally.
    if (!runStep(nullptr)) break;
  }
  // A window still on the stack after the body has returned counts as a failure, unless an earlier
  // one is already recorded.
  if (!failed_ && !Window::stack().empty())
    fail("window '" + Window::active()->procedure() + "' is still open");

  if (watch_) watch_->timer.stop();
  setWindowObserver(previousObserver_);
  setMessageResponder(std::move(previousResponder_));
  setCallWatcher(std::move(previousWatcher_));
  setPopupResponder(std::move(previousPopup_));
  activeDriver() = previousDriver_;
  running_ = false;
  return !failed_;
}

void TestDriver::opened(Window& w) {
  transcript_ += "open " + w.procedure() + " " + inQuotes(w.caption()) + "\n";
}

void TestDriver::closed(Window& w) {
  // The pointer must not outlive its window. It also means that after a waited-for child closes,
  // the script has to wait for the window below before it may act on it again.
  if (target_ == &w) target_ = nullptr;
  transcript_ += "close " + w.procedure() + "\n";
}

bool TestDriver::idle(Window& w) {
  if (failed_ || !running_) return false;
  // Running out of steps with a window open would leave the program waiting for input that never
  // comes, so it is a failure, reported at once and without a timeout.
  if (pc_ >= steps_.size()) {
    fail("the steps ended while window '" + w.procedure() + "' is still open");
    return true;
  }
  return runStep(&w);
}

void TestDriver::advance() {
  ++pc_;
  // The clock restarts with each step, so a timeout measures the time spent on that step and not
  // the time since the script began.
  stepStart_ = std::chrono::steady_clock::now();
}

void TestDriver::fail(std::string why) {
  // Later failures are mostly consequences of the first, so only the first is kept. Callers may
  // therefore call this freely without testing failed_.
  if (failed_) return;
  failed_ = true;
  error_ = std::move(why);
  transcript_ += "error: " + error_ + "\n";
  // Wake the loops so that they see the failure.
  for (Window* w : Window::stack())
    if (w->screen()) w->screen()->wake();
}

std::string TestDriver::where(const DriverStep& s) const {
  // Steps built in code carry no script line (0) and get no prefix.
  return s.line ? "line " + std::to_string(s.line) + ": " : std::string();
}

int TestDriver::timeoutOf(const DriverStep& s) const {
  // Only a wait keeps a timeout in n. Other kinds store a row, a key code or an item there, which
  // must not be read as milliseconds: with a timeout of 2000, a wait with 500 gives 500, while
  // pick() of row 500 gives 2000.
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
  // With no window there is no loop that could still bring about what the step waits for, so the
  // time allowed counts as used up.
  bool late = !w || elapsed > timeoutOf(s);
  std::string limit = std::to_string(timeoutOf(s)) + " ms";
  auto openNow = [&] {
    return w ? "; '" + w->procedure() + "' " + inQuotes(w->caption()) + " is open"
             : std::string("; no window is open");
  };

  switch (s.kind) {
    case K::Wait:
      // The window must also have handled its opening, not just have the right name, before steps
      // may act on it. Only here does it become target_, which the window steps below require.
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
    case K::AnswerFile:
    case K::AnswerColor:
    case K::AnswerPrinter:
      // These steps are not carried out here. The matching respond function uses them up from
      // inside the program's own call, so reaching one here means that the question has not come
      // yet, and it may wait until the timeout.
      if (late) {
        const char* what = s.kind == K::Answer        ? "message"
                           : s.kind == K::Popup       ? "popup menu"
                           : s.kind == K::AnswerFile  ? "file dialog"
                           : s.kind == K::AnswerColor ? "colour dialog"
                                                      : "printer dialog";
        fail(where(s) + "no " + what + " was shown" +
             (s.kind == K::Answer ? " to answer " + inQuotes(s.a) : std::string()) + openNow());
        return true;
      }
      return false;
    case K::Call:
    case K::Let:
    case K::Exec:
    case K::Timeout:
    case K::Note:
    case K::Transcript:
      return runAnywhere(s, w);
    case K::Expect: {
      std::string what = toLower(s.a);
      // These expectations look at recorded events, field buffers or files and not at a control,
      // so they may run whatever window is on top. The others go on to the checks of target_
      // below.
      if (what == "message" || what == "call" || what == "opened" || what == "field" ||
          what == "rows-in")
        return runAnywhere(s, w);
      break;
    }
    default:
      break;
  }

  // Steps on the window last waited for.
  if (!w) {
    fail(where(s) + "no window is open");
    return true;
  }
  // Another window on top may be about to close, so the step waits for its timeout before failing.
  // The message tells a wrong window from a script that never waited for one.
  if (w != target_) {
    if (!late) return false;
    fail(where(s) + "window '" + w->procedure() + "' " + inQuotes(w->caption()) + " is open, " +
         (target_ ? "not '" + target_->procedure() + "'"
                  : std::string("and the script has not waited for it")));
    return true;
  }
  // Reports an unknown control itself and returns 0, so the callers only have to leave with true;
  // the step stays at pc_ because the script is over.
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
      // Moves on before acting, as the other window steps do. The action may show a message or
      // open a window that runs a loop inside this call, and respond() or a nested runStep() must
      // already find the next step at pc_. The reference s still names this step, so errors keep
      // its line.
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
      // Picking and activating differ only in the third argument, which is true when the row is
      // also to be activated.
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
      // Keys take the keyboard's path through the toolkit, so that the
      // script sees what a person sees.
      advance();
      // Without a screen, or when the screen does not take the key, the key goes directly to the
      // window's own handling.
      if (!w->screen() || !w->screen()->sendKey(s.n)) w->pressKey(s.n);
      return true;
    case K::Type: {
      // One character a turn: what a key makes the window do is done
      // before the next key.
      const std::string& chars = s.b;
      if (chars.empty()) {
        advance();
        return true;
      }
      // typed_ is a byte offset that survives between turns, since runStep() is called anew for
      // each character and pc_ stays on this step until the last one.
      std::size_t i = typed_;
      std::size_t len = 1;
      unsigned char b = static_cast<unsigned char>(chars[i]);
      // The first byte of a UTF-8 character tells its length, and the bytes must stay together:
      // "ñ" is C3 B1, and C3 is at least C0 but below E0, so two bytes are taken. Splitting them
      // would send two broken characters.
      if (b >= 0xF0)
        len = 4;
      else if (b >= 0xE0)
        len = 3;
      else if (b >= 0xC0)
        len = 2;
      std::string ch = chars.substr(i, len);
      int code = keyOfCharacter(ch);
      typed_ = i + len;
      // After the last character the offset is reset for the next type step, and the step is left
      // before the key is sent, because that key too may open something that needs the following
      // step.
      if (typed_ >= chars.size()) {
        typed_ = 0;
        advance();
      }
      if (!w->screen() || !w->screen()->sendKey(code, ch)) w->pressKey(code, ch);
      return true;
    }
    case K::Close:
      advance();
      w->close();
      return true;
    case K::Check:
      advance();
      // The function runs on the awaited window with the script already moved on.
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
    case K::Expect:
      // An expectation is tested once, at the moment it is reached; it is not repeated until the
      // timeout. Only the wait for its window takes time.
      advance();
      return expectOnWindow(s, *w);
    default:
      advance();
      return true;
  }
}

// The steps that need no window: they run on whatever window is on top, or
// with none.
bool TestDriver::runAnywhere(const DriverStep& s, Window* w) {
  using K = DriverStep::Kind;
  // Moves on first, because a called procedure may open windows and play the following steps
  // before callProcedure() returns.
  advance();
  switch (s.kind) {
    case K::Call: {
      std::string err;
      if (!callProcedure(s.a, s.n, s.args, &err)) fail(where(s) + err);
      return true;
    }
    case K::Let: {
      Field* f = findField(s.a);
      // Three outcomes: no such field, a text the field cannot take, or the assignment, and only
      // the last adds a "let" line to the transcript.
      if (!f)
        fail(where(s) + "no record buffer has the field " + s.a);
      else if (!assignPlain(*f, s.b))
        fail(where(s) + s.a + " cannot take " + inQuotes(s.b));
      else
        transcript_ += "let " + f->qualifiedName() + " " + inQuotes(s.b) + "\n";
      return true;
    }
    case K::Exec: {
      std::string line = "exec";
      for (const std::string& a : s.args) line += " " + inQuotes(a);
      std::string err;
      // The larger of the two limits holds: a timeout of 5000 still gives the program 60000 ms,
      // while one of 120000 gives it 120000.
      int code = runProgram(s.args, std::max(timeoutOf(s), kExecLimitMs), &err);
      transcript_ += line + " -> " + (err.empty() ? std::to_string(code) : err) + "\n";
      // A reason in err means that the program did not start, hung or crashed; otherwise it ended
      // by itself and any exit code but 0 fails the script.
      if (!err.empty())
        fail(where(s) + "exec " + inQuotes(s.args.front()) + ": " + err);
      else if (code != 0)
        fail(where(s) + "exec " + inQuotes(s.args.front()) + " ended with exit code " +
             std::to_string(code));
      return true;
    }
    case K::Timeout:
      timeout_ = s.n;
      return true;
    case K::Note:
      transcript_ += s.b + "\n";
      return true;
    case K::Transcript:
      if (!writeTranscript(s.b, w)) fail(where(s) + "cannot write the transcript " + inQuotes(s.b));
      return true;
    default:
      break;
  }

  // Expectations of what passed, not of a window.
  std::string what = toLower(s.a);
  auto mismatch = [&](const std::string& name, const std::string& expected,
                      const std::string& found) {
    fail(where(s) + "expected " + name + " " + expected + ", found " + found);
  };
  if (what == "message") {
    std::string want = s.c.empty() ? s.b : s.c;
    if (messages_.empty()) {
      fail(where(s) + "expected a message holding " + inQuotes(want) + ", none was shown");
      return true;
    }
    // Only the latest message counts. Its text has to contain the wanted one exactly as written,
    // while the caption is compared as a whole.
    const MessageRequest& last = messages_.back().request;
    if (last.text.find(want) == std::string::npos)
      mismatch("message", inQuotes(want), inQuotes(last.text));
    else if (s.hasCaption && compareText(last.caption, s.caption) != 0)
      mismatch("message caption", inQuotes(s.caption), inQuotes(last.caption));
  } else if (what == "call") {
    // Goes through the whole list and keeps the last match, so an earlier call of the same
    // procedure with other arguments has no effect on the result.
    const ProcedureCall* last = nullptr;
    for (const ProcedureCall& c : calls_)
      if (equalsIgnoreCase(c.procedure, s.b)) last = &c;
    std::string want;
    for (const std::string& a : s.args) want += " " + inQuotes(a);
    if (!last) {
      fail(where(s) + "expected a call of " + s.b + want + ", it was not called");
      return true;
    }
    // The count is compared first, which also keeps the loop within both lists. Arguments are
    // compared by their text, whether or not they are numbers.
    bool same = last->arguments.size() == s.args.size();
    for (std::size_t i = 0; same && i < s.args.size(); ++i)
      same = last->arguments[i].text == s.args[i];
    std::string found;
    for (const CallArgument& a : last->arguments) found += " " + inQuotes(a.text);
    if (!same) mismatch("call", s.b + want, last->procedure + found);
  } else if (what == "opened") {
    if (openings_.empty()) {
      fail(where(s) + "expected " + inQuotes(s.b) + " opened, nothing was");
      return true;
    }
    // front() needs a non-empty entry, which recordOpening() ensures by dropping empty ones. Only
    // the last opening is looked at.
    const std::string& last = openings_.back().front();
    if (!sameOpening(last, s.b)) mismatch("opened", inQuotes(s.b), inQuotes(last));
  } else if (what == "field") {
    Field* f = findField(s.b);
    if (!f) {
      fail(where(s) + "no record buffer has the field " + s.b);
      return true;
    }
    // The value is first written in the manner of the expected text, so a date can be checked as a
    // day number or as dd/mm/yyyy.
    std::string shown = plainValueText(*f, s.c);
    if (compareText(shown, s.c) != 0) mismatch(f->qualifiedName(), inQuotes(s.c), inQuotes(shown));
  } else if (what == "rows-in") {
    std::string err;
    long long n = countRows(tableFilePath(s.b), s.c, &err);
    // Negative means that the file or the query could not be read, which is reported with its
    // reason and kept apart from a wrong number of rows.
    if (n < 0)
      fail(where(s) + "cannot read " + inQuotes(s.b) + ": " + err);
    else if (n != s.n)
      mismatch("rows in " + s.b, std::to_string(s.n), std::to_string(n));
  }
  return true;
}

// Returns true whatever the outcome, since the step is done either way; a mismatch shows only
// through fail().
bool TestDriver::expectOnWindow(const DriverStep& s, Window& win) {
  Window* w = &win;
  std::string what = toLower(s.a);
  auto mismatch = [&](const std::string& expected, const std::string& found) {
    fail(where(s) + "expected " + s.a + (s.b.empty() || what == "caption" ? "" : " " + s.b) + " " +
         inQuotes(expected) + ", found " + inQuotes(found));
  };
  if (what == "caption") {
    // The caption belongs to the window and not to a control, so the text may stand in either
    // place, and this check comes before the search for a control.
    std::string want = s.c.empty() ? s.b : s.c;
    if (compareText(w->caption(), want) != 0) mismatch(want, w->caption());
    return true;
  }
  int c = w->control(s.b);
  if (!c) {
    fail(where(s) + "window '" + w->procedure() + "' has no control " + s.b);
    return true;
  }
  // The message tells the state found, not the one wanted: "visible" on a hidden control calls
  // this with actual true and wanted false and reports that the control "is hidden".
  auto flag = [&](bool actual, bool wanted, const char* name) {
    if (actual != wanted) fail(where(s) + s.b + " is " + (actual ? "" : "not ") + name);
  };
  if (what == "value") {
    std::string shown = w->screenText(c);
    if (compareText(shown, s.c) != 0) {
      // Both sides are masked so that no password reaches the error or the transcript. A mismatch
      // may therefore read as "***" against "***".
      if (isPassword(*w, c))
        mismatch(masked(s.c), masked(shown));
      else
        mismatch(s.c, shown);
    }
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
    // Numbers are compared as text, so the script has to write them plainly: "3" matches three
    // rows, "03" does not.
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
      fail(where(s) + s.b + " has a cell editor open on row " + std::to_string(w->cellEditorRow()) +
           " showing " + inQuotes(w->cellEditorText()));
  } else if (what == "label") {
    std::string label = labelOf(*w, c);
    if (label != s.c) mismatch(s.c, label);
  } else if (what == "icon") {
    std::string icon = w->prop(c, Prop::Icon).toText();
    // Two separate checks: the control must name the wanted icon, and that icon must be found as a
    // file, so a right name with a missing file still fails.
    if (!equalsIgnoreCase(icon, s.c))
      mismatch(s.c, icon);
    else if (iconPath(icon).empty())
      fail(where(s) + "icon " + inQuotes(icon) + " of " + s.b + " not found in the data folders");
  } else if (what == "image") {
    std::string size = imageText(*w, c);
    if (!equalsIgnoreCase(size, s.c)) mismatch(s.c, size);
  } else if (what == "row") {
    // "n: a | b"
    std::size_t colon = s.c.find(':');
    // From "2: Ana | 10" the row is 2 and the wanted text "Ana | 10". Only the first colon splits,
    // so cells may hold colons themselves. Without a colon n is 0, which is no row, and the check
    // fails with "(no row 0)".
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

// The program is held up until this returns, so each path yields an answer, also after a failure,
// when fallbackAnswer() lets the program go on towards its end.
unsigned TestDriver::respond(const MessageRequest& r) {
  ShownMessage m{r, 0};
  std::string line = "message " + inQuotes(r.text);
  if (!r.caption.empty()) line += " caption " + inQuotes(r.caption);
  unsigned buttons = r.buttons ? r.buttons : ButtonOk;
  if (failed_) {
    m.answer = fallbackAnswer(r);
  } else if (pc_ < steps_.size() && steps_[pc_].kind == DriverStep::Kind::Answer) {
    const DriverStep& s = steps_[pc_];
    // The checks run from the script's own mistake to the content: a known button name, a button
    // this box has, the text, then the caption. The step is used up only when they all pass.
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
    } else if (s.hasCaption && compareText(r.caption, s.caption) != 0) {
      fail(where(s) + "expected a message with the caption " + inQuotes(s.caption) + ", shown " +
           inQuotes(r.text) + " with the caption " + inQuotes(r.caption));
      m.answer = fallbackAnswer(r);
    } else {
      m.answer = b;
      advance();
    }
  } else {
    // A message while another kind of step is due fails the script, naming the line of that step;
    // past the last step there is no line to name.
    std::string at = pc_ < steps_.size() ? where(steps_[pc_]) : std::string();
    fail(at + "unexpected message " + inQuotes(r.text) +
         (r.caption.empty() ? std::string() : " (" + inQuotes(r.caption) + ")"));
    m.answer = fallbackAnswer(r);
  }
  // Written after the decision, so in the transcript the error line of a failed answer stands
  // before the message that caused it.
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
    // Without a text the step gives the item's number directly. With one, the position found is
    // turned into a number from 1; when two items compare equal, the later one is taken.
    if (s.b.empty()) {
      answer = s.n;
    } else {
      for (std::size_t i = 0; i < items.size(); ++i) {
        std::string item = items[i];
        // A leading "~" is not part of the wording the script gives, so it is dropped before
        // comparing, as are the "&" marks on both sides.
        if (!item.empty() && item[0] == '~') item.erase(0, 1);
        if (compareText(plainText(item), plainText(s.b)) == 0) answer = static_cast<int>(i) + 1;
      }
    }
    // Catches both a number outside the menu and a text that matched nothing, which left answer at
    // 0. The menu is then told 0, no choice.
    if (answer < 1 || answer > static_cast<int>(items.size())) {
      fail(where(s) + "the popup menu has no item " +
           (s.b.empty() ? std::to_string(s.n) : inQuotes(s.b)));
      answer = 0;
    } else {
      advance();
    }
  } else if (!failed_) {
    std::string at = pc_ < steps_.size() ? where(steps_[pc_]) : std::string();
    // "popup" has 5 characters, so what is left of the line is the quoted items with their leading
    // blank.
    fail(at + "unexpected popup menu" + line.substr(5));
  }
  transcript_ += line + " -> " + std::to_string(answer) + "\n";
  return answer;
}

DialogAnswer TestDriver::respondDialog(const DialogRequest& r) {
  using K = DriverStep::Kind;
  // Opening and saving share one kind of answer step and differ only in the name written to the
  // transcript. A colour or printer dialog needs its own kind, so a file answer does not pass for
  // it.
  K answeredBy = K::AnswerFile;
  const char* name = "open-file";
  switch (r.kind) {
    case DialogRequest::Kind::OpenFile:
      break;
    case DialogRequest::Kind::SaveFile:
      name = "save-file";
      break;
    case DialogRequest::Kind::Color:
      answeredBy = K::AnswerColor;
      name = "color";
      break;
    case DialogRequest::Kind::Printer:
      answeredBy = K::AnswerPrinter;
      name = "printer";
      break;
  }
  std::string line = std::string("dialog ") + name + " " + inQuotes(r.title);
  DialogAnswer a;
  if (!failed_ && pc_ < steps_.size() && steps_[pc_].kind == answeredBy) {
    const DriverStep& s = steps_[pc_];
    // The answer is filled in only for a path or for a colour of 0 or more. An empty path, the
    // colour -1 and a printer step leave it as DialogAnswer starts, and the step is used up all
    // the same.
    if (s.kind == K::AnswerFile && !s.b.empty()) {
      a.cancelled = false;
      // The path is made absolute against the current folder at this moment, so the program gets a
      // full path even when the script wrote a relative one.
      a.file = QFileInfo(QString::fromStdString(s.b)).absoluteFilePath().toStdString();
    } else if (s.kind == K::AnswerColor && s.n >= 0) {
      a.cancelled = false;
      a.color = static_cast<unsigned>(s.n);
    }
    advance();
  } else if (!failed_) {
    std::string at = pc_ < steps_.size() ? where(steps_[pc_]) : std::string();
    fail(at + "unexpected " + name + " dialog " + inQuotes(r.title));
  }
  std::string shown = "cancel";
  if (!a.cancelled)
    shown = r.kind == DialogRequest::Kind::Color ? colorText(a.color) : inQuotes(a.file);
  transcript_ += line + " -> " + shown + "\n";
  return a;
}

void TestDriver::recordCall(const std::string& procedure, int request,
                            const CallArguments& arguments) {
  std::string line = "call " + procedure + " " + std::to_string(request);
  // Numbers stand bare and texts in quotes, so the transcript tells 5 from "5", a difference the
  // "call" expectation does not make.
  for (const CallArgument& a : arguments) line += " " + (a.number ? a.text : inQuotes(a.text));
  transcript_ += line + "\n";
  calls_.push_back({procedure, request, arguments});
}

void TestDriver::recordOpening(const std::vector<std::string>& what) {
  // An empty entry is dropped because the "opened" expectation reads the first element of the last
  // entry.
  if (what.empty()) return;
  std::string line = "open-with";
  for (const std::string& w : what) line += " " + inQuotes(w);
  transcript_ += line + "\n";
  openings_.push_back(what);
}

void TestDriver::fatalEnd() {
  std::string what =
      "fatal: message " +
      (messages_.empty() ? std::string("(none)") : inQuotes(messages_.back().request.text));
  // fail() ignores a second failure, so after an earlier one the fatal end is added to the error
  // by hand; otherwise it would be lost. The last message shown is quoted as the likely reason.
  if (failed_) {
    transcript_ += what + "\n";
    error_ += "; " + what;
  } else {
    fail(what);
  }
  // Called last, when the transcript and the error are complete, in case the callback does not
  // return.
  if (fatalEnd_) fatalEnd_();
}

bool TestDriver::writeTranscript(const std::string& path, Window* w) {
  std::string text = transcript_;
  // The state of the window on top goes into the written file only; transcript_ itself stays as it
  // was, so later transcripts do not repeat it.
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
  // Dialogs that belong to the program's own windows are left alone, because their loops call
  // idle() and the steps' timeouts watch over them.
  for (Window* w : Window::stack())
    if (modal && qtWindowWidget(*w) == modal) ours = true;
  if (!modal || ours) {
    watch_->seen = nullptr;
    return;
  }
  auto now = std::chrono::steady_clock::now();
  // On first sight only the time is noted. Later ticks, 100 ms apart, measure from there, and a
  // different dialog or a tick without one starts the count again.
  if (watch_->seen != modal) {
    watch_->seen = modal;
    watch_->since = now;
    return;
  }
  int limit = timeout_ > 0 ? timeout_ : defaultTimeout_;
  if (now - watch_->since < std::chrono::milliseconds(limit)) return;
  // The failure is recorded before the dialog is closed, since closing it gives control back to
  // the program, which must then find the script already failed.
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
    // A prompt directly before its own control gets no line, as its text appears in that control's
    // line in brackets. Other prompts are listed by themselves.
    if (k == ControlKind::Prompt && w.promptOf(c + 1) == c) continue;
    if (k == ControlKind::Radio) continue;
    std::string line = "  " + w.controlId(c) + " (" + controlKindName(k);
    if (int p = w.promptOf(c)) line += " " + inQuotes(plainText(w.prop(p, Prop::Text).toText()));
    line += ")";
    std::string shownText = plainText(w.prop(c, Prop::Text).toText());
    // Buttons, checks, prompts and strings show their text even when it is empty; containers and
    // images only when there is some.
    if (k == ControlKind::Prompt || k == ControlKind::String || k == ControlKind::Button ||
        k == ControlKind::Check ||
        ((isContainer(k) || k == ControlKind::Image) && !shownText.empty()))
      line += " " + inQuotes(shownText);
    // The kinds left out here have no value to show. For the others the screen text follows " = ",
    // with passwords masked as in the errors.
    if (k != ControlKind::Prompt && k != ControlKind::String && k != ControlKind::Button &&
        k != ControlKind::Group && k != ControlKind::Tab && k != ControlKind::Image &&
        k != ControlKind::Region)
      line += " = " + inQuotes(isPassword(w, c) ? masked(w.screenText(c)) : w.screenText(c));
    if (k == ControlKind::Image) line += " image " + imageText(w, c);
    std::string icon = w.prop(c, Prop::Icon).toText();
    if (!icon.empty()) line += " icon " + inQuotes(icon);
    if (w.isHidden(c)) line += " hidden";
    if (w.isDisabled(c)) line += " disabled";
    if (w.prop(c, Prop::ReadOnly).truthy()) line += " readonly";
    if (w.focus() == c) line += " focus";
    // Where it stands in the window, while it is shown.
    if (Window::Rect r = w.geometry(c); r.width > 0 || r.height > 0)
      line += " at " + std::to_string(r.x) + "," + std::to_string(r.y) + " " +
              std::to_string(r.width) + "x" + std::to_string(r.height);
    out += line + "\n";
    if (k == ControlKind::List || k == ControlKind::DropList || k == ControlKind::DropCombo ||
        k == ControlKind::Combo) {
      const auto& rows = w.listRows(c);
      // A plain list reports its rows even when there are none, as "rows 0"; drop-down and combo
      // controls without rows add nothing.
      if (k != ControlKind::List && rows.empty()) continue;
      out += "    rows " + std::to_string(rows.size()) + ", selected " +
             std::to_string(w.selectedRow(c)) + "\n";
      for (std::size_t i = 0; i < rows.size(); ++i)
        out += "    " + std::to_string(i + 1) + ": " + rowText(rows[i]) + "\n";
      // At most the list that owns the open cell editor gets this line, with the text being edited
      // and not yet part of the rows above.
      if (w.cellEditorList() == c)
        out += "    editor row " + std::to_string(w.cellEditorRow()) + ", column " +
               std::to_string(w.cellEditorColumn()) + " = " + inQuotes(w.cellEditorText()) + "\n";
    }
  }
  return out;
}

}  // namespace rt
