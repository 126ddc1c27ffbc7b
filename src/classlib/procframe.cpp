/*
 * Runs a window procedure from opening to closing, using one list of open procedures shared by the
 * whole program. Init takes the request from RequestCode, then either enters the name in that list
 * or, if another window holds it, posts that one a focus event and stops. Tables opened through
 * OpenTable and UseTable are noted so that Kill can close them before it removes the entry. In
 * between, Enter becomes a Tab or a button press, and the focused entry swaps its own colour for
 * the highlight.
 */
#include "classlib/procframe.h"

#include <algorithm>

#include "classlib/registry.h"
#include "runtime/procedures.h"

namespace cl {

// --- The open-procedure list ---------------------------------------------------

const OpenProcedure* OpenProcedureList::find(std::string_view name) const {
  // Binary search, so entries_ must stay sorted by PROCESO. It stops at the first name not less
  // than the one sought: with A and C stored, a search for B stops at C, hence the equality test.
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), name,
                       [](const OpenProcedure& e, std::string_view n) { return e.PROCESO < n; });
  return it != entries_.end() && it->PROCESO == name ? &*it : nullptr;
}

void OpenProcedureList::add(std::string name, long thread) {
  // upper_bound puts a repeated name after its equals, so remove, which finds the first match,
  // takes the oldest.
  auto it =
      std::upper_bound(entries_.begin(), entries_.end(), name,
                       [](const std::string& n, const OpenProcedure& e) { return n < e.PROCESO; });
  entries_.insert(it, OpenProcedure{std::move(name), thread});
}

bool OpenProcedureList::remove(std::string_view name) {
  auto it =
      std::lower_bound(entries_.begin(), entries_.end(), name,
                       [](const OpenProcedure& e, std::string_view n) { return e.PROCESO < n; });
  if (it == entries_.end() || it->PROCESO != name) return false;
  entries_.erase(it);
  return true;
}

OpenProcedureList& OpenProcedures() {
  static OpenProcedureList list;
  return list;
}

// Must not be 0: ProcedureWindow keeps this number in registered_, where 0 means there is no entry
// to remove.
long currentThread() { return 1; }

// --- Colours -------------------------------------------------------------------

ColourSettings ReadColourSettings() {
  ColourSettings s;
  FileManager* fm = findAccess("colorsis");
  if (!fm || fm->Open() != LevelBenign) return s;
  fm->record().clear();
  fm->SetRecordOrder();
  if (fm->TryNext() == LevelBenign) {
    rt::Record& r = fm->record();
    auto num = [&](const char* name) -> std::int64_t {
      rt::Field* f = r.field(name);
      return f ? f->value().toInt() : 0;
    };
    s.found = true;
    s.noColors = num("NOCOLORS") != 0;
    s.window = num("FONDOVENTANA");
    for (int i = 0; i < 8; ++i) s.tabs[i] = num(("TAB" + std::to_string(i + 1)).c_str());
  }
  fm->Close();
  return s;
}

// --- The frame -----------------------------------------------------------------

ProcedureWindow::ProcedureWindow(std::string name, rt::WindowDecl decl)
    : WindowManager(std::move(decl)), name_(std::move(name)) {
  window().setProcedure(name_);
  okButton = control("?OK");
  cancelButton = control("?CANCEL");
}

// The derived part is already gone here, so this runs ProcedureWindow::Kill and not a derived
// override.
ProcedureWindow::~ProcedureWindow() {
  if (!killed()) Kill();
}

int ProcedureWindow::Init() {
  errs().SetProcedureName(0, name_);
  // Set before the steps that can fail, so that Kill pops the name even when Init stops early.
  named_ = true;
  request = RequestCode;
  int rc = WindowManager::Init();
  if (rc != LevelBenign) return rc;
  // A select request neither looks for an open instance nor registers, so it can run beside a
  // window of the same name.
  if (request != SelectRecord) {
    if (const OpenProcedure* open = OpenProcedures().find(name_)) {
      // The open one comes forward; this one shows nothing.
      rt::Window* target = nullptr;
      // There is no break: when several windows carry the name, the last in stack order gets the
      // event.
      for (rt::Window* w : rt::Window::stack())
        if (w->procedure() == name_) target = w;
      if (!target) target = rt::Window::active();
      (void)open->THREADNUMERO;
      if (target) target->post(rt::EventGainFocus, 0);
      return LevelFatal;
    }
    registered_ = currentThread();
    OpenProcedures().add(name_, registered_);
  }
  // The value is already kept in request; zeroing the global keeps a window opened next from
  // inheriting it.
  RequestCode = 0;
  ResponseCode = 0;
  return LevelBenign;
}

int ProcedureWindow::Kill() {
  int rc = WindowManager::Kill();
  if (rc != LevelBenign) return rc;
  for (auto it = relations_.rbegin(); it != relations_.rend(); ++it) (*it)->Close();
  for (auto it = files_.rbegin(); it != files_.rend(); ++it) (*it)->Close();
  relations_.clear();
  files_.clear();
  // Nonzero only when this object made the entry, so a refused second instance cannot remove the
  // open window's.
  if (registered_) {
    OpenProcedures().remove(name_);
    registered_ = 0;
  }
  if (named_) {
    errs().SetProcedureName(1);
    named_ = false;
  }
  return LevelBenign;
}

int ProcedureWindow::OpenTable(RelationManager& table, bool forcing) {
  // Passing false does not switch forcing off; the manager keeps the setting it had.
  if (forcing) table.SetForcingOpen(true);
  int rc = table.Open();
  if (rc == LevelBenign) relations_.push_back(&table);
  return rc;
}

int ProcedureWindow::UseTable(FileManager& table) {
  int rc = table.Open();
  if (rc == LevelBenign) files_.push_back(&table);
  return rc;
}

void ProcedureWindow::ApplyColours() {
  ColourSettings s = ReadColourSettings();
  if (!s.found || s.noColors) return;
  rt::Window& w = window();
  w.setProp(0, rt::Prop::Color, rt::Value(static_cast<long long>(s.window)));
  int n = 0;
  for (int c = 1; c <= w.controlCount(); ++c) {
    if (w.kind(c) != rt::ControlKind::Tab) continue;
    // With six tabs, the first four take TAB1 to TAB4 and the fifth TAB1 again; at the sixth, n
    // has reached 6 by the test below, so its colour is left alone.
    std::int64_t colour = n < 4 ? s.tabs[n] : (n == 4 ? s.tabs[0] : -1);
    ++n;
    if (n <= 5) w.setProp(c, rt::Prop::Color, rt::Value(static_cast<long long>(colour)));
  }
}

void ProcedureWindow::AlertEnter() {
  window().alert(rt::KeyEnter);
  // With enterAsTab on and enterPressesButtons off, Enter never presses a button, so OK is not
  // marked as the default.
  if (okButton && (enterPressesButtons || !enterAsTab))
    window().setProp(okButton, rt::Prop::Default, 1);
}

void ProcedureWindow::InitResizer(int strategy) { resizer_.Init(*this, strategy, true); }

int ProcedureWindow::TakeWindowEvent() {
  const rt::Event& e = event();
  rt::Window& w = window();
  if (e.event == rt::EventAlertKey && e.keyCode == rt::KeyEnter && w.alerted(0, rt::KeyEnter)) {
    int rv = TakeEnterKey();
    // LevelNotify means the key is used up; after a button press the level is benign and the base
    // class still gets the event.
    if (rv != LevelBenign) return rv;
  }
  if (e.event == rt::EventGainFocus && w.openHandled()) {
    if (w.prop(0, rt::Prop::Iconize).toInt() == 1) w.setProp(0, rt::Prop::Iconize, 0);
    if (w.prop(0, rt::Prop::Active).toInt() != 1) w.setProp(0, rt::Prop::Active, 1);
    RepaintFocus();
  }
  return WindowManager::TakeWindowEvent();
}

// Enter: as Tab unless it stands on the OK or cancel button (or one of
// enterButtons), a line break in a multi-line text; on a list box nothing
// unless enterLeavesLists; where it is no Tab, the focused button or OK,
// or Tab from an entry where enterLeavesEntries says so.
int ProcedureWindow::TakeEnterKey() {
  rt::Window& w = window();
  int f = w.focus();
  const rt::ControlKind k = w.valid(f) ? w.kind(f) : rt::ControlKind::String;
  if (k == rt::ControlKind::List && !enterLeavesLists) return LevelNotify;
  bool onButton =
      f && (f == okButton || f == cancelButton ||
            std::find(enterButtons.begin(), enterButtons.end(), f) != enterButtons.end());
  const bool entry = k == rt::ControlKind::Entry || k == rt::ControlKind::Spin ||
                     k == rt::ControlKind::Combo || k == rt::ControlKind::DropCombo;
  // With the default settings, Enter on OK makes onButton true and this condition false, so the
  // button is pressed below. With enterAsTab off, only an entry gets in here, and only if
  // enterLeavesEntries is set.
  if (enterAsTab ? !(enterPressesButtons && onButton) : (enterLeavesEntries && entry)) {
    if (k == rt::ControlKind::Text) {
      w.pressKey(rt::KeyShiftEnter);
      w.pressKey(rt::KeyShiftAlone);
    } else {
      w.pressKey(rt::KeyTab);
    }
    return LevelNotify;
  }
  w.pressButton(k == rt::ControlKind::Button ? f : okButton);
  return LevelBenign;
}

void ProcedureWindow::restoreFocusColour() {
  rt::Window& w = window();
  if (!focusEntry_ || !w.valid(focusEntry_)) return;
  w.setProp(focusEntry_, rt::Prop::Color, rt::Value(static_cast<long long>(savedColour_)));
  w.setProp(focusEntry_, rt::Prop::FontStyle, rt::Value(savedStyle_));
}

int ProcedureWindow::TakeSelected() {
  if (focusColour) {
    rt::Window& w = window();
    int s = field();
    // Must come before the save below: if the same entry is selected twice, saving first would
    // store kFocusColour as its own colour and lose the original.
    restoreFocusColour();
    if (w.isHidden(s) || w.isDisabled(s)) {
      focusEntry_ = 0;
    } else if (w.kind(s) == rt::ControlKind::Entry) {
      focusEntry_ = s;
      savedColour_ = w.prop(s, rt::Prop::Color).toInt();
      savedStyle_ = w.prop(s, rt::Prop::FontStyle).toInt();
      w.setProp(s, rt::Prop::Color, rt::Value(static_cast<long long>(kFocusColour)));
    }
  }
  return WindowManager::TakeSelected();
}

// Restores, saves and paints in that order, so the highlight is not saved as the entry's own
// colour. A hidden or disabled entry is forgotten.
void ProcedureWindow::RepaintFocus() {
  if (!focusColour || !focusEntry_) return;
  rt::Window& w = window();
  restoreFocusColour();
  int s = focusEntry_;
  if (w.isHidden(s) || w.isDisabled(s) || w.kind(s) != rt::ControlKind::Entry) {
    focusEntry_ = 0;
    return;
  }
  savedColour_ = w.prop(s, rt::Prop::Color).toInt();
  savedStyle_ = w.prop(s, rt::Prop::FontStyle).toInt();
  w.setProp(s, rt::Prop::Color, rt::Value(static_cast<long long>(kFocusColour)));
}

// --- Procedures by name --------------------------------------------------------

void RegisterProcedure(const std::string& name, std::function<void()> procedure) {
  rt::registerProcedure(name, [procedure = std::move(procedure)](int request) {
    RequestCode = request;
    procedure();
  });
}

int CallProcedure(const std::string& name, int request) {
  int before = ResponseCode;
  if (!rt::callProcedure(name, request)) {
    // A call that did not run leaves ResponseCode as the caller had it; the -1 is returned, not
    // stored.
    ResponseCode = before;
    return -1;
  }
  return ResponseCode;
}

}  // namespace cl
