#pragma once
// Windows of the runtime: declared as data, shown by the Qt back end and
// driven by an event loop of their own that runs modally over the caller.
//
//   rt::WindowDecl decl;
//   decl.procedure = "UpdateCargas";
//   decl.caption = "Carga de combustible";
//   decl.controls = {
//       rt::sheet("?CurrentTab"),
//       rt::tab("?Tab:1", "Datos").in("?CurrentTab"),
//       rt::entry("?CAR:FECHA", "&Fecha:", "@d6", CAR.FECHA)
//           .in("?Tab:1").withTip("Fecha de la carga").required(),
//       rt::button("?CALENDAR", "").in("?Tab:1").beside().withTip("Buscar fecha"),
//       rt::button("?OK", "Aceptar").defaultButton(),
//       rt::button("?CANCEL", "Ignorar"),
//   };
//   struct Form : rt::Window {
//     using Window::Window;
//     bool takeEvent(const rt::Event& e) override {
//       if (e.event == rt::EventAccepted && e.control == control("?OK")) close();
//       return false;
//     }
//   };
//   Form w(decl);
//   w.run();  // returns when the window has closed
//
// Every control has a runtime number (1, 2, ... in declaration order; a
// prompt given with a control gets its own number just before it, with the
// id "<id>:Prompt"). Number 0 names the window itself in properties and
// events.
//
// Values: a control bound to a field or variable shows the bound value through
// its picture (display()). What the user types is read back through the
// picture when the control is left or completed after its text changed (or
// with Touched set): a good value is assigned
// (texts cut to the field) and EventAccepted follows; a refused date or
// number keeps the focus on the control and gives EventRejected, whose
// handler may take it; when none does, a short message says why.
//
// What a window is declared of is in windowdecl.h. A window's life, its
// controls, properties, values and lists are in window.cpp; what comes into
// it (events, keys, focus, completion, accept-all, what the user does on
// the screen) in windowinput.cpp; the screen that shows it is an
// rt::Screen (screen.h), which the Qt back end makes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/keyboard.h"
#include "runtime/screen.h"
#include "runtime/value.h"
#include "runtime/windowdecl.h"

namespace rt {

// ---------------------------------------------------------------------------
// Windows

class Window;
struct ControlState;

// Something that watches every window loop: the test driver. idle() is called
// by the innermost running window whenever it has no event to process; it
// returns true when it did something (then the loop looks for events again).
class WindowObserver {
 public:
  virtual ~WindowObserver() = default;
  virtual void opened(Window&) {}
  virtual void closed(Window&) {}
  virtual void event(Window&, const Event&) {}
  // The window waits for input: true when the observer acted on it. While
  // an observer is set, a tick of the window's timer comes only after idle
  // answered false, so that what the observer does at once happens before
  // any time passes, however slow the machine.
  virtual bool idle(Window&) { return false; }
  // True while a failed run unwinds: every loop ends at once.
  virtual bool aborting() const { return false; }
};
// Replaces the observer (nullptr: none); returns the previous one.
WindowObserver* setWindowObserver(WindowObserver* observer);
WindowObserver* windowObserver();

class Window {
 public:
  explicit Window(WindowDecl decl);
  virtual ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  const WindowDecl& decl() const { return decl_; }
  // The procedure name the test driver waits for (the declaration's).
  const std::string& procedure() const { return procedure_; }
  void setProcedure(std::string name) { procedure_ = std::move(name); }

  // --- Lifecycle ------------------------------------------------------------
  // Puts the window on screen (run() does it when it was not done).
  void open();
  bool isOpen() const;
  // Runs the event loop modally over the caller: EventOpenWindow first, then
  // the focus to the first control that takes it, then every event until an
  // EventCloseWindow or EventCloseDown is not taken. The window leaves the
  // screen when run() returns (the caller's window gets no event for that).
  void run();
  bool running() const { return running_; }
  // The opening event has been handled (the window is ready for input).
  bool openHandled() const { return opened_; }
  // Asks the window to close: posts EventCloseWindow.
  void close();
  // The innermost running window; nullptr when none runs.
  static Window* active();
  // Running windows, outermost first.
  static const std::vector<Window*>& stack();

  // --- Events ---------------------------------------------------------------
  // The handler: every event comes here. Return true when the event was taken:
  // the runtime then does not do its own handling of it (close, message of a
  // rejected value, default button...). The default calls the handler set with
  // setHandler(), if any.
  virtual bool takeEvent(const Event& e);
  void setHandler(std::function<bool(Window&, const Event&)> handler) {
    handler_ = std::move(handler);
  }
  // The event being handled.
  const Event& current() const { return current_; }
  // Queues an event (processed in order, after the current one).
  void post(int event, int control = 0);
  // Queues a key as if typed: alerted keys give EventAlertKey; Tab and
  // Shift+Tab move the focus, Enter presses the default button, Shift+Enter
  // breaks a line in a multi-line text, Esc closes, characters are typed into
  // the focused entry.
  void pressKey(int keyCode, std::string character = {});
  // A button pressed in any way (a click, its access key, Space, Enter):
  // the control with the focus is completed first, so that the button acts
  // on what was typed there; a value it refuses keeps the focus and the
  // button is not pressed (false), unless the button leaves the window
  // without reading its values (leavesUnread).
  bool pressButton(int control);
  // A button that leaves without reading the window's values (a cancel
  // button): pressed without completing the control with the focus, also
  // while it refuses what it shows.
  void leavesUnread(int control);
  // The key of the last key event (alert keys, list clicks); 0 after
  // setKeyCode(0).
  int keyCode() const { return keyCode_; }
  void setKeyCode(int code) { keyCode_ = code; }
  // The character the last key typed ("a", "ñ"); empty for other keys.
  const std::string& keyChar() const { return keyChar_; }
  // Alerted keys of the window (control 0) or of one control.
  void alert(int keyCode) { alert(0, keyCode); }
  void alert(int control, int keyCode);
  void alertRange(int control, int firstKey, int lastKey);
  void removeAlert(int control, int keyCode);
  bool alerted(int control, int keyCode) const;

  // --- Focus ----------------------------------------------------------------
  // Moves the focus: the control left is completed first (when that refuses
  // its value the focus stays there and false is returned); EventSelected
  // follows for the control. A hidden or disabled control is not selected;
  // a tab comes to the front; a group passes the focus to its first control.
  // The text's selection follows the reason (keyboard.h): the program's
  // moves select an entry's whole text, so that typing replaces it.
  bool select(int control, FocusReason why = FocusReason::Program);
  // The control with the focus; 0 when none.
  int focus() const { return focus_; }
  // How the focus reached it.
  FocusReason focusReason() const { return focusReason_; }
  // The window's one focus order, which Tab, Shift+Tab, Enter as Tab and the
  // script driver's keys follow: the next (or previous) control from
  // `from`, in declaration order, over the controls that take the focus and
  // are shown, enabled and not skipped, round to the first again.
  int nextFocusable(int from, bool backwards = false) const;

  // --- Accept-all -----------------------------------------------------------
  // Starts the pass: every bound control, in window order, is completed and
  // gets EventAccepted again. A required control (not hidden or disabled)
  // that is blank ends the pass with the focus on it, without a message; a
  // refused value, or a handler that selects the control being accepted,
  // ends it too. When every control passed, EventCompleted follows.
  void acceptAll();
  bool acceptAllActive() const { return acceptAll_ > 0; }

  // --- Controls -------------------------------------------------------------
  // Runtime number of a control id ("?CAR:FECHA", case-insensitive); 0 when none.
  int control(std::string_view id) const;
  // Runtime number of the control of the current event.
  int field() const { return current_.control; }
  int controlCount() const { return static_cast<int>(controls_.size()); }
  bool valid(int control) const { return control >= 1 && control <= controlCount(); }
  const std::string& controlId(int control) const;
  ControlKind kind(int control) const;
  // Runtime number of the container (group, option, tab, sheet); 0: the window.
  int parentOf(int control) const;
  // Runtime number of the prompt declared with a control; 0 when none.
  int promptOf(int control) const;
  const ControlDecl& controlDecl(int control) const;

  // --- Properties -----------------------------------------------------------
  // control 0 is the window. Values are numbers (flags 0/1, colours, sizes)
  // or texts.
  Value prop(int control, Prop p) const;
  void setProp(int control, Prop p, const Value& v);
  Value prop(int control, std::string_view name) const;
  void setProp(int control, std::string_view name, const Value& v);
  // Shorthands.
  std::string caption() const { return prop(0, Prop::Text).toText(); }
  void setCaption(std::string_view text) { setProp(0, Prop::Text, Value(std::string(text))); }
  void hide(int control) { setProp(control, Prop::Hide, 1); }
  void unhide(int control) { setProp(control, Prop::Hide, 0); }
  void disable(int control) { setProp(control, Prop::Disable, 1); }
  void enable(int control) { setProp(control, Prop::Disable, 0); }
  bool isHidden(int control) const;    // itself or a container hidden
  bool isDisabled(int control) const;  // itself or a container disabled

  // --- Values ---------------------------------------------------------------
  // Shows the bound values of every control (or one) through their pictures.
  void display();
  void display(int control);
  // Gives an entry another picture and shows its value through it.
  void setPicture(int control, std::string picture);
  // Copies what the controls show back into their bindings (no events, no
  // messages; a refused value leaves its binding as it was).
  void update();
  void update(int control);
  // What a control shows now: entry text, "1"/"0" of a check, the text of the
  // chosen radio or drop row, the caption of buttons and strings.
  std::string screenText(int control) const;

  // --- Lists ----------------------------------------------------------------
  void setListColumns(int control, std::vector<ListColumn> columns);
  const std::vector<ListColumn>& listColumns(int control) const;
  // Replaces the rows shown (one page); keeps the selection's position when
  // it is still a row.
  void setListRows(int control, std::vector<ListRow> rows);
  // Rows from a source instead (nullptr: none), read again from it each
  // time this is called; setListRows() drops the source.
  void setListSource(int control, std::shared_ptr<ListSource> source);
  ListSource* listSource(int control) const;
  int listRowCount(int control) const;
  // Every row; a source's are all read from it (for tests).
  const std::vector<ListRow>& listRows(int control) const;
  // 1-based; 0 when none.
  int selectedRow(int control) const;
  void setSelectedRow(int control, int row);
  // Rows the list shows at once at its present size (at least 1).
  int visibleRows(int control) const;
  // The column (1-based) whose heading was clicked last; 0 when none.
  int headerColumn(int control) const;
  // The heading that shows the list's sort arrow (1-based; 0: none), ▲ for
  // an ascending sort, ▼ for a descending one.
  void setSortMark(int control, int column, bool descending);
  std::pair<int, bool> sortMark(int control) const;

  // --- Cell editor ------------------------------------------------------------
  // An entry over one cell of a list (row and column 1-based) showing text;
  // the window must be open. The list has the focus while it is open:
  // characters and Backspace edit its text; Enter, Esc, Tab, Shift+Tab, Up
  // and Down give EventEditKey on the list instead of their usual meaning
  // (Esc does not close, Enter presses no button, alerts do not fire). When
  // the focus moves to another control, or the user acts on the list's
  // rows or headings, EventEditLostFocus on the list comes first. Opening
  // it again moves it (and keeps the focus in it); false when the cell is
  // not shown.
  bool openCellEditor(int list, int row, int column, const std::string& text,
                      const std::string& picture = {});
  void closeCellEditor();
  bool cellEditorOpen() const { return editor_.list != 0; }
  int cellEditorList() const { return editor_.list; }
  int cellEditorRow() const { return editor_.row; }
  int cellEditorColumn() const { return editor_.column; }
  std::string cellEditorText() const;
  void setCellEditorText(const std::string& text);
  // The text read through the editor's picture; false, with the reason,
  // when the picture refuses it.
  bool cellEditorValue(Value* out, std::string* error = nullptr) const;

  // --- Images ---------------------------------------------------------------
  bool setImageFile(int control, const std::string& path);
  bool setImageData(int control, const std::string& bytes);
  // Natural size of the image in pixels; {0, 0} without one.
  std::pair<int, int> imageSize(int control) const;

  // --- Screen ---------------------------------------------------------------
  // Pixels, relative to the window's client area; empty when not shown.
  using Rect = rt::Rect;
  Rect geometry(int control) const;
  // The cell editor's; empty when it is closed.
  Rect cellEditorGeometry() const;
  // Writes a PNG picture of the window.
  bool screenshot(const std::string& path) const;
  // Dialog units of the window font, in pixels (x, y).
  double dluX() const;
  double dluY() const;
  // The screen that shows it (screen.h); nullptr until it opens. The
  // platform layer draws into a region through the back end's
  // qtControlWidget() (qtwindow.h).
  Screen* screen() const { return screen_.get(); }

  // --- As the user would (the test driver) ----------------------------------
  // Each returns false, with the reason in *error, when the control cannot
  // take the action (hidden, disabled, read-only, another kind).
  // Types a text into an entry, text, spin or combo and completes it; sets a
  // check ("1"/"0"), chooses a radio or drop row by its text, a tab by its
  // text or number.
  bool input(int control, const std::string& text, std::string* error = nullptr);
  // Presses a button, toggles a check, chooses a radio or a tab.
  bool click(int control, std::string* error = nullptr);
  // Chooses a row of a list or drop list (1-based); double: as a double click.
  bool choose(int control, int row, bool doubleClick = false, std::string* error = nullptr);
  // Clicks a list's column heading (1-based): EventHeaderPressed.
  bool clickHeader(int control, int column, std::string* error = nullptr);

  // --- For the back end -----------------------------------------------------
  // What the user did on screen; the back end calls these.
  void screenFocus(int control, FocusReason why);
  void screenClick(int control);
  void screenToggled(int control);
  void screenChoice(int control, int row);
  void screenSpin(int control, int steps);
  void screenTab(int control, int index);
  void screenListSelect(int control, int row);
  void screenListMouse(int control, int keyCode);
  void screenListHeader(int control, int column);
  void screenCellEditorLeft();
  // Returns true when the key was taken by the runtime (alerts, defaults).
  bool screenKey(int keyCode, const std::string& character);
  void screenClose();
  void screenResized();
  void screenTimer();

 private:
  using Control = ControlState;  // windowstate.h
  // One row per property: how the window and a control read and set it
  // (window.cpp); nullptr for a name of no property.
  struct PropRow;
  static const PropRow* propRow(Prop p);
  struct CellEditor {
    int list = 0, row = 0, column = 0;
    std::string picture;
  };
  struct Item {
    enum Kind { Post, Key, Refocus } kind = Post;
    Event e;
    std::string character;
  };

  void build();
  bool dispatch(const Event& e);
  // The focus leaves the cell editor for `to`: EventEditLostFocus is posted.
  void leaveCellEditor(int to);
  void process(const Item& item);
  void processKey(int keyCode, const std::string& character);
  // The focus is on `control` for the reason given (the screen follows).
  void arrive(int control, FocusReason why);
  // The window is on top again: its focus comes back, as it arrived anew.
  void focusReturned();
  void wake();
  // Completes a control: reads what it shows into its binding. Returns false
  // when the value was refused (EventRejected is then posted).
  bool complete(int control, bool force);
  // A refused value waits for the focus to go back to it.
  bool refusing() const;
  bool modified(int control) const;
  // Whether a new text the window shows in `control` is to be selected
  // whole: the focused field whose whole text its arrival selected
  // (selectsWholeText) and that was not typed into since.
  bool keepsWholeText(int control) const;
  bool readScreen(int control, std::string* error);
  void stepAcceptAll();
  void endAcceptAll();
  int defaultButton() const;
  Control& ctl(int control);
  const Control& ctl(int control) const;
  std::string formatValue(int control, const Value& v) const;
  std::string pictureOf(int control) const;

  WindowDecl decl_;
  std::string procedure_;
  std::vector<std::unique_ptr<Control>> controls_;
  std::vector<int> windowAlerts_;
  std::vector<int> leavesUnread_;
  std::vector<Item> queue_;
  std::size_t queueHead_ = 0;
  std::unique_ptr<Screen> screen_;
  std::function<bool(Window&, const Event&)> handler_;
  Event current_;
  int keyCode_ = 0;
  std::string keyChar_;
  int focus_ = 0;
  FocusReason focusReason_ = FocusReason::Opening;
  bool running_ = false;
  bool ending_ = false;
  bool opened_ = false;  // EventOpenWindow handled
  int acceptAll_ = 0;    // 1 + index of the next control of the pass; 0 off
  int selectedInHandler_ = 0;
  CellEditor editor_;
  bool timerPending_ = false;
  bool timerHeld_ = false;  // a tick that waits for the observer's turn
  bool sizedPending_ = false;
  // Window properties not kept by the back end.
  std::string caption_;
  std::int64_t color_ = -1;
  int timer_ = 0;
  std::vector<std::pair<std::string, Value>> otherProps_;
};

// ---------------------------------------------------------------------------
// Cursors, popup menus, pending events.

enum class Cursor { Arrow, Wait, Cross };
// Sets the program's cursor; Arrow restores the normal one.
void setCursor(Cursor cursor);
Cursor currentCursor();

// Shows a popup menu at the mouse ("&Agregar|&Cambiar|-|&Borrar": "-" is a
// separator, a leading "~" greys an item) and returns the 1-based number of
// the chosen item (separators count), 0 when none. Tests answer in place of
// the user with a responder that gets the items.
int popupMenu(const std::string& items);
using PopupResponder = std::function<int(const std::vector<std::string>& items)>;
PopupResponder setPopupResponder(PopupResponder responder);

// Lets the screen catch up inside a long loop (repaints, the cancel button of a
// progress window).
void processPendingEvents();

// Folder where icon files ("aceptar.ico") are looked for; default "icons" in
// the data folders (runtime/datafolders.h), then beside the program and in
// the working folder.
void setIconFolder(std::string folder);
std::string iconPath(const std::string& name);

}  // namespace rt
