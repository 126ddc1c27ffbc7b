// What comes into a window: its events and their queue, the keys, the
// focus and its order, the completion of what was typed, the accept-all
// pass, what the user does on the screen (the back end's calls) and the
// same done as the user would (the test driver's).

#include <algorithm>
#include <string>
#include <utility>

#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/screen.h"
#include "runtime/text.h"
#include "runtime/window.h"
#include "runtime/windowstate.h"

namespace rt {

namespace {

// The kinds that can hold the focus. nextFocusable() and select() go by this list, and click()
// refuses a press on a control outside it unless it has a case of its own, as a Tab has.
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

// The event a key asks of a list fed a page at a time (FlagImmediate) where
// its own rows cannot answer it: the page before or after, the first or
// last page, the row before its first or after its last; 0 for any other
// key or list.
int pageEvent(const ControlState& list, int keyCode) {
  // Only a List with FlagImmediate is served; the zero sends screenKey() and processKey() on to
  // their ordinary handling of the key.
  if (list.decl.kind != ControlKind::List || !(list.decl.flags & FlagImmediate)) return 0;
  // Ctrl is masked off, so Ctrl+PageDown asks for the same event as PageDown.
  switch (keyCode & ~KeyCtrl) {
    case KeyPageUp:
      return EventPageUp;
    case KeyPageDown:
      return EventPageDown;
    case KeyHome:
      return EventScrollTop;
    case KeyEnd:
      return EventScrollBottom;
    case KeyUp:
      // With 10 rows, Up asks for more from row 1 or with nothing selected (0), while from row 4
      // it gives 0 and the list moves its own selection. Down does the same at row 10. An empty
      // list asks in both directions.
      return list.selected <= 1 ? EventScrollUp : 0;
    case KeyDown:
      return list.selected >= list.rowCount() ? EventScrollDown : 0;
    default:
      return 0;
  }
}

const char* const kBadValue = "Valor no válido";

// What a control that takes only numbers above zero accepts.
bool aboveZero(const Value& v) { return v.toDecimal() > Decimal(); }

}  // namespace

// ---------------------------------------------------------------------------
// Events

bool Window::takeEvent(const Event& e) { return handler_ ? handler_(*this, e) : false; }

// Queues the event for process(); the handler does not run inside this call, so a caller may
// finish changing its state after posting.
void Window::post(int event, int control) {
  Item item;
  item.kind = Item::Post;
  item.e.event = event;
  item.e.control = control;
  queue_.push_back(std::move(item));
  wake();
}

// Queues a key for processKey(), which then carries out its whole effect, including what a widget
// would have done with it. An empty character is looked up there from the key code.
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
      // The flag is cleared before the handler runs, so a tick that falls due during the handler
      // can be queued again; clearing it afterwards would lose that tick. The same holds for
      // sizes.
      if (item.e.event == EventTimer) timerPending_ = false;
      if (item.e.event == EventSized) sizedPending_ = false;
      dispatch(item.e);
      break;
    case Item::Key:
      processKey(item.e.keyCode, item.character);
      break;
    case Item::Refocus:
      // The focus goes back only if focus_ still names the refused control. A handler that ran in
      // between, such as the one for EventRejected, may have sent the focus elsewhere, and that
      // choice stands.
      if (item.e.control == focus_) arrive(focus_, FocusReason::Refused);
      break;
  }
}

bool Window::dispatch(const Event& e) {
  // Dispatches can nest when a handler causes another one, so the outer event is kept and put back
  // at the end; without this the outer handler would go on with the inner event as its current
  // one.
  Event saved = current_;
  current_ = e;
  // An event queued by post() carries no key, so it takes the last key recorded. That is why the
  // screen calls set keyCode_ before they post.
  if (current_.keyCode == 0) current_.keyCode = keyCode_;
  bool taken = takeEvent(current_);
  // The observer sees the event after the handler but before the default action below, whether or
  // not the handler took it.
  if (WindowObserver* o = windowObserver()) o->event(*this, current_);
  switch (e.event) {
    case EventOpenWindow:
      opened_ = true;
      // A handler that already chose a focus keeps it. Otherwise the first control that can take
      // it is selected: nextFocusable(0) begins its search at control 1.
      if (!focus_ && !ending_) {
        int f = nextFocusable(0);
        if (f) select(f, FocusReason::Opening);
      }
      break;
    case EventCloseWindow:
    case EventCloseDown:
      // Closing is the default action: a handler that returns true keeps the window open.
      if (!taken) ending_ = true;
      break;
    case EventRejected:
      if (!taken && valid(e.control)) {
        std::string why = ctl(e.control).rejectError;
        // The text is what complete(), stepAcceptAll() or a screen call left in rejectError, with
        // the general message when that is empty. A handler that takes the event replaces the
        // message box.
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
  // Control 0 stands for the window as a whole and has its own list; any other number must name an
  // existing control or the call does nothing.
  if (control != 0 && !valid(control)) return;
  std::vector<int>& a = control == 0 ? windowAlerts_ : ctl(control).alerts;
  if (std::find(a.begin(), a.end(), keyCode) == a.end()) a.push_back(keyCode);
}

void Window::alertRange(int control, int firstKey, int lastKey) {
  // Both ends are included, and a range whose first key is above its last adds nothing.
  for (int k = firstKey; k <= lastKey; ++k) alert(control, k);
}

void Window::removeAlert(int control, int keyCode) {
  if (control != 0 && !valid(control)) return;
  std::vector<int>& a = control == 0 ? windowAlerts_ : ctl(control).alerts;
  a.erase(std::remove(a.begin(), a.end(), keyCode), a.end());
}

bool Window::alerted(int control, int keyCode) const {
  // Looks in one list only. A control's answer does not include the window's alerts, so callers
  // that want both ask twice, once with 0.
  if (control != 0 && !valid(control)) return false;
  const std::vector<int>& a = control == 0 ? windowAlerts_ : ctl(control).alerts;
  return std::find(a.begin(), a.end(), keyCode) != a.end();
}

int Window::defaultButton() const {
  // The first match in the order of controls_ wins when several buttons are marked default; hidden
  // and disabled ones are passed over. 0 means that Enter has no button to press.
  for (const auto& c : controls_)
    if (c->decl.kind == ControlKind::Button && c->isDefault && !isHidden(c->number) &&
        !isDisabled(c->number))
      return c->number;
  return 0;
}

// A key typed on screen: returns true when the runtime took it (the widget
// then does not see it).
bool Window::screenKey(int keyCode, const std::string& character) {
  // The order of the tests is the precedence of the keys: the open cell editor, then the program's
  // alerts, then Tab, Enter and Esc, then the paging keys. What none of them claims goes back to
  // the widget.
  if (!running_) return false;
  if (editor_.list) {
    // The editor types the rest itself.
    if (!editorKey(keyCode)) return false;
    keyCode_ = keyCode;
    keyChar_.clear();
    Item item;
    item.kind = Item::Post;
    // The item is built here because post() takes no key code. Carrying the key in the event
    // matters: keyCode_ may already hold a later key by the time the queue reaches this one.
    item.e = {EventEditKey, editor_.list, keyCode};
    queue_.push_back(std::move(item));
    wake();
    return true;
  }
  int f = focus_;
  // Alerts come before the built-in keys, so a program can take over Tab, Enter or Esc by alerting
  // them. The event names the focused control even when the alert is the window's.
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
  // With no focus, String stands in as a kind that none of the tests below singles out.
  ControlKind k = valid(f) ? kind(f) : ControlKind::String;
  // Tab follows the window's own order, not the toolkit's.
  if (keyCode == KeyTab || keyCode == KeyBacktab ||
      (keyCode == KeyEnter && k != ControlKind::Text)) {
    // Only queued here; processKey() moves the focus or presses the button in its turn, after the
    // events already waiting. Enter in a text box is left to the widget, which breaks the line
    // itself.
    pressKey(keyCode);
    return true;
  }
  if (keyCode == KeyEsc) {
    keyCode_ = keyCode;
    post(EventCloseWindow);
    return true;
  }
  // A null result also covers a focus that is not a paged list, or a row inside the page; the
  // widget then moves its own selection.
  if (int ev = valid(f) ? pageEvent(ctl(f), keyCode) : 0) {
    keyCode_ = keyCode;
    post(ev, f);
    return true;
  }
  return false;
}

void Window::processKey(int keyCode, const std::string& character) {
  // Recorded before anything is dispatched, since events raised by this key without a code of
  // their own are given keyCode_.
  keyCode_ = keyCode;
  keyChar_ = character;
  if (keyChar_.empty()) keyChar_ = characterOfKey(keyCode);
  // While a cell editor is open it gets the key whatever the alerts say: the keys of editorKey()
  // go to the program as EventEditKey, the rest edit the cell's text.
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
      // A lone focusable control gets itself back from nextFocusable(), hence the test against f.
      // select() first completes the control being left and leaves the focus there if its text is
      // refused.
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
    // The entry is read before the button is pressed, and a refusal stops here, so the button does
    // not act on a value that was not stored. On success complete() has already queued the entry's
    // EventAccepted, so the program sees it before the button's.
    if (f && !complete(f, false)) return;
    if (int b = defaultButton()) post(EventAccepted, b);
    return;
  }
  if (keyCode == KeySpace && (k == ControlKind::Button || k == ControlKind::Check)) {
    click(f);
    return;
  }
  if (k == ControlKind::List) {
    // The page events are tried first; what remains is a move inside the rows the list holds now.
    if (int ev = pageEvent(ctl(f), keyCode)) {
      dispatch({ev, f, keyCode});
      return;
    }
    // Else the list's own rows.
    int rows = ctl(f).rowCount();
    int sel = ctl(f).selected;
    int vk = keyCode & ~KeyCtrl;
    // With 10 rows and row 3 selected, Up gives 2, Down 4, Home or PageUp 1, End or PageDown 10.
    // Down on row 10 of an ordinary list stays at 10, so nothing is chosen and no event follows.
    // On an empty list Down gives 0, which is not a row.
    int target = sel;
    if (vk == KeyUp) target = std::max(1, sel - 1);
    if (vk == KeyDown) target = std::min(rows, sel + 1);
    if (vk == KeyHome || vk == KeyPageUp) target = rows ? 1 : 0;
    if (vk == KeyEnd || vk == KeyPageDown) target = rows;
    if (target != sel && target > 0) choose(f, target);
    return;
  }
  // Plain typing, reached by keys that nothing above has claimed. A key without a character, other
  // than backspace, changes nothing.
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
  // A touched control counts as modified even if its text equals the one last shown, so typing the
  // same value again is still read and accepted.
  if (c.touched) return true;
  return screen_->text(control) != c.shown;
}

bool Window::keepsWholeText(int control) const {
  // Typing ends this state, and so does setText() with a new text, so a caller about to change the
  // text must ask first, as screenSpin() does.
  return control == focus_ && selectsWholeText(focusReason_) && !modified(control);
}

bool Window::readScreen(int control, std::string* error) {
  // The typed text becomes a value, is checked, stored in the bound field, read back and shown
  // again in its final format. A failure returns before touched and shown are updated, so the
  // control still counts as modified and is read again at the next completion. The error pointer
  // may be null.
  Control& c = ctl(control);
  std::string typed = screen_->text(control);
  if (c.decl.flags & FlagUpper) typed = toUpper(typed);
  std::string pic = pictureOf(control);
  Value v;
  if (pic.empty()) {
    Field* f = c.decl.bind.field();
    // Without a picture, a control bound to a decimal field is parsed as a number after its blanks
    // are cut at both ends; nothing left means zero rather than an error.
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
  // Checked before the field is set, so a refused value does not reach the program's data.
  if ((c.decl.flags & FlagPositive) && !aboveZero(v)) {
    if (error) *error = kBadValue;
    return false;
  }
  // A failed set() is reported as a number too large for the field. After a good one the value is
  // read back, so the screen shows what the field holds rather than what was typed.
  if (c.decl.bind.bound()) {
    if (!c.decl.bind.set(v)) {
      if (error) *error = "El número no cabe en el campo";
      return false;
    }
    v = c.decl.bind.get();
  }
  // The mark is cleared, and shown and the screen get the same text, so modified() measures the
  // next change from here.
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
  // Take a click on a button while an entry holds bad text. screenFocus() fails to complete the
  // entry, queues its Refocus and leaves focus_ on it; the press that follows finds refusing()
  // true and is dropped. A button registered through leavesUnread() skips both tests.
  if (!leaves && (refusing() || (focus_ && focus_ != control && !complete(focus_, false))))
    return false;
  post(EventAccepted, control);
  return true;
}

void Window::leavesUnread(int control) {
  // Registering the same button twice keeps one entry; an unknown control is ignored.
  if (valid(control) &&
      std::find(leavesUnread_.begin(), leavesUnread_.end(), control) == leavesUnread_.end())
    leavesUnread_.push_back(control);
}

bool Window::refusing() const {
  // The search begins at queueHead_, so items in front of it do not count. True means a control
  // was refused and its focus has not yet been put back.
  for (std::size_t i = queueHead_; i < queue_.size(); ++i)
    if (queue_[i].kind == Item::Refocus) return true;
  return false;
}

bool Window::complete(int control, bool force) {
  // Returns true when there is nothing to read, so callers can treat false as one thing: the focus
  // must not leave.
  if (!valid(control) || !entryLike(kind(control)) || !screen_) return true;
  // An unchanged entry is neither read nor accepted again, so moving through a form raises no
  // EventAccepted. force reads it all the same.
  if (!force && !modified(control)) return true;
  Control& c = ctl(control);
  std::string error;
  if (!readScreen(control, &error)) {
    // Kept on the control because dispatch() shows it later, and input() and choose() quote it
    // when they report who keeps the focus.
    c.rejectError = error;
    // The rejection is queued before the Refocus, so the handler or message box comes first and
    // the focus returns after it.
    post(EventRejected, control);
    Item item;
    item.kind = Item::Refocus;
    item.e.control = control;
    queue_.push_back(std::move(item));
    return false;
  }
  // The field already holds the new value when the handler gets this event.
  post(EventAccepted, control);
  return true;
}

int Window::nextFocusable(int from, bool backwards) const {
  int n = controlCount();
  if (n == 0) return 0;
  // From 0 the start lies one step outside the order: with 5 controls, forwards starts at 5 and
  // tries 1 first, backwards starts at 1 and tries 5 first.
  int start = valid(from) ? from : (backwards ? 1 : n);
  for (int i = 1; i <= n; ++i) {
    // Wraps round the numbers 1 to n. With n = 5 and start 3, forwards tries 4, 5, 1, 2, 3, so the
    // start itself comes last. Backwards from 1 the remainder is -1; adding n before the second %
    // makes it 4, which is control 5.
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
      // One radio stands for its whole group. If any is checked, only that one passes; if none is,
      // only the first does. Without this Tab would stop at every radio.
      if (anyChecked ? !checked : c != first) continue;
    }
    return c;
  }
  return 0;
}

bool Window::select(int control, FocusReason why) {
  if (!valid(control)) return false;
  ControlKind k = kind(control);
  // Selecting a tab brings its sheet to that page. The focus does not move, no control is
  // completed and no event is posted.
  if (k == ControlKind::Tab) {
    int sheet = parentOf(control);
    if (screen_ && sheet) {
      // The screen counts tabs from 1 among the sheet's own, so the control number is turned into
      // a position.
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
      // Climbs through the parents, so a control nested several containers deep is found too.
      int p = c->parent;
      while (p && p != control) p = ctl(p).parent;
      if (p == control && focusableKind(c->decl.kind) && !isHidden(c->number) &&
          !isDisabled(c->number))
        return select(c->number, why);
    }
    return false;
  }
  if (isHidden(control) || isDisabled(control)) return false;
  // The old control must accept its text before anything changes here. If it refuses, its
  // rejection and Refocus are already queued and the focus stays.
  if (control != focus_ && focus_ && !complete(focus_, false)) return false;
  leaveCellEditor(control);
  // Tells stepAcceptAll() which control the handler selected, so that it can stop there.
  selectedInHandler_ = control;
  arrive(control, why);
  post(EventSelected, control);
  return true;
}

// Focus moved on screen by the user (a click, an access key).
void Window::screenFocus(int control, FocusReason why) {
  // arrive() sets focus_ before it calls the screen, so a report of that same move ends here
  // instead of posting a second EventSelected.
  if (!running_ || control == focus_ || !valid(control)) return;
  if (focus_ && !complete(focus_, false)) return;  // refocused when processed
  // The widget has the focus already, so only the window's record is brought up to date; unlike
  // arrive(), this does not call the screen's focus().
  focus_ = control;
  focusReason_ = why;
  if (screen_ && selectsWholeText(why)) screen_->selectWholeText(control);
  post(EventSelected, control);
}

// Moves the focus and nothing more: completing the old control and posting EventSelected are left
// to the caller.
void Window::arrive(int control, FocusReason why) {
  focus_ = control;
  focusReason_ = why;
  if (screen_) screen_->focus(control, why);
}

void Window::focusReturned() {
  // Puts the focus back where it was, without an EventSelected, as the control did not change.
  if (running_ && valid(focus_) && !isHidden(focus_) && !isDisabled(focus_))
    arrive(focus_, FocusReason::Returned);
}

// ---------------------------------------------------------------------------
// Accept-all

void Window::acceptAll() {
  // The pass holds the number of the next control to look at, with 0 for no pass. Calling this
  // again during a pass starts over at control 1.
  acceptAll_ = 1;
  wake();
}

void Window::endAcceptAll() { acceptAll_ = 0; }

void Window::stepAcceptAll() {
  // Each call handles one bound control, skipping unbound ones. With fields on 2 and 5, the first
  // call handles 2 and leaves 3, the next skips to 5, and the one after runs out of controls and
  // posts EventCompleted.
  int c = acceptAll_;
  while (valid(c) && !ctl(c).decl.bind.bound()) ++c;
  if (!valid(c)) {
    endAcceptAll();
    post(EventCompleted);
    return;
  }
  // Set before the handler runs, so that its own acceptAll() or endAcceptAll() is not overwritten
  // afterwards.
  acceptAll_ = c + 1;
  Control& k = ctl(c);
  bool active = !isHidden(c) && !isDisabled(c);
  if (entryLike(k.decl.kind) && modified(c)) {
    std::string error;
    if (!readScreen(c, &error)) {
      endAcceptAll();
      k.rejectError = error;
      if (focus_ != c) {
        // arrive() is used instead of select(), which would first try to complete the focused
        // control and could be refused by it.
        arrive(c, FocusReason::Refused);
        post(EventSelected, c);
      }
      post(EventRejected, c);
      return;
    }
  }
  // Looks at the stored value, because readScreen() only checked controls that were modified: a
  // field left at 0 and not typed in is caught here. Hidden and disabled controls are let off.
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
  // A blank required field ends the pass with the focus on it, but without EventRejected, so no
  // message box comes from here.
  if (k.required && active && k.decl.bind.isBlank()) {
    endAcceptAll();
    if (focus_ != c) {
      arrive(c, FocusReason::Refused);
      post(EventSelected, c);
    }
    return;
  }
  // Cleared so that only a selection made during this dispatch counts. The event is dispatched at
  // once, not posted, because the outcome is needed on the next line: a handler that selects c
  // again ends the pass there, while selecting another control does not.
  selectedInHandler_ = 0;
  dispatch({EventAccepted, c, 0});
  if (selectedInHandler_ == c || ending_) endAcceptAll();
}

// ---------------------------------------------------------------------------
// What the user does on screen

void Window::screenClick(int control) {
  if (!running_ || !valid(control)) return;
  // Recorded first, since the EventAccepted that follows carries no key and takes this one.
  keyCode_ = KeyMouseLeft;
  pressButton(control);
}

void Window::screenToggled(int control) {
  if (!running_ || !valid(control) || !screen_) return;
  Control& c = ctl(control);
  if (c.decl.kind == ControlKind::Check) {
    bool on = screen_->checked(control);
    if (c.decl.bind.bound()) {
      // Without a declared value the field gets 1 or 0. With one, the first part stands for on and
      // the second for off; if there is just one part, off stores an empty string.
      if (c.decl.value.empty()) {
        c.decl.bind.set(Value(on ? 1 : 0));
      } else {
        auto parts = splitBar(c.decl.value);
        c.decl.bind.set(Value(on ? parts[0] : (parts.size() > 1 ? parts[1] : std::string())));
      }
    }
    post(EventAccepted, control);
  } else if (c.decl.kind == ControlKind::Radio && c.parent) {
    // A radio that was switched off is ignored, so a change within the group is reported once, by
    // the radio now on. Both the value and the event belong to the Option, its parent.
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
  // Rows count from 1 and values from 0, hence row - 1. Without a list of values, the row's own
  // text is the value.
  std::string value = c.values.empty() ? c.firstText(row) : c.values[row - 1];
  // A combo's choice goes through its entry text, so upper case, picture and the above-zero rule
  // apply as if it had been typed. Other lists store the value directly.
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
    // Text that the picture refuses leaves value at zero, so spinning starts from there instead of
    // failing.
    if (d) value = d.value.toDecimal();
  }
  auto step = Decimal::parse(c.step.empty() ? std::string("1") : c.step);
  Decimal next = value + (step ? *step : Decimal(1)) * Decimal(steps);
  // Limits count only when high is above low; equal ones mean no limit. With limits 0 and 100,
  // step 5 and 98 shown, one step up gives 103, which is held at 100.
  if (c.high > c.low) {
    if (next < Decimal(c.low)) next = Decimal(c.low);
    if (next > Decimal(c.high)) next = Decimal(c.high);
  }
  // Asked before the text changes: afterwards the control would count as modified and the
  // selection would be lost at the first step.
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
  // The sheet's field holds the position of the tab, which click() counts from 1.
  if (c.decl.bind.bound()) c.decl.bind.set(Value(index));
  post(EventNewSelection, control);
}

void Window::screenListSelect(int control, int row) {
  if (!running_ || !valid(control)) return;
  Control& c = ctl(control);
  // Reporting the row already selected raises no event, so setting a row from the program and
  // hearing it back from the screen does no harm.
  if (row == c.selected) return;
  c.selected = row;
  post(EventNewSelection, control);
}

void Window::screenListHeader(int control, int column) {
  if (!running_ || !valid(control)) return;
  // Posted ahead of the header event, so the program finishes with the cell being edited before it
  // acts on the column.
  if (editor_.list == control) post(EventEditLostFocus, control);
  // The event names just the list; the column is kept on the control for the handler to read.
  ctl(control).headerColumn = column;
  keyCode_ = KeyMouseLeft;
  keyChar_.clear();
  post(EventHeaderPressed, control);
}

void Window::screenListMouse(int control, int keyCode) {
  if (!running_ || !valid(control)) return;
  keyCode_ = keyCode;
  keyChar_.clear();
  // The alerts are those of the list under the mouse, not of the focused control. An alerted
  // double click raises EventAlertKey in place of EventAccepted.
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
  // A request only: the window ends when dispatch() finds that no handler took the event.
  if (running_) post(EventCloseWindow);
}

void Window::screenResized() {
  // One size event waits at a time, so dragging a border does not fill the queue; process() lifts
  // the mark. Sizes reported before EventOpenWindow has been handled are dropped.
  if (!running_ || !opened_ || sizedPending_) return;
  sizedPending_ = true;
  post(EventSized);
}

void Window::screenTimer() {
  // A tick is dropped while another is pending, so a slow handler does not build up a row of them.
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
  // Returns false so that a caller can report and leave in one statement; a null error is allowed.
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
        // The focus moves as it would for a user: the old control is completed first, and its
        // refusal becomes this call's error.
        if (focus_ && !complete(focus_, false))
          return fail(error, controlId(focus_) + " keeps the focus: " + ctl(focus_).rejectError);
        leaveCellEditor(control);
        arrive(control, FocusReason::Click);
        post(EventSelected, control);
      }
      screen_->setText(control, text);
      // The result is not passed on: text that is refused still counts as typed, and the refusal
      // comes through the queue as EventRejected. Text equal to what was shown raises no
      // EventAccepted.
      complete(control, false);
      return true;
    }
    case ControlKind::Check: {
      bool want = text == "1" || equalsIgnoreCase(text, "on") || equalsIgnoreCase(text, "sí") ||
                  equalsIgnoreCase(text, "si") || equalsIgnoreCase(text, "true");
      // Any text outside the list above means off. A box already in the wanted state is left
      // alone, without an event.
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
      // With a cell of this list being edited, the text goes into the cell instead of naming a
      // row.
      if (editor_.list == control) {
        setCellEditorText(text);
        return true;
      }
      if (c.source) {
        // A row number from the source is used as it is, with 0 for not found; the loop below
        // serves lists that hold their own rows and turns its index into a row by adding 1.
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
        // A tab answers to its caption or its position, so "2" picks the second tab of the sheet.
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
    // On a refusal the focus stays put and its Refocus is queued. For a button, pressButton() then
    // sees refusing() and drops the press, though click() still returns true.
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
      // The screen is changed first, because screenToggled() reads the new state from it.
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
      // The tab already in front is not set again, so no EventNewSelection is raised for it.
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
  // Checked after the row, so a wrong row number fails without moving the focus.
  if (control != focus_) {
    if (focus_ && !complete(focus_, false))
      return fail(error, controlId(focus_) + " keeps the focus: " + ctl(focus_).rejectError);
    leaveCellEditor(control);
    arrive(control, FocusReason::Click);
    post(EventSelected, control);
  }
  if (k == ControlKind::List) {
    screen_->setSelectedRow(control, row);
    // The row already selected raises no EventNewSelection, but a double click on it still posts
    // EventAccepted, after any selection event.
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
  // Columns count from 1. The header is pressed without moving the focus or completing the focused
  // control.
  if (column < 1 || column > static_cast<int>(c.columns.size()))
    return fail(error, id + " has no column " + std::to_string(column));
  screenListHeader(control, column);
  return true;
}

}  // namespace rt
