#pragma once
// Every registered procedure's window, opened over a small set of data on a
// 1280 x 720 screen: each window that opens is looked at once it is ready,
// then closed (message boxes answered "Sí" or "Aceptar", whether to save
// what a change made "No", dialogs
// cancelled, files "opened" by a hook). The same pass checks the windows and
// writes the gallery's pictures.

#include <gtest/gtest.h>

#include <QMargins>
#include <QRect>
#include <QSize>
#include <chrono>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "runtime/window.h"
#include "testutil/formtest.h"

class QWidget;

namespace apptest {

// What one pass over the windows saw.
struct Seen {
  std::string procedure;  // the procedure called
  std::string window;     // the procedure of the window (a login inside Inicio ...)
  std::vector<std::string> faults;
};

// A change a user makes on a window (a row chosen, an option taken).
struct Change {
  std::string name;
  std::function<void(rt::Window&)> make;
};
using Changes = std::function<std::vector<Change>(rt::Window&)>;
using AfterChange = std::function<void(rt::Window&, const Change&)>;

class WindowsTest : public testutil::FormTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Calls the procedure and looks at every window it opens with look(),
  // closing each after. Given changes, a window then takes each change the
  // function gives for it, one at a time, and after() looks at it once the
  // window has handled it. On a real X server a window is looked at once
  // the server has it where the toolkit put it, its own timer held until
  // then. False when a window would not close in time.
  bool visit(const std::string& procedure, int request,
             const std::function<void(rt::Window&)>& look, const Changes& changes = {},
             const AfterChange& after = {});

  // The data of the walk over every window: the fixture's rows give way
  // to one row in every table but those of the first start, each field
  // holding its widest value (widestValue()), and one entry in every code
  // list as long as its text may be.
  void holdTheWidestValues();
  // The data of the walks over documents and their lines: one row in every
  // table but those of the first start, each field holding its sample
  // (fillBlank()), and one entry "A1" in every code list; then a second row
  // in every table that takes one, linked to the same rows as the first
  // (the fields its relations link by keep the first's values) and holding
  // the second sample in its other fields. A document's lists so show two
  // lines. The buffers hold the first rows again (holdFirstRows()).
  void holdTwoLinkedRows();
  // The tables of the first start (the user, the defaults, the colours, the
  // code lists' and options' names), which the walks' data keep.
  static const std::set<const rt::TableDef*>& firstStartTables();
  // One row in every other table, each field holding its sample
  // (fillBlank()), each row snapshotted into rows in the tables' order; then
  // one entry "A1" in every code list.
  void storeSampleRows(std::vector<std::vector<rt::Value>>* rows = nullptr);
  // Every table's buffer holds its first row, as a list hands it to a form.
  void holdFirstRows();

  std::string error;
  // The first rows holdTwoLinkedRows() stored, a buffer per table.
  std::vector<std::vector<rt::Value>> firstRows;
  // Called as each window of a visit opens (before it is looked at).
  std::function<void(rt::Window&)> opened;
  // The windows of the last visit that came on the screen and closed
  // before they were looked at.
  std::vector<std::string> unseen;

 private:
  struct Hooks;
  Hooks* hooks_ = nullptr;
};

// The widest value a field of a table holds: a text of upper-case words
// to its full length (the same for every field of one length, so that
// codes and the links to them match), an amount or a quantity at the most
// its digits hold (a reading without places, as an odometer's, at no more
// than the distances worked out from it hold: 999,999,999); numbers that
// number or link rows, and flags, 15; one date and one time.
rt::Value widestValue(const rt::Field& f);

// A sample for a blank field: texts "A1", numbers 15 and dates 14/03/2014,
// so that every stored row's links (a code, an id) reach the other tables'
// rows; a second row: "B2", 16 and 15/03/2014.
void fillBlank(rt::Field& f, bool second = false);

// Where the X server has a window, on a real X server (nothing elsewhere):
// the window's own area, the window manager's frame around it and the
// frame's extents the window manager announced (_NET_FRAME_EXTENTS, null
// before it frames the window).
struct OnServer {
  QRect client, frame;
  QMargins extents;
};
std::optional<OnServer> onServer(const QWidget* top);
// A property of a window on a real X server: its bytes, or nothing where
// the window has none (or there is no X server). The names of the atoms
// a property of atoms holds; the window a property of one window names.
std::optional<std::string> xProperty(const QWidget* top, const char* name);
std::vector<std::string> xAtoms(const QWidget* top, const char* name);
std::optional<unsigned> xWindow(const QWidget* top, const char* name);

// The faults of a window as it stands: larger than the screen, a control
// outside what the window shows or over another, a prompt, caption or
// heading cut, a list narrower than its columns in a window narrower than
// the screen, a status line that is not the client area's one line at its
// bottom, a frame past the screen's edge or, around a window of a fixed
// size, with a resize handle.
std::vector<std::string> layoutFaults(rt::Window& w);
// The faults of where a window opened: its frame not centred over the
// window it opened over (the screen when none) as far as the screen has
// room, the toolkit's place not the X server's, another place (on a real X
// server) or size than the one it came on the screen with.
std::vector<std::string> placeFaults(rt::Window& w);
// The faults of its lists (look_lists.cpp): a heading cut where the rows
// show, a sideways bar while the columns fit, an empty strip after them.
std::vector<std::string> listFaults(rt::Window& w);

// Its drop lists of several columns, dropped down one at a time (those
// shown and enabled that are not in `dropped`, which takes them in): the
// list wider than the screen, a column scrolled out of sight or narrower
// than its heading, its widest value or the widest text its picture writes
// (look_drops.cpp). With a folder, a picture of each there.
std::vector<std::string> dropFaults(rt::Window& w, std::set<int>& dropped,
                                    const std::string& pictures = {});

// One field column per tab, a sum's prompt beside it; no empty box
// (look_fields.cpp).
std::vector<std::string> fieldFaults(rt::Window& w);

// The faults of the window's row of buttons: its order, a gap, its place
// under the controls at the right, icons on all buttons of a row or on
// none, one size (look_buttons.cpp).
std::vector<std::string> buttonRowFaults(rt::Window& w);

// A list's own buttons not directly under it from its left edge, in its
// column; a record button in the window's row of buttons, and a list
// window's own button outside it (look_ownbuttons.cpp).
std::vector<std::string> ownButtonFaults(rt::Window& w);

// Every button shows the caption, access key and tip its window declares,
// or the texts its family gives every list's, form's and filter window's
// buttons; where a window keeps texts of its own (the windows named by
// windowsWithOwnButtonTexts()), those (look_buttons.cpp).
std::vector<std::string> buttonTextFaults(rt::Window& w);
std::vector<std::string> windowsWithOwnButtonTexts();

// The changes a user's choice of data brings to a window: each row of its
// drop lists and combos chosen (a vehicle, a workshop, a person), each of
// its options taken, each check turned (look_states.cpp).
std::vector<Change> dataChanges(rt::Window& w);
// Where each control of a window stands, and what moved since.
struct Places {
  QSize window;
  std::vector<rt::Window::Rect> controls;
};
Places places(rt::Window& w);
std::vector<std::string> moves(rt::Window& w, const Places& before);

// Writes a PNG of the window: on a real X server, of the whole screen as
// the user sees it, the window manager's frame and the window's place
// included.
bool picture(rt::Window& w, const std::string& png);

// Writes FOLDER/hoja-de-contactos.png: the pictures of the windows, small,
// with their names, grouped by kind (contact_sheet.cpp).
void writeContactSheet(const std::string& folder, const std::vector<std::string>& windows);

}  // namespace apptest
