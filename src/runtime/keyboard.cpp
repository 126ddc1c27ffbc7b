/*
 * Translates key codes to and from script names, typed characters and the toolkit's keys. A code
 * is a virtual key in the low byte with modifier bits above it. Keys with a row in kKeys are
 * converted through that table, while letters, digits and F1 to F12 are worked out by arithmetic
 * on their ranges. Lookups answer with 0, null or an empty string when nothing matches, except
 * keyName, which falls back to the number.
 */
#include "runtime/keyboard.h"

#include <QtCore/qnamespace.h>

#include <algorithm>

#include "runtime/text.h"

namespace rt {

namespace {

// Every key with a name: its virtual key, its name in scripts and
// transcripts, the toolkit's key and the control character it sends.
struct KeyRow {
  int key;
  const char* name;
  // 0 for the mouse rows, which have no toolkit key; virtualKeyOf has to skip it.
  int toolkit;
  const char* text;
};

const KeyRow kKeys[] = {
    {KeyMouseLeft, "MouseLeft", 0, ""},
    {KeyMouseRight, "MouseRight", 0, ""},
    {KeyMouseLeft2, "MouseLeft2", 0, ""},
    {KeyBackspace, "Backspace", Qt::Key_Backspace, "\b"},
    {KeyTab, "Tab", Qt::Key_Tab, "\t"},
    {KeyEnter, "Enter", Qt::Key_Return, "\r"},
    {KeyShiftOnly, "Shift", Qt::Key_Shift, ""},
    {KeyEsc, "Esc", Qt::Key_Escape, "\x1b"},
    {KeySpace, "Space", Qt::Key_Space, " "},
    {KeyPageUp, "PgUp", Qt::Key_PageUp, ""},
    {KeyPageDown, "PgDn", Qt::Key_PageDown, ""},
    {KeyEnd, "End", Qt::Key_End, ""},
    {KeyHome, "Home", Qt::Key_Home, ""},
    {KeyLeft, "Left", Qt::Key_Left, ""},
    {KeyUp, "Up", Qt::Key_Up, ""},
    {KeyRight, "Right", Qt::Key_Right, ""},
    {KeyDown, "Down", Qt::Key_Down, ""},
    {KeyInsert, "Insert", Qt::Key_Insert, ""},
    {KeyDelete, "Delete", Qt::Key_Delete, ""},
    {KeyQuote, "'", Qt::Key_Apostrophe, ""},
};

// Names read as well as the table's.
const std::pair<const char*, int> kOtherNames[] = {{"Return", KeyEnter}, {"Escape", KeyEsc}};

// Letters, digits and function keys have no row, so null does not mean that the key is unknown.
const KeyRow* rowOf(int key) {
  for (const KeyRow& r : kKeys)
    if (r.key == key) return &r;
  return nullptr;
}

bool letter(int vk) { return vk >= 'A' && vk <= 'Z'; }
bool digit(int vk) { return vk >= '0' && vk <= '9'; }
bool functionKey(int vk) { return vk >= KeyF1 && vk <= KeyF1 + 11; }
// True for an empty view too, so callers make sure of at least one character first.
bool allDigits(std::string_view s) {
  return std::all_of(s.begin(), s.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

std::string keyName(int keyCode) {
  std::string mods;
  if (keyCode & KeyCtrl) mods += "Ctrl+";
  if (keyCode & KeyAlt) mods += "Alt+";
  if (keyCode & KeyShift) mods += "Shift+";
  int vk = keyCode & 0xFF;
  if (const KeyRow* r = rowOf(vk)) return mods + r->name;
  if (functionKey(vk)) return mods + "F" + std::to_string(vk - KeyF1 + 1);
  if (letter(vk) || digit(vk)) return mods + static_cast<char>(vk);
  return mods + std::to_string(vk);
}

int keyFromName(std::string_view name) {
  if (name.empty()) return 0;
  // Digits alone are a whole key code, modifiers included: "525" is Ctrl+Enter. Beyond six digits
  // the answer is 0, which also keeps std::stoi within int.
  if (allDigits(name)) return name.size() > 6 ? 0 : std::stoi(std::string(name));
  int mods = 0;
  while (true) {
    std::size_t plus = name.find('+');
    // A plus at the very end is not a separator, so "Ctrl+" stays whole, matches no name and gives
    // 0.
    if (plus == std::string_view::npos || plus + 1 >= name.size()) break;
    std::string_view m = name.substr(0, plus);
    if (equalsIgnoreCase(m, "ctrl"))
      mods |= KeyCtrl;
    else if (equalsIgnoreCase(m, "shift"))
      mods |= KeyShift;
    else if (equalsIgnoreCase(m, "alt"))
      mods |= KeyAlt;
    else
      return 0;
    name.remove_prefix(plus + 1);
  }
  for (const KeyRow& r : kKeys)
    if (equalsIgnoreCase(name, r.name)) return mods | r.key;
  for (const auto& [n, key] : kOtherNames)
    if (equalsIgnoreCase(name, n)) return mods | key;
  // Two or three characters allow F1 to F12; "F13" passes this test but fails the range below and
  // ends as 0.
  if (name.size() >= 2 && name.size() <= 3 && (name[0] == 'F' || name[0] == 'f') &&
      allDigits(name.substr(1))) {
    int f = std::stoi(std::string(name.substr(1)));
    if (f >= 1 && f <= 12) return mods | (KeyF1 + f - 1);
  }
  if (name.size() == 1) {
    char c = name[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    if (letter(c) || digit(c)) return mods | c;
  }
  return 0;
}

int keyOfCharacter(std::string_view ch) {
  // Counts bytes, so a character that takes several in UTF-8 gives 0.
  if (ch.size() != 1) return 0;
  char c = ch[0];
  if (c >= 'a' && c <= 'z') return c - 32;
  if (letter(c)) return c + KeyShift;
  if (digit(c) || c == ' ') return c;
  return 0;
}

std::string characterOfKey(int keyCode) {
  if (keyCode & (KeyCtrl | KeyAlt)) return {};
  int vk = keyCode & 0xFF;
  // Codes hold capitals, so 'A' (65) without Shift becomes 97, 'a'; Shift changes nothing for
  // digits and space.
  if (letter(vk)) return std::string(1, static_cast<char>((keyCode & KeyShift) ? vk : vk + 32));
  if (digit(vk) || vk == KeySpace) return std::string(1, static_cast<char>(vk));
  return {};
}

int toolkitKey(int vk) {
  if (letter(vk)) return Qt::Key_A + (vk - 'A');
  if (digit(vk)) return Qt::Key_0 + (vk - '0');
  if (functionKey(vk)) return Qt::Key_F1 + (vk - KeyF1);
  const KeyRow* r = rowOf(vk);
  return r ? r->toolkit : 0;
}

int virtualKeyOf(int key) {
  if (key >= Qt::Key_A && key <= Qt::Key_Z) return 'A' + (key - Qt::Key_A);
  if (key >= Qt::Key_0 && key <= Qt::Key_9) return '0' + (key - Qt::Key_0);
  if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return KeyF1 + (key - Qt::Key_F1);
  if (key == Qt::Key_Enter) return KeyEnter;  // the keypad's
  if (key == Qt::Key_Backtab) return KeyTab;
  // The test for 0 keeps a key of 0 from matching the first mouse row.
  for (const KeyRow& r : kKeys)
    if (r.toolkit && r.toolkit == key) return r.key;
  return 0;
}

std::string toolkitText(int vk) {
  const KeyRow* r = rowOf(vk);
  return r ? r->text : "";
}

bool selectsWholeText(FocusReason why) { return why != FocusReason::Click; }

}  // namespace rt
