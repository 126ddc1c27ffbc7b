// Every window at the keyboard alone: what is typed over the field a form
// opens on is what it holds, and Tab runs through its inputs to OK and
// Cancel and round again, Shift+Tab the same way back; a list's keys press
// what its buttons press, in the list windows and in the forms' own lists.
// The forms and lists are walked over one stored row in every table, so
// that a form opened for a change shows something in each field and every
// list has a row for its buttons.

#include <QAbstractButton>
#include <QWidget>
#include <algorithm>
#include <cctype>
#include <chrono>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dictionary/codelists.h"
#include "dictionary/dictionary.h"
#include "dictionary/shelltables.h"
#include "runtime/datetime.h"
#include "runtime/keyboard.h"
#include "runtime/message.h"
#include "runtime/qtwindow.h"
#include "runtime/testdriver.h"
#include "runtime/text.h"
#include "shell/vsfind.h"
#include "windows_fixture.h"

namespace apptest {
namespace {

bool isForm(const std::string& procedure) { return rt::toUpper(procedure).rfind("UPDATE", 0) == 0; }

bool typable(rt::ControlKind k) {
  return k == rt::ControlKind::Entry || k == rt::ControlKind::Spin ||
         k == rt::ControlKind::DropCombo || k == rt::ControlKind::Combo ||
         k == rt::ControlKind::Text;
}

// The characters of a UTF-8 text, one each.
std::vector<std::string> characters(const std::string& text) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < text.size();) {
    unsigned char b = static_cast<unsigned char>(text[i]);
    std::size_t len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : b >= 0xC0 ? 2 : 1;
    out.push_back(text.substr(i, len));
    i += len;
  }
  return out;
}

std::string lines(const std::vector<std::string>& faults) {
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  return all;
}

// ---------------------------------------------------------------------------
// A list's keys

// The record button a list key presses: Insert, Ctrl+Enter, Delete and
// Shift+Enter press the insert, change, delete and view buttons.
struct ListKey {
  int key;
  const char* buttons[2];  // what the button's id begins with
};
const ListKey kListKeys[] = {
    {rt::KeyInsert, {"?INSERT", nullptr}},
    {rt::KeyCtrlEnter, {"?CHANGE", nullptr}},
    {rt::KeyDelete, {"?DELETE", nullptr}},
    {rt::KeyShiftEnter, {"?VIEW", "?VER"}},
};

bool buttonOf(const rt::Window& w, int c, const ListKey& k) {
  if (!w.valid(c) || w.kind(c) != rt::ControlKind::Button) return false;
  std::string id = rt::toUpper(w.controlId(c));
  for (const char* b : k.buttons)
    if (b && id.rfind(b, 0) == 0) return true;
  return false;
}

bool recordButton(const rt::Window& w, int c) {
  return std::any_of(std::begin(kListKeys), std::end(kListKeys),
                     [&](const ListKey& k) { return buttonOf(w, c, k); });
}

// The lists that show the lines of another's row and act on none: the
// buttons after them are the other's.
const std::set<std::pair<std::string, std::string>> kFollowingLists = {
    {"BROWSEPROGRAMACIONREPARACIONES", "?DETALLES"},
};

// The list a button acts on: the last one declared before it.
int ownerOf(const rt::Window& w, int button) {
  for (int l = button - 1; l >= 1; --l)
    if (w.kind(l) == rt::ControlKind::List &&
        !kFollowingLists.count({rt::toUpper(w.procedure()), rt::toUpper(w.controlId(l))}))
      return l;
  return 0;
}

// The numbers that lists primed for the forms the walk left unbuilt, given
// back as those forms' cancel would.
void giveBackNumbers() {
  for (rt::TableDef* t : dict::allTables())
    if (cl::FileManager& fm = cl::access(*t); fm.hasPlaceholder()) {
      fm.Open();
      EXPECT_EQ(fm.CancelAutoNumber(), cl::LevelBenign) << t->label;
      fm.Close();
    }
}

// Presses each list key on each list of a window, one at a time, and notes
// the record buttons each one pressed: the enabled button of its kind that
// the list owns (hidden ones too), or none where the list has none or its
// keys are off. The windows the buttons open are never built (see
// pressing()): what a key opens is what its button does.
class ListKeys {
 public:
  std::set<int> off;            // the keys the window's own rule switches off
  bool requireEnabled = false;  // a shown record button must be enabled
  std::vector<std::string> faults;
  int pressedByKey = 0;  // keys that pressed their button

  void plan(rt::Window& w) {
    for (int l = 1; l <= w.controlCount(); ++l) {
      if (w.kind(l) != rt::ControlKind::List || w.isHidden(l) || w.isDisabled(l)) continue;
      for (const ListKey& k : kListKeys) steps_.push_back({l, &k, {}});
    }
  }
  bool lists() const { return !steps_.empty(); }

  // Sends the next key; false once every key was pressed.
  bool step(rt::Window& w) {
    settle(w);
    if (w.cellEditorOpen()) {
      // The change of a list that edits in place: Esc ends the editing.
      w.screen()->sendKey(rt::KeyEsc);
      return true;
    }
    while (next_ < steps_.size()) {
      Step& s = steps_[next_++];
      // The buttons as they stand now (a list emptied disables its buttons).
      s.buttons.clear();
      for (int c = 1; c <= w.controlCount(); ++c) {
        if (!buttonOf(w, c, *s.key) || ownerOf(w, c) != s.list) continue;
        if (!w.isDisabled(c)) {
          if (!off.count(s.key->key)) s.buttons.push_back(c);
        } else if (requireEnabled && !w.isHidden(c) && !off.count(s.key->key)) {
          faults.push_back(w.controlId(c) + " is disabled, so that " + rt::keyName(s.key->key) +
                           " on " + w.controlId(s.list) + " goes untried");
        }
      }
      if (w.focus() != s.list) w.select(s.list);
      if (w.focus() != s.list) {
        faults.push_back("the focus does not reach " + w.controlId(s.list));
        continue;
      }
      current_ = &s;
      pressed_.clear();
      w.screen()->sendKey(s.key->key);
      return true;
    }
    return false;
  }

  void event(rt::Window& w, const rt::Event& e) {
    if (current_ && e.event == rt::EventAccepted && recordButton(w, e.control))
      pressed_.push_back(e.control);
  }

  // While a record button's press is handled: the window it opens is left
  // unbuilt, as the walk looks only at the button pressed.
  static bool pressing(const rt::Window& w) {
    return w.current().event == rt::EventAccepted && recordButton(w, w.current().control);
  }

 private:
  struct Step {
    int list;
    const ListKey* key;
    std::vector<int> buttons;  // the enabled record buttons it should press
  };

  // The outcome of the key before: it pressed one of its buttons, or
  // nothing where it has none.
  void settle(rt::Window& w) {
    if (!current_) return;
    const Step& s = *current_;
    current_ = nullptr;
    giveBackNumbers();
    const std::string what = rt::keyName(s.key->key) + " on " + w.controlId(s.list);
    bool own = false;
    for (int c : pressed_) {
      if (std::find(s.buttons.begin(), s.buttons.end(), c) != s.buttons.end()) {
        own = true;
        continue;
      }
      faults.push_back(what + " presses " + w.controlId(c) +
                       (off.count(s.key->key) ? ", though the list takes no such key"
                        : s.buttons.empty()   ? ", which is not its own"
                                              : ", not " + w.controlId(s.buttons.front())));
    }
    if (own) ++pressedByKey;
    if (!own && !s.buttons.empty())
      faults.push_back(what + " does not press " + w.controlId(s.buttons.front()));
  }

  std::vector<Step> steps_;
  std::size_t next_ = 0;
  const Step* current_ = nullptr;
  std::vector<int> pressed_;
};

// ---------------------------------------------------------------------------
// A window at the keyboard

// What one window showed at the keyboard.
struct Walk {
  std::string opening;           // the control it opened on
  std::string shown;             // its text then
  std::string afterTyping;       // its text once the same text was typed over it
  std::vector<int> chain;        // the controls Tab reached, from where it started
  bool closed = false;           // the chain came back to where it started
  std::vector<int> back;         // the controls Shift+Tab reached, from there
  bool backClosed = false;       // that chain came back too
  std::vector<int> inputs;       // the inputs the window shows, enabled
  std::vector<int> unchosen;     // radios besides the one Tab stops at in their group
  std::vector<int> buttons;      // the buttons and lists the window shows, enabled
  std::vector<std::string> ids;  // of every control, by number - 1
  int ok = 0, cancel = 0;        // its OK and cancel buttons, when shown
  bool opened = false;           // the procedure opened a window
  bool typable = false;          // it opened on a field that takes typing
  bool typed = false;            // its opening text was typed over it
  bool tabbed = false;           // its Tab and Shift+Tab rounds were walked
  bool withLists = false;        // it has lists whose keys were pressed
};

bool shownAndEnabled(rt::Window& w, int c) {
  QWidget* widget = rt::qtControlWidget(w, c);
  return widget && widget->isVisible() && widget->isEnabled();
}

// The inputs Tab must reach: every entry, box, drop list and check box
// shown, enabled, not read-only and not declared to be skipped, and one
// radio of each option: its chosen one, else its first. The other radios
// are noted as stops Tab must pass, the buttons and lists as stops it may
// make.
void noteInputs(rt::Window& w, Walk& walk) {
  std::map<int, std::vector<int>> options;  // option -> its radios shown
  for (int i = 1; i <= w.controlCount(); ++i) {
    if (!shownAndEnabled(w, i) || (w.controlDecl(i).flags & rt::FlagSkip)) continue;
    const rt::ControlKind k = w.kind(i);
    if (k == rt::ControlKind::Button || k == rt::ControlKind::List) walk.buttons.push_back(i);
    if (w.prop(i, rt::Prop::ReadOnly).truthy()) continue;
    if (rt::takesInput(k) || k == rt::ControlKind::Check) walk.inputs.push_back(i);
    if (k == rt::ControlKind::Radio) options[w.parentOf(i)].push_back(i);
  }
  for (const auto& [option, radios] : options) {
    int stop = radios.front();
    for (int r : radios)
      if (auto* b = qobject_cast<QAbstractButton*>(rt::qtControlWidget(w, r)); b && b->isChecked())
        stop = r;
    for (int r : radios) (r == stop ? walk.inputs : walk.unchosen).push_back(r);
  }
  std::sort(walk.inputs.begin(), walk.inputs.end());
}

// Walks the first window a procedure opens with the real keyboard's path:
// types its opening text over it, presses Tab until the focus comes back,
// then Shift+Tab until it comes back again, then each list key on each of
// its lists, then Enter on its leaving button; every other window is closed
// at once.
class Walker : public rt::WindowObserver {
 public:
  Walk walk;
  bool tabbing = true;                 // its Tab and Shift+Tab rounds are walked
  bool listKeys = false;               // its lists' keys are pressed
  bool leaveWithEnter = false;         // Enter on its "?Close" must close it
  bool entering = false;               // Enter is pressed from where Tab started up to OK
  std::set<std::string> enterPresses;  // the buttons Enter presses (upper-case ids)
  bool locating = false;               // a code typed into each locator entry, then Enter
  int located = 0;                     // locators that took their code
  ListKeys keys;
  std::vector<std::string> faults;
  std::chrono::steady_clock::time_point until;

  bool idle(rt::Window& w) override {
    if (std::chrono::steady_clock::now() > until) {
      if (faults.empty()) faults.push_back(w.procedure() + " did not finish in time");
      return false;
    }
    if (!w.openHandled()) return false;
    if (!window_) window_ = &w;
    walk.opened = true;
    if (&w != window_ || phase_ == Phase::Done) {
      if (&w != window_) faults.push_back(w.procedure() + " opened over the window");
      w.close();
      return false;
    }
    return step(w);
  }
  void event(rt::Window& w, const rt::Event& e) override {
    if (&w == window_ && phase_ == Phase::Keys) keys.event(w, e);
    if (&w == window_ && phase_ == Phase::Enter && e.event == rt::EventAccepted && e.control &&
        e.control == enteredOn_)
      pressed_ = true;
  }
  bool aborting() const override {
    return std::chrono::steady_clock::now() > until ||
           (phase_ == Phase::Keys && window_ && ListKeys::pressing(*window_)) ||
           (phase_ == Phase::Enter && window_ && window_->current().event == rt::EventAccepted &&
            window_->valid(window_->current().control) &&
            window_->kind(window_->current().control) == rt::ControlKind::Button);
  }
  // Keys that press a list's buttons are being pressed (its keys, or Enter
  // on the buttons Enter presses): their questions are no fault.
  bool pressingKeys() const {
    return phase_ == Phase::Keys ||
           (phase_ == Phase::Enter && window_ && window_->valid(enteredOn_) &&
            enterPresses.count(rt::toUpper(window_->controlId(enteredOn_))));
  }

 private:
  enum class Phase { Start, Typing, Choose, Tab, Backtab, Enter, Locate, Keys, Leave, Done };

  bool step(rt::Window& w) {
    rt::Screen* screen = w.screen();
    switch (phase_) {
      case Phase::Start: {
        int c = w.focus();
        walk.opening = c ? w.controlId(c) : "";
        for (int i = 1; i <= w.controlCount(); ++i) walk.ids.push_back(w.controlId(i));
        for (const char* id : {"?OK", "?CANCEL"}) {
          int b = w.control(id);
          if (b && shownAndEnabled(w, b)) (id[1] == 'O' ? walk.ok : walk.cancel) = b;
        }
        if (!c) return next(w, Phase::Keys);
        walk.shown = w.screenText(c);
        walk.typable = typable(w.kind(c));
        if (walk.typable) pending_ = characters(walk.shown);
        walk.typed = !pending_.empty();
        return next(w, Phase::Typing);
      }
      case Phase::Typing:
        if (!pending_.empty()) {
          std::string ch = pending_.front();
          pending_.erase(pending_.begin());
          screen->sendKey(rt::keyOfCharacter(ch), ch);
          return true;
        }
        if (walk.typed) walk.afterTyping = w.screenText(w.focus());
        if (!tabbing) return next(w, Phase::Keys);
        phase_ = Phase::Choose;
        // Each option on its last radio, so that Tab's stop there is the one
        // chosen, not merely the first.
        if (chooseLast(w)) return true;
        return step(w);
      case Phase::Choose:
        // The rounds start where the focus stands now.
        noteInputs(w, walk);
        if (!w.focus()) return next(w, Phase::Keys);
        walk.chain.push_back(w.focus());
        walk.back.push_back(w.focus());
        walk.tabbed = true;
        phase_ = Phase::Tab;
        screen->sendKey(rt::KeyTab);
        return true;
      case Phase::Tab:
        if (round(w, walk.chain, walk.closed)) {
          screen->sendKey(rt::KeyTab);
          return true;
        }
        if (!walk.closed) return next(w, Phase::Keys);
        phase_ = Phase::Backtab;
        screen->sendKey(rt::KeyBacktab);
        return true;
      case Phase::Backtab:
        if (round(w, walk.back, walk.backClosed)) {
          screen->sendKey(rt::KeyBacktab);
          return true;
        }
        if (!entering || !walk.closed || !walk.backClosed || !walk.ok) return next(w, Phase::Keys);
        phase_ = Phase::Enter;
        return step(w);
      case Phase::Enter:
        if (enter(w)) return true;
        return next(w, Phase::Keys);
      case Phase::Locate:
        if (locate(w)) return true;
        return next(w, Phase::Keys);
      case Phase::Keys:
        if (keys.step(w)) return true;
        return next(w, Phase::Leave);
      case Phase::Leave: {
        // Enter on its leaving button closes it.
        int leave = w.control("?Close");
        if (entered_ || !leave || w.isHidden(leave) || w.isDisabled(leave)) {
          if (entered_) faults.push_back("Enter on " + w.controlId(leave) + " leaves it open");
          return next(w, Phase::Done);
        }
        entered_ = true;
        w.select(leave);
        screen->sendKey(rt::KeyEnter);
        return true;
      }
      case Phase::Done:
        break;
    }
    phase_ = Phase::Done;
    w.close();
    return false;
  }

  // Enter from where Tab started: on every control Tab reaches it moves
  // to the next as Tab does, up to OK, except in a multi-line text, where
  // it breaks the line (Tab then leaves it), and on the buttons it presses
  // (enterPresses), which are left with Tab. False once the round ended.
  bool enter(rt::Window& w) {
    const int f = w.focus();
    const auto id = [&](int c) { return c ? w.controlId(c) : std::string("nothing"); };
    if (const int from = std::exchange(enteredOn_, 0)) {
      const bool presses = enterPresses.count(rt::toUpper(w.controlId(from))) > 0;
      auto at = std::find(walk.chain.begin(), walk.chain.end(), from);
      const int after =
          at == walk.chain.end() || at + 1 == walk.chain.end() ? walk.chain.front() : *(at + 1);
      giveBackNumbers();
      if (leftWithTab_) {
        leftWithTab_ = false;
      } else if (w.kind(from) == rt::ControlKind::Text) {
        if (f != from || w.screenText(from) != text_ + "\n") {
          faults.push_back("Enter in " + id(from) +
                           " does not break its line, the focus going to " + id(f));
          return false;
        }
        // The line break taken back, Tab leaves it.
        enteredOn_ = from;
        leftWithTab_ = true;
        w.screen()->sendKey(rt::KeyBackspace);
        w.screen()->sendKey(rt::KeyTab);
        return true;
      } else if (presses) {
        if (!pressed_) faults.push_back("Enter on " + id(from) + " does not press it");
        // Tab leaves it, wherever the list it acts on took the focus.
        if (w.focus() != from) w.select(from);
        enteredOn_ = from;
        leftWithTab_ = true;
        w.screen()->sendKey(rt::KeyTab);
        return true;
      } else {
        if (pressed_) faults.push_back("Enter on " + id(from) + " presses it");
        if (f != after) {
          faults.push_back("Enter on " + id(from) + " goes to " + id(f) + ", not to " + id(after) +
                           " as Tab does");
          return false;
        }
      }
    }
    if (f == walk.ok || f == walk.cancel) return false;
    if (++enters_ > walk.chain.size()) {
      faults.push_back("Enter from " + id(walk.chain.front()) + " never reaches " + id(walk.ok));
      return false;
    }
    enteredOn_ = f;
    pressed_ = false;
    text_ = w.screenText(f);
    w.screen()->sendKey(rt::KeyEnter);
    return true;
  }

  // Each locator entry of a list window: the code of a row the list does
  // not stand on typed into it, then Enter, which must move the focus on
  // and the list to that row. False once every locator was tried.
  bool locate(rt::Window& w) {
    if (!typing_.empty()) {
      const std::string ch = typing_.front();
      typing_.erase(typing_.begin());
      if (ch.empty())
        w.screen()->sendKey(rt::KeyEnter);
      else
        w.screen()->sendKey(rt::keyOfCharacter(ch), ch);
      return true;
    }
    const int list = listOf(w);
    if (const int e = std::exchange(locator_, 0)) {
      const int row = w.selectedRow(list);
      const std::string where = "\"" + code_ + "\" and Enter in " + w.controlId(e);
      if (w.focus() == e)
        faults.push_back(where + " leave the focus there");
      else if (row != target_)
        faults.push_back(where + " leave " + w.controlId(list) + " on row " + std::to_string(row) +
                         ", not on row " + std::to_string(target_));
      else
        ++located;
    }
    while (list && nextLocator_ < locators_.size()) {
      const int e = locators_[nextLocator_++];
      // The code of another row, in the column the entry's picture fits.
      const bool number = rt::toUpper(w.controlDecl(e).picture).rfind("@N", 0) == 0;
      code_.clear();
      const int rows = w.listRowCount(list);
      for (int r = 1; r <= rows && code_.empty(); ++r) {
        if (r == w.selectedRow(list)) continue;
        for (const rt::ListCell& cell : w.listRows(list)[static_cast<std::size_t>(r - 1)]) {
          const std::string text(rt::clipRight(cell.text));
          const bool digits =
              !text.empty() && text.find_first_not_of("0123456789") == std::string::npos;
          if (!text.empty() && digits == number) {
            code_ = text.substr(text.find_first_not_of(' '));
            target_ = r;
            break;
          }
        }
      }
      if (code_.empty()) {
        faults.push_back(w.controlId(list) + " shows no other row to locate with " +
                         w.controlId(e));
        continue;
      }
      if (!w.select(e)) {
        faults.push_back("the focus does not reach " + w.controlId(e));
        continue;
      }
      locator_ = e;
      typing_ = characters(code_);
      typing_.push_back("");  // Enter
      return locate(w);
    }
    return false;
  }

  // The list a list window shows first.
  static int listOf(rt::Window& w) {
    for (int c = 1; c <= w.controlCount(); ++c)
      if (w.kind(c) == rt::ControlKind::List && shownAndEnabled(w, c)) return c;
    return 0;
  }

  // Chooses the last radio shown and enabled of each option that has
  // several; false when there is none.
  static bool chooseLast(rt::Window& w) {
    std::map<int, int> last;  // option -> its last radio
    std::map<int, int> count;
    for (int c = 1; c <= w.controlCount(); ++c)
      if (w.kind(c) == rt::ControlKind::Radio && shownAndEnabled(w, c)) {
        last[w.parentOf(c)] = c;
        ++count[w.parentOf(c)];
      }
    bool chose = false;
    for (const auto& [option, radio] : last)
      if (count[option] > 1) chose = w.click(radio) || chose;
    return chose;
  }

  // Goes on to the phase given, or past it where the walk takes none.
  bool next(rt::Window& w, Phase p) {
    if (p == Phase::Keys && locating && phase_ != Phase::Locate) {
      for (int c = 1; c <= w.controlCount(); ++c)
        if (w.kind(c) == rt::ControlKind::Entry && shownAndEnabled(w, c) &&
            !w.prop(c, rt::Prop::ReadOnly).toInt() && !w.prop(c, rt::Prop::Skip).toInt())
          locators_.push_back(c);
      phase_ = Phase::Locate;
      return step(w);
    }
    if (p == Phase::Keys && listKeys) {
      keys.plan(w);
      walk.withLists = keys.lists();
    }
    if (p == Phase::Keys && !listKeys) p = Phase::Leave;
    if (p == Phase::Leave && !leaveWithEnter) p = Phase::Done;
    phase_ = p;
    return step(w);
  }

  // Notes where the key before took the focus: true while the round goes
  // on, false once it came back to where it started (closed) or reached a
  // control twice.
  bool round(rt::Window& w, std::vector<int>& chain, bool& closed) {
    int f = w.focus();
    if (f == chain.front()) {
      closed = true;
      return false;
    }
    bool again = std::find(chain.begin(), chain.end(), f) != chain.end();
    chain.push_back(f);
    return !again && chain.size() <= static_cast<std::size_t>(w.controlCount());
  }

  rt::Window* window_ = nullptr;
  Phase phase_ = Phase::Start;
  std::vector<std::string> pending_;
  bool entered_ = false;  // Enter was pressed on the leaving button
  // The Enter round: the control Enter was pressed on, whether it pressed
  // that button, whether Tab left it afterwards, how many Enters.
  int enteredOn_ = 0;
  bool pressed_ = false;
  bool leftWithTab_ = false;
  std::string text_;  // what the control showed before Enter
  std::size_t enters_ = 0;
  // The locators: the entries, the next one, the one typed into, its code
  // and the row it stands for, the keys still to press.
  std::vector<int> locators_;
  std::size_t nextLocator_ = 0;
  int locator_ = 0;
  std::string code_;
  int target_ = 0;
  std::vector<std::string> typing_;
};

// The faults of a Tab chain: it comes back to where it started, with no
// control twice, through every input shown, in their order, then OK, then
// Cancel, then the first control again, stopping nowhere else but at the
// window's buttons and lists; one stop per option; Shift+Tab runs the same
// round the other way.
std::vector<std::string> chainFaults(const Walk& walk) {
  std::vector<std::string> out;
  auto id = [&](int c) { return c ? walk.ids[static_cast<std::size_t>(c - 1)] : "nothing"; };
  auto text = [&](const std::vector<int>& chain) {
    std::string shown;
    for (int c : chain) shown += " " + id(c);
    return shown;
  };
  const std::string shown = text(walk.chain);
  if (!walk.closed) {
    out.push_back("Tab from " + id(walk.chain.front()) + " does not come round to it:" + shown);
    return out;
  }
  for (int input : walk.inputs)
    if (std::find(walk.chain.begin(), walk.chain.end(), input) == walk.chain.end())
      out.push_back("Tab never reaches " + id(input) + ":" + shown);
  // Every stop is an input, a chosen radio, OK, Cancel, a button or a list
  // of the window: never a read-only text, say.
  auto among = [](const std::vector<int>& v, int c) {
    return std::find(v.begin(), v.end(), c) != v.end();
  };
  for (int c : walk.chain)
    if (!among(walk.inputs, c) && !among(walk.buttons, c) && !among(walk.unchosen, c))
      out.push_back("Tab stops at " + id(c) +
                    ", which is none of its inputs, buttons and lists:" + shown);
  for (int radio : walk.unchosen)
    if (std::find(walk.chain.begin(), walk.chain.end(), radio) != walk.chain.end())
      out.push_back("Tab stops at " + id(radio) + ", a second stop in its option:" + shown);
  // Back from where Tab started: the same controls the other way.
  std::vector<int> reverse = {walk.chain.front()};
  reverse.insert(reverse.end(), walk.chain.rbegin(), walk.chain.rend() - 1);
  if (!walk.backClosed || walk.back != reverse)
    out.push_back("Shift+Tab from " + id(walk.chain.front()) + " runs" + text(walk.back) +
                  (walk.backClosed ? "" : " ...") + ", not" + text(reverse));
  if (!walk.ok || !walk.cancel) return out;
  // From the control after Cancel: the inputs in order, OK, Cancel.
  std::vector<int> round = walk.chain;
  auto at = std::find(round.begin(), round.end(), walk.cancel);
  if (at == round.end()) {
    out.push_back("Tab never reaches the cancel button:" + shown);
    return out;
  }
  std::rotate(round.begin(), at + 1, round.end());
  if (round.size() < 2 || round[round.size() - 2] != walk.ok)
    out.push_back("Tab does not reach OK just before Cancel:" + shown);
  if (*std::min_element(round.begin(), round.end()) != round.front())
    out.push_back("Tab from Cancel goes to " + id(round.front()) +
                  ", not the first control:" + shown);
  int last = 0;
  for (int c : round)
    if (std::find(walk.inputs.begin(), walk.inputs.end(), c) != walk.inputs.end()) {
      if (c < last) out.push_back("Tab reaches " + id(c) + " after " + id(last) + ":" + shown);
      last = c;
    }
  return out;
}

// The forms whose Enter presses their lists' buttons, as it presses OK and
// Cancel; on every other button it moves on.
const std::map<std::string, std::set<std::string>> kEnterPresses = {
    {"UPDATEORDENCOMPRA", {"?INSERTREFACCION", "?CHANGEREFACCION", "?DELETEREFACCION"}},
    {"UPDATEPROGRAMACIONREPARACIONES", {"?INSERT", "?CHANGE", "?DELETE"}},
    {"UPDATEPOLIZAS", {"?INSERTCOBERTURA", "?CHANGECOBERTURA", "?DELETECOBERTURA"}},
};

// Walks windows one at a time and judges what each showed.
class KeyboardWalk : public WindowsTest {
 protected:
  // Walks the first window the procedure opens. Where the walk is not of
  // a list, a message is a fault, answered so that the window closes and
  // nothing is stored; a form that refuses the request before it opens is
  // left out. The questions of a list's delete are answered "No".
  Walk walk(const std::string& name, int request, Walker& walker,
            std::vector<std::string>* faults) {
    walker.until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    rt::WindowObserver* before = rt::setWindowObserver(&walker);
    std::vector<std::string> said;
    auto answers = rt::setMessageResponder([&](const rt::MessageRequest& r) -> unsigned {
      // The forms whose own opening counts as a change ask before closing.
      if (r.text == "¿Desea Ud.cancelar?") return rt::ButtonYes;
      if (!walker.pressingKeys() && std::find(said.begin(), said.end(), r.text) == said.end())
        said.push_back(r.text);
      for (unsigned b : {rt::ButtonNo, rt::ButtonCancel, rt::ButtonOk})
        if (r.buttons & b) return b;
      return rt::ButtonOk;
    });
    cl::OpenProcedures().clear();
    rt::callProcedure(name, request);
    rt::setMessageResponder(answers);
    rt::setWindowObserver(before);
    if (walker.walk.opened && walker.tabbing)
      for (const std::string& text : said) walker.faults.push_back("says \"" + text + "\"");
    for (const std::string& f : walker.faults) faults->push_back(name + ": " + f);
    for (const std::string& f : walker.keys.faults) faults->push_back(name + ": " + f);
    return walker.walk;
  }

  // A form at the keyboard: its opening field typed over, its Tab and
  // Shift+Tab rounds, with `entering` its Enter round, its lists' keys.
  Walk walkForm(const std::string& name, int request, std::vector<std::string>* faults,
                bool entering = false) {
    Walker walker;
    walker.listKeys = true;
    walker.entering = entering;
    if (auto it = kEnterPresses.find(rt::toUpper(name)); it != kEnterPresses.end())
      walker.enterPresses = it->second;
    return walk(name, request, walker, faults);
  }

  // What a walk saw of the text typed over its opening field and of its Tab
  // round.
  static void judge(const std::string& name, const Walk& walk, std::vector<std::string>* faults) {
    if (walk.typed && walk.afterTyping != walk.shown)
      faults->push_back(name + ": \"" + walk.shown + "\" typed over " + walk.opening + " shows \"" +
                        walk.afterTyping + "\"");
    if (walk.tabbed)
      for (const std::string& f : chainFaults(walk)) faults->push_back(name + ": " + f);
  }
};

// The walks over stored rows.
class KeyboardTest : public KeyboardWalk {
 protected:
  // One row in every table but those of the first start (the user, the
  // defaults, the colours, the code lists' and options' names), each field
  // holding its sample, and one entry "A1" in every code list.
  void SetUp() override {
    KeyboardWalk::SetUp();
    ASSERT_NO_FATAL_FAILURE(storeSampleRows());
    // Every buffer holds its table's row, as a list hands it to a form: the
    // one its insert left, or the first an alias or a kept table reads.
    for (rt::TableDef* t : dict::allTables()) {
      if (t->isAlias() || kept_.count(t)) {
        cl::FileManager& fm = cl::access(*t);
        ASSERT_EQ(fm.Open(), cl::LevelBenign) << t->label;
        fm.SetRecordOrder();
        fm.TryNext();
        fm.Close();
      }
      rows_.push_back(t->record->snapshot());
    }
  }

  // A second row in every table SetUp filled but the code lists, after the
  // first in every order: "B2", 16 and 15/03/2014 where the first holds
  // "A1", 15 and 14/03/2014, and the next numbers.
  void addSecondRows() {
    for (rt::TableDef* t : dict::allTables()) {
      if (t->isAlias() || kept_.count(t) || t == &dict::chtablas) continue;
      cl::FileManager& fm = cl::access(*t);
      ASSERT_EQ(fm.Open(), cl::LevelBenign) << t->label;
      fm.record().clear();
      fm.PrimeFields();
      for (rt::Field* f : fm.record().fields()) fillBlank(*f, true);
      if (t == &dict::companias) dict::COM.TIPO = "ACREEDOR";
      ASSERT_EQ(fm.Insert(), cl::LevelBenign) << t->label;
      fm.Close();
    }
  }

  // The buffers as SetUp read them: the row a form opened for a change
  // shows, whatever the windows before did with them.
  void restoreRows() {
    for (std::size_t i = 0; i < rows_.size(); ++i) dict::allTables()[i]->record->restore(rows_[i]);
  }

  std::vector<std::vector<rt::Value>> rows_;
  const std::set<const rt::TableDef*>& kept_ = firstStartTables();
};

// Opened to add a record: what is typed over the opening field is what it
// holds, Tab from there runs round through OK and Cancel and Shift+Tab the
// same way back, Enter from there moves on as Tab does up to OK (a form's
// own lists included, where Enter left the focus and what was typed next
// went into the list's search), and the keys of its lists press their
// buttons.
TEST_F(KeyboardTest, EveryNewRecordsFormTakesTypingOverItsOpeningFieldAndTabsRoundToOkAndCancel) {
  std::vector<std::string> faults;
  int forms = 0, typedOver = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    if (!isForm(name)) continue;
    Walk walk = walkForm(name, cl::InsertRecord, &faults, true);
    if (!walk.opened) continue;
    ++forms;
    if (walk.typed) ++typedOver;
    if (walk.opening.empty()) faults.push_back(name + ": opens with the focus nowhere");
    judge(name, walk, &faults);
  }
  EXPECT_GT(forms, 55);
  EXPECT_GT(typedOver, 15);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << lines(faults);
}

// Opened to change a record: its shown values, typed over the opening field,
// are what it holds, every form showing one there; Tab and Shift+Tab run
// round as for a new record, and the keys of its lists press their buttons.
TEST_F(KeyboardTest, EveryFormOpenedForAChangeTakesTypingOverItsOpeningFieldAndTabsRound) {
  std::vector<std::string> faults;
  int forms = 0, lists = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    if (!isForm(name)) continue;
    restoreRows();
    Walk walk = walkForm(name, cl::ChangeRecord, &faults);
    if (!walk.opened) continue;  // a form that takes no change
    ++forms;
    if (walk.withLists) ++lists;
    if (walk.opening.empty()) faults.push_back(name + ": opens with the focus nowhere");
    if (walk.typable && !walk.typed)
      faults.push_back(name + ": shows nothing at " + walk.opening + " to type over");
    judge(name, walk, &faults);
  }
  EXPECT_GT(forms, 55);
  EXPECT_GT(lists, 10);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << lines(faults);
}

bool isList(const std::string& procedure) {
  for (const char* prefix : {"BROWSE", "CONSULTA", "SELECT", "ELIJA"})
    if (rt::toUpper(procedure).rfind(prefix, 0) == 0) return true;
  return false;
}

// The filter windows, the charts and the other windows that are neither
// a form, a list nor a printout: what is typed over the field each opens on
// is what it holds; Tab runs round through every input, one stop per option
// on its chosen radio, and Shift+Tab the same way back.
TEST_F(KeyboardWalk, EveryOtherWindowTakesTypingOverItsOpeningFieldAndTabsRound) {
  std::vector<std::string> faults;
  int windows = 0, typedOver = 0, options = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    const std::string upper = rt::toUpper(name);
    // The program's start and its login are the real X test's; the menus
    // hold buttons only.
    if (isForm(name) || isList(name) || upper.rfind("REPORT", 0) == 0 ||
        upper.rfind("MENU", 0) == 0 || upper == "PROGRAMMAIN" || upper == "INICIO" ||
        upper == "LOGIN")
      continue;
    Walker walker;
    Walk walk = this->walk(name, 0, walker, &faults);
    if (!walk.opened) continue;
    ++windows;
    if (walk.typed) ++typedOver;
    if (!walk.unchosen.empty()) ++options;
    judge(name, walk, &faults);
  }
  EXPECT_GT(windows, 30);
  EXPECT_GT(typedOver, 8);
  EXPECT_GT(options, 5);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << lines(faults);
}

// ---------------------------------------------------------------------------
// Access keys

// A value the entry does not show, typed as a person would: a date, a
// time, a number or a text by the entry's picture (its field's kind
// without one).
std::string newValue(rt::Window& w, int entry) {
  const std::string picture = rt::toUpper(w.controlDecl(entry).picture);
  const rt::Field* f = w.controlDecl(entry).bind.field();
  const rt::FieldType type = f ? f->type() : rt::FieldType::String;
  const auto kind = [&](const char* prefix, bool typed) {
    return picture.empty() ? typed : picture.rfind(prefix, 0) == 0;
  };
  std::vector<const char*> values = {"A1", "B2"};
  if (kind("@D", type == rt::FieldType::Date))
    values = {"14/03/2014", "15/03/2014"};
  else if (kind("@T", type == rt::FieldType::Time))
    values = {"10:00", "11:00"};
  else if (kind("@N", f && !f->isText() && type != rt::FieldType::Date))
    values = {"15", "16"};
  const std::string shown(rt::clipRight(w.screenText(entry)));
  for (const char* v : values)
    if (shown != v) return v;
  return values.back();
}

// The letter of a button's access key ("&Encontrar": 'E'); 0 without one.
char accessKey(const std::string& text) {
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] != '&') continue;
    if (text[i + 1] == '&') {
      ++i;
      continue;
    }
    const char c = static_cast<char>(std::toupper(static_cast<unsigned char>(text[i + 1])));
    return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ? c : 0;
  }
  return 0;
}

// Presses each button of a window that has an access key by that key,
// right after a new value was typed into the entry before it (the last one
// that takes typing): the entry must be accepted before the button is, so
// that the button acts on the new value. What the buttons open is left
// unbuilt; a press that closes the window leaves the buttons after it to
// the next opening (from `first`).
class AccessKeys : public rt::WindowObserver {
 public:
  std::size_t first = 0;
  std::size_t pairs = 0;  // the window's buttons with an entry before them
  int pressed = 0;        // buttons pressed after their entry was accepted
  bool opened = false;
  std::vector<std::string> faults;
  std::chrono::steady_clock::time_point until;

  bool idle(rt::Window& w) override {
    if (std::chrono::steady_clock::now() > until) {
      if (faults.empty()) faults.push_back(w.procedure() + " did not finish in time");
      return false;
    }
    if (!w.openHandled()) return false;
    if (!window_) {
      window_ = &w;
      opened = true;
      plan(w);
      next_ = first;
    }
    if (&w != window_) {
      w.close();
      return false;
    }
    return step(w);
  }
  void closed(rt::Window& w) override {
    if (&w != window_) return;
    window_ = nullptr;
    ended_ = true;
  }
  void event(rt::Window& w, const rt::Event& e) override {
    if (&w != window_ || !current_ || e.event != rt::EventAccepted) return;
    if (e.control == current_->entry) entryAccepted_ = true;
    if (e.control != current_->button || buttonPressed_) return;
    buttonPressed_ = true;
    if (entryAccepted_)
      ++pressed;
    else
      faults.push_back(what(w) + " press " + w.controlId(current_->button) + " before " +
                       w.controlId(current_->entry) + " takes it");
  }
  bool aborting() const override {
    if (std::chrono::steady_clock::now() > until) return true;
    if (!window_ || !current_ || ended_) return false;
    const rt::Event& e = window_->current();
    return e.event == rt::EventAccepted &&
           (e.control == current_->button || e.control == current_->entry);
  }
  // The pairs tried by this opening and those before it.
  std::size_t tried() const { return next_; }

 private:
  struct Pair {
    int entry, button;
    char key;
  };

  void plan(rt::Window& w) {
    for (int b = 1; b <= w.controlCount(); ++b) {
      if (w.kind(b) != rt::ControlKind::Button || !shownAndEnabled(w, b)) continue;
      const std::string id = rt::toUpper(w.controlId(b));
      if (id == "?OK" || id == "?CANCEL" || id == "?CLOSE") continue;
      const char key = accessKey(w.prop(b, rt::Prop::Text).toText());
      if (!key || shared(w, b, key)) continue;
      for (int e = b - 1; e >= 1; --e) {
        const rt::ControlKind k = w.kind(e);
        if (k != rt::ControlKind::Entry && k != rt::ControlKind::Spin &&
            k != rt::ControlKind::DropCombo && k != rt::ControlKind::Combo)
          continue;
        if (!shownAndEnabled(w, e) || w.prop(e, rt::Prop::ReadOnly).toInt() ||
            w.prop(e, rt::Prop::Skip).toInt())
          continue;
        pairs_.push_back({e, b, key});
        break;
      }
    }
    pairs = pairs_.size();
  }

  // Another control shown takes the same access key: the toolkit then moves
  // the focus between them and presses nothing.
  static bool shared(rt::Window& w, int button, char key) {
    for (int c = 1; c <= w.controlCount(); ++c) {
      const rt::ControlKind k = w.kind(c);
      if (c == button || (k != rt::ControlKind::Button && k != rt::ControlKind::Check &&
                          k != rt::ControlKind::Radio && k != rt::ControlKind::Prompt &&
                          k != rt::ControlKind::Group && k != rt::ControlKind::Option &&
                          k != rt::ControlKind::Tab))
        continue;
      if ((k == rt::ControlKind::Tab || shownAndEnabled(w, c)) &&
          accessKey(w.prop(c, rt::Prop::Text).toText()) == key)
        return true;
    }
    return false;
  }

  std::string what(rt::Window& w) const {
    return "\"" + value_ + "\" typed into " + w.controlId(current_->entry) + " and Alt+" +
           current_->key;
  }

  bool step(rt::Window& w) {
    if (!typing_.empty()) {
      const std::string ch = typing_.front();
      typing_.erase(typing_.begin());
      if (ch.empty())
        w.screen()->sendKey(rt::KeyAlt + current_->key);
      else
        w.screen()->sendKey(rt::keyOfCharacter(ch), ch);
      return true;
    }
    if (current_ && !buttonPressed_)
      faults.push_back(what(w) + " do not press " + w.controlId(current_->button));
    current_ = nullptr;
    giveBackNumbers();
    while (next_ < pairs_.size()) {
      const Pair& p = pairs_[next_++];
      if (!shownAndEnabled(w, p.entry) || !shownAndEnabled(w, p.button) || !w.select(p.entry))
        continue;
      current_ = &p;
      entryAccepted_ = buttonPressed_ = false;
      value_ = newValue(w, p.entry);
      typing_ = characters(value_);
      typing_.push_back("");  // the access key
      return step(w);
    }
    w.close();
    return false;
  }

  rt::Window* window_ = nullptr;
  bool ended_ = false;
  std::vector<Pair> pairs_;
  std::size_t next_ = 0;
  const Pair* current_ = nullptr;
  std::string value_;
  std::vector<std::string> typing_;
  bool entryAccepted_ = false, buttonPressed_ = false;
};

// ---------------------------------------------------------------------------
// Lists

// Every list with record buttons: on the list its buttons act on, Insert,
// Ctrl+Enter, Delete and Shift+Enter press its insert, change, delete and
// view buttons, each of them enabled with a row in every table (hidden ones
// too); where a list's own rule switches a key off, and on the other lists
// of the window, they press nothing. What is typed over the field a list
// window opens on is what it holds; a code typed into a locator's entry
// and Enter move the list to its row and the focus on (Enter left both
// where they were); Enter on a list's "Volver" closes it. Every table holds
// two rows.
TEST_F(KeyboardTest, EveryListsKeysPressItsRecordButtonsUnlessItTakesNone) {
  addSecondRows();
  const std::set<int> all = {rt::KeyInsert, rt::KeyCtrlEnter, rt::KeyDelete, rt::KeyShiftEnter};
  // The lists whose own rule gives the record buttons no keys, and the
  // staff lookup, whose insert, change and delete are not attached.
  const std::map<std::string, std::set<int>> keysOff = {
      {"BROWSEACEITES", all},
      {"BROWSECATALOGOREFACCIONES", all},
      {"BROWSECONSULTABITACORA", all},
      {"BROWSECONSULTACARGAS", all},
      {"BROWSECONSULTAINFRACCIONES", all},
      {"BROWSECONSULTASINIESTROS", all},
      {"BROWSECONSULTAVIAJES", all},
      {"BROWSEESREFACCIONES", all},
      {"BROWSEINFRACCIONES", all},
      {"BROWSEPARTES", all},
      {"BROWSEUSUARIOS", all},
      {"CONSULTAINFRACCIONESPAGADAS", all},
      {"CONSULTAVP", all},
      {"CONSULTAVPCHOFER", all},
      {"CONSULTAVPORIGEN", all},
      {"CONSULTAVPUNIDAD", all},
      {"SELECTPERSONAS", {rt::KeyInsert, rt::KeyCtrlEnter, rt::KeyDelete}},
  };
  std::vector<std::string> faults;
  int windows = 0, pressed = 0, located = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    if (!isList(name)) continue;
    Walker walker;
    walker.tabbing = false;
    walker.listKeys = walker.leaveWithEnter = walker.locating = true;
    if (auto it = keysOff.find(rt::toUpper(name)); it != keysOff.end())
      walker.keys.off = it->second;
    walker.keys.requireEnabled = true;
    Walk walk = this->walk(name, 0, walker, &faults);
    if (walk.opened) ++windows;
    pressed += walker.keys.pressedByKey;
    located += walker.located;
    judge(name, walk, &faults);
  }
  EXPECT_GT(windows, 100);
  EXPECT_GT(pressed, 190);
  EXPECT_GE(located, 10);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << lines(faults);
}

// Every window with a button that has an access key after an entry (the
// find window, the filter windows, the purge windows, the forms' list
// buttons): a new value typed into the entry and the button's access key at
// once press the button on that value. (Pressed by its access key, a button
// acted on what the entry held before: the find window searched for the
// text searched last, or said there was no match for a row that exists.)
TEST_F(KeyboardWalk, EveryButtonPressedByItsAccessKeyActsOnTheValueJustTyped) {
  std::vector<std::string> faults;
  int windows = 0, pressed = 0;
  auto walkWindow = [&](const std::string& name, const std::function<void()>& open) {
    for (std::size_t first = 0;;) {
      AccessKeys keys;
      keys.first = first;
      keys.until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
      rt::WindowObserver* before = rt::setWindowObserver(&keys);
      auto answers = rt::setMessageResponder([](const rt::MessageRequest& r) -> unsigned {
        if (r.text == "¿Desea Ud.cancelar?") return rt::ButtonYes;
        for (unsigned b : {rt::ButtonNo, rt::ButtonCancel, rt::ButtonOk})
          if (r.buttons & b) return b;
        return rt::ButtonOk;
      });
      cl::OpenProcedures().clear();
      open();
      giveBackNumbers();
      rt::setMessageResponder(answers);
      rt::setWindowObserver(before);
      for (const std::string& f : keys.faults) faults.push_back(name + ": " + f);
      pressed += keys.pressed;
      if (!keys.opened || !keys.pairs) return;
      if (!first) ++windows;
      if (keys.tried() >= keys.pairs || keys.tried() <= first) return;
      first = keys.tried();
    }
  };
  for (const std::string& name : rt::registeredProcedures()) {
    const std::string upper = rt::toUpper(name);
    if (isList(name) || upper.rfind("REPORT", 0) == 0 || upper.rfind("MENU", 0) == 0 ||
        upper == "PROGRAMMAIN" || upper == "INICIO" || upper == "LOGIN")
      continue;
    walkWindow(name, [&] { rt::callProcedure(name, isForm(name) ? cl::InsertRecord : 0); });
  }
  walkWindow("vsFind", [] {
    std::string column, value;
    int next = 0;
    shell::vsFind("Código|@s10|uni:Codigo|Descripción|@s30|uni:Descripcion|", column, value, next);
  });
  EXPECT_GT(windows, 20);
  EXPECT_GT(pressed, 40);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << lines(faults);
}

// ---------------------------------------------------------------------------
// The history key

// A form viewed and closed with OK, then opened for a new record: its
// history key (Ctrl+H or Ctrl+') in each input that shows another value
// than the view did brings back the viewed one or nothing.
class HistoryWalk : public rt::WindowObserver {
 public:
  bool viewing = true;
  bool opened = false;
  int tried = 0;     // inputs that showed another value than the view
  int restored = 0;  // those that took the viewed value back
  std::vector<std::string> faults;
  std::map<std::string, std::string> viewed;  // what the view showed, by control
  std::chrono::steady_clock::time_point until;

  bool idle(rt::Window& w) override {
    if (std::chrono::steady_clock::now() > until) {
      if (faults.empty()) faults.push_back(w.procedure() + " did not finish in time");
      return false;
    }
    if (!w.openHandled()) return false;
    if (!window_) window_ = &w;
    if (&w != window_) {
      w.close();
      return false;
    }
    opened = true;
    return viewing ? view(w) : insert(w);
  }
  bool aborting() const override { return std::chrono::steady_clock::now() > until; }
  // The new record's form comes next.
  void toInsert() {
    viewing = opened = false;
    window_ = nullptr;
    until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  }

 private:
  static bool input(rt::Window& w, int c) {
    const rt::ControlKind k = w.kind(c);
    return (k == rt::ControlKind::Entry || k == rt::ControlKind::Spin ||
            k == rt::ControlKind::DropCombo || k == rt::ControlKind::Combo) &&
           shownAndEnabled(w, c) && !w.prop(c, rt::Prop::ReadOnly).toInt();
  }

  // Notes what the view shows and closes it with OK.
  bool view(rt::Window& w) {
    for (int c = 1; c <= w.controlCount(); ++c)
      if (rt::takesInput(w.kind(c))) viewed[w.controlId(c)] = w.screenText(c);
    const int ok = w.control("?OK");
    if (ok && shownAndEnabled(w, ok) && w.click(ok)) return true;
    w.close();
    return false;
  }

  bool insert(rt::Window& w) {
    const int key = w.alerted(0, rt::KeyCtrlQuote) ? rt::KeyCtrlQuote : rt::KeyCtrlH;
    if (const int c = std::exchange(pressed_, 0)) {
      const std::string now = w.screenText(c), was = viewed[w.controlId(c)];
      if (now == was)
        ++restored;
      else if (now != before_)
        faults.push_back(rt::keyName(key) + " in " + w.controlId(c) + " shows \"" + now +
                         "\", not what the view showed, \"" + was + "\"");
    }
    while (next_ < w.controlCount()) {
      const int c = ++next_;
      auto it = viewed.find(w.controlId(c));
      if (!input(w, c) || it == viewed.end() || rt::clipRight(it->second).empty() ||
          w.screenText(c) == it->second || !w.select(c))
        continue;
      pressed_ = c;
      ++tried;
      before_ = w.screenText(c);
      w.screen()->sendKey(key);
      return true;
    }
    w.close();
    return false;
  }

  rt::Window* window_ = nullptr;
  int next_ = 0;
  int pressed_ = 0;
  std::string before_;
};

// Every form viewed and closed with OK gives the next new record's history
// key the record viewed (it gave back the record inserted last, or nothing).
TEST_F(KeyboardTest, EveryFormsHistoryKeyBringsBackTheRecordViewedAndClosedWithOk) {
  std::vector<std::string> faults;
  int forms = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    if (!isForm(name)) continue;
    HistoryWalk walk;
    walk.until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    rt::WindowObserver* before = rt::setWindowObserver(&walk);
    auto answers = rt::setMessageResponder([](const rt::MessageRequest& r) -> unsigned {
      if (r.text == "¿Desea Ud.cancelar?") return rt::ButtonYes;
      for (unsigned b : {rt::ButtonNo, rt::ButtonCancel, rt::ButtonOk})
        if (r.buttons & b) return b;
      return rt::ButtonOk;
    });
    restoreRows();
    cl::OpenProcedures().clear();
    rt::callProcedure(name, cl::ViewRecord);
    const bool viewed = walk.opened;
    walk.toInsert();
    if (viewed) {
      cl::OpenProcedures().clear();
      rt::callProcedure(name, cl::InsertRecord);
    }
    giveBackNumbers();
    rt::setMessageResponder(answers);
    rt::setWindowObserver(before);
    if (!viewed || !walk.opened) continue;
    ++forms;
    for (const std::string& f : walk.faults) faults.push_back(name + ": " + f);
    if (walk.tried && !walk.restored)
      faults.push_back(name + ": the history key brings back nothing viewed");
  }
  EXPECT_GT(forms, 50);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << lines(faults);
}

}  // namespace
}  // namespace apptest
