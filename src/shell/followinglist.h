#pragma once
// A list that follows another list's selected row: a browse of the list
// family limited to the rows whose key equals a field of the followed
// list's selected row (a trip's stop-overs beside the trip list). It is
// refilled from the top whenever that row changes (mouse, keys, locator, a
// find) and whenever the followed list's form returns. While the followed
// list has no row (or its row a blank value) this list is empty, its
// buttons are off, and the record buffers of both lists' fields are
// cleared, so that the controls showing them show blanks.
//
//   shell::FollowingList stops_{cl::access(dict::escalas)};
//   ...  // after the followed list's Init:
//   stops_.Init(*this, control("?LIST"), &cl::relate(dict::escalas));
//   stops_.AddSortOrder(nullptr, &SCL.KeyViaje);
//   stops_.Follow(browse(), CVI.ID, SCL.KeyViaje);
//   stops_.AddField(SCL.CIUDAD, {"Ciudad", 165, "@s40", 'L', 2});
//
// The window resets its components in the order they were added, so the
// followed list is initialised first.

#include <memory>

#include "runtime/field.h"
#include "shell/listwindow.h"

namespace shell {

class FollowingList : public ListBrowse {
 public:
  explicit FollowingList(cl::FileManager& primary);
  ~FollowingList() override;

  // Limits the current sort order to the rows whose `key` (its first
  // field) equals `field` of `leader`'s selected row; `field` is one of
  // the leader's fields.
  void Follow(ListBrowse& leader, rt::Field& field, rt::Key& key);
  // Whether the followed list has a selected row to follow.
  bool following() const;
  // Refills when the followed row changed, for a window that refilled the
  // followed list outside its own reset.
  void Refollow();

  bool ResetRequired() override;
  void Reset(bool force) override;
  // Nothing is added while there is no row to link it to.
  int AskRecord(int request) override;
  void UpdateWindow() override;

 private:
  struct Link;
  // The followed row's value; blank while there is none.
  rt::Value wanted() const;
  bool changed();
  void clearBuffers();

  ListBrowse* leader_ = nullptr;
  rt::Field* field_ = nullptr;
  std::unique_ptr<Link> link_;
  int asks_ = 0;
};

}  // namespace shell
