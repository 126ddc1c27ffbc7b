#pragma once
// The sort header of a list: a click on a column heading sorts the list by
// that column, ascending; a second click on the same heading reverses it.
// The heading it sorts by shows the sort's arrow; sorted by no heading, the
// heading of the column of the tab's key shows the ascending one.
// The order is temporary (within the list's filter and range) and is
// cleared when the list's tab changes. It sees the window's events before
// the list and takes the heading clicks, which go no further.
//
//   cl::SortHeader header;
//   w.AddItem(header);                 // before the browse
//   header.Init(browse);               // no names: nothing is kept
//
// Given a name, the choice is kept for the program's run and given back
// when a list with that name opens again.

#include <string>

#include "classlib/windowmanager.h"

namespace cl {

class BrowseManager;

class SortHeader : public WindowComponent {
 public:
  // The list it sorts; the names under which the choice is kept (both
  // empty: not kept).
  void Init(BrowseManager& browse, std::string storeName = {}, std::string storeKey = {});
  BrowseManager* browse() const { return browse_; }

  // The order of a clicked column ("car:importe", "-car:importe"); empty:
  // no header sort. The default applies it to the list and points the
  // list's locator at the column (or restores the tab's order and locator).
  virtual void SetSortOrder(const std::string& orderText);
  // The initial sort (an order text as above), applied at once.
  void SetSortText(const std::string& orderText);
  // Back to the tab's order.
  void ClearSort();
  // Forgets the sort without touching the list (the list changed its order,
  // another tab's: its key's heading shows the arrow).
  void Forget();

  // The list's heading shows the sort's arrow (the list fills, its order
  // changed).
  void ShowArrow();

  // The sorted column (0-based; -1 none) and its direction.
  int sortColumn() const { return column_; }
  bool descending() const { return descending_; }
  const std::string& sortText() const { return text_; }

  // WindowComponent: heading clicks of the list (LevelNotify: taken).
  int TakeEvent(const rt::Event& e) override;
  void SetAlerts() override {}
  void Kill() override;

 private:
  void store();
  int columnOf(const std::string& orderText) const;

  BrowseManager* browse_ = nullptr;
  std::string storeName_;
  std::string storeKey_;
  int column_ = -1;
  bool descending_ = false;
  std::string text_;
};

}  // namespace cl
