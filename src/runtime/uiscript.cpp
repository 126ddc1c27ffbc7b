/*
 * Turns a line-based script into driver steps and plays them. Each line is cut by a view that
 * shrinks as words are taken from its front, so the order of the reads in a branch is the syntax
 * of that command. Parsing finishes before a driver is created, so a syntax error anywhere means
 * that no step runs. The exit code tells the outcomes apart: 0 when the run passed, 1 when it
 * failed, 2 when the script could not be read or parsed.
 */
#include "runtime/uiscript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/text.h"

namespace rt {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // A carriage return is dropped as well, because the script is read in binary mode and may have
  // CRLF line ends.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The next word of s, or a double-quoted text (\" and \\ inside); s moves on.
bool nextToken(std::string_view& s, std::string* out) {
  // False means either that nothing is left or that a quote is not closed. In the second case s
  // still starts at the quote, so a following tokens() or restText() meets it again and can report
  // it. A quoted "" succeeds with an empty *out.
  s = trimmed(s);
  out->clear();
  if (s.empty()) return false;
  if (s.front() == '"') {
    std::size_t i = 1;
    for (; i < s.size() && s[i] != '"'; ++i) {
      if (s[i] == '\\' && i + 1 < s.size()) {
        ++i;
        *out += s[i] == 'n' ? '\n' : s[i];
        continue;
      }
      *out += s[i];
    }
    if (i >= s.size()) return false;  // no closing quote
    s.remove_prefix(i + 1);
    return true;
  }
  // Quotes and backslashes inside an unquoted word are ordinary characters, so Windows paths need
  // no doubling there.
  std::size_t end = s.find_first_of(" \t");
  *out = std::string(s.substr(0, end));
  s.remove_prefix(end == std::string_view::npos ? s.size() : end);
  return true;
}

// The rest of the line: as it stands, or unquoted when it is one quoted text.
bool restText(std::string_view s, std::string* out) {
  s = trimmed(s);
  if (!s.empty() && s.front() == '"') {
    // Works on a copy, because the text counts as quoted only if nothing follows the closing
    // quote: "a b" c is refused. Text that does not begin with a quote keeps its inner quotes and
    // backslashes.
    std::string_view t = s;
    if (!nextToken(t, out)) return false;
    return trimmed(t).empty();
  }
  *out = std::string(s);
  return true;
}

bool number(const std::string& s, int* n) {
  // Nine digits at most keep std::stoi within int, so it cannot throw. Signs are refused, and *n
  // stays as it was on failure, which leaves a step's default in place.
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  *n = std::stoi(s);
  return true;
}

// A colour as 0x00BBGGRR: decimal or 0x hexadecimal.
bool colour(const std::string& s, int* n) {
  if (s.size() > 2 && s[0] == '0' && (s[1] == 'x' || s[1] == 'X')) {
    // Allows six digits after 0x, so the value cannot exceed 0xFFFFFF: "0x0000FF" gives 255, which
    // is pure red in this byte order.
    if (s.size() > 8) return false;
    unsigned v = 0;
    for (std::size_t i = 2; i < s.size(); ++i) {
      char c = s[i];
      int d = c >= '0' && c <= '9'   ? c - '0'
              : c >= 'a' && c <= 'f' ? c - 'a' + 10
              : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                     : -1;
      if (d < 0) return false;
      v = v * 16 + static_cast<unsigned>(d);
    }
    *n = static_cast<int>(v);
    return true;
  }
  return number(s, n) && *n <= 0xFFFFFF;
}

// The words and quoted texts left on the line.
bool tokens(std::string_view s, std::vector<std::string>* out) {
  std::string t;
  // Looks for the end itself, since a false from nextToken would not tell the end of the line from
  // an open quote. Empty quoted texts are kept as arguments.
  while (!trimmed(s).empty()) {
    if (!nextToken(s, &t)) return false;
    out->push_back(t);
  }
  return true;
}

// An optional caption=TEXT (TEXT a word or quoted) in front of the rest.
bool captionOption(std::string_view& s, DriverStep* step) {
  s = trimmed(s);
  constexpr std::string_view kCaption = "caption=";
  // No option is no error: the line is left for restText to read as the text.
  if (s.size() < kCaption.size() || toLower(s.substr(0, kCaption.size())) != kCaption) return true;
  s.remove_prefix(kCaption.size());
  step->hasCaption = true;
  // The blank has to be seen before nextToken, which would skip it and take the first word of the
  // message text as the caption.
  if (trimmed(s).empty() || s.front() == ' ') return true;  // caption= alone: an empty caption
  return nextToken(s, &step->caption);
}

}  // namespace

// Steps are appended to *steps, and those of the lines before a bad one stay there when false is
// returned. error may be null; steps may not.
bool parseUiScript(const std::string& text, std::vector<DriverStep>* steps, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  // Always returns false, so a branch can record the message and leave in one statement.
  auto bad = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  using K = DriverStep::Kind;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string_view line = trimmed(raw);
    // A '#' starts a comment only at the front of a line; further on it is part of the text.
    if (line.empty() || line.front() == '#') continue;
    std::string cmd, a, b;
    nextToken(line, &cmd);
    cmd = toLower(cmd);
    DriverStep s;
    s.line = lineNo;
    auto needId = [&](std::string* id) {
      // An empty quoted name is refused too, not only a missing one.
      if (!nextToken(line, id) || id->empty()) return false;
      return true;
    };
    if (cmd == "call") {
      s.kind = K::Call;
      if (!needId(&s.a)) return bad("call needs a procedure name");
      // The request code must come before any arguments: call UpdateCargas 2 "a b" gives n = 2 and
      // one argument. When it is left out, n stays 0.
      if (nextToken(line, &b) && !number(b, &s.n)) return bad("request code is not a number");
      if (!tokens(line, &s.args)) return bad("unclosed quote");
    } else if (cmd == "let") {
      s.kind = K::Let;
      if (!needId(&s.a) || s.a.find(':') == std::string::npos)
        return bad("let needs a field as PRE:NAME");
      // The value may be empty, as may the text of set.
      if (!restText(line, &s.b)) return bad("unclosed quote");
    } else if (cmd == "exec") {
      s.kind = K::Exec;
      if (!tokens(line, &s.args)) return bad("unclosed quote");
      if (s.args.empty() || s.args.front().empty()) return bad("exec needs a program");
    } else if (cmd == "answer-file") {
      s.kind = K::AnswerFile;
      if (!restText(line, &s.b) || s.b.empty()) return bad("answer-file needs a path or cancel");
      // An empty path is how the step says cancel, which is why the line above refuses an empty
      // one.
      if (toLower(s.b) == "cancel") s.b.clear();
    } else if (cmd == "answer-color") {
      s.kind = K::AnswerColor;
      if (!nextToken(line, &b)) return bad("answer-color needs a colour or cancel");
      // -1 cannot collide with a colour, as colour() yields only 0 to 0xFFFFFF.
      if (toLower(b) == "cancel")
        s.n = -1;
      else if (!colour(b, &s.n))
        return bad("answer-color needs a colour (0xBBGGRR) or cancel");
    } else if (cmd == "answer-printer") {
      s.kind = K::AnswerPrinter;
      if (!restText(line, &b) || toLower(b) != "cancel") return bad("answer-printer takes cancel");
    } else if (cmd == "wait") {
      s.kind = K::Wait;
      if (!needId(&s.a)) return bad("wait needs a procedure name");
      // Without a number n stays 0, which selects the driver's own timeout.
      if (nextToken(line, &b) && !number(b, &s.n)) return bad("timeout is not a number");
    } else if (cmd == "set") {
      s.kind = K::Set;
      if (!needId(&s.a)) return bad("set needs a control");
      if (!restText(line, &s.b)) return bad("unclosed quote");
    } else if (cmd == "press" || cmd == "select") {
      s.kind = cmd == "press" ? K::Press : K::Select;
      if (!needId(&s.a)) return bad(cmd + " needs a control");
    } else if (cmd == "key") {
      bool any = false;
      // One line may name several keys; each becomes a step of its own with the same line number,
      // so errors still point to this line.
      while (nextToken(line, &b)) {
        int code = keyFromName(b);
        if (!code) return bad("unknown key '" + b + "'");
        DriverStep k;
        k.kind = K::Key;
        k.n = code;
        k.line = lineNo;
        steps->push_back(k);
        any = true;
      }
      if (!any) return bad("key needs a key code or name");
      // The key steps are already stored; going on to the common push_back would add an empty Note
      // step.
      continue;
    } else if (cmd == "type") {
      s.kind = K::Type;
      if (!restText(line, &s.b) || s.b.empty()) return bad("type needs a text");
    } else if (cmd == "pick" || cmd == "activate") {
      s.kind = cmd == "pick" ? K::Pick : K::Activate;
      if (!needId(&s.a)) return bad(cmd + " needs a list");
      if (!nextToken(line, &b) || !number(b, &s.n)) return bad(cmd + " needs a row number");
    } else if (cmd == "header") {
      s.kind = K::Header;
      if (!needId(&s.a)) return bad("header needs a list");
      if (!nextToken(line, &b) || !number(b, &s.n)) return bad("header needs a column number");
    } else if (cmd == "close") {
      s.kind = K::Close;
    } else if (cmd == "answer") {
      s.kind = K::Answer;
      if (!nextToken(line, &s.a)) return bad("answer needs a button");
      // The caption has to be read first, because restText takes everything that is left: answer
      // Sí caption=Altas guardar gives the caption "Altas" and the text "guardar".
      if (!captionOption(line, &s) || !restText(line, &s.b)) return bad("unclosed quote");
    } else if (cmd == "popup") {
      s.kind = K::Popup;
      if (!restText(line, &b) || b.empty()) return bad("popup needs an item");
      // An item made of up to nine digits is taken as a number, quoted or not, since restText has
      // already removed the quotes. Other items are matched by text.
      if (!number(b, &s.n)) s.b = b;
    } else if (cmd == "expect") {
      s.kind = K::Expect;
      if (!nextToken(line, &a)) return bad("expect needs what to check");
      std::string what = toLower(a);
      // Short form: expect ?CAR:CANTIDAD 45.00 becomes the same step as expect value ?CAR:CANTIDAD
      // 45.00.
      if (!a.empty() && a[0] == '?') {
        // expect ?ID TEXT
        s.a = "value";
        s.b = a;
        if (!restText(line, &s.c)) return bad("unclosed quote");
      } else if (what == "caption") {
        // There is no control to name, so the expected text goes into b instead of c.
        s.a = what;
        if (!restText(line, &s.b)) return bad("unclosed quote");
      } else if (what == "message") {
        s.a = what;
        if (!captionOption(line, &s) || !restText(line, &s.b)) return bad("unclosed quote");
      } else if (what == "call") {
        s.a = what;
        if (!needId(&s.b)) return bad("expect call needs a procedure name");
        if (!tokens(line, &s.args)) return bad("unclosed quote");
      } else if (what == "opened") {
        s.a = what;
        if (!restText(line, &s.b) || s.b.empty()) return bad("expect opened needs a file");
      } else if (what == "field") {
        s.a = what;
        if (!needId(&s.b) || s.b.find(':') == std::string::npos)
          return bad("expect field needs a field as PRE:NAME");
        if (!restText(line, &s.c)) return bad("unclosed quote");
      } else if (what == "rows-in") {
        s.a = what;
        if (!nextToken(line, &s.b) || s.b.empty()) return bad("expect rows-in needs a table file");
        // The query is read as one token, so a query with blanks must be quoted; the row count
        // follows it and must end the line.
        if (!nextToken(line, &s.c) || s.c.empty()) return bad("expect rows-in needs a query");
        if (!nextToken(line, &b) || !number(b, &s.n) || !trimmed(line).empty())
          return bad("expect rows-in needs a row count");
      } else if (what == "image") {
        s.a = what;
        if (!needId(&s.b)) return bad("expect image needs a control");
        if (!restText(line, &s.c) || s.c.empty()) return bad("expect image needs WxH or none");
      } else if (what == "value" || what == "rows" || what == "row" || what == "selected" ||
                 what == "editor" || what == "label" || what == "icon") {
        s.a = what;
        if (!needId(&s.b)) return bad("expect " + what + " needs a control");
        // The expected value stays text, even the count for rows, and may be empty, for instance
        // to expect an empty control.
        if (!restText(line, &s.c)) return bad("unclosed quote");
      } else if (what == "focus" || what == "hidden" || what == "visible" || what == "disabled" ||
                 what == "enabled" || what == "readonly" || what == "noeditor") {
        s.a = what;
        if (!needId(&s.b)) return bad("expect " + what + " needs a control");
      } else {
        return bad("unknown expectation '" + a + "'");
      }
    } else if (cmd == "timeout") {
      s.kind = K::Timeout;
      if (!nextToken(line, &b) || !number(b, &s.n)) return bad("timeout needs milliseconds");
    } else if (cmd == "screenshot" || cmd == "transcript") {
      s.kind = cmd == "screenshot" ? K::Screenshot : K::Transcript;
      if (!restText(line, &s.b) || s.b.empty()) return bad(cmd + " needs a file name");
    } else if (cmd == "dump") {
      s.kind = K::Dump;
    } else if (cmd == "note") {
      s.kind = K::Note;
      if (!restText(line, &s.b)) return bad("unclosed quote");
    } else {
      return bad("unknown command '" + cmd + "'");
    }
    // Common end of the branches that make exactly one step.
    steps->push_back(std::move(s));
  }
  return true;
}

int runUiScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "ui-script: cannot read %s\n", path.c_str());
    return 2;
  }
  std::ostringstream text;
  text << in.rdbuf();
  std::vector<DriverStep> steps;
  std::string error;
  if (!parseUiScript(text.str(), &steps, &error)) {
    std::fprintf(stderr, "ui-script: %s: %s\n", path.c_str(), error.c_str());
    return 2;
  }
  std::string transcriptFile;
  // Remembers the first transcript file for a failed run, which may stop before reaching that
  // step. This must come before the loop that moves the steps, and their strings, into the driver.
  for (const DriverStep& s : steps)
    if (s.kind == DriverStep::Kind::Transcript && transcriptFile.empty()) transcriptFile = s.b;
  TestDriver driver;
  for (DriverStep& s : steps) driver.add(std::move(s));
  auto report = [&] {
    std::fprintf(stderr, "ui-script: %s: %s\n", path.c_str(), driver.error().c_str());
    if (!transcriptFile.empty()) {
      // Replaces whatever a transcript step wrote earlier in the run, so the file also shows what
      // led to the failure. A script without a transcript step gets only the message on stderr.
      std::ofstream out(transcriptFile, std::ios::binary | std::ios::trunc);
      out << driver.transcriptText();
    }
  };
  // A fatal message ends the program before run() returns.
  driver.setFatalEndHandler(report);
  // No body is passed, so windows come from the script's own call steps.
  if (driver.run()) return 0;
  report();
  return 1;
}

}  // namespace rt
