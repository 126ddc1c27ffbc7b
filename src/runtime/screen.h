#pragma once
// What the window model asks of the screen that shows a window, and the
// factory that makes it. The model (window.cpp, windowinput.cpp,
// message.cpp) knows the screen only through this header; the Qt back end
// implements it (makeScreen() in qtscreen.cpp, showMessageBox() in
// qtmessage.cpp), so that nothing of the model includes the back end.
//
// Controls are named by their runtime numbers (1, 2, ...); the screen reads
// what it shows of them (texts, columns, rows, properties) from the model.

#include <memory>
#include <string>
#include <utility>

#include "runtime/keyboard.h"
#include "runtime/value.h"
#include "runtime/windowdecl.h"

namespace rt {

class Window;
struct MessageRequest;

// Pixels, relative to the window's client area; empty when not shown.
struct Rect {
  int x = 0, y = 0, width = 0, height = 0;
};

class Screen {
 public:
  virtual ~Screen() = default;

  // --- The window ---------------------------------------------------------
  // Builds the widgets of the model's declaration.
  virtual void build() = 0;
  // Shows the window: laid out at once, it comes on the screen once it
  // waits for the user, at the size its controls then need.
  virtual void show() = 0;
  virtual void hide() = 0;
  // Waits for something from the screen or for wake(); ms < 0: no time limit.
  virtual void waitForInput(int ms) = 0;
  virtual void wake() = 0;
  // Ticks of the model's timer (screenTimer()); 0: none.
  virtual void setTimer(int hundredths) = 0;
  // Lets the screen catch up (layouts, pending paints) without user input.
  virtual void flush() = 0;

  // --- What a control shows -----------------------------------------------
  virtual std::string text(int control) const = 0;
  virtual void setText(int control, const std::string& text) = 0;
  virtual void insertText(int control, const std::string& text) = 0;
  virtual void backspace(int control) = 0;
  virtual bool checked(int control) const = 0;
  virtual void setChecked(int control, bool on) = 0;
  virtual int currentTab(int sheet) const = 0;  // 1-based
  virtual void setCurrentTab(int sheet, int index) = 0;

  // --- Lists ----------------------------------------------------------------
  // The model's columns, rows and selection of a list or drop list.
  virtual void setColumns(int control) = 0;
  virtual void setRows(int control) = 0;
  virtual void setSelectedRow(int control, int row) = 0;
  // The sort arrow on the heading the model's list is sorted by.
  virtual void setSortMark(int control) = 0;
  virtual int visibleRows(int control) const = 0;

  // --- The cell editor: an entry over one cell of a list --------------------
  virtual void openCellEditor(int list, int row, int column, const std::string& text,
                              bool alignRight) = 0;
  virtual void closeCellEditor() = 0;
  virtual std::string cellEditorText() const = 0;
  virtual void setCellEditorText(const std::string& text) = 0;
  virtual void cellEditorInsert(const std::string& text) = 0;
  virtual void cellEditorBackspace() = 0;
  virtual Rect cellEditorGeometry() const = 0;

  // --- Images -------------------------------------------------------------
  virtual bool setImageFile(int control, const std::string& path) = 0;
  virtual bool setImageData(int control, const std::string& bytes) = 0;
  virtual std::pair<int, int> imageSize(int control) const = 0;

  // --- Properties ---------------------------------------------------------
  // Shows a property of a control as the model now holds it.
  virtual void apply(int control, Prop p) = 0;
  // Aligns an entry's text by its picture (numbers to the right).
  virtual void applyPicture(int control) = 0;
  // Shows a property of the window.
  virtual void applyWindow(Prop p, const Value& v) = 0;
  virtual bool minimized() const = 0;
  virtual bool maximized() const = 0;
  virtual bool activeWindow() const = 0;
  virtual std::pair<int, int> windowSize() const = 0;  // dialog units

  // --- Focus and keys -------------------------------------------------------
  // Moves the focus to the control; the reason says whether its whole text
  // is selected (selectsWholeText, keyboard.h).
  virtual void focus(int control, FocusReason why) = 0;
  // Selects the whole text of an entry, spin box or editable combo.
  virtual void selectWholeText(int control) = 0;
  // Presses and releases a key (a key code, and the character it types)
  // through the window system's path, as the keyboard does; false when the
  // key has no form there.
  virtual bool sendKey(int keyCode, const std::string& character = {}) = 0;

  // --- Geometry -------------------------------------------------------------
  // Shown within the window (its containers shown too).
  virtual bool shown(int control) const = 0;
  virtual Rect geometry(int control) const = 0;
  // Writes a PNG picture of the window.
  virtual bool grab(const std::string& path) const = 0;
  // Dialog units of the window font, in pixels.
  virtual double dluX() const = 0;
  virtual double dluY() const = 0;
};

// The screen of a window (the Qt back end's).
std::unique_ptr<Screen> makeScreen(Window& model);

// Shows a message box over the innermost window on the screen and returns
// the button pressed (one MessageButton); defaultButton where there is no
// screen to show it on.
unsigned showMessageBox(const MessageRequest& request, unsigned defaultButton);

}  // namespace rt
