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
#include <chrono>
#include <map>
#include <set>
#include <string>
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

// A sample for a blank field: texts "A1", numbers 15 and dates 14/03/2014,
// so that every stored row's links (a code, an id) reach the other tables'
// rows.
void fillBlank(rt::Field& f) {
  if (!f.isBlank()) return;
  switch (f.type()) {
    case rt::FieldType::Date:
      f.assign(rt::Value(*rt::dateFromYmd(2014, 3, 14)));
      break;
    case rt::FieldType::Time:
      f.assign(rt::Value(10 * 360000 + 1));
      break;
    case rt::FieldType::String:
    case rt::FieldType::CString:
    case rt::FieldType::PString:
    case rt::FieldType::Memo:
      f.assign(rt::Value("A1"));
      break;
    case rt::FieldType::Blob:
      break;
    default:
      f.assign(rt::Value(15));
      break;
  }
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
  bool tabbing = true;          // its Tab and Shift+Tab rounds are walked
  bool listKeys = false;        // its lists' keys are pressed
  bool leaveWithEnter = false;  // Enter on its "?Close" must close it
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
  }
  bool aborting() const override {
    return std::chrono::steady_clock::now() > until ||
           (phase_ == Phase::Keys && window_ && ListKeys::pressing(*window_));
  }
  // The list keys are being pressed: their questions are no fault.
  bool pressingKeys() const { return phase_ == Phase::Keys; }

 private:
  enum class Phase { Start, Typing, Choose, Tab, Backtab, Keys, Leave, Done };

  bool step(rt::Window& w) {
    rt::QtWindow* screen = w.screen();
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
  // Shift+Tab rounds, its lists' keys.
  Walk walkForm(const std::string& name, int request, std::vector<std::string>* faults) {
    Walker walker;
    walker.listKeys = true;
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
    const std::set<const rt::TableDef*> kept = {&dict::usuarios, &dict::Lineas,  &dict::default_,
                                                &dict::colorsis, &dict::mtablas, &dict::opciones};
    for (rt::TableDef* t : dict::allTables()) {
      if (t->isAlias() || kept.count(t)) continue;
      cl::FileManager& fm = cl::access(*t);
      ASSERT_EQ(fm.Open(), cl::LevelBenign) << t->label;
      for (fm.SetRecordOrder(); fm.TryNext() == cl::LevelBenign; fm.SetRecordOrder())
        ASSERT_EQ(fm.TryDelete(), cl::LevelBenign) << t->label;
      fm.record().clear();
      fm.PrimeFields();
      for (rt::Field* f : fm.record().fields()) fillBlank(*f);
      // The kind of company the creditors' queries list.
      if (t == &dict::companias) dict::COM.TIPO = "ACREEDOR";
      ASSERT_EQ(fm.Insert(), cl::LevelBenign) << t->label;
      fm.Close();
    }
    std::vector<rt::Decimal> lists;
    cl::FileManager& names = cl::access(dict::mtablas);
    ASSERT_EQ(names.Open(), cl::LevelBenign);
    for (names.SetRecordOrder(); names.TryNext() == cl::LevelBenign;)
      lists.push_back(dict::MTA.TIPO.get());
    names.Close();
    ASSERT_GT(lists.size(), 30u);
    for (const rt::Decimal& list : lists)
      add(dict::chtablas, [&] {
        dict::CHT.TIPO = list;
        dict::CHT.CONCEPTO = "A1";
      });
    // Every buffer holds its table's row, as a list hands it to a form: the
    // one its insert left, or the first an alias or a kept table reads.
    for (rt::TableDef* t : dict::allTables()) {
      if (t->isAlias() || kept.count(t)) {
        cl::FileManager& fm = cl::access(*t);
        ASSERT_EQ(fm.Open(), cl::LevelBenign) << t->label;
        fm.SetRecordOrder();
        fm.TryNext();
        fm.Close();
      }
      rows_.push_back(t->record->snapshot());
    }
  }

  // The buffers as SetUp read them: the row a form opened for a change
  // shows, whatever the windows before did with them.
  void restoreRows() {
    for (std::size_t i = 0; i < rows_.size(); ++i) dict::allTables()[i]->record->restore(rows_[i]);
  }

  std::vector<std::vector<rt::Value>> rows_;
};

// Opened to add a record: what is typed over the opening field is what it
// holds, Tab from there runs round through OK and Cancel and Shift+Tab the
// same way back, and the keys of its lists press their buttons.
TEST_F(KeyboardTest, EveryNewRecordsFormTakesTypingOverItsOpeningFieldAndTabsRoundToOkAndCancel) {
  std::vector<std::string> faults;
  int forms = 0, typedOver = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    if (!isForm(name)) continue;
    Walk walk = walkForm(name, cl::InsertRecord, &faults);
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
// Lists

// Every list with record buttons: on the list its buttons act on, Insert,
// Ctrl+Enter, Delete and Shift+Enter press its insert, change, delete and
// view buttons, each of them enabled with a row in every table (hidden ones
// too); where a list's own rule switches a key off, and on the other lists
// of the window, they press nothing. What is typed over the field a list
// window opens on is what it holds; Enter on a list's "Volver" closes it.
TEST_F(KeyboardTest, EveryListsKeysPressItsRecordButtonsUnlessItTakesNone) {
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
  int windows = 0, pressed = 0;
  for (const std::string& name : rt::registeredProcedures()) {
    if (!isList(name)) continue;
    Walker walker;
    walker.tabbing = false;
    walker.listKeys = walker.leaveWithEnter = true;
    if (auto it = keysOff.find(rt::toUpper(name)); it != keysOff.end())
      walker.keys.off = it->second;
    walker.keys.requireEnabled = true;
    Walk walk = this->walk(name, 0, walker, &faults);
    if (walk.opened) ++windows;
    pressed += walker.keys.pressedByKey;
    judge(name, walk, &faults);
  }
  EXPECT_GT(windows, 100);
  EXPECT_GT(pressed, 190);
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << lines(faults);
}

}  // namespace
}  // namespace apptest
