#include "runtime/window.h"

#include <algorithm>

#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/screen.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"

namespace rt {

namespace {

WindowObserver*& observerSlot() {
  static WindowObserver* o = nullptr;
  return o;
}

std::vector<Window*>& runningStack() {
  static std::vector<Window*> s;
  return s;
}

bool entryLike(ControlKind k) {
  return k == ControlKind::Entry || k == ControlKind::Text || k == ControlKind::Spin ||
         k == ControlKind::Combo || k == ControlKind::DropCombo;
}

bool focusableKind(ControlKind k) {
  switch (k) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropCombo:
    case ControlKind::DropList:
    case ControlKind::List:
    case ControlKind::Button:
    case ControlKind::Check:
    case ControlKind::Radio:
      return true;
    default:
      return false;
  }
}

std::string stripMnemonic(std::string_view s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&') {
      if (i + 1 < s.size() && s[i + 1] == '&') out += '&', ++i;
      continue;
    }
    out += s[i];
  }
  return out;
}

std::vector<std::string> splitBar(std::string_view s) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    std::size_t bar = s.find('|', start);
    parts.emplace_back(s.substr(start, bar == std::string_view::npos ? bar : bar - start));
    if (bar == std::string_view::npos) break;
    start = bar + 1;
  }
  return parts;
}

// A picture for a bound field declared without one, so that typed numbers
// and dates are read as such.
std::string defaultPicture(const Field* f) {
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

// The keys a cell editor gives to the program.
bool editorKey(int keyCode) {
  switch (keyCode) {
    case KeyEnter:
    case KeyEsc:
    case KeyTab:
    case KeyShift + KeyTab:
    case KeyUp:
    case KeyDown:
      return true;
    default:
      return false;
  }
}

const char* const kBadValue = "Valor no válido";

// What a control that takes only numbers above zero accepts.
bool aboveZero(const Value& v) { return v.toDecimal() > Decimal(); }

bool sameValueText(const Value& a, const std::string& b) {
  if (a.isText()) return compareText(a.text(), b) == 0;
  auto d = Decimal::parse(b);
  return d ? a.toDecimal() == *d : false;
}

}  // namespace

// ---------------------------------------------------------------------------

struct Window::Control {
  ControlDecl decl;
  int number = 0;
  int parent = 0;
  int prompt = 0;
  int owner = 0;  // a prompt: the control it labels
  std::string text;
  std::int64_t color = -1;
  std::int64_t fontColor = -1;
  std::string fontName;
  int fontSize = 0;
  int fontStyle = 0;
  std::string icon, tip, msg;
  int x = 0, y = 0, w = 0, h = 0;
  bool readOnly = false, disabled = false, hidden = false, trn = false, required = false;
  bool skip = false, touched = false, isDefault = false;
  int low = 0, high = 0;
  std::string step;
  int progress = 0;
  std::vector<int> alerts;
  std::string shown;        // what display() last put on screen
  std::string rejectError;  // why the last value was refused
  std::vector<ListColumn> columns;
  mutable std::vector<ListRow> rows;  // a source's: all read by listRows()
  std::vector<std::string> values;    // fixed choices: the value of each row
  std::shared_ptr<ListSource> source;
  mutable bool sourceRead = false;
  int selected = 0;

  int rowCount() const { return source ? source->rowCount() : static_cast<int>(rows.size()); }
  // The text of row n (1-based) that a choice of it gives: its first
  // cell's, or what the source says.
  std::string firstText(int n) const {
    if (source) return source->value(n);
    const ListRow& r = rows[static_cast<std::size_t>(n - 1)];
    return r.empty() ? std::string() : r[0].text;
  }
  int headerColumn = 0;                     // the heading clicked last
  std::pair<int, bool> sortMark{0, false};  // the heading with the sort arrow, descending
  std::vector<std::pair<std::string, Value>> other;
};

// ---------------------------------------------------------------------------
// Observer and stack

WindowObserver* setWindowObserver(WindowObserver* observer) {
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
  procedure_ = decl_.procedure;
  caption_ = decl_.caption;
  color_ = decl_.color;
  build();
}

Window::~Window() {
  auto& s = runningStack();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
}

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
      c->prompt = c->number - 1;
      controls_[c->prompt - 1]->owner = c->number;
    }
    controls_.push_back(std::move(c));
  }
  for (auto& c : controls_) {
    const ControlDecl& d = c->decl;
    if (!d.parent.empty()) {
      int p = control(d.parent);
      // Containers come before what they hold.
      if (p > 0 && p < c->number) c->parent = p;
    }
    c->text = d.text;
    c->tip = d.tip;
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
      auto parts = splitBar(d.from);
      for (std::size_t i = 0; i < parts.size(); ++i) {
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

Window::Control& Window::ctl(int control) { return *controls_.at(control - 1); }
const Window::Control& Window::ctl(int control) const { return *controls_.at(control - 1); }

int Window::control(std::string_view id) const {
  for (const auto& c : controls_)
    if (equalsIgnoreCase(c->decl.id, id)) return c->number;
  return 0;
}

const std::string& Window::controlId(int control) const {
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

bool Window::isHidden(int control) const {
  for (int c = control; valid(c); c = ctl(c).parent) {
    if (ctl(c).hidden) return true;
    if (ctl(c).owner && ctl(ctl(c).owner).hidden) return true;
  }
  return false;
}

bool Window::isDisabled(int control) const {
  for (int c = control; valid(c); c = ctl(c).parent) {
    if (ctl(c).disabled) return true;
    if (ctl(c).owner && ctl(ctl(c).owner).disabled) return true;
  }
  return false;
}

std::string Window::pictureOf(int control) const {
  const Control& c = ctl(control);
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
  if (screen_) return;
  screen_ = makeScreen(*this);
  screen_->build();
  display();
  screen_->show();
}

bool Window::isOpen() const { return screen_ != nullptr; }

void Window::run() {
  if (running_) return;
  WindowObserver* obs = windowObserver();
  if (obs && obs->aborting()) return;
  open();
  screen_->show();
  running_ = true;
  ending_ = false;
  opened_ = false;
  runningStack().push_back(this);
  if (obs) obs->opened(*this);
  post(EventOpenWindow);
  while (!ending_) {
    obs = windowObserver();
    if (obs && obs->aborting()) break;
    if (queueHead_ < queue_.size()) {
      Item item = std::move(queue_[queueHead_++]);
      if (queueHead_ == queue_.size()) {
        queue_.clear();
        queueHead_ = 0;
      }
      process(item);
      continue;
    }
    if (acceptAll_) {
      stepAcceptAll();
      continue;
    }
    beginUserStep();
    if (obs && active() == this) {
      // The observer sees the window as the toolkit has drawn it.
      screen_->flush();
      if (queueHead_ < queue_.size() || ending_) continue;
      if (obs->idle(*this)) continue;
    }
    if (timerHeld_) {
      timerHeld_ = false;
      post(EventTimer);
      continue;
    }
    screen_->waitForInput(obs ? 20 : -1);
  }
  running_ = false;
  acceptAll_ = 0;
  closeCellEditor();
  queue_.clear();
  queueHead_ = 0;
  timerPending_ = timerHeld_ = false;
  auto& s = runningStack();
  s.erase(std::remove(s.begin(), s.end(), this), s.end());
  if (s.empty()) endUserSteps();
  screen_->setTimer(0);
  screen_->hide();
  if (Window* under = active()) under->focusReturned();
  if (WindowObserver* o = windowObserver()) o->closed(*this);
}

void Window::close() { post(EventCloseWindow); }

void Window::wake() {
  if (screen_) screen_->wake();
}

// ---------------------------------------------------------------------------
// Events

bool Window::takeEvent(const Event& e) { return handler_ ? handler_(*this, e) : false; }

void Window::post(int event, int control) {
  Item item;
  item.kind = Item::Post;
  item.e.event = event;
  item.e.control = control;
  queue_.push_back(std::move(item));
  wake();
}

void Window::pressKey(int keyCode, std::string character) {
  Item item;
  item.kind = Item::Key;
  item.e.keyCode = keyCode;
  item.character = std::move(character);
  queue_.push_back(std::move(item));
  wake();
}

void Window::process(const Item& item) {
  switch (item.kind) {
    case Item::Post:
      if (item.e.event == EventTimer) timerPending_ = false;
      if (item.e.event == EventSized) sizedPending_ = false;
      dispatch(item.e);
      break;
    case Item::Key:
      processKey(item.e.keyCode, item.character);
      break;
    case Item::Refocus:
      if (item.e.control == focus_) arrive(focus_, FocusReason::Refused);
      break;
  }
}

bool Window::dispatch(const Event& e) {
  Event saved = current_;
  current_ = e;
  if (current_.keyCode == 0) current_.keyCode = keyCode_;
  bool taken = takeEvent(current_);
  if (WindowObserver* o = windowObserver()) o->event(*this, current_);
  switch (e.event) {
    case EventOpenWindow:
      opened_ = true;
      if (!focus_ && !ending_) {
        int f = nextFocusable(0);
        if (f) select(f, FocusReason::Opening);
      }
      break;
    case EventCloseWindow:
    case EventCloseDown:
      if (!taken) ending_ = true;
      break;
    case EventRejected:
      if (!taken && valid(e.control)) {
        std::string why = ctl(e.control).rejectError;
        message(why.empty() ? std::string(kBadValue) : why, caption(), MessageIcon::Exclamation);
      }
      break;
    default:
      break;
  }
  current_ = saved;
  return taken;
}

void Window::alert(int control, int keyCode) {
  if (control != 0 && !valid(control)) return;
  std::vector<int>& a = control == 0 ? windowAlerts_ : ctl(control).alerts;
  if (std::find(a.begin(), a.end(), keyCode) == a.end()) a.push_back(keyCode);
}

void Window::alertRange(int control, int firstKey, int lastKey) {
  for (int k = firstKey; k <= lastKey; ++k) alert(control, k);
}

void Window::removeAlert(int control, int keyCode) {
  if (control != 0 && !valid(control)) return;
  std::vector<int>& a = control == 0 ? windowAlerts_ : ctl(control).alerts;
  a.erase(std::remove(a.begin(), a.end(), keyCode), a.end());
}

bool Window::alerted(int control, int keyCode) const {
  if (control != 0 && !valid(control)) return false;
  const std::vector<int>& a = control == 0 ? windowAlerts_ : ctl(control).alerts;
  return std::find(a.begin(), a.end(), keyCode) != a.end();
}

int Window::defaultButton() const {
  for (const auto& c : controls_)
    if (c->decl.kind == ControlKind::Button && c->isDefault && !isHidden(c->number) &&
        !isDisabled(c->number))
      return c->number;
  return 0;
}

// A key typed on screen: returns true when the runtime took it (the widget
// then does not see it).
bool Window::screenKey(int keyCode, const std::string& character) {
  if (!running_) return false;
  if (editor_.list) {
    // The editor types the rest itself.
    if (!editorKey(keyCode)) return false;
    keyCode_ = keyCode;
    keyChar_.clear();
    Item item;
    item.kind = Item::Post;
    item.e = {EventEditKey, editor_.list, keyCode};
    queue_.push_back(std::move(item));
    wake();
    return true;
  }
  int f = focus_;
  if ((f && alerted(f, keyCode)) || alerted(0, keyCode)) {
    keyCode_ = keyCode;
    keyChar_ = character;
    Item item;
    item.kind = Item::Post;
    item.e = {EventAlertKey, f, keyCode};
    queue_.push_back(std::move(item));
    wake();
    return true;
  }
  ControlKind k = valid(f) ? kind(f) : ControlKind::String;
  // Tab follows the window's own order, not the toolkit's.
  if (keyCode == KeyTab || keyCode == KeyBacktab ||
      (keyCode == KeyEnter && k != ControlKind::Text)) {
    pressKey(keyCode);
    return true;
  }
  if (keyCode == KeyEsc) {
    keyCode_ = keyCode;
    post(EventCloseWindow);
    return true;
  }
  if (k == ControlKind::List && (ctl(f).decl.flags & FlagImmediate)) {
    int rows = ctl(f).rowCount();
    int sel = ctl(f).selected;
    int ev = 0;
    int vk = keyCode & ~KeyCtrl;
    if (vk == KeyPageUp)
      ev = EventPageUp;
    else if (vk == KeyPageDown)
      ev = EventPageDown;
    else if (vk == KeyHome)
      ev = EventScrollTop;
    else if (vk == KeyEnd)
      ev = EventScrollBottom;
    else if (vk == KeyUp && sel <= 1)
      ev = EventScrollUp;
    else if (vk == KeyDown && sel >= rows)
      ev = EventScrollDown;
    if (ev) {
      keyCode_ = keyCode;
      post(ev, f);
      return true;
    }
  }
  return false;
}

void Window::processKey(int keyCode, const std::string& character) {
  keyCode_ = keyCode;
  keyChar_ = character;
  if (keyChar_.empty()) keyChar_ = characterOfKey(keyCode);
  if (editor_.list) {
    if (editorKey(keyCode)) {
      keyChar_.clear();
      dispatch({EventEditKey, editor_.list, keyCode});
    } else if (keyCode == KeyBackspace) {
      screen_->cellEditorBackspace();
    } else if (!keyChar_.empty()) {
      screen_->cellEditorInsert(keyChar_);
    }
    return;
  }
  int f = focus_;
  if ((f && alerted(f, keyCode)) || alerted(0, keyCode)) {
    dispatch({EventAlertKey, f, keyCode});
    return;
  }
  ControlKind k = valid(f) ? kind(f) : ControlKind::String;
  switch (keyCode) {
    case KeyTab:
    case KeyBacktab: {
      int next = nextFocusable(f, keyCode != KeyTab);
      if (next && next != f) select(next, FocusReason::Keyboard);
      return;
    }
    case KeyShiftAlone:
      return;
    case KeyEsc:
      dispatch({EventCloseWindow, 0, keyCode});
      return;
    default:
      break;
  }
  if (keyCode == KeyShiftEnter && k == ControlKind::Text) {
    if (!ctl(f).readOnly) screen_->insertText(f, "\n");
    return;
  }
  if (keyCode == KeyEnter) {
    if (k == ControlKind::Text) {
      if (!ctl(f).readOnly) screen_->insertText(f, "\n");
      return;
    }
    if (k == ControlKind::Button) {
      click(f);
      return;
    }
    if (f && !complete(f, false)) return;
    if (int b = defaultButton()) post(EventAccepted, b);
    return;
  }
  if (keyCode == KeySpace && (k == ControlKind::Button || k == ControlKind::Check)) {
    click(f);
    return;
  }
  if (k == ControlKind::List) {
    int rows = ctl(f).rowCount();
    int sel = ctl(f).selected;
    bool imm = ctl(f).decl.flags & FlagImmediate;
    int vk = keyCode & ~KeyCtrl;
    if (imm) {
      int ev = 0;
      if (vk == KeyPageUp)
        ev = EventPageUp;
      else if (vk == KeyPageDown)
        ev = EventPageDown;
      else if (vk == KeyHome)
        ev = EventScrollTop;
      else if (vk == KeyEnd)
        ev = EventScrollBottom;
      else if (vk == KeyUp && sel <= 1)
        ev = EventScrollUp;
      else if (vk == KeyDown && sel >= rows)
        ev = EventScrollDown;
      if (ev) {
        dispatch({ev, f, keyCode});
        return;
      }
    }
    int target = sel;
    if (vk == KeyUp) target = std::max(1, sel - 1);
    if (vk == KeyDown) target = std::min(rows, sel + 1);
    if (vk == KeyHome || vk == KeyPageUp) target = rows ? 1 : 0;
    if (vk == KeyEnd || vk == KeyPageDown) target = rows;
    if (target != sel && target > 0) choose(f, target);
    return;
  }
  if (entryLike(k) && !ctl(f).readOnly) {
    if (keyCode == KeyBackspace) {
      screen_->backspace(f);
    } else if (!keyChar_.empty()) {
      screen_->insertText(f, keyChar_);
    }
  }
}

// ---------------------------------------------------------------------------
// Focus and completion

bool Window::modified(int control) const {
  const Control& c = ctl(control);
  if (!entryLike(c.decl.kind) || !screen_) return false;
  if (c.touched) return true;
  return screen_->text(control) != c.shown;
}

bool Window::keepsWholeText(int control) const {
  return control == focus_ && selectsWholeText(focusReason_) && !modified(control);
}

bool Window::readScreen(int control, std::string* error) {
  Control& c = ctl(control);
  std::string typed = screen_->text(control);
  if (c.decl.flags & FlagUpper) typed = toUpper(typed);
  std::string pic = pictureOf(control);
  Value v;
  if (pic.empty()) {
    Field* f = c.decl.bind.field();
    if (f && (f->type() == FieldType::Real || f->type() == FieldType::SReal)) {
      std::string_view t = clipRight(typed);
      while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
      auto d = t.empty() ? std::optional<Decimal>(Decimal()) : Decimal::parse(t);
      if (!d) {
        if (error) *error = "Número no válido";
        return false;
      }
      v = Value(*d);
    } else if (c.decl.kind == ControlKind::Text && holdsControl(typed, true)) {
      // A text box keeps its line breaks and tabs; any other control
      // character would reach the reports and files made of its text.
      if (error) *error = "Valor no válido";
      return false;
    } else {
      v = Value(typed);
    }
  } else {
    Deformatted d = deformat(typed, pic);
    if (!d) {
      if (error) *error = d.error;
      return false;
    }
    v = d.value;
  }
  if ((c.decl.flags & FlagPositive) && !aboveZero(v)) {
    if (error) *error = kBadValue;
    return false;
  }
  if (c.decl.bind.bound()) {
    if (!c.decl.bind.set(v)) {
      if (error) *error = "El número no cabe en el campo";
      return false;
    }
    v = c.decl.bind.get();
  }
  c.touched = false;
  c.shown = formatValue(control, v);
  screen_->setText(control, c.shown);
  return true;
}

bool Window::pressButton(int control) {
  if (!valid(control)) return false;
  // A click that moved the focus has completed the control it left; an
  // access key or Enter leaves it where it is.
  const bool leaves =
      std::find(leavesUnread_.begin(), leavesUnread_.end(), control) != leavesUnread_.end();
  if (!leaves && (refusing() || (focus_ && focus_ != control && !complete(focus_, false))))
    return false;
  post(EventAccepted, control);
  return true;
}

void Window::leavesUnread(int control) {
  if (valid(control) &&
      std::find(leavesUnread_.begin(), leavesUnread_.end(), control) == leavesUnread_.end())
    leavesUnread_.push_back(control);
}

bool Window::refusing() const {
  for (std::size_t i = queueHead_; i < queue_.size(); ++i)
    if (queue_[i].kind == Item::Refocus) return true;
  return false;
}

bool Window::complete(int control, bool force) {
  if (!valid(control) || !entryLike(kind(control)) || !screen_) return true;
  if (!force && !modified(control)) return true;
  Control& c = ctl(control);
  std::string error;
  if (!readScreen(control, &error)) {
    c.rejectError = error;
    post(EventRejected, control);
    Item item;
    item.kind = Item::Refocus;
    item.e.control = control;
    queue_.push_back(std::move(item));
    return false;
  }
  post(EventAccepted, control);
  return true;
}

int Window::nextFocusable(int from, bool backwards) const {
  int n = controlCount();
  if (n == 0) return 0;
  int start = valid(from) ? from : (backwards ? 1 : n);
  for (int i = 1; i <= n; ++i) {
    int c = backwards ? ((start - 1 - i) % n + n) % n + 1 : (start - 1 + i) % n + 1;
    const Control& k = ctl(c);
    if (!focusableKind(k.decl.kind) || k.skip || isHidden(c) || isDisabled(c)) continue;
    if (screen_ && !screen_->shown(c)) continue;
    if (k.decl.kind == ControlKind::Radio) {
      // Tab reaches an option through its chosen radio (the first when none).
      int opt = k.parent;
      bool anyChecked = false;
      int first = 0;
      for (const auto& o : controls_) {
        if (o->parent != opt || o->decl.kind != ControlKind::Radio) continue;
        if (!first) first = o->number;
        if (screen_ && screen_->checked(o->number)) anyChecked = true;
      }
      bool checked = screen_ && screen_->checked(c);
      if (anyChecked ? !checked : c != first) continue;
    }
    return c;
  }
  return 0;
}

bool Window::select(int control, FocusReason why) {
  if (!valid(control)) return false;
  ControlKind k = kind(control);
  if (k == ControlKind::Tab) {
    int sheet = parentOf(control);
    if (screen_ && sheet) {
      int index = 0;
      for (const auto& c : controls_)
        if (c->parent == sheet && c->decl.kind == ControlKind::Tab) {
          ++index;
          if (c->number == control) break;
        }
      screen_->setCurrentTab(sheet, index);
    }
    return true;
  }
  if (!focusableKind(k)) {
    // A container: its first control that takes the focus.
    for (const auto& c : controls_) {
      int p = c->parent;
      while (p && p != control) p = ctl(p).parent;
      if (p == control && focusableKind(c->decl.kind) && !isHidden(c->number) &&
          !isDisabled(c->number))
        return select(c->number, why);
    }
    return false;
  }
  if (isHidden(control) || isDisabled(control)) return false;
  if (control != focus_ && focus_ && !complete(focus_, false)) return false;
  leaveCellEditor(control);
  selectedInHandler_ = control;
  arrive(control, why);
  post(EventSelected, control);
  return true;
}

// Focus moved on screen by the user (a click, an access key).
void Window::screenFocus(int control, FocusReason why) {
  if (!running_ || control == focus_ || !valid(control)) return;
  if (focus_ && !complete(focus_, false)) return;  // refocused when processed
  focus_ = control;
  focusReason_ = why;
  if (screen_ && selectsWholeText(why)) screen_->selectWholeText(control);
  post(EventSelected, control);
}

void Window::arrive(int control, FocusReason why) {
  focus_ = control;
  focusReason_ = why;
  if (screen_) screen_->focus(control, why);
}

void Window::focusReturned() {
  if (running_ && valid(focus_) && !isHidden(focus_) && !isDisabled(focus_))
    arrive(focus_, FocusReason::Returned);
}

// ---------------------------------------------------------------------------
// Accept-all

void Window::acceptAll() {
  acceptAll_ = 1;
  wake();
}

void Window::endAcceptAll() { acceptAll_ = 0; }

void Window::stepAcceptAll() {
  int c = acceptAll_;
  while (valid(c) && !ctl(c).decl.bind.bound()) ++c;
  if (!valid(c)) {
    endAcceptAll();
    post(EventCompleted);
    return;
  }
  acceptAll_ = c + 1;
  Control& k = ctl(c);
  bool active = !isHidden(c) && !isDisabled(c);
  if (entryLike(k.decl.kind) && modified(c)) {
    std::string error;
    if (!readScreen(c, &error)) {
      endAcceptAll();
      k.rejectError = error;
      if (focus_ != c) {
        arrive(c, FocusReason::Refused);
        post(EventSelected, c);
      }
      post(EventRejected, c);
      return;
    }
  }
  if ((k.decl.flags & FlagPositive) && active && !aboveZero(k.decl.bind.get())) {
    endAcceptAll();
    k.rejectError = kBadValue;
    if (focus_ != c) {
      arrive(c, FocusReason::Refused);
      post(EventSelected, c);
    }
    post(EventRejected, c);
    return;
  }
  if (k.required && active && k.decl.bind.isBlank()) {
    endAcceptAll();
    if (focus_ != c) {
      arrive(c, FocusReason::Refused);
      post(EventSelected, c);
    }
    return;
  }
  selectedInHandler_ = 0;
  dispatch({EventAccepted, c, 0});
  if (selectedInHandler_ == c || ending_) endAcceptAll();
}

// ---------------------------------------------------------------------------
// Properties

Value Window::prop(int control, Prop p) const {
  if (control == 0) {
    switch (p) {
      case Prop::Text:
        return Value(caption_);
      case Prop::Color:
        return Value(static_cast<long long>(color_));
      case Prop::Timer:
        return Value(timer_);
      case Prop::AcceptAll:
        return Value(acceptAllActive() ? 1 : 0);
      case Prop::Iconize:
        return Value(screen_ && screen_->minimized() ? 1 : 0);
      case Prop::Maximize:
        return Value(screen_ && screen_->maximized() ? 1 : 0);
      case Prop::Active:
        return Value(screen_ && screen_->activeWindow() ? 1 : 0);
      case Prop::Width:
        return Value(screen_ ? screen_->windowSize().first : decl_.width);
      case Prop::Height:
        return Value(screen_ ? screen_->windowSize().second : decl_.height);
      case Prop::Icon:
        return Value(decl_.icon);
      case Prop::FontName:
        return Value(decl_.fontName);
      case Prop::FontSize:
        return Value(decl_.fontSize);
      default:
        break;
    }
    return {};
  }
  if (!valid(control)) return {};
  const Control& c = ctl(control);
  switch (p) {
    case Prop::Text:
      if (entryLike(c.decl.kind) && screen_) return Value(screen_->text(control));
      return Value(c.text);
    case Prop::Color:
      return Value(static_cast<long long>(c.color));
    case Prop::FontColor:
      return Value(static_cast<long long>(c.fontColor));
    case Prop::FontName:
      return Value(c.fontName.empty() ? decl_.fontName : c.fontName);
    case Prop::FontSize:
      return Value(c.fontSize ? c.fontSize : decl_.fontSize);
    case Prop::FontStyle:
      return Value(c.fontStyle ? c.fontStyle : 400);
    case Prop::Icon:
      return Value(c.icon);
    case Prop::Tip:
      return Value(c.tip);
    case Prop::Msg:
      return Value(c.msg);
    case Prop::Xpos:
      return Value(c.x);
    case Prop::Ypos:
      return Value(c.y);
    case Prop::Width:
      if (c.w || !screen_) return Value(c.w);
      return Value(static_cast<int>(geometry(control).width / dluX() + 0.5));
    case Prop::Height:
      if (c.h || !screen_) return Value(c.h);
      return Value(static_cast<int>(geometry(control).height / dluY() + 0.5));
    case Prop::ReadOnly:
      return Value(c.readOnly ? 1 : 0);
    case Prop::Disable:
      return Value(c.disabled ? 1 : 0);
    case Prop::Hide:
      return Value(c.hidden ? 1 : 0);
    case Prop::Trn:
      return Value(c.trn ? 1 : 0);
    case Prop::Required:
      return Value(c.required ? 1 : 0);
    case Prop::Skip:
      return Value(c.skip ? 1 : 0);
    case Prop::Touched:
      return Value(c.touched ? 1 : 0);
    case Prop::Default:
      return Value(c.isDefault ? 1 : 0);
    case Prop::Type:
      return Value(static_cast<int>(c.decl.kind));
    case Prop::Selected:
      switch (c.decl.kind) {
        case ControlKind::Sheet:
          return Value(screen_ ? screen_->currentTab(control) : 1);
        case ControlKind::Option: {
          int index = 0;
          for (const auto& o : controls_)
            if (o->parent == control && o->decl.kind == ControlKind::Radio) {
              ++index;
              if (screen_ && screen_->checked(o->number)) return Value(index);
            }
          return Value(0);
        }
        default:
          return Value(c.selected);
      }
    case Prop::Items:
      return Value(c.rowCount());
    case Prop::RangeLow:
      return Value(c.low);
    case Prop::RangeHigh:
      return Value(c.high);
    case Prop::Step:
      return Value(c.step.empty() ? std::string("1") : c.step);
    case Prop::Progress:
      return Value(c.progress);
    default:
      break;
  }
  return {};
}

void Window::setProp(int control, Prop p, const Value& v) {
  if (control == 0) {
    switch (p) {
      case Prop::Text:
        caption_ = v.toText();
        break;
      case Prop::Color:
        color_ = v.toInt();
        break;
      case Prop::Timer:
        timer_ = static_cast<int>(std::max(0LL, v.toInt()));
        break;
      case Prop::Icon:
        decl_.icon = v.toText();
        break;
      default:
        break;
    }
    if (screen_) screen_->applyWindow(p, v);
    return;
  }
  if (!valid(control)) return;
  Control& c = ctl(control);
  bool on = v.truthy();
  switch (p) {
    case Prop::Text:
      if (entryLike(c.decl.kind)) {
        if (!screen_) return;
        const bool whole = keepsWholeText(control);
        screen_->setText(control, v.toText());
        if (whole) screen_->selectWholeText(control);
        return;
      }
      c.text = v.toText();
      break;
    case Prop::Color:
      c.color = v.toInt();
      break;
    case Prop::FontColor:
      c.fontColor = v.toInt();
      break;
    case Prop::FontName:
      c.fontName = v.toText();
      break;
    case Prop::FontSize:
      c.fontSize = static_cast<int>(v.toInt());
      break;
    case Prop::FontStyle:
      c.fontStyle = static_cast<int>(v.toInt());
      break;
    case Prop::Icon:
      c.icon = v.toText();
      break;
    case Prop::Tip:
      c.tip = v.toText();
      break;
    case Prop::Msg:
      c.msg = v.toText();
      break;
    case Prop::Xpos:
      c.x = static_cast<int>(v.toInt());
      break;
    case Prop::Ypos:
      c.y = static_cast<int>(v.toInt());
      break;
    case Prop::Width:
      c.w = static_cast<int>(v.toInt());
      break;
    case Prop::Height:
      c.h = static_cast<int>(v.toInt());
      break;
    case Prop::ReadOnly:
      c.readOnly = on;
      break;
    case Prop::Disable:
      c.disabled = on;
      break;
    case Prop::Hide:
      c.hidden = on;
      break;
    case Prop::Trn:
      c.trn = on;
      break;
    case Prop::Required:
      c.required = on;
      return;
    case Prop::Skip:
      c.skip = on;
      break;
    case Prop::Touched:
      c.touched = on;
      return;
    case Prop::Default:
      c.isDefault = on;
      break;
    case Prop::Selected:
      if (c.decl.kind == ControlKind::Sheet) {
        if (screen_) screen_->setCurrentTab(control, static_cast<int>(v.toInt()));
      } else if (c.decl.kind == ControlKind::Option) {
        int index = 0;
        for (const auto& o : controls_)
          if (o->parent == control && o->decl.kind == ControlKind::Radio && ++index == v.toInt() &&
              screen_)
            screen_->setChecked(o->number, true);
      } else {
        setSelectedRow(control, static_cast<int>(v.toInt()));
      }
      return;
    case Prop::RangeLow:
      c.low = static_cast<int>(v.toInt());
      break;
    case Prop::RangeHigh:
      c.high = static_cast<int>(v.toInt());
      break;
    case Prop::Step:
      c.step = v.toText();
      break;
    case Prop::Progress:
      c.progress = static_cast<int>(v.toInt());
      break;
    case Prop::Type:
    case Prop::Items:
      return;
    default:
      return;
  }
  // Focus leaves a control that can no longer hold it.
  if ((p == Prop::Hide || p == Prop::Disable) && on && focus_ && running_ &&
      (isHidden(focus_) || isDisabled(focus_)))
    focus_ = 0;
  if (screen_) {
    screen_->apply(control, p);
    if (c.prompt && (p == Prop::Hide || p == Prop::Disable)) screen_->apply(c.prompt, p);
  }
}

Value Window::prop(int control, std::string_view name) const {
  Prop p = propFromName(name);
  if (p != Prop::Other) return prop(control, p);
  if (control != 0 && !valid(control)) return {};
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
  display(control);
}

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
        c.touched = false;
        screen_->setText(control, c.shown);
        if (c.decl.kind == ControlKind::DropCombo || c.decl.kind == ControlKind::Combo) {
          // The row that holds the value, when one does.
          int found = c.source ? c.source->find(b.get()) : 0;
          for (std::size_t i = 0; !c.source && i < c.rows.size() && !found; ++i) {
            const std::string& v = c.values.empty()
                                       ? (c.rows[i].empty() ? std::string() : c.rows[i][0].text)
                                       : c.values[i];
            if (compareText(v, c.shown) == 0) found = static_cast<int>(i) + 1;
          }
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
          std::string rv = o->decl.value.empty() ? stripMnemonic(o->decl.text) : o->decl.value;
          screen_->setChecked(o->number, sameValueText(v, rv));
        }
      }
      return;
    case ControlKind::DropList:
      if (b.bound()) {
        Value v = b.get();
        int found = c.source ? c.source->find(v) : 0;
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
      if (modified(control)) readScreen(control, nullptr);
      return;
    default:
      return;  // the others take their value when the user acts
  }
}

std::string Window::screenText(int control) const {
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
      if (c.selected >= 1 && c.selected <= c.rowCount()) return c.firstText(c.selected);
      return {};
    case ControlKind::Sheet: {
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
// What the user does on screen

void Window::screenClick(int control) {
  if (!running_ || !valid(control)) return;
  keyCode_ = KeyMouseLeft;
  pressButton(control);
}

void Window::screenToggled(int control) {
  if (!running_ || !valid(control) || !screen_) return;
  Control& c = ctl(control);
  if (c.decl.kind == ControlKind::Check) {
    bool on = screen_->checked(control);
    if (c.decl.bind.bound()) {
      if (c.decl.value.empty()) {
        c.decl.bind.set(Value(on ? 1 : 0));
      } else {
        auto parts = splitBar(c.decl.value);
        c.decl.bind.set(Value(on ? parts[0] : (parts.size() > 1 ? parts[1] : std::string())));
      }
    }
    post(EventAccepted, control);
  } else if (c.decl.kind == ControlKind::Radio && c.parent) {
    if (!screen_->checked(control)) return;
    Control& opt = ctl(c.parent);
    std::string rv = c.decl.value.empty() ? stripMnemonic(c.decl.text) : c.decl.value;
    if (opt.decl.bind.bound()) opt.decl.bind.set(Value(rv));
    post(EventAccepted, c.parent);
  }
}

void Window::screenChoice(int control, int row) {
  if (!running_ || !valid(control)) return;
  Control& c = ctl(control);
  if (row < 1 || row > c.rowCount()) return;
  c.selected = row;
  std::string value = c.values.empty() ? c.firstText(row) : c.values[row - 1];
  if (c.decl.kind == ControlKind::DropCombo || c.decl.kind == ControlKind::Combo) {
    if (screen_) screen_->setText(control, value);
    if (!readScreen(control, &c.rejectError)) {
      post(EventRejected, control);
      return;
    }
  } else if (c.decl.bind.bound()) {
    c.decl.bind.set(Value(value));
  }
  post(EventNewSelection, control);
  post(EventAccepted, control);
}

void Window::screenSpin(int control, int steps) {
  if (!running_ || !valid(control) || !screen_) return;
  Control& c = ctl(control);
  if (c.readOnly) return;
  std::string pic = pictureOf(control);
  std::string typed = screen_->text(control);
  Decimal value;
  if (pic.empty()) {
    value = Value(typed).toDecimal();
  } else {
    Deformatted d = deformat(typed, pic);
    if (d) value = d.value.toDecimal();
  }
  auto step = Decimal::parse(c.step.empty() ? std::string("1") : c.step);
  Decimal next = value + (step ? *step : Decimal(1)) * Decimal(steps);
  if (c.high > c.low) {
    if (next < Decimal(c.low)) next = Decimal(c.low);
    if (next > Decimal(c.high)) next = Decimal(c.high);
  }
  const bool whole = keepsWholeText(control);
  screen_->setText(control, formatValue(control, Value(next)));
  if (whole) screen_->selectWholeText(control);
  if (!readScreen(control, &c.rejectError)) {
    post(EventRejected, control);
    return;
  }
  post(EventNewSelection, control);
}

void Window::screenTab(int control, int index) {
  if (!running_ || !valid(control)) return;
  Control& c = ctl(control);
  if (c.decl.bind.bound()) c.decl.bind.set(Value(index));
  post(EventNewSelection, control);
}

void Window::screenListSelect(int control, int row) {
  if (!running_ || !valid(control)) return;
  Control& c = ctl(control);
  if (row == c.selected) return;
  c.selected = row;
  post(EventNewSelection, control);
}

void Window::screenListHeader(int control, int column) {
  if (!running_ || !valid(control)) return;
  if (editor_.list == control) post(EventEditLostFocus, control);
  ctl(control).headerColumn = column;
  keyCode_ = KeyMouseLeft;
  keyChar_.clear();
  post(EventHeaderPressed, control);
}

void Window::screenListMouse(int control, int keyCode) {
  if (!running_ || !valid(control)) return;
  keyCode_ = keyCode;
  keyChar_.clear();
  if (alerted(control, keyCode) || alerted(0, keyCode)) {
    Item item;
    item.kind = Item::Post;
    item.e = {EventAlertKey, control, keyCode};
    queue_.push_back(std::move(item));
    wake();
    return;
  }
  if (keyCode == KeyMouseLeft2) {
    Item item;
    item.kind = Item::Post;
    item.e = {EventAccepted, control, keyCode};
    queue_.push_back(std::move(item));
    wake();
  }
}

void Window::screenCellEditorLeft() {
  // Not again when the program moved the focus (already reported).
  if (running_ && editor_.list && focus_ == editor_.list) post(EventEditLostFocus, editor_.list);
}

void Window::screenClose() {
  if (running_) post(EventCloseWindow);
}

void Window::screenResized() {
  if (!running_ || !opened_ || sizedPending_) return;
  sizedPending_ = true;
  post(EventSized);
}

void Window::screenTimer() {
  if (!running_ || timerPending_) return;
  timerPending_ = true;
  if (windowObserver()) {
    // The observer's turn comes first (run() posts the tick after it).
    timerHeld_ = true;
    wake();
    return;
  }
  post(EventTimer);
}

// ---------------------------------------------------------------------------
// As the user would

namespace {
bool fail(std::string* error, std::string why) {
  if (error) *error = std::move(why);
  return false;
}
}  // namespace

bool Window::input(int control, const std::string& text, std::string* error) {
  if (!valid(control)) return fail(error, "no such control");
  const std::string& id = controlId(control);
  if (isHidden(control)) return fail(error, id + " is hidden");
  if (isDisabled(control)) return fail(error, id + " is disabled");
  Control& c = ctl(control);
  switch (c.decl.kind) {
    case ControlKind::Entry:
    case ControlKind::Text:
    case ControlKind::Spin:
    case ControlKind::Combo:
    case ControlKind::DropCombo: {
      if (c.readOnly) return fail(error, id + " is read-only");
      if (control != focus_) {
        if (focus_ && !complete(focus_, false))
          return fail(error, controlId(focus_) + " keeps the focus: " + ctl(focus_).rejectError);
        leaveCellEditor(control);
        arrive(control, FocusReason::Click);
        post(EventSelected, control);
      }
      screen_->setText(control, text);
      complete(control, false);
      return true;
    }
    case ControlKind::Check: {
      bool want = text == "1" || equalsIgnoreCase(text, "on") || equalsIgnoreCase(text, "sí") ||
                  equalsIgnoreCase(text, "si") || equalsIgnoreCase(text, "true");
      if (screen_->checked(control) == want) return true;
      return click(control, error);
    }
    case ControlKind::Option:
      for (const auto& o : controls_) {
        if (o->parent != control || o->decl.kind != ControlKind::Radio) continue;
        std::string rv = o->decl.value.empty() ? stripMnemonic(o->decl.text) : o->decl.value;
        if (compareText(rv, text) == 0 || compareText(stripMnemonic(o->decl.text), text) == 0)
          return click(o->number, error);
      }
      return fail(error, id + " has no option \"" + text + "\"");
    case ControlKind::DropList:
    case ControlKind::List:
      if (editor_.list == control) {
        setCellEditorText(text);
        return true;
      }
      if (c.source) {
        if (int row = c.source->find(Value(text))) return choose(control, row, false, error);
      }
      for (std::size_t i = 0; !c.source && i < c.rows.size(); ++i) {
        bool match = !c.rows[i].empty() && compareText(c.rows[i][0].text, text) == 0;
        if (!match && !c.values.empty()) match = compareText(c.values[i], text) == 0;
        if (match) return choose(control, static_cast<int>(i) + 1, false, error);
      }
      return fail(error, id + " has no row \"" + text + "\"");
    case ControlKind::Sheet: {
      int n = 0;
      for (const auto& t : controls_) {
        if (t->parent != control || t->decl.kind != ControlKind::Tab) continue;
        ++n;
        if (compareText(stripMnemonic(t->text), text) == 0 || std::to_string(n) == text)
          return click(t->number, error);
      }
      return fail(error, id + " has no tab \"" + text + "\"");
    }
    default:
      return fail(error, id + " takes no input");
  }
}

bool Window::click(int control, std::string* error) {
  if (!valid(control)) return fail(error, "no such control");
  const std::string& id = controlId(control);
  if (isHidden(control)) return fail(error, id + " is hidden");
  if (isDisabled(control)) return fail(error, id + " is disabled");
  Control& c = ctl(control);
  auto focusOn = [&] {
    if (control == focus_) return;
    if (focus_ && !complete(focus_, false)) return;
    leaveCellEditor(control);
    arrive(control, FocusReason::Click);
    post(EventSelected, control);
  };
  switch (c.decl.kind) {
    case ControlKind::Button:
      focusOn();
      keyCode_ = KeyMouseLeft;
      pressButton(control);
      return true;
    case ControlKind::Check:
      focusOn();
      screen_->setChecked(control, !screen_->checked(control));
      screenToggled(control);
      return true;
    case ControlKind::Radio:
      focusOn();
      screen_->setChecked(control, true);
      screenToggled(control);
      return true;
    case ControlKind::Tab: {
      int sheet = c.parent;
      if (!sheet) return fail(error, id + " is not on a sheet");
      int index = 0;
      for (const auto& t : controls_)
        if (t->parent == sheet && t->decl.kind == ControlKind::Tab) {
          ++index;
          if (t->number == control) break;
        }
      if (screen_->currentTab(sheet) != index) {
        screen_->setCurrentTab(sheet, index);
        screenTab(sheet, index);
      }
      return true;
    }
    default:
      if (!focusableKind(c.decl.kind)) return fail(error, id + " cannot be pressed");
      focusOn();
      return true;
  }
}

bool Window::choose(int control, int row, bool doubleClick, std::string* error) {
  if (!valid(control)) return fail(error, "no such control");
  const std::string& id = controlId(control);
  if (isHidden(control)) return fail(error, id + " is hidden");
  if (isDisabled(control)) return fail(error, id + " is disabled");
  Control& c = ctl(control);
  ControlKind k = c.decl.kind;
  if (k != ControlKind::List && k != ControlKind::DropList && k != ControlKind::DropCombo &&
      k != ControlKind::Combo)
    return fail(error, id + " is not a list");
  if (row < 1 || row > c.rowCount())
    return fail(error, id + " has no row " + std::to_string(row) + " (it shows " +
                           std::to_string(c.rowCount()) + ")");
  // A click on the rows leaves the list's cell editor too.
  if (editor_.list == control) post(EventEditLostFocus, control);
  if (control != focus_) {
    if (focus_ && !complete(focus_, false))
      return fail(error, controlId(focus_) + " keeps the focus: " + ctl(focus_).rejectError);
    leaveCellEditor(control);
    arrive(control, FocusReason::Click);
    post(EventSelected, control);
  }
  if (k == ControlKind::List) {
    screen_->setSelectedRow(control, row);
    screenListSelect(control, row);
    if (doubleClick) screenListMouse(control, KeyMouseLeft2);
  } else {
    screen_->setSelectedRow(control, row);
    screenChoice(control, row);
  }
  return true;
}

bool Window::clickHeader(int control, int column, std::string* error) {
  if (!valid(control)) return fail(error, "no such control");
  const std::string& id = controlId(control);
  if (isHidden(control)) return fail(error, id + " is hidden");
  if (isDisabled(control)) return fail(error, id + " is disabled");
  Control& c = ctl(control);
  if (c.decl.kind != ControlKind::List) return fail(error, id + " is not a list");
  if (column < 1 || column > static_cast<int>(c.columns.size()))
    return fail(error, id + " has no column " + std::to_string(column));
  screenListHeader(control, column);
  return true;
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
  c.values.clear();
  c.source.reset();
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
  if (row < 0 || row > c.rowCount()) row = 0;
  c.selected = row;
  if (screen_) screen_->setSelectedRow(control, row);
}

int Window::headerColumn(int control) const {
  return valid(control) ? ctl(control).headerColumn : 0;
}

void Window::setSortMark(int control, int column, bool descending) {
  if (!valid(control) || ctl(control).decl.kind != ControlKind::List) return;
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
  const int columns = std::max(1, static_cast<int>(c.columns.size()));
  if (row < 1 || row > c.rowCount() || column < 1 || column > columns) return false;
  if (isHidden(list) || isDisabled(list)) return false;
  if (editor_.list && editor_.list != list) closeCellEditor();
  if (focus_ != list && !select(list)) return false;
  editor_ = {list, row, column, picture};
  auto p = Picture::parse(picture);
  bool right =
      p ? p->isNumeric()
        : column <= static_cast<int>(c.columns.size()) && c.columns[column - 1].align == 'R';
  screen_->openCellEditor(list, row, column, text, right);
  return true;
}

void Window::closeCellEditor() {
  if (!editor_.list) return;
  editor_ = {};
  if (screen_) screen_->closeCellEditor();
}

std::string Window::cellEditorText() const {
  return editor_.list && screen_ ? screen_->cellEditorText() : std::string();
}

void Window::setCellEditorText(const std::string& text) {
  if (editor_.list && screen_) screen_->setCellEditorText(text);
}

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
  if (editor_.list && to != editor_.list) post(EventEditLostFocus, editor_.list);
}

int Window::visibleRows(int control) const {
  return screen_ && valid(control) ? std::max(1, screen_->visibleRows(control)) : 1;
}

// ---------------------------------------------------------------------------
// Images and screen

bool Window::setImageFile(int control, const std::string& path) {
  if (!valid(control)) return false;
  ctl(control).text = path;
  if (!screen_) return false;
  return screen_->setImageFile(control, path);
}

bool Window::setImageData(int control, const std::string& bytes) {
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

double Window::dluX() const { return screen_ ? screen_->dluX() : 1.5; }
double Window::dluY() const { return screen_ ? screen_->dluY() : 1.625; }

}  // namespace rt
