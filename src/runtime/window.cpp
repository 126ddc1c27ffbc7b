// A window's life, its controls, properties, values, lists, cell editor
// and images; what comes into it is in windowinput.cpp.

#include "runtime/window.h"

#include <algorithm>

#include "runtime/picture.h"
#include "runtime/screen.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"
#include "runtime/windowstate.h"

namespace rt {

namespace {

// A function-local static gives setWindowObserver() and windowObserver() one shared slot that
// starts out null and exists by the first call, whatever order the program's statics are set up
// in.
WindowObserver*& observerSlot() {
  static WindowObserver* o = nullptr;
  return o;
}

// The windows whose run() is under way, the innermost last. The pointers are not owned: run()
// takes its window out when its loop ends, and the destructor does so too, so no dead window is
// left here.
std::vector<Window*>& runningStack() {
  static std::vector<Window*> s;
  return s;
}

// A picture for a bound field declared without one, so that typed numbers
// and dates are read as such.
std::string defaultPicture(const Field* f) {
  // No field, and below any type without a case, gives an empty picture, which makes formatValue()
  // fall back on the value's plain text.
  if (!f) return {};
  switch (f->type()) {
    case FieldType::Byte:
      return "@n3";
    case FieldType::Short:
      return "@n-7";
    case FieldType::UShort:
      return "@n5";
    case FieldType::Long:
      return "@n-14";
    case FieldType::ULong:
      return "@n13";
    case FieldType::Decimal: {
      // The width is the digits, one more for every three of them, and two besides. A field of 9
      // digits and 2 places gives 9 + 3 + 2 = 14, so "@n-14.2"; a field declared with 0 digits
      // counts as 1 and gives "@n-3".
      int d = std::max(1, f->digits());
      int width = d + d / 3 + 2;
      return "@n-" + std::to_string(width) + (f->places() ? "." + std::to_string(f->places()) : "");
    }
    case FieldType::Date:
      return "@d6";
    case FieldType::Time:
      return "@t1";
    default:
      return {};
  }
}

// Compares a value with a text taken from a declaration or a list row. A text value goes through
// compareText(); any other is compared as a decimal, and a text that does not parse as a number
// then matches nothing.
bool sameValueText(const Value& a, const std::string& b) {
  if (a.isText()) return compareText(a.text(), b) == 0;
  auto d = Decimal::parse(b);
  return d ? a.toDecimal() == *d : false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Observer and stack

WindowObserver* setWindowObserver(WindowObserver* observer) {
  // The observer it replaces is handed back so that the caller can put it back later; nothing here
  // owns or deletes either one.
  WindowObserver* old = observerSlot();
  observerSlot() = observer;
  return old;
}
WindowObserver* windowObserver() { return observerSlot(); }

Window* Window::active() { return runningStack().empty() ? nullptr : runningStack().back(); }
const std::vector<Window*>& Window::stack() { return runningStack(); }

// ---------------------------------------------------------------------------
// Construction

Window::Window(WindowDecl decl) : decl_(applyLayoutRules(std::move(decl))) {
  // The caption and color are copied out of the declaration, so setting those properties later
  // leaves decl_ as it was. build() comes last because it reads decl_ after the layout rules were
  // applied.
  procedure_ = decl_.procedure;
  caption_ = decl_.caption;
  color_ = decl_.color;
  build();
}

Window::~Window() {
  // run() takes the window off the stack only when it ends normally. This covers a window
  // destroyed after an exception left run(), which would otherwise stay in the stack as a dangling
  // pointer.
  auto& s = runningStack();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

// Two passes: the first creates the controls and numbers them, the second finds each parent by its
// id and copies the declared settings into the live state. Control n stands at controls_[n - 1],
// and the rest of the class relies on that. An entry with a prompt declared first yields prompt 1
// and entry 2, with the entry's prompt set to 1 and the prompt's owner set to 2.
void Window::build() {
  // Prompts become controls of their own, just before the control they label.
  for (const ControlDecl& d : decl_.controls) {
    if (!d.prompt.empty() && d.kind != ControlKind::Prompt) {
      auto p = std::make_unique<Control>();
      p->decl = prompt(d.id + ":Prompt", d.prompt);
      p->decl.parent = d.parent;
      p->number = static_cast<int>(controls_.size()) + 1;
      controls_.push_back(std::move(p));
    }
    auto c = std::make_unique<Control>();
    c->decl = d;
    c->number = static_cast<int>(controls_.size()) + 1;
    if (!d.prompt.empty() && d.kind != ControlKind::Prompt) {
      // The prompt was added just before this control, so its number is one less. The two point at
      // each other: the owner link lets the prompt follow its control's hidden and disabled flags,
      // and the prompt link lets setProp() refresh it.
      c->prompt = c->number - 1;
      controls_[c->prompt - 1]->owner = c->number;
    }
    controls_.push_back(std::move(c));
  }
  for (auto& c : controls_) {
    const ControlDecl& d = c->decl;
    if (!d.parent.empty()) {
      // A parent is accepted only when its number is lower than the child's. Climbing the parents
      // therefore always goes down in number and must end, which the loops in isHidden() and
      // isDisabled() depend on. An unknown id leaves the control directly on the window.
      int p = control(d.parent);
      // Containers come before what they hold.
      if (p > 0 && p < c->number) c->parent = p;
    }
    c->text = d.text;
    c->tip = d.tip;
    // The message falls back on the tip when none is declared. It is a copy, so changing the tip
    // later does not change the message.
    c->msg = d.msg.empty() ? d.tip : d.msg;
    c->icon = d.icon;
    c->w = d.width;
    c->h = d.height;
    c->readOnly = d.flags & FlagReadOnly;
    c->disabled = d.flags & FlagDisabled;
    c->hidden = d.flags & FlagHidden;
    c->trn = d.flags & FlagTransparent;
    c->required = d.flags & FlagRequired;
    c->skip = d.flags & FlagSkip;
    c->isDefault = d.flags & FlagDefault;
    c->low = d.rangeLow;
    c->high = d.rangeHigh;
    c->step = d.step;
    if (!d.from.empty()) {
      // A part that starts with '#' gives the stored value of the row before it. The parts "Yes",
      // "#Y", "No", "#N" make the rows Yes and No with the values Y and N; without the '#' parts
      // each row's value is its own text.
      auto parts = splitBar(d.from);
      for (std::size_t i = 0; i < parts.size(); ++i) {
        // A '#' part with no row before it is taken as a row itself, since there is no value to
        // replace. That check also keeps back() off an empty vector.
        if (!parts[i].empty() && parts[i][0] == '#' && !c->rows.empty()) {
          c->values.back() = parts[i].substr(1);
          continue;
        }
        c->rows.push_back({ListCell{parts[i]}});
        c->values.push_back(parts[i]);
      }
    }
  }
}

// at() throws for a number outside the controls, 0 included, so the public methods test valid()
// before they come here.
Window::Control& Window::ctl(int control) { return *controls_.at(control - 1); }
const Window::Control& Window::ctl(int control) const { return *controls_.at(control - 1); }

// Ids are compared without regard to case and the first match wins. The result 0 means no such
// control, whereas prop() and setProp() take 0 for the window itself.
int Window::control(std::string_view id) const {
  for (const auto& c : controls_)
    if (equalsIgnoreCase(c->decl.id, id)) return c->number;
  return 0;
}

const std::string& Window::controlId(int control) const {
  // A static empty string, because the method returns a reference that must outlive the call.
  static const std::string none;
  return valid(control) ? ctl(control).decl.id : none;
}

ControlKind Window::kind(int control) const {
  return valid(control) ? ctl(control).decl.kind : ControlKind::String;
}
int Window::parentOf(int control) const { return valid(control) ? ctl(control).parent : 0; }
int Window::promptOf(int control) const { return valid(control) ? ctl(control).prompt : 0; }
const ControlDecl& Window::controlDecl(int control) const {
  static const ControlDecl none;
  return valid(control) ? ctl(control).decl : none;
}

// Climbs from the control through its containers: hidden anywhere on the way means hidden. A
// prompt also counts as hidden when the control it labels is, though its own flag is clear. The
// climb stops at parent 0, which is not a valid control.
bool Window::isHidden(int control) const {
  for (int c = control; valid(c); c = ctl(c).parent) {
    if (ctl(c).hidden) return true;
    if (ctl(c).owner && ctl(ctl(c).owner).hidden) return true;
  }
  return false;
}

// The same climb as isHidden(), over the disabled flags: a control in a disabled container reads
// as disabled while its own flag stays clear, and is enabled again with the container.
bool Window::isDisabled(int control) const {
  for (int c = control; valid(c); c = ctl(c).parent) {
    if (ctl(c).disabled) return true;
    if (ctl(c).owner && ctl(ctl(c).owner).disabled) return true;
  }
  return false;
}

std::string Window::pictureOf(int control) const {
  const Control& c = ctl(control);
  // A picture declared or given through setPicture() wins over the one worked out from the bound
  // field's type.
  if (!c.decl.picture.empty()) return c.decl.picture;
  return defaultPicture(c.decl.bind.field());
}

std::string Window::formatValue(int control, const Value& v) const {
  std::string pic = pictureOf(control);
  if (pic.empty()) return v.toText();
  return format(v, pic);
}

// ---------------------------------------------------------------------------
// Lifecycle

void Window::open() {
  // Opening twice does nothing. The screen stays after run() ends, which only hides it, so a later
  // run() shows the same controls again.
  if (screen_) return;
  screen_ = makeScreen(*this);
  screen_->build();
  // Values can be put in only once the screen's controls are built, because display() returns at
  // once without a screen. Doing it before show() means the window appears already filled.
  display();
  screen_->show();
}

bool Window::isOpen() const { return screen_ != nullptr; }

void Window::run() {
  // A call made while this window's loop is running, from one of its own events for instance,
  // returns at once instead of nesting a second loop on the same queue.
  if (running_) return;
  WindowObserver* obs = windowObserver();
  if (obs && obs->aborting()) return;
  open();
  // open() does nothing for a window opened earlier, and the run before this one hid it, so it has
  // to be shown here.
  screen_->show();
  running_ = true;
  ending_ = false;
  opened_ = false;
  // Pushed before the observer is told and before the first event, so active() already names this
  // window when they look.
  runningStack().push_back(this);
  if (obs) obs->opened(*this);
  post(EventOpenWindow);
  while (!ending_) {
    // Asked again on every turn, since handling an event may install or remove an observer.
    obs = windowObserver();
    if (obs && obs->aborting()) break;
    if (queueHead_ < queue_.size()) {
      // The item is moved out and the head advanced before process() runs, because handling it may
      // post more events and make the vector reallocate. Once the last item is taken the vector is
      // emptied, so it does not grow for as long as the window lives.
      Item item = std::move(queue_[queueHead_++]);
      if (queueHead_ == queue_.size()) {
        queue_.clear();
        queueHead_ = 0;
      }
      process(item);
      continue;
    }
    // One step per turn, and only with the queue empty: the events a step posts are handled before
    // the next step begins.
    if (acceptAll_) {
      stepAcceptAll();
      continue;
    }
    // Reached only when no event is queued and no accept-all is under way, that is, when the
    // window has finished answering what came before.
    beginUserStep();
    if (obs && active() == this) {
      // The observer sees the window as the toolkit has drawn it.
      screen_->flush();
      // Drawing may have brought in events or ended the run. Those are dealt with first, so the
      // observer's idle() is called on a window with nothing left to handle.
      if (queueHead_ < queue_.size() || ending_) continue;
      // A true result sends the loop round again without waiting, so whatever the observer did is
      // handled at once.
      if (obs->idle(*this)) continue;
    }
    // A held timer tick becomes an event only here, after the queue, the accept-all steps and the
    // observer have had their turn, so ticks cannot crowd out other work.
    if (timerHeld_) {
      timerHeld_ = false;
      post(EventTimer);
      continue;
    }
    // With an observer the wait is kept short, so that aborting() and idle() are asked again even
    // when no input arrives.
    screen_->waitForInput(obs ? 20 : -1);
  }
  running_ = false;
  acceptAll_ = 0;
  // The editor is closed before the queue is emptied, so anything its closing posts is dropped
  // too. Events still waiting are discarded here and do not reach a later run().
  closeCellEditor();
  queue_.clear();
  queueHead_ = 0;
  timerPending_ = timerHeld_ = false;
  auto& s = runningStack();
  // Removed by identity and not by popping the top, so the right entry goes wherever it stands in
  // the stack.
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  if (s.empty()) endUserSteps();
  screen_->setTimer(0);
  screen_->hide();
  // Comes after this window has left the stack, so active() is now the window beneath, if there is
  // one.
  if (Window* under = active()) under->focusReturned();
  if (WindowObserver* o = windowObserver()) o->closed(*this);
}

// Only posts the event: the window is still running when this returns, and the loop acts on it in
// its turn after the events already queued.
void Window::close() { post(EventCloseWindow); }

void Window::wake() {
  if (screen_) screen_->wake();
}

// ---------------------------------------------------------------------------
// Properties

namespace {

// What is left to do once a control's property is set: nothing (the model
// alone keeps it, or its setter showed it), or show it on the screen.
enum class Then { Done, Show };

// These overloads let getMember() serve members of different types: the member's own type picks
// the conversion. A bool reads as 1 or 0. The 64-bit one is cast to long long because std::int64_t
// is plain long on some platforms.
Value asValue(bool on) { return Value(on ? 1 : 0); }
Value asValue(int n) { return Value(n); }
Value asValue(std::int64_t n) { return Value(static_cast<long long>(n)); }
Value asValue(const std::string& s) { return Value(s); }
// The way back, again picked by the member's type. A flag takes the value's truth, so any true
// value sets it, and an int keeps the value narrowed to int.
void assign(bool& on, const Value& v) { on = v.truthy(); }
void assign(int& n, const Value& v) { n = static_cast<int>(v.toInt()); }
void assign(std::int64_t& n, const Value& v) { n = v.toInt(); }
void assign(std::string& s, const Value& v) { s = v.toText(); }

// A property a control keeps in a member of its state.
template <auto Member>
Value getMember(const Window&, const ControlState& c, int) {
  // The member is a template argument, so each use in the property table is an ordinary function
  // of its own whose address fits a PropRow column.
  return asValue(c.*Member);
}
template <auto Member>
Then setMember(Window&, ControlState& c, int, const Value& v) {
  assign(c.*Member, v);
  return Then::Show;
}
// ... that the screen does not show.
template <auto Member>
Then keepMember(Window&, ControlState& c, int, const Value& v) {
  // Done makes setProp() return before it touches the screen, which suits flags that only the
  // model reads, such as required and touched.
  assign(c.*Member, v);
  return Then::Done;
}

}  // namespace

// One row per property: how the window (control 0) and a control read and
// set it. A window's property is kept by the model (windowSet) before the
// screen shows it, or by the screen alone; a control's setter says whether
// the screen shows the change. No getter: the property reads as nothing;
// no control setter: a control's is read only, or not a control's.
struct Window::PropRow {
  Prop prop;
  // The columns are plain function pointers, so the lambdas in the table can capture nothing and
  // get the window, the control and its number as arguments.
  Value (*windowGet)(const Window&);
  void (*windowSet)(Window&, const Value&);
  Value (*get)(const Window&, const Control&, int control);
  Then (*set)(Window&, Control&, int control, const Value&);
};

// The table sits inside a member function so that its lambdas may reach the private members of
// Window. It is built on the first call and searched in order; a property without a row gives
// nullptr, which the callers test.
const Window::PropRow* Window::propRow(Prop p) {
  using W = const Window&;
  using C = const Control&;
  static const PropRow rows[] = {
      {Prop::Text, [](W w) { return Value(w.caption_); },
       [](Window& w, const Value& v) { w.caption_ = v.toText(); },
       [](W w, C c, int n) {
         // What the user typed lives in the screen's control, so an entry is read from there.
         // Before the window is opened the model's text is given.
         return entryLike(c.decl.kind) && w.screen_ ? Value(w.screen_->text(n)) : Value(c.text);
       },
       [](Window& w, Control& c, int n, const Value& v) {
         if (!entryLike(c.decl.kind)) {
           c.text = v.toText();
           return Then::Show;
         }
         // An entry shows the text; whether it is selected whole is the
         // focus's rule.
         if (w.screen_) {
           // Asked before setText() replaces the text the answer is about; the selection is then
           // made again on the new text.
           const bool whole = w.keepsWholeText(n);
           w.screen_->setText(n, v.toText());
           if (whole) w.screen_->selectWholeText(n);
         }
         return Then::Done;
       }},
      {Prop::Color, [](W w) { return Value(static_cast<long long>(w.color_)); },
       [](Window& w, const Value& v) { w.color_ = v.toInt(); }, getMember<&ControlState::color>,
       setMember<&ControlState::color>},
      {Prop::FontColor, nullptr, nullptr, getMember<&ControlState::fontColor>,
       setMember<&ControlState::fontColor>},
      {Prop::FontName, [](W w) { return Value(w.decl_.fontName); }, nullptr,
       [](W w, C c, int) { return Value(c.fontName.empty() ? w.decl_.fontName : c.fontName); },
       setMember<&ControlState::fontName>},
      {Prop::FontSize, [](W w) { return Value(w.decl_.fontSize); }, nullptr,
       [](W w, C c, int) { return Value(c.fontSize ? c.fontSize : w.decl_.fontSize); },
       setMember<&ControlState::fontSize>},
      {Prop::FontStyle, nullptr, nullptr,
       [](W, C c, int) { return Value(c.fontStyle ? c.fontStyle : 400); },
       setMember<&ControlState::fontStyle>},
      {Prop::Icon, [](W w) { return Value(w.decl_.icon); },
       [](Window& w, const Value& v) { w.decl_.icon = v.toText(); }, getMember<&ControlState::icon>,
       setMember<&ControlState::icon>},
      {Prop::Tip, nullptr, nullptr, getMember<&ControlState::tip>, setMember<&ControlState::tip>},
      {Prop::Msg, nullptr, nullptr, getMember<&ControlState::msg>, setMember<&ControlState::msg>},
      {Prop::Xpos, nullptr, nullptr, getMember<&ControlState::x>, setMember<&ControlState::x>},
      {Prop::Ypos, nullptr, nullptr, getMember<&ControlState::y>, setMember<&ControlState::y>},
      // A size not given is what the layout gave it, in dialog units.
      {Prop::Width,
       [](W w) { return Value(w.screen_ ? w.screen_->windowSize().first : w.decl_.width); },
       nullptr,
       [](W w, C c, int n) {
         // A width of 0 means none was given. An open window then divides the laid-out width by
         // the size of a dialog unit and rounds to the nearest: 100 at 1.5 per unit is 66.7 and
         // reads as 67.
         if (c.w || !w.screen_) return Value(c.w);
         return Value(static_cast<int>(w.geometry(n).width / w.dluX() + 0.5));
       },
       setMember<&ControlState::w>},
      {Prop::Height,
       [](W w) { return Value(w.screen_ ? w.screen_->windowSize().second : w.decl_.height); },
       nullptr,
       [](W w, C c, int n) {
         if (c.h || !w.screen_) return Value(c.h);
         return Value(static_cast<int>(w.geometry(n).height / w.dluY() + 0.5));
       },
       setMember<&ControlState::h>},
      {Prop::ReadOnly, nullptr, nullptr, getMember<&ControlState::readOnly>,
       setMember<&ControlState::readOnly>},
      {Prop::Disable, nullptr, nullptr, getMember<&ControlState::disabled>,
       setMember<&ControlState::disabled>},
      {Prop::Hide, nullptr, nullptr, getMember<&ControlState::hidden>,
       setMember<&ControlState::hidden>},
      {Prop::Trn, nullptr, nullptr, getMember<&ControlState::trn>, setMember<&ControlState::trn>},
      {Prop::Required, nullptr, nullptr, getMember<&ControlState::required>,
       keepMember<&ControlState::required>},
      {Prop::Skip, nullptr, nullptr, getMember<&ControlState::skip>,
       setMember<&ControlState::skip>},
      {Prop::Touched, nullptr, nullptr, getMember<&ControlState::touched>,
       keepMember<&ControlState::touched>},
      {Prop::Default, nullptr, nullptr, getMember<&ControlState::isDefault>,
       setMember<&ControlState::isDefault>},
      {Prop::Type, nullptr, nullptr,
       [](W, C c, int) { return Value(static_cast<int>(c.decl.kind)); }, nullptr},
      // A sheet's tab, an option's radio, a list's or drop list's row.
      {Prop::Selected, nullptr, nullptr,
       [](W w, C c, int n) {
         switch (c.decl.kind) {
           case ControlKind::Sheet:
             // Tabs count from 1, and a window not opened yet reports the first one.
             return Value(w.screen_ ? w.screen_->currentTab(n) : 1);
           case ControlKind::Option: {
             // An option's selection is the place, from 1, of the checked radio among those
             // directly inside it. Other controls in the option are not counted, and 0 means none
             // is checked.
             int index = 0;
             for (const auto& o : w.controls_)
               if (o->parent == n && o->decl.kind == ControlKind::Radio) {
                 ++index;
                 if (w.screen_ && w.screen_->checked(o->number)) return Value(index);
               }
             return Value(0);
           }
           default:
             return Value(c.selected);
         }
       },
       [](Window& w, Control& c, int n, const Value& v) {
         if (c.decl.kind == ControlKind::Sheet) {
           if (w.screen_) w.screen_->setCurrentTab(n, static_cast<int>(v.toInt()));
         } else if (c.decl.kind == ControlKind::Option) {
           // The order of the tests matters: the index advances only on a radio of this option.
           // Setting 2 checks its second radio, and a number beyond the last changes nothing.
           int index = 0;
           for (const auto& o : w.controls_)
             if (o->parent == n && o->decl.kind == ControlKind::Radio && ++index == v.toInt() &&
                 w.screen_)
               w.screen_->setChecked(o->number, true);
         } else {
           // setSelectedRow() updates the screen itself, which is why this setter reports Done.
           w.setSelectedRow(n, static_cast<int>(v.toInt()));
         }
         return Then::Done;
       }},
      {Prop::Items, nullptr, nullptr, [](W, C c, int) { return Value(c.rowCount()); }, nullptr},
      {Prop::RangeLow, nullptr, nullptr, getMember<&ControlState::low>,
       setMember<&ControlState::low>},
      {Prop::RangeHigh, nullptr, nullptr, getMember<&ControlState::high>,
       setMember<&ControlState::high>},
      {Prop::Step, nullptr, nullptr,
       [](W, C c, int) { return Value(c.step.empty() ? std::string("1") : c.step); },
       setMember<&ControlState::step>},
      {Prop::Progress, nullptr, nullptr, getMember<&ControlState::progress>,
       setMember<&ControlState::progress>},
      {Prop::Timer, [](W w) { return Value(w.timer_); },
       [](Window& w, const Value& v) { w.timer_ = static_cast<int>(std::max(0LL, v.toInt())); },
       nullptr, nullptr},
      {Prop::Iconize, [](W w) { return Value(w.screen_ && w.screen_->minimized() ? 1 : 0); },
       nullptr, nullptr, nullptr},
      {Prop::Maximize, [](W w) { return Value(w.screen_ && w.screen_->maximized() ? 1 : 0); },
       nullptr, nullptr, nullptr},
      {Prop::Active, [](W w) { return Value(w.screen_ && w.screen_->activeWindow() ? 1 : 0); },
       nullptr, nullptr, nullptr},
      {Prop::AcceptAll, [](W w) { return Value(w.acceptAllActive() ? 1 : 0); }, nullptr, nullptr,
       nullptr},
  };
  for (const PropRow& row : rows)
    if (row.prop == p) return &row;
  return nullptr;
}

Value Window::prop(int control, Prop p) const {
  const PropRow* row = propRow(p);
  // A property with no window getter reads as an empty value, the same as one that has no row at
  // all.
  if (control == 0) return row && row->windowGet ? row->windowGet(*this) : Value();
  if (!valid(control) || !row || !row->get) return {};
  return row->get(*this, ctl(control), control);
}

void Window::setProp(int control, Prop p, const Value& v) {
  const PropRow* row = propRow(p);
  if (control == 0) {
    if (row && row->windowSet) row->windowSet(*this, v);
    // The screen is told whether or not the model has a setter for the property, since some window
    // properties are held by the screen alone.
    if (screen_) screen_->applyWindow(p, v);
    return;
  }
  if (!valid(control) || !row || !row->set) return;
  Control& c = ctl(control);
  // For Done nothing is left: the focus check and the screen calls below apply only to changes
  // that have to be shown.
  if (row->set(*this, c, control, v) == Then::Done) return;
  // Focus leaves a control that can no longer hold it.
  const bool hides = p == Prop::Hide || p == Prop::Disable;
  // It is the focused control that is tested, not the one being set: hiding a sheet or a group
  // also takes the focus from a control inside it, because isHidden() and isDisabled() look at the
  // containers.
  if (hides && v.truthy() && focus_ && running_ && (isHidden(focus_) || isDisabled(focus_)))
    focus_ = 0;
  if (screen_) {
    screen_->apply(control, p);
    // The prompt's own flag has not changed, but whether it shows depends on its owner, so the
    // screen has to work it out again.
    if (c.prompt && hides) screen_->apply(c.prompt, p);
  }
}

Value Window::prop(int control, std::string_view name) const {
  Prop p = propFromName(name);
  if (p != Prop::Other) return prop(control, p);
  if (control != 0 && !valid(control)) return {};
  // A name that is not a known property is kept in a plain list of names and values, one for the
  // window and one for each control. It is looked up without regard to case and never reaches the
  // screen.
  const auto& other = control == 0 ? otherProps_ : ctl(control).other;
  for (const auto& [n, v] : other)
    if (equalsIgnoreCase(n, name)) return v;
  return {};
}

void Window::setProp(int control, std::string_view name, const Value& v) {
  Prop p = propFromName(name);
  if (p != Prop::Other) return setProp(control, p, v);
  if (control != 0 && !valid(control)) return;
  auto& other = control == 0 ? otherProps_ : ctl(control).other;
  // An existing entry is replaced, so a name is held once, in the spelling it was first set with.
  for (auto& [n, old] : other)
    if (equalsIgnoreCase(n, name)) {
      old = v;
      return;
    }
  other.emplace_back(std::string(name), v);
}

// ---------------------------------------------------------------------------
// Values

void Window::display() {
  for (int c = 1; c <= controlCount(); ++c) display(c);
}

void Window::setPicture(int control, std::string picture) {
  if (!valid(control)) return;
  ctl(control).decl.picture = std::move(picture);
  if (screen_) screen_->applyPicture(control);
  // Shows the bound value again in the new picture. Text typed into a bound entry and not yet
  // stored in its field is replaced by this.
  display(control);
}

// Carries a value from the bound field to the screen, in the form the kind of control needs;
// update() goes the other way for the kinds that are typed into. Without a screen it does nothing,
// and open() displays everything once there is one.
void Window::display(int control) {
  if (!valid(control) || !screen_) return;
  Control& c = ctl(control);
  const Binding& b = c.decl.bind;
  switch (c.decl.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
      if (!b.bound()) return;
      {
        // A field the focus reached with its text selected, and not typed
        // into since, keeps the text it is now given selected (also once a
        // combo's row is chosen, which puts the caret after the text).
        const bool whole = keepsWholeText(control);
        c.shown = formatValue(control, b.get());
        // The control now shows the field's own value, so whatever was typed before no longer
        // counts.
        c.touched = false;
        screen_->setText(control, c.shown);
        if (c.decl.kind == ControlKind::DropCombo || c.decl.kind == ControlKind::Combo) {
          // The row that holds the value, when one does.
          int found = c.source ? c.source->find(b.get()) : 0;
          // Without a source, the rows are searched for the text as shown, by their stored values
          // or else by their first cell. The number found counts from 1, and 0 means none.
          for (std::size_t i = 0; !c.source && i < c.rows.size() && !found; ++i) {
            const std::string& v = c.values.empty()
                                       ? (c.rows[i].empty() ? std::string() : c.rows[i][0].text)
                                       : c.values[i];
            if (compareText(v, c.shown) == 0) found = static_cast<int>(i) + 1;
          }
          // A combo may hold a text that is in no row; the selected row is then left as it was. A
          // drop list in the same case is set to row 0.
          if (found) {
            c.selected = found;
            screen_->setSelectedRow(control, found);
          }
        }
        if (whole) screen_->selectWholeText(control);
      }
      return;
    case ControlKind::String:
      if (b.bound()) {
        c.text = formatValue(control, b.get());
        screen_->apply(control, Prop::Text);
      }
      return;
    case ControlKind::Check:
      if (b.bound()) {
        Value v = b.get();
        bool on;
        // Without declared values the box follows the value's truth. With them only the first part
        // counts: if the parts are "S" and "N", the value S checks the box and anything else
        // clears it.
        if (c.decl.value.empty()) {
          on = v.truthy();
        } else {
          auto parts = splitBar(c.decl.value);
          on = sameValueText(v, parts[0]);
        }
        screen_->setChecked(control, on);
      }
      return;
    case ControlKind::Option:
      if (b.bound()) {
        Value v = b.get();
        for (const auto& o : controls_) {
          if (o->parent != control || o->decl.kind != ControlKind::Radio) continue;
          // A radio without a declared value stands for its label, with the mnemonic mark taken
          // out. Radios that do not match are unchecked in the same pass.
          std::string rv = o->decl.value.empty() ? stripMnemonic(o->decl.text) : o->decl.value;
          screen_->setChecked(o->number, sameValueText(v, rv));
        }
      }
      return;
    case ControlKind::DropList:
      if (b.bound()) {
        Value v = b.get();
        int found = c.source ? c.source->find(v) : 0;
        // Compared through sameValueText(), so a number is matched as a number and not by its
        // formatted text. With no match, found stays 0 and the list shows no selection.
        for (std::size_t i = 0; !c.source && i < c.rows.size() && !found; ++i) {
          std::string rv = c.values.empty()
                               ? (c.rows[i].empty() ? std::string() : c.rows[i][0].text)
                               : c.values[i];
          if (sameValueText(v, rv)) found = static_cast<int>(i) + 1;
        }
        c.selected = found;
        screen_->setSelectedRow(control, found);
      }
      return;
    case ControlKind::Sheet:
      if (b.bound()) screen_->setCurrentTab(control, static_cast<int>(b.get().toInt()));
      return;
    case ControlKind::Progress:
      if (b.bound()) {
        c.progress = static_cast<int>(b.get().toInt());
        screen_->apply(control, Prop::Progress);
      }
      return;
    default:
      return;
  }
}

void Window::update() {
  for (int c = 1; c <= controlCount(); ++c) update(c);
}

void Window::update(int control) {
  if (!valid(control) || !screen_) return;
  Control& c = ctl(control);
  if (!c.decl.bind.bound()) return;
  switch (c.decl.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
      // Only a changed control is read back. Storing an untouched one would replace the field's
      // value by what its picture shows of it, which may be less than the field holds.
      if (modified(control)) readScreen(control, nullptr);
      return;
    default:
      return;  // the others take their value when the user acts
  }
}

std::string Window::screenText(int control) const {
  // Any number that is not a control's, 0 included, gives the window's caption.
  if (!valid(control)) return caption();
  const Control& c = ctl(control);
  switch (c.decl.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
      return screen_ ? screen_->text(control) : c.shown;
    case ControlKind::Check:
    case ControlKind::Radio:
      return screen_ && screen_->checked(control) ? "1" : "0";
    case ControlKind::Option:
      for (const auto& o : controls_)
        if (o->parent == control && o->decl.kind == ControlKind::Radio && screen_ &&
            screen_->checked(o->number))
          return o->decl.value.empty() ? stripMnemonic(o->decl.text) : o->decl.value;
      return {};
    case ControlKind::DropList:
    case ControlKind::List:
      // The selection is checked against the rows there are now, as 0 stands for none.
      if (c.selected >= 1 && c.selected <= c.rowCount()) return c.firstText(c.selected);
      return {};
    case ControlKind::Sheet: {
      // Finds the current tab by counting only the Tab controls directly in the sheet, so other
      // controls there do not shift the count.
      int index = screen_ ? screen_->currentTab(control) : 1, n = 0;
      for (const auto& t : controls_)
        if (t->parent == control && t->decl.kind == ControlKind::Tab && ++n == index)
          return stripMnemonic(t->text);
      return {};
    }
    case ControlKind::Progress:
      return std::to_string(c.progress);
    default:
      return stripMnemonic(c.text);
  }
}

// ---------------------------------------------------------------------------
// Lists

void Window::setListColumns(int control, std::vector<ListColumn> columns) {
  if (!valid(control)) return;
  ctl(control).columns = std::move(columns);
  if (!screen_) return;
  screen_->setColumns(control);
  // The toolkit moves the arrow with the headings it inserts.
  screen_->setSortMark(control);
}

const std::vector<ListColumn>& Window::listColumns(int control) const {
  static const std::vector<ListColumn> none;
  return valid(control) ? ctl(control).columns : none;
}

void Window::setListRows(int control, std::vector<ListRow> rows) {
  if (!valid(control)) return;
  Control& c = ctl(control);
  c.rows = std::move(rows);
  // A list has either rows of its own or a source, so the source is let go. The values from the
  // declaration belonged to the old rows, and lookups now go by the first cell's text.
  c.values.clear();
  c.source.reset();
  // The selection stays on the same row number where it can and otherwise moves to the last row:
  // row 8 of a list that now has 5 becomes 5, and an empty list gives 0.
  if (c.selected > static_cast<int>(c.rows.size())) c.selected = static_cast<int>(c.rows.size());
  if (screen_) {
    screen_->setRows(control);
    screen_->setSelectedRow(control, c.selected);
  }
}

void Window::setListSource(int control, std::shared_ptr<ListSource> source) {
  if (!valid(control)) return;
  Control& c = ctl(control);
  c.rows.clear();
  c.values.clear();
  c.source = std::move(source);
  // The rows copied by listRows() came from the earlier source, so the next call has to read them
  // again.
  c.sourceRead = false;
  if (c.selected > c.rowCount()) c.selected = c.rowCount();
  if (screen_) {
    screen_->setRows(control);
    screen_->setSelectedRow(control, c.selected);
  }
}

ListSource* Window::listSource(int control) const {
  return valid(control) ? ctl(control).source.get() : nullptr;
}

int Window::listRowCount(int control) const { return valid(control) ? ctl(control).rowCount() : 0; }

const std::vector<ListRow>& Window::listRows(int control) const {
  static const std::vector<ListRow> none;
  if (!valid(control)) return none;
  const Control& c = ctl(control);
  // With a source, the first call copies every row of it and later calls return that copy until
  // sourceRead is cleared. For a long source this is costly; listRowCount() gives the count
  // without copying.
  if (c.source && !c.sourceRead) {
    c.rows.clear();
    for (int n = 1, count = c.source->rowCount(); n <= count; ++n)
      c.rows.push_back(c.source->row(n));
    c.sourceRead = true;
  }
  return c.rows;
}

int Window::selectedRow(int control) const { return valid(control) ? ctl(control).selected : 0; }

void Window::setSelectedRow(int control, int row) {
  if (!valid(control)) return;
  Control& c = ctl(control);
  // A row out of range clears the selection and is not moved to the nearest row.
  if (row < 0 || row > c.rowCount()) row = 0;
  c.selected = row;
  if (screen_) screen_->setSelectedRow(control, row);
}

int Window::headerColumn(int control) const {
  return valid(control) ? ctl(control).headerColumn : 0;
}

void Window::setSortMark(int control, int column, bool descending) {
  if (!valid(control) || ctl(control).decl.kind != ControlKind::List) return;
  // Column 0 or less means no mark, and the direction is then kept false, so an unmarked list
  // always reads as {0, false}.
  ctl(control).sortMark = {std::max(0, column), column > 0 && descending};
  if (screen_) screen_->setSortMark(control);
}

std::pair<int, bool> Window::sortMark(int control) const {
  return valid(control) ? ctl(control).sortMark : std::pair<int, bool>{0, false};
}

// ---------------------------------------------------------------------------
// Cell editor

bool Window::openCellEditor(int list, int row, int column, const std::string& text,
                            const std::string& picture) {
  if (!valid(list) || kind(list) != ControlKind::List || !screen_) return false;
  const Control& c = ctl(list);
  // A list without declared columns still has one to edit, column 1.
  const int columns = std::max(1, static_cast<int>(c.columns.size()));
  if (row < 1 || row > c.rowCount() || column < 1 || column > columns) return false;
  if (isHidden(list) || isDisabled(list)) return false;
  // An editor open in another list is closed without its text being stored here; within the same
  // list the new cell simply takes over.
  if (editor_.list && editor_.list != list) closeCellEditor();
  // The list must hold the focus before its editor opens. If it cannot be selected, nothing is
  // opened.
  if (focus_ != list && !select(list)) return false;
  editor_ = {list, row, column, picture};
  auto p = Picture::parse(picture);
  // A picture that parses decides the side by whether it is numeric; otherwise the column's
  // alignment does. The size check is needed because column 1 is allowed in a list with no
  // columns.
  bool right =
      p ? p->isNumeric()
        : column <= static_cast<int>(c.columns.size()) && c.columns[column - 1].align == 'R';
  screen_->openCellEditor(list, row, column, text, right);
  return true;
}

void Window::closeCellEditor() {
  if (!editor_.list) return;
  // Cleared before the screen closes its control, so that a loss of focus during the closing finds
  // no editor open and leaveCellEditor() posts nothing.
  editor_ = {};
  if (screen_) screen_->closeCellEditor();
}

std::string Window::cellEditorText() const {
  return editor_.list && screen_ ? screen_->cellEditorText() : std::string();
}

void Window::setCellEditorText(const std::string& text) {
  if (editor_.list && screen_) screen_->setCellEditorText(text);
}

// Reads the typed text through the editor's picture; with no picture the text itself is the value.
// On false, out is left untouched, and error is filled only when the text does not fit the
// picture, not when no editor is open. Either pointer may be null.
bool Window::cellEditorValue(Value* out, std::string* error) const {
  if (!editor_.list) return false;
  std::string typed = cellEditorText();
  if (editor_.picture.empty()) {
    if (out) *out = Value(typed);
    return true;
  }
  Deformatted d = deformat(typed, editor_.picture);
  if (!d) {
    if (error) *error = d.error;
    return false;
  }
  if (out) *out = d.value;
  return true;
}

Window::Rect Window::cellEditorGeometry() const {
  return editor_.list && screen_ ? screen_->cellEditorGeometry() : Rect{};
}

void Window::leaveCellEditor(int to) {
  // Only posts the event, and only when the focus goes somewhere other than the list being edited.
  // The editor stays open until closeCellEditor() is called.
  if (editor_.list && to != editor_.list) post(EventEditLostFocus, editor_.list);
}

int Window::visibleRows(int control) const {
  // Never less than 1, even before the window is open, so a caller that moves by this many rows
  // always advances.
  return screen_ && valid(control) ? std::max(1, screen_->visibleRows(control)) : 1;
}

// ---------------------------------------------------------------------------
// Images and screen

bool Window::setImageFile(int control, const std::string& path) {
  if (!valid(control)) return false;
  // The path is kept as the control's text even when there is no screen to load it; the result is
  // then false.
  ctl(control).text = path;
  if (!screen_) return false;
  return screen_->setImageFile(control, path);
}

bool Window::setImageData(int control, const std::string& bytes) {
  // Unlike a file's path, the bytes are not kept in the model, so this works only on an open
  // window.
  if (!valid(control) || !screen_) return false;
  return screen_->setImageData(control, bytes);
}

std::pair<int, int> Window::imageSize(int control) const {
  if (!valid(control) || !screen_) return {0, 0};
  return screen_->imageSize(control);
}

Window::Rect Window::geometry(int control) const {
  if (!screen_) return {};
  return screen_->geometry(control);
}

bool Window::screenshot(const std::string& path) const {
  return screen_ ? screen_->grab(path) : false;
}

// Before the window is open these fixed sizes stand in for the screen's own; they are not zero, so
// they can be divided by.
double Window::dluX() const { return screen_ ? screen_->dluX() : 1.5; }
double Window::dluY() const { return screen_ ? screen_->dluY() : 1.625; }

}  // namespace rt
