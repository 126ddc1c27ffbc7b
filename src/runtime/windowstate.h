#pragma once
// What the window model keeps of each control, and the few rules of texts
// that both of its files use: window.cpp (the window's life, its controls,
// properties, values and lists) and windowinput.cpp (events, keys, focus,
// completion, accept-all, what the user does on the screen). Private to
// those two.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/value.h"
#include "runtime/windowdecl.h"

namespace rt {

struct ControlState {
  ControlDecl decl;
  int number = 0;
  int parent = 0;
  int prompt = 0;
  int owner = 0;  // a prompt: the control it labels
  std::string text;
  std::int64_t color = -1;
  std::int64_t fontColor = -1;
  std::string fontName;
  int fontSize = 0;
  int fontStyle = 0;
  std::string icon, tip, msg;
  int x = 0, y = 0, w = 0, h = 0;
  bool readOnly = false, disabled = false, hidden = false, trn = false, required = false;
  bool skip = false, touched = false, isDefault = false;
  int low = 0, high = 0;
  std::string step;
  int progress = 0;
  std::vector<int> alerts;
  std::string shown;        // what display() last put on screen
  std::string rejectError;  // why the last value was refused
  std::vector<ListColumn> columns;
  mutable std::vector<ListRow> rows;  // a source's: all read by listRows()
  std::vector<std::string> values;    // fixed choices: the value of each row
  std::shared_ptr<ListSource> source;
  mutable bool sourceRead = false;
  int selected = 0;

  int rowCount() const { return source ? source->rowCount() : static_cast<int>(rows.size()); }
  // The text of row n (1-based) that a choice of it gives: its first
  // cell's, or what the source says.
  std::string firstText(int n) const {
    if (source) return source->value(n);
    const ListRow& r = rows[static_cast<std::size_t>(n - 1)];
    return r.empty() ? std::string() : r[0].text;
  }
  int headerColumn = 0;                     // the heading clicked last
  std::pair<int, bool> sortMark{0, false};  // the heading with the sort arrow, descending
  std::vector<std::pair<std::string, Value>> other;
};

// Kinds that show a text the user types: entries, texts, spin boxes, combos.
inline bool entryLike(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Text || k == ControlKind::Spin ||
         k == ControlKind::Combo || k == ControlKind::DropCombo;
}

// A caption's text without the marks of its access key ("&Datos": "Datos").
inline std::string stripMnemonic(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

// The parts of a list of choices "a|b|c".
inline std::vector<std::string> splitBar(std::string_view s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = s.find('|', start);
    parts.emplace_back(s.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return parts;
}

}  // namespace rt
