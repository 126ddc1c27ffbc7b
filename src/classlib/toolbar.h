#pragma once
// The toolbar dispatcher: buttons of the window that act on the current
// target (a form, or a list), whichever has the focus.
//
//   cl::Toolbar toolbar;
//   cl::ToolbarFormTarget formTarget(*this);
//   toolbar.Init(*this);
//   toolbar.AddButton(control("?Toolbar:History"), cl::ToolbarButton::History);
//   toolbar.AddTarget(formTarget, 0);  // 0: the window itself

#include <vector>

#include "classlib/windowmanager.h"

namespace cl {

enum class ToolbarButton {
  Top,
  PageUp,
  Up,
  Down,
  PageDown,
  Bottom,
  Locate,
  Insert,
  Change,
  Delete,
  Select,
  History,
  Help
};

class ToolbarTarget {
 public:
  virtual ~ToolbarTarget() = default;
  // True when the target took the button.
  virtual bool TakeToolbar(ToolbarButton button) = 0;
  // Whether the button does something for this target (enables it).
  virtual bool Handles(ToolbarButton button) const = 0;
};

class Toolbar : public WindowComponent {
 public:
  void Init(WindowManager& manager);
  void AddButton(int control, ToolbarButton button);
  // A target; `control` is the control whose focus selects it (0: the
  // window, the default target).
  void AddTarget(ToolbarTarget& target, int control);
  // The target for the focused control.
  ToolbarTarget* CurrentTarget() const;
  // Enables the buttons the current target handles.
  void DisplayButtons();

  int TakeEvent(const rt::Event& e) override;

 private:
  WindowManager* manager_ = nullptr;
  std::vector<std::pair<int, ToolbarButton>> buttons_;
  std::vector<std::pair<int, ToolbarTarget*>> targets_;
};

// A form: the history button restores the focused field; the navigation
// buttons set the navigation request and complete the form, so that the
// list calls it again on the next record.
class ToolbarFormTarget : public ToolbarTarget {
 public:
  explicit ToolbarFormTarget(WindowManager& form) : form_(form) {}
  bool TakeToolbar(ToolbarButton button) override;
  bool Handles(ToolbarButton button) const override;

 private:
  WindowManager& form_;
};

}  // namespace cl
