/*
 * Turns a keystroke or the text of an accepted entry into the value a list searches for; a true
 * return tells the caller that the value was taken. The list is not moved here, and the field and
 * the case flag are only kept for the caller. Init comes first, as RestoreField goes back to the
 * field it recorded.
 */
#include "classlib/locator.h"

#include "runtime/text.h"

namespace cl {

void BrowseLocator::Init(int entryControl, rt::Field& freeElement, bool noCase) {
  control_ = entryControl;
  field_ = &freeElement;
  own_ = &freeElement;
  noCase_ = noCase;
  value_.clear();
}

void BrowseLocator::SetField(rt::Field& field) {
  field_ = &field;
  // Text typed for one column must not carry over to the next.
  value_.clear();
}

void BrowseLocator::RestoreField() {
  field_ = own_;
  value_.clear();
}

std::vector<int> BrowseLocator::Keys() const {
  std::vector<int> keys;
  for (int c = 'A'; c <= 'Z'; ++c) {
    keys.push_back(c);
    keys.push_back(rt::KeyShift + c);
  }
  for (int c = '0'; c <= '9'; ++c) keys.push_back(c);
  keys.push_back(rt::KeySpace);
  return keys;
}

// The character, when given, decides alone: control bytes give nothing, and bytes from 0x80 pass,
// so a multibyte character stays whole. Without one the key code is used: 'A' (65) unshifted gives
// 65 + 32 = 97, 'a'.
std::string BrowseLocator::printable(int keyCode, const std::string& character) {
  if (!character.empty()) {
    unsigned char b = static_cast<unsigned char>(character[0]);
    if (b >= 0x20 && b != 0x7F) return character;
    return {};
  }
  if (keyCode & (rt::KeyCtrl | rt::KeyAlt)) return {};
  int vk = keyCode & 0xFF;
  bool shift = keyCode & rt::KeyShift;
  if (vk >= 'A' && vk <= 'Z') return std::string(1, static_cast<char>(shift ? vk : vk + 32));
  if ((vk >= '0' && vk <= '9') || vk == ' ') return std::string(1, static_cast<char>(vk));
  return {};
}

bool StepLocator::TakeKey(int keyCode, const std::string& character) {
  std::string ch = printable(keyCode, character);
  if (ch.empty()) return false;
  value_ = ch;
  return true;
}

bool EntryLocator::TakeAccepted(rt::Window& w) {
  if (!control_) return false;
  value_ = std::string(rt::clipRight(w.screenText(control_)));
  return true;
}

bool IncrementalLocator::TakeKey(int keyCode, const std::string& character) {
  if (keyCode == rt::KeyBackspace) {
    // An empty value must stop here, or n - 1 would wrap around.
    if (value_.empty()) return false;
    // Drops the last character (whole, also when it takes several bytes).
    std::size_t n = rt::charCount(value_);
    value_ = rt::cutToChars(value_, n - 1);
    return true;
  }
  std::string ch = printable(keyCode, character);
  if (ch.empty()) return false;
  // With 40 characters held, a further key is refused and the value stays.
  if (rt::charCount(value_) >= kMaxChars) return false;
  value_ += ch;
  return true;
}

bool IncrementalLocator::TakeAccepted(rt::Window& w) {
  if (!control_) return false;
  value_ = rt::cutToChars(rt::clipRight(w.screenText(control_)), kMaxChars);
  return true;
}

void IncrementalLocator::UpdateWindow(rt::Window& w) {
  if (control_) w.setProp(control_, rt::Prop::Text, rt::Value(value_));
}

std::vector<int> IncrementalLocator::Keys() const {
  std::vector<int> keys = BrowseLocator::Keys();
  keys.push_back(rt::KeyBackspace);
  return keys;
}

}  // namespace cl
