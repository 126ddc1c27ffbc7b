#pragma once
// The sort header of a list: a click on a column heading sorts the list by
// that column, ascending; a second click on the same heading reverses it.
// The heading it sorts by shows the sort's arrow; sorted by no heading, the
// heading of the column of the tab's key shows the ascending one.
// The order is temporary (within the list's filter and range) and is
// cleared when the list's tab changes. It sees the window's events before
// the list and takes the heading clicks, which go no further.
//
// It keeps no sort of its own: the list owns it (BrowseManager::headingField,
// held by its view manager). A click asks the list for the column's order;
// the arrow and the text kept are the order the list then reads in, so a
// column the list cannot order by (a value worked out per row) leaves the
// arrow, the rows and the kept text as they were.
//
//   cl::SortHeader header;
//   w.AddItem(header);                 // before the browse
//   header.Init(browse);               // no names: nothing is kept
//
// Given a name, the list's order is kept for the program's run and given
// back when a list with that name opens again.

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

  // Asks the list for the order of a clicked column ("car:importe",
  // "-car:importe"); empty: no header sort. The default applies it to the
  // list and points the list's locator at the column (or restores the
  // tab's order and locator); the list may refuse it.
  virtual void SetSortOrder(const std::string& orderText);
  // The initial sort (an order text as above, of a shown column), asked of
  // the list at once.
  void SetSortText(const std::string& orderText);
  // Back to the tab's order.
  void ClearSort();
  // The list changed its order (another tab's): the order kept is the
  // list's, and its key's heading shows the arrow.
  void Forget();

  // The list's heading shows the arrow of the list's order (the list
  // fills, its order changed).
  void ShowArrow();

  // The list's order by a heading: its column (0-based; -1 none, the
  // tab's order), its direction and its text ("-CAR:IMPORTE"; empty).
  int sortColumn() const;
  bool descending() const;
  std::string sortText() const;

  // WindowComponent: heading clicks of the list (LevelNotify: taken).
  int TakeEvent(const rt::Event& e) override;
  void SetAlerts() override {}
  void Kill() override;

 private:
  void store();
  int columnOf(const std::string& orderText) const;
  int cellOf(const rt::Field* field) const;

  BrowseManager* browse_ = nullptr;
  std::string storeName_;
  std::string storeKey_;
};

}  // namespace cl
