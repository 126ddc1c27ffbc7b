#pragma once
// The keyboard: key codes, the one table that names each key and gives its
// key on screen, and the ways the focus reaches a control, from which its
// text's selection follows.
//
//   rt::keyName(rt::KeyCtrlEnter);   // "Ctrl+Enter"
//   rt::keyFromName("Shift+Tab");    // 265
//   rt::selectsWholeText(rt::FocusReason::Keyboard);  // true: typing replaces
//
// Where the rest lives: the focus order that Tab, Shift+Tab, Enter as Tab
// and the script driver follow is the window model's (Window::nextFocusable
// in window.cpp, "Focus and completion"; the keys in "Events"); the Qt back
// end (qtkeys.cpp) turns the toolkit's keys into these codes and hands Tab
// to the model; what Enter does in a procedure's window is the procedure
// frame's (classlib/procframe.cpp, TakeEnterKey).

#include <string>
#include <string_view>

namespace rt {

// ---------------------------------------------------------------------------
// Key codes: virtual key + 0x100 Shift + 0x200 Ctrl + 0x400 Alt.

constexpr int KeyShift = 0x100;
constexpr int KeyCtrl = 0x200;
constexpr int KeyAlt = 0x400;
constexpr int KeyMouseLeft = 1;
constexpr int KeyMouseRight = 2;
constexpr int KeyMouseLeft2 = 5;  // double click
constexpr int KeyBackspace = 8;
constexpr int KeyTab = 9;
constexpr int KeyEnter = 13;
constexpr int KeyShiftOnly = 16;  // the Shift key itself
constexpr int KeyEsc = 27;
constexpr int KeySpace = 32;
constexpr int KeyPageUp = 33;
constexpr int KeyPageDown = 34;
constexpr int KeyEnd = 35;
constexpr int KeyHome = 36;
constexpr int KeyLeft = 37;
constexpr int KeyUp = 38;
constexpr int KeyRight = 39;
constexpr int KeyDown = 40;
constexpr int KeyInsert = 45;
constexpr int KeyDelete = 46;
constexpr int KeyF1 = 112;  // F2 = 113 ... F12 = 123
constexpr int KeyF3 = 114;
constexpr int KeyQuote = 0xDE;                          // the apostrophe key
constexpr int KeyCtrlH = KeyCtrl + 'H';                 // 584
constexpr int KeyCtrlF = KeyCtrl + 'F';                 // 582
constexpr int KeyCtrlQuote = KeyCtrl + KeyQuote;        // 734
constexpr int KeyCtrlEnter = KeyCtrl + KeyEnter;        // 525
constexpr int KeyShiftEnter = KeyShift + KeyEnter;      // 269
constexpr int KeyShiftAlone = KeyShift + KeyShiftOnly;  // 272
constexpr int KeyBacktab = KeyShift + KeyTab;           // 265

// "Ctrl+H", "F3", "Enter", "A" ...; and back ("Ctrl+Enter" -> 525, "13" ->
// 13; 0 for an unknown name).
std::string keyName(int keyCode);
int keyFromName(std::string_view name);

// The key a character is typed with: 'a' is A, 'A' Shift+A, '7' and ' '
// their own keys; 0 for a character without a key of its own (ñ, '/').
int keyOfCharacter(std::string_view character);
// The character a key types without Ctrl or Alt ("a", "A", "7", " "); empty
// for a key that types none.
std::string characterOfKey(int keyCode);

// The toolkit's key (a Qt::Key) of a virtual key without its modifiers, and
// back; 0 when it has none.
int toolkitKey(int virtualKey);
int virtualKeyOf(int toolkitKey);
// The control character the toolkit sends with a key (Enter "\r", Tab
// "\t", Esc, Backspace, Space); empty for others.
std::string toolkitText(int virtualKey);

// ---------------------------------------------------------------------------
// How the focus reaches a control.

enum class FocusReason {
  Opening,    // the control a window focuses as it opens (its first, or the form's choice)
  Program,    // the program moved the focus (Window::select)
  Keyboard,   // Tab, Shift+Tab, Enter as Tab
  AccessKey,  // Alt and the underlined letter of its prompt
  Refused,    // back on a refused value, or where OK's pass stopped
  Returned,   // a window over this one closed: the focus it had comes back
  Click,      // the mouse, or the driver's set, press and pick
};

// The one rule for the selection: whatever reaches an entry, spin box
// or editable combo but a click selects its whole text, so that what is
// typed replaces what it showed; a click puts the caret where it is clicked.
bool selectsWholeText(FocusReason why);

}  // namespace rt
