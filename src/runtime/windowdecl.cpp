// Names of events, kinds and properties; bindings; the declaration
// shorthands.

#include "runtime/windowdecl.h"

#include <string>
#include <utility>

#include "runtime/text.h"

namespace rt {

// ---------------------------------------------------------------------------
// Names

std::string eventName(int event) {
  // The switch works on a plain int, so the compiler does not point out an EventCode that lacks a
  // case. A new code needs its own case here, or it is named by its number alone.
  switch (event) {
    case EventAccepted:
      return "Accepted";
    case EventNewSelection:
      return "NewSelection";
    case EventScrollUp:
      return "ScrollUp";
    case EventScrollDown:
      return "ScrollDown";
    case EventPageUp:
      return "PageUp";
    case EventPageDown:
      return "PageDown";
    case EventScrollTop:
      return "ScrollTop";
    case EventScrollBottom:
      return "ScrollBottom";
    case EventHeaderPressed:
      return "HeaderPressed";
    case EventEditKey:
      return "EditKey";
    case EventEditLostFocus:
      return "EditLostFocus";
    case EventAlertKey:
      return "AlertKey";
    case EventRejected:
      return "Rejected";
    case EventSelected:
      return "Selected";
    case EventCloseWindow:
      return "CloseWindow";
    case EventCloseDown:
      return "CloseDown";
    case EventOpenWindow:
      return "OpenWindow";
    case EventLoseFocus:
      return "LoseFocus";
    case EventGainFocus:
      return "GainFocus";
    case EventTimer:
      return "Timer";
    case EventSized:
      return "Sized";
    case EventCompleted:
      return "Completed";
  }
  // Reached by every number without a case, including EventUser and the program's own events above
  // it. The number is written in decimal, so EventUser (0x400) gives "Event1024" and EventUser + 1
  // gives "Event1025".
  return "Event" + std::to_string(event);
}

// The result points to a string literal, so it stays valid for the whole run and must not be
// freed.
const char* controlKindName(ControlKind kind) {
  // With no default label, compilers that check switches over enums can warn when a new
  // ControlKind has no case.
  switch (kind) {
    case ControlKind::String:
      return "string";
    case ControlKind::Prompt:
      return "prompt";
    case ControlKind::Image:
      return "image";
    case ControlKind::Region:
      return "region";
    case ControlKind::Group:
      return "group";
    case ControlKind::Option:
      return "option";
    case ControlKind::Entry:
      return "entry";
    case ControlKind::Button:
      return "button";
    case ControlKind::Check:
      return "check";
    case ControlKind::Radio:
      return "radio";
    case ControlKind::Spin:
      return "spin";
    case ControlKind::Progress:
      return "progress";
    case ControlKind::List:
      return "list";
    case ControlKind::Combo:
      return "combo";
    case ControlKind::Sheet:
      return "sheet";
    case ControlKind::Text:
      return "text";
    case ControlKind::Tab:
      return "tab";
    case ControlKind::DropList:
      return "droplist";
    case ControlKind::DropCombo:
      return "dropcombo";
  }
  // Only a value that is no enumerator gets here, such as the number 2 cast to ControlKind, since
  // the kinds' numbers have gaps.
  return "control";
}

// Searches the table from the top and returns the property of the first matching name. Several
// names may lead to one property: "Xpos", "Left" and "At1" all give Prop::Xpos, so code that
// switches on Prop handles them alike.
Prop propFromName(std::string_view name) {
  // Built once, on the first call, and shared by later ones. Every Prop but Other has at least one
  // row; a property added to the enum without a row here could not be reached by name and would
  // come back as Other.
  static const std::pair<const char*, Prop> names[] = {{"Text", Prop::Text},
                                                       {"Color", Prop::Color},
                                                       {"Background", Prop::Color},
                                                       {"FontColor", Prop::FontColor},
                                                       {"FontName", Prop::FontName},
                                                       {"FontSize", Prop::FontSize},
                                                       {"FontStyle", Prop::FontStyle},
                                                       {"Icon", Prop::Icon},
                                                       {"Tip", Prop::Tip},
                                                       {"ToolTip", Prop::Tip},
                                                       {"Msg", Prop::Msg},
                                                       {"Xpos", Prop::Xpos},
                                                       {"Left", Prop::Xpos},
                                                       {"At1", Prop::Xpos},
                                                       {"Ypos", Prop::Ypos},
                                                       {"Top", Prop::Ypos},
                                                       {"Width", Prop::Width},
                                                       {"Height", Prop::Height},
                                                       {"ReadOnly", Prop::ReadOnly},
                                                       {"Disable", Prop::Disable},
                                                       {"Disabled", Prop::Disable},
                                                       {"Hide", Prop::Hide},
                                                       {"Hidden", Prop::Hide},
                                                       {"Trn", Prop::Trn},
                                                       {"Req", Prop::Required},
                                                       {"Required", Prop::Required},
                                                       {"Skip", Prop::Skip},
                                                       {"Touched", Prop::Touched},
                                                       {"Default", Prop::Default},
                                                       {"Type", Prop::Type},
                                                       {"Selected", Prop::Selected},
                                                       {"ChoiceFeq", Prop::Selected},
                                                       {"Items", Prop::Items},
                                                       {"RangeLow", Prop::RangeLow},
                                                       {"RangeHigh", Prop::RangeHigh},
                                                       {"Step", Prop::Step},
                                                       {"Progress", Prop::Progress},
                                                       {"Timer", Prop::Timer},
                                                       {"Iconize", Prop::Iconize},
                                                       {"Maximize", Prop::Maximize},
                                                       {"Active", Prop::Active},
                                                       {"AcceptAll", Prop::AcceptAll}};
  // No name appears twice, so the order of the rows affects only the length of the search, not the
  // result.
  for (const auto& [n, p] : names)
    if (equalsIgnoreCase(name, n)) return p;
  // Other does not say which name was asked for, so a caller that must tell such properties apart
  // has to keep the name itself.
  return Prop::Other;
}

// ---------------------------------------------------------------------------
// Bindings

Value Binding::get() const {
  // The constructors set either the field or the callbacks, never both, so testing the field first
  // hides no callback. The getter runs anew on each call; nothing is cached here.
  if (field_) return field_->value();
  if (get_) return get_();
  // An unbound control reads as a default-constructed Value.
  return {};
}

// Const because only the target changes, not the binding. The result comes straight from the field
// or the setter.
bool Binding::set(const Value& v) const {
  if (field_) return field_->assign(v);
  if (set_) return set_(v);
  // With neither field nor setter the value is dropped and the answer is still true: true means
  // "not refused", not "stored".
  return true;
}

// A field judges its own blankness; for callbacks it is derived from the value the getter returns.
bool Binding::isBlank() const {
  if (field_) return field_->isBlank();
  // Calling an empty std::function throws, so this test must come before the call below. It also
  // makes an unbound control count as blank.
  if (!get_) return true;
  Value v = get_();
  return !v.truthy();
}

// ---------------------------------------------------------------------------
// Declaration shorthands

namespace {
// Common builder behind the shorthands. Text, prompt and picture are all strings told apart by
// position only, so swapped arguments still compile; callers pass {} to leave a slot empty. For
// example, entry("?A", "Name", "@s20") leaves text empty, with "Name" as prompt and "@s20" as
// picture.
ControlDecl make(ControlKind kind, std::string id, std::string text = {}, std::string prompt = {},
                 std::string picture = {}, Binding bind = {}) {
  // Members not set below keep the defaults of ControlDecl: no flags, no parent, sizes 0. Callers
  // add those afterwards by chaining in(), withFlags() and the like.
  ControlDecl d;
  d.kind = kind;
  d.id = std::move(id);
  d.text = std::move(text);
  d.prompt = std::move(prompt);
  d.picture = std::move(picture);
  d.bind = std::move(bind);
  return d;
}
}  // namespace

ControlDecl entry(std::string id, std::string prompt, std::string picture, Binding bind) {
  return make(ControlKind::Entry, std::move(id), {}, std::move(prompt), std::move(picture),
              std::move(bind));
}
ControlDecl textBox(std::string id, std::string prompt, Binding bind) {
  return make(ControlKind::Text, std::move(id), {}, std::move(prompt), {}, std::move(bind));
}
ControlDecl spin(std::string id, std::string prompt, std::string picture, Binding bind) {
  return make(ControlKind::Spin, std::move(id), {}, std::move(prompt), std::move(picture),
              std::move(bind));
}
// Takes no binding, so the declaration's bind stays unbound.
ControlDecl button(std::string id, std::string text) {
  return make(ControlKind::Button, std::move(id), std::move(text));
}
ControlDecl check(std::string id, std::string text, Binding bind) {
  return make(ControlKind::Check, std::move(id), std::move(text), {}, {}, std::move(bind));
}
// Holds the binding for the whole choice. Its radios are declared separately and name it as
// parent, as in radio("?A", "Small", "S").in("?Size") for an option with id "?Size".
ControlDecl option(std::string id, std::string caption, Binding bind) {
  return make(ControlKind::Option, std::move(id), std::move(caption), {}, {}, std::move(bind));
}
ControlDecl radio(std::string id, std::string text, std::string value) {
  ControlDecl d = make(ControlKind::Radio, std::move(id), std::move(text));
  // Set after make(), which has no slot for it. An empty value is kept empty here, not replaced by
  // the text.
  d.value = std::move(value);
  return d;
}
ControlDecl staticText(std::string id, std::string text, std::string picture, Binding bind) {
  return make(ControlKind::String, std::move(id), std::move(text), {}, std::move(picture),
              std::move(bind));
}
// A label with an id of its own, unlike the prompt argument of entry(), which is just a string
// inside that control's declaration.
ControlDecl prompt(std::string id, std::string text) {
  return make(ControlKind::Prompt, std::move(id), std::move(text));
}
// Stores no children: the controls inside it point to its id through in().
ControlDecl group(std::string id, std::string caption) {
  return make(ControlKind::Group, std::move(id), std::move(caption));
}
// Nesting takes two steps: a tab names the sheet's id as its parent, and the controls of a page
// name the tab's id.
ControlDecl sheet(std::string id) { return make(ControlKind::Sheet, std::move(id)); }
ControlDecl tab(std::string id, std::string text) {
  return make(ControlKind::Tab, std::move(id), std::move(text));
}
ControlDecl list(std::string id, Binding bind) {
  return make(ControlKind::List, std::move(id), {}, {}, {}, std::move(bind));
}
// Has no picture argument, unlike dropCombo() and combo(); withPicture() can still add one.
ControlDecl dropList(std::string id, std::string prompt, Binding bind) {
  return make(ControlKind::DropList, std::move(id), {}, std::move(prompt), {}, std::move(bind));
}
ControlDecl dropCombo(std::string id, std::string prompt, std::string picture, Binding bind) {
  return make(ControlKind::DropCombo, std::move(id), {}, std::move(prompt), std::move(picture),
              std::move(bind));
}
ControlDecl combo(std::string id, std::string prompt, std::string picture, Binding bind) {
  return make(ControlKind::Combo, std::move(id), {}, std::move(prompt), std::move(picture),
              std::move(bind));
}
ControlDecl image(std::string id) { return make(ControlKind::Image, std::move(id)); }
// The range stays 0, 0 unless withRange() is chained.
ControlDecl progress(std::string id, Binding bind) {
  return make(ControlKind::Progress, std::move(id), {}, {}, {}, std::move(bind));
}
ControlDecl region(std::string id) { return make(ControlKind::Region, std::move(id)); }

}  // namespace rt
