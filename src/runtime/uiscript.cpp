#include "runtime/uiscript.h"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "runtime/text.h"

namespace rt {

namespace {

std::string_view trimmed(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}

// The next word of s, or a double-quoted text (\" and \\ inside); s moves on.
bool nextToken(std::string_view& s, std::string* out) {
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
  std::size_t end = s.find_first_of(" \t");
  *out = std::string(s.substr(0, end));
  s.remove_prefix(end == std::string_view::npos ? s.size() : end);
  return true;
}

// The rest of the line: as it stands, or unquoted when it is one quoted text.
bool restText(std::string_view s, std::string* out) {
  s = trimmed(s);
  if (!s.empty() && s.front() == '"') {
    std::string_view t = s;
    if (!nextToken(t, out)) return false;
    return trimmed(t).empty();
  }
  *out = std::string(s);
  return true;
}

bool number(const std::string& s, int* n) {
  if (s.empty() || s.size() > 9) return false;
  for (char c : s)
    if (c < '0' || c > '9') return false;
  *n = std::stoi(s);
  return true;
}

}  // namespace

bool parseUiScript(const std::string& text, std::vector<DriverStep>* steps, std::string* error) {
  std::istringstream in(text);
  std::string raw;
  int lineNo = 0;
  auto bad = [&](const std::string& why) {
    if (error) *error = "line " + std::to_string(lineNo) + ": " + why;
    return false;
  };
  using K = DriverStep::Kind;
  while (std::getline(in, raw)) {
    ++lineNo;
    std::string_view line = trimmed(raw);
    if (line.empty() || line.front() == '#') continue;
    std::string cmd, a, b;
    nextToken(line, &cmd);
    cmd = toLower(cmd);
    DriverStep s;
    s.line = lineNo;
    auto needId = [&](std::string* id) {
      if (!nextToken(line, id) || id->empty()) return false;
      return true;
    };
    if (cmd == "call") {
      s.kind = K::Call;
      if (!needId(&s.a)) return bad("call needs a procedure name");
      if (nextToken(line, &b) && !number(b, &s.n)) return bad("request code is not a number");
    } else if (cmd == "wait") {
      s.kind = K::Wait;
      if (!needId(&s.a)) return bad("wait needs a procedure name");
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
      if (!restText(line, &s.b)) return bad("unclosed quote");
    } else if (cmd == "popup") {
      s.kind = K::Popup;
      if (!restText(line, &b) || b.empty()) return bad("popup needs an item");
      if (!number(b, &s.n)) s.b = b;
    } else if (cmd == "expect") {
      s.kind = K::Expect;
      if (!nextToken(line, &a)) return bad("expect needs what to check");
      std::string what = toLower(a);
      if (!a.empty() && a[0] == '?') {
        // expect ?ID TEXT
        s.a = "value";
        s.b = a;
        if (!restText(line, &s.c)) return bad("unclosed quote");
      } else if (what == "caption" || what == "message") {
        s.a = what;
        if (!restText(line, &s.b)) return bad("unclosed quote");
      } else if (what == "value" || what == "rows" || what == "row" || what == "selected" ||
                 what == "editor") {
        s.a = what;
        if (!needId(&s.b)) return bad("expect " + what + " needs a control");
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
  for (const DriverStep& s : steps)
    if (s.kind == DriverStep::Kind::Transcript && transcriptFile.empty()) transcriptFile = s.b;
  TestDriver driver;
  for (DriverStep& s : steps) driver.add(std::move(s));
  if (driver.run()) return 0;
  std::fprintf(stderr, "ui-script: %s: %s\n", path.c_str(), driver.error().c_str());
  if (!transcriptFile.empty()) {
    std::ofstream out(transcriptFile, std::ios::binary | std::ios::trunc);
    out << driver.transcriptText();
  }
  return 1;
}

}  // namespace rt
