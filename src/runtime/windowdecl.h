#pragma once
// What a window is declared of: the events it takes, its controls with their
// kinds, flags and bindings, the declaration shorthands, the families' layout
// rules, the properties' names and the rows of its lists. Declarations are
// plain data; window.h runs them (rt::Window), the Qt back end shows them.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/field.h"
#include "runtime/value.h"

namespace rt {

// ---------------------------------------------------------------------------
// Events

enum EventCode : int {
  // Events of a control
  EventAccepted = 0x01,       // value completed, button pressed, choice made
  EventNewSelection = 0x02,   // list row, tab, spin step or drop choice changed
  EventScrollUp = 0x03,       // a list asks for the row before its first
  EventScrollDown = 0x04,     // ... the row after its last
  EventPageUp = 0x05,         // ... the page before
  EventPageDown = 0x06,       // ... the page after
  EventScrollTop = 0x07,      // ... the first page
  EventScrollBottom = 0x08,   // ... the last page
  EventHeaderPressed = 0x09,  // a list's column heading was clicked (headerColumn())
  EventEditKey = 0x0A,        // a key typed in a list's cell editor (keyCode(): Enter,
                              // Esc, Tab, Shift+Tab, Up or Down)
  EventEditLostFocus = 0x0B,  // a list's cell editor is being left
  EventAlertKey = 0x0F,       // an alerted key was pressed (see keyCode())
  EventRejected = 0x1B,       // a typed value was refused; the focus stays
  EventSelected = 0x101,      // the control gains the focus
  // Events of the window (control 0)
  EventCloseWindow = 0x201,  // not taken: the loop ends
  EventCloseDown = 0x202,    // the program is ending; not taken: the loop ends
  EventOpenWindow = 0x203,   // first event of every run
  EventLoseFocus = 0x205,
  EventGainFocus = 0x206,
  EventTimer = 0x20B,      // every Timer hundredths of a second
  EventSized = 0x20E,      // the window changed size
  EventCompleted = 0x210,  // the accept-all pass went through every control
  EventUser = 0x400        // first number free for the program's own events
};

// Short name of an event ("Accepted", "OpenWindow", ...), for transcripts.
std::string eventName(int event);

struct Event {
  int event = 0;
  int control = 0;  // 0 for the window
  int keyCode = 0;  // the key of an alert-key event, else the last key
};

// ---------------------------------------------------------------------------
// Controls

enum class ControlKind : int {
  String = 1,  // static text, or a bound value shown through its picture
  Prompt = 3,  // the label of a control
  Image = 4,
  Region = 5,  // an empty area (hosts a chart, catches the mouse)
  Group = 6,   // a box with a caption around its children
  Option = 7,  // a group of radio options bound to one value
  Entry = 8,
  Button = 9,
  Check = 10,
  Radio = 11,  // child of an Option
  Spin = 12,
  Progress = 13,
  List = 14,
  Combo = 15,     // an entry with a list always shown
  Sheet = 16,     // holds Tab controls
  Text = 17,      // multi-line text
  Tab = 18,       // child of a Sheet, a page of controls
  DropList = 33,  // choice from a drop-down list
  DropCombo = 34  // entry with a drop-down list
};

const char* controlKindName(ControlKind kind);

enum ControlFlag : unsigned {
  FlagRequired = 1u << 0,  // the accept-all pass stops on it while blank or zero
  FlagReadOnly = 1u << 1,  // shows its value, takes no typing
  FlagSkip = 1u << 2,      // Tab passes over it; a click still focuses it
  FlagDisabled = 1u << 3,
  FlagHidden = 1u << 4,
  FlagDefault = 1u << 5,  // the button Enter presses (when Enter is not alerted)
  FlagBeside = 1u << 6,   // laid out on the row of the control before it
  FlagTransparent = 1u << 7,
  FlagPassword = 1u << 8,    // the entry shows no characters
  FlagUpper = 1u << 9,       // typed text is upper-cased
  FlagImmediate = 1u << 10,  // list: scrolling past its rows gives scroll events
  FlagFullWidth = 1u << 11,  // takes the whole row (lists, sheets and groups always do)
  FlagPositive = 1u << 12,   // a number above zero: anything else is refused, also by OK's pass
  FlagRow = 1u << 13,        // button: in the window's own row at the bottom, wherever declared
  FlagSamePlace = 1u << 14,  // in the place of the control before it, shown one at a time
  FlagUnderList = 1u << 15   // button: in the row directly under its list, wherever declared
};

// What a control shows and where typed values go: a field of a record (a
// table's buffer or a procedure's own record "LOC"), or a pair of callbacks
// around a variable the procedure owns.
class Binding {
 public:
  Binding() = default;
  Binding(Field& field) : field_(&field) {}  // NOLINT: binding a field reads best plain
  Binding(std::function<Value()> get, std::function<bool(const Value&)> set)
      : get_(std::move(get)), set_(std::move(set)) {}

  bool bound() const { return field_ || get_; }
  Field* field() const { return field_; }
  Value get() const;
  // False when the value was refused (a number that does not fit).
  bool set(const Value& v) const;
  // No value for the accept-all pass: blank text, zero number, no date.
  bool isBlank() const;

 private:
  Field* field_ = nullptr;
  std::function<Value()> get_;
  std::function<bool(const Value&)> set_;
};

// One control of a window declaration.
struct ControlDecl {
  ControlKind kind = ControlKind::String;
  std::string id;       // "?CAR:FECHA", "?OK"
  std::string text;     // caption of buttons, checks, groups, tabs, radios, strings
  std::string prompt;   // a prompt placed beside the control (its own control)
  std::string picture;  // "@d6", "@n10.2", "@s20"; empty: from the bound field
  std::string tip;
  std::string msg;     // status text; empty: the tip
  std::string parent;  // id of the group, option or tab it lies in; empty: the window
  std::string icon;    // "aceptar.ico": looked for in the icon folder
  std::string value;   // radio: the value it gives its option (empty: its text)
                       // check: "true|false" values (empty: 1 and 0)
  std::string from;    // drop list, combo, list: fixed choices "a|b|c"
  unsigned flags = 0;
  Binding bind;
  int width = 0;                    // dialog units; 0: the layout decides
  int height = 0;                   // dialog units; 0: the layout decides
  int rangeLow = 0, rangeHigh = 0;  // spin and progress (0, 0: spin unbounded, progress 0..100)
  std::string step;                 // spin step ("1", "0.5"); empty: 1

  ControlDecl& in(std::string parentId) {
    parent = std::move(parentId);
    return *this;
  }
  ControlDecl& withTip(std::string t) {
    tip = std::move(t);
    return *this;
  }
  ControlDecl& withMsg(std::string m) {
    msg = std::move(m);
    return *this;
  }
  ControlDecl& withIcon(std::string i) {
    icon = std::move(i);
    return *this;
  }
  ControlDecl& withValue(std::string v) {
    value = std::move(v);
    return *this;
  }
  ControlDecl& withFrom(std::string f) {
    from = std::move(f);
    return *this;
  }
  ControlDecl& withPicture(std::string p) {
    picture = std::move(p);
    return *this;
  }
  ControlDecl& withSize(int w, int h) {
    width = w;
    height = h;
    return *this;
  }
  ControlDecl& withRange(int low, int high, std::string stepText = {}) {
    rangeLow = low;
    rangeHigh = high;
    step = std::move(stepText);
    return *this;
  }
  ControlDecl& withFlags(unsigned f) {
    flags |= f;
    return *this;
  }
  ControlDecl& required() { return withFlags(FlagRequired); }
  ControlDecl& readOnly() { return withFlags(FlagReadOnly); }
  ControlDecl& skip() { return withFlags(FlagSkip); }
  ControlDecl& disabled() { return withFlags(FlagDisabled); }
  ControlDecl& hidden() { return withFlags(FlagHidden); }
  ControlDecl& defaultButton() { return withFlags(FlagDefault); }
  ControlDecl& beside() { return withFlags(FlagBeside); }
  ControlDecl& transparent() { return withFlags(FlagTransparent); }
  ControlDecl& immediate() { return withFlags(FlagImmediate); }
  ControlDecl& password() { return withFlags(FlagPassword); }
  ControlDecl& positive() { return withFlags(FlagPositive); }
  ControlDecl& samePlace() { return withFlags(FlagSamePlace); }
};

// Shorthands for the declaration tables.
ControlDecl entry(std::string id, std::string prompt, std::string picture, Binding bind = {});
ControlDecl textBox(std::string id, std::string prompt, Binding bind = {});  // multi-line
ControlDecl spin(std::string id, std::string prompt, std::string picture, Binding bind = {});
ControlDecl button(std::string id, std::string text);
ControlDecl check(std::string id, std::string text, Binding bind = {});
ControlDecl option(std::string id, std::string caption, Binding bind = {});
ControlDecl radio(std::string id, std::string text, std::string value = {});
ControlDecl staticText(std::string id, std::string text, std::string picture = {},
                       Binding bind = {});
ControlDecl prompt(std::string id, std::string text);
ControlDecl group(std::string id, std::string caption);
ControlDecl sheet(std::string id);
ControlDecl tab(std::string id, std::string text);
ControlDecl list(std::string id, Binding bind = {});
ControlDecl dropList(std::string id, std::string prompt, Binding bind = {});
ControlDecl dropCombo(std::string id, std::string prompt, std::string picture, Binding bind = {});
ControlDecl combo(std::string id, std::string prompt, std::string picture, Binding bind = {});
ControlDecl image(std::string id);
ControlDecl progress(std::string id, Binding bind = {});
ControlDecl region(std::string id);

// How a family lays out its windows: the one description of the rules that
// change a declaration before it is laid out. The runtime applies them in
// one pass (applyLayoutRules(), src/runtime/layoutrules.cpp) when the window
// is made, before its controls are numbered; the Qt back end then lays the
// result out as every window (src/runtime/qtwindow.cpp, qtlayout.h).
struct LayoutRules {
  // The window manager's windows: their own buttons (those of the window
  // itself, also declared beside a list or a text) stand in one row under
  // everything else, in one order by their ids: ?Select, ?View/?Ver,
  // ?Insert, ?Change, ?Delete, ?Print/?Reporte, ?Excel, the window's other
  // buttons, then apart ?OK and ?Cancel/?Close. The buttons trade places
  // among themselves only, so Tab follows the row; a button beside an
  // entry works with it and stays.
  bool buttonRow = false;
  // Forms: laid out once for all their states. What they hide keeps its
  // room, the window its size, groups shown one at a time share a place.
  bool steady = false;
  // Lists and queries: the list stands on the tabs of the sheet beside it
  // (ids), with the window's other controls but its buttons, unless a tab
  // holds a list of its own. One tab holds it above its own controls;
  // several (the list's orders) show it over whichever is current. A list
  // declared on a tab has those controls there with it.
  std::string listOnTabs, sheet;
  // Lists and queries: the record buttons (ids) of the list `recordList`
  // stand in one row directly under it and its sums, from its left edge,
  // in the row's order (as buttonRow's), wherever they are declared. They
  // trade places among themselves only, so Tab still reaches a locator
  // declared before them first.
  std::string recordList;
  std::vector<std::string> recordButtons;
};

struct WindowDecl {
  std::string procedure;  // the procedure that opens it ("UpdateCargas")
  std::string id;         // the structure's label ("P51$WINDOW"), for messages
  std::string caption;
  int width = 0, height = 0;               // size hint in dialog units; 0: what the layout needs
  std::string fontName = "MS Sans Serif";  // drawn with Liberation Sans
  int fontSize = 8;
  std::int64_t color = -1;  // background, 0x00BBGGRR; -1 the toolkit's default
  bool dialog = true;       // a dialog frame (else a plain resizable window)
  bool systemMenu = true;   // the close box
  bool maximize = false;
  std::string icon;
  LayoutRules layout;
  std::vector<ControlDecl> controls;  // in tab order
};

// The declaration as its rules lay it out (see LayoutRules).
WindowDecl applyLayoutRules(WindowDecl decl);

// ---------------------------------------------------------------------------
// Properties

enum class Prop {
  Text,       // caption, button text, string text, image file; entry: what it shows
  Color,      // background 0x00BBGGRR, -1 default
  FontColor,  // text colour, -1 default
  FontName,
  FontSize,
  FontStyle,  // 700 bold, 400 normal
  Icon,       // icon file name
  Tip,
  Msg,
  Xpos,   // "Left": dialog units (kept; the layout places controls itself)
  Ypos,   // "Top"
  Width,  // dialog units; setting fixes the size
  Height,
  ReadOnly,
  Disable,
  Hide,
  Trn,  // transparent background
  Required,
  Skip,
  Touched,   // leaving the control accepts it even when unchanged
  Default,   // the default button
  Type,      // ControlKind's number (read only)
  Selected,  // list/drop row, sheet tab, option radio: 1-based; 0 none
  Items,     // rows of a list or drop list (read only)
  RangeLow,
  RangeHigh,
  Step,
  Progress,   // progress bar value
  Timer,      // window: hundredths between timer events; 0 off
  Iconize,    // window: minimised
  Maximize,   // window
  Active,     // window: the active window (setting 1 brings it to the front)
  AcceptAll,  // window: the accept-all pass is running (read only)
  Other       // any other name: stored and returned as set
};

// The property of a name, case-insensitively ("Left" and "Xpos" alike).
Prop propFromName(std::string_view name);

// ---------------------------------------------------------------------------
// Lists and drop lists: the program feeds one page of rows at a time.

struct ListColumn {
  std::string header;
  int width = 0;        // dialog units; 0: fit the header
  std::string picture;  // how the program formatted the cells (informative)
  char align = 'L';     // 'L', 'R' or 'C'
  int indent = 0;       // dialog units
  bool resizable = true;
  std::string group = {};  // a heading over this and its neighbours of the same group
  char headerAlign = 0;    // the heading's alignment: 'L', 'R' or 'C'; 0 as the cells
};

struct ListCell {
  std::string text;
  std::int64_t color = -1;  // text colour 0x00BBGGRR; -1 default
  std::int64_t background = -1;
  std::int64_t selectedColor = -1;
  std::int64_t selectedBackground = -1;
};

using ListRow = std::vector<ListCell>;

// Rows read only when they are shown or chosen: a drop box over a whole
// table gives their count, each row on demand and the row that stands for a
// value, so that the screen never holds a copy of the table.
class ListSource {
 public:
  virtual ~ListSource() = default;
  virtual int rowCount() = 0;
  // Row n (1-based); valid until the next call.
  virtual const ListRow& row(int n) = 0;
  // The row that stands for a value of the control's field; 0 none.
  virtual int find(const Value& value) = 0;
  // The text a choice of row n gives the control: by default what its
  // first cell shows.
  virtual std::string value(int n) {
    const ListRow& r = row(n);
    return r.empty() ? std::string() : r[0].text;
  }
};

}  // namespace rt
