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

WindowObserver*& observerSlot() {
  static WindowObserver* o = nullptr;
  return o;
}

std::vector<Window*>& runningStack() {
  static std::vector<Window*> s;
  return s;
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

bool sameValueText(const Value& a, const std::string& b) {
  if (a.isText()) return compareText(a.text(), b) == 0;
  auto d = Decimal::parse(b);
  return d ? a.toDecimal() == *d : false;
}

}  // namespace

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
