#pragma once
// Locators: what a list is moved to when the user types. The locator keeps
// the value searched for; the browse moves the list to the first row whose
// field (the locator's free element) is not less than that value, ignoring
// case.
//
//   StepLocator         one keystroke: the typed character
//   EntryLocator        the text of the locator entry, when it is accepted
//   IncrementalLocator  characters typed on the list build up the value (up
//                       to 40; Backspace takes the last one off), shown in
//                       the locator entry when there is one
//
//   cl::IncrementalLocator loc;
//   loc.Init(w.control("?CAR:FOLIO"), CAR.FOLIO);
//   browse.AddLocator(&loc);

#include <string>
#include <vector>

#include "runtime/field.h"
#include "runtime/window.h"

namespace cl {

class BrowseLocator {
 public:
  virtual ~BrowseLocator() = default;

  // The entry that shows or edits the value (0: none), the field searched,
  // and whether case is ignored (every list of the program ignores it).
  void Init(int entryControl, rt::Field& freeElement, bool noCase = true);
  int control() const { return control_; }
  rt::Field* freeElement() const { return field_; }
  bool noCase() const { return noCase_; }
  // Points the locator at another field (a header sort's column); the
  // field the locator was built with comes back with RestoreField().
  void SetField(rt::Field& field);
  void RestoreField();

  // The value searched for, as typed.
  const std::string& value() const { return value_; }
  void SetValue(std::string v) { value_ = std::move(v); }
  // Forgets the value (another order, a refill from the top).
  virtual void Reset() { value_.clear(); }

  // A key typed on the list (its code and character): true when the list
  // is to move to the value.
  virtual bool TakeKey(int keyCode, const std::string& character) = 0;
  // The locator entry was accepted: true when the list is to move.
  virtual bool TakeAccepted(rt::Window&) { return false; }
  // Shows the value in the entry (locators that show it).
  virtual void UpdateWindow(rt::Window&) {}
  // The keys the list alerts for the locator.
  virtual std::vector<int> Keys() const;

 protected:
  // The character of a printable key; empty for the others.
  static std::string printable(int keyCode, const std::string& character);

  int control_ = 0;
  rt::Field* field_ = nullptr;
  rt::Field* own_ = nullptr;
  bool noCase_ = true;
  std::string value_;
};

class StepLocator : public BrowseLocator {
 public:
  bool TakeKey(int keyCode, const std::string& character) override;
};

class EntryLocator : public BrowseLocator {
 public:
  bool TakeKey(int, const std::string&) override { return false; }
  bool TakeAccepted(rt::Window& w) override;
  std::vector<int> Keys() const override { return {}; }
};

class IncrementalLocator : public BrowseLocator {
 public:
  static constexpr std::size_t kMaxChars = 40;
  bool TakeKey(int keyCode, const std::string& character) override;
  // A value typed into the entry itself counts as typed on the list.
  bool TakeAccepted(rt::Window& w) override;
  void UpdateWindow(rt::Window& w) override;
  std::vector<int> Keys() const override;
};

}  // namespace cl
