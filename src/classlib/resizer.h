#pragma once
// The window resizer: the window may grow and its controls follow (the
// toolkit's layout does the work); it cannot be made smaller than its size
// when the resizer started. SetStrategies runs after every resize pass.

#include <functional>
#include <utility>

#include "classlib/windowmanager.h"

namespace cl {

class WindowResizer : public WindowComponent {
 public:
  // Strategy 2: controls keep their relative positions. With
  // fixedMinimum, the window's present size is its minimum. Call it once
  // the window is open.
  void Init(WindowManager& manager, int strategy = 2, bool fixedMinimum = true);
  // After every pass over the controls (a size change, and Init). Runs
  // onStrategies by default.
  virtual void SetStrategies();
  std::function<void()> onStrategies;

  int strategy() const { return strategy_; }
  // Pixels; {0, 0} when none.
  std::pair<int, int> minimumSize() const { return minimum_; }

  int TakeEvent(const rt::Event& e) override;

 private:
  void keepMinimum();

  WindowManager* manager_ = nullptr;
  int strategy_ = 0;
  bool fixedMinimum_ = true;
  bool opened_ = false;
  std::pair<int, int> minimum_{0, 0};
};

}  // namespace cl
