#pragma once
// Every registered procedure's window, opened over a small set of data on a
// 1280 x 720 screen: each window that opens is looked at once it is ready,
// then closed (message boxes answered "Sí" or "Aceptar", dialogs
// cancelled, files "opened" by a hook). The same pass checks the windows and
// writes the gallery's pictures.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "runtime/window.h"
#include "testutil/formtest.h"

namespace apptest {

// What one pass over the windows saw.
struct Seen {
  std::string procedure;  // the procedure called
  std::string window;     // the procedure of the window (a login inside Inicio ...)
  std::vector<std::string> faults;
};

class WindowsTest : public testutil::FormTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Calls the procedure and looks at every window it opens with look(),
  // closing each after. False when a window would not close in time.
  bool visit(const std::string& procedure, int request,
             const std::function<void(rt::Window&)>& look);

  std::string error;

 private:
  struct Hooks;
  Hooks* hooks_ = nullptr;
};

// The faults of a window as it stands: larger than the screen, a control
// outside what the window shows or over another, a prompt, caption or
// heading cut, a list narrower than its columns in a window narrower than
// the screen.
std::vector<std::string> layoutFaults(rt::Window& w);
// The faults of its lists (look_lists.cpp): a heading cut where the rows
// show, a sideways bar while the columns fit, an empty strip after them.
std::vector<std::string> listFaults(rt::Window& w);

// One field column per tab; no empty box (look_fields.cpp).
std::vector<std::string> fieldFaults(rt::Window& w);

// The faults of the window's row of buttons: its order, a gap, its place
// under the controls at the right, icons on all buttons of a row or on
// none, one size (look_buttons.cpp).
std::vector<std::string> buttonRowFaults(rt::Window& w);

// A list's own buttons not directly under it, in its column
// (look_ownbuttons.cpp).
std::vector<std::string> ownButtonFaults(rt::Window& w);

// Writes FOLDER/hoja-de-contactos.png: the pictures of the windows, small,
// with their names, grouped by kind (contact_sheet.cpp).
void writeContactSheet(const std::string& folder, const std::vector<std::string>& windows);

}  // namespace apptest
