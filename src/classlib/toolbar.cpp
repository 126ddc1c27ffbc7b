/*
 * Routes a window's toolbar buttons to whichever registered target belongs to the focused control.
 * The same choice of target decides which buttons are enabled and who receives a press, so the
 * enabled state is refreshed when the focus moves. The form target answers by restoring a field,
 * or by leaving a direction and pressing the form's OK button.
 */
#include "classlib/toolbar.h"

namespace cl {

void Toolbar::Init(WindowManager& manager) {
  manager_ = &manager;
  manager.AddItem(*this);
}

void Toolbar::AddButton(int control, ToolbarButton button) {
  if (control) buttons_.emplace_back(control, button);
}

void Toolbar::AddTarget(ToolbarTarget& target, int control) {
  // Only the pointer is kept, so the target must outlive its use by the toolbar.
  targets_.emplace_back(control, &target);
}

// A target tied to the focused control wins wherever it stands in the list; otherwise the first
// one registered with control 0 serves.
ToolbarTarget* Toolbar::CurrentTarget() const {
  if (!manager_) return nullptr;
  int focus = manager_->window().focus();
  ToolbarTarget* fallback = nullptr;
  for (const auto& [control, target] : targets_) {
    if (control && control == focus) return target;
    if (!control && !fallback) fallback = target;
  }
  return fallback;
}

void Toolbar::DisplayButtons() {
  if (!manager_) return;
  ToolbarTarget* t = CurrentTarget();
  for (const auto& [control, button] : buttons_) {
    bool on = t && t->Handles(button);
    manager_->window().setProp(control, rt::Prop::Disable, on ? 0 : 1);
  }
}

int Toolbar::TakeEvent(const rt::Event& e) {
  if (e.event == rt::EventSelected) {
    DisplayButtons();
    return LevelBenign;
  }
  if (e.event != rt::EventAccepted) return LevelBenign;
  for (const auto& [control, button] : buttons_) {
    if (control != e.control) continue;
    ToolbarTarget* t = CurrentTarget();
    return t && t->TakeToolbar(button) ? LevelNotify : LevelBenign;
  }
  return LevelBenign;
}

bool ToolbarFormTarget::Handles(ToolbarButton button) const {
  switch (button) {
    case ToolbarButton::History:
      return form_.historyKey != 0;
    case ToolbarButton::Top:
    case ToolbarButton::PageUp:
    case ToolbarButton::Up:
    case ToolbarButton::Down:
    case ToolbarButton::PageDown:
    case ToolbarButton::Bottom:
      return form_.request == ChangeRecord && form_.okControl != 0;
    default:
      return false;
  }
}

bool ToolbarFormTarget::TakeToolbar(ToolbarButton button) {
  if (!Handles(button)) return false;
  if (button == ToolbarButton::History) {
    form_.RestoreField(form_.window().focus());
    return true;
  }
  // Set before the accept event is posted, so its handler finds the direction. Adding 1 keeps a
  // button numbered 0 from leaving 0.
  if (form_.navigation) *form_.navigation = static_cast<long>(button) + 1;
  form_.window().post(rt::EventAccepted, form_.okControl);
  return true;
}

}  // namespace cl
