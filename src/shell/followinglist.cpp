/*
 * Keeps one list limited to the rows that match a field of another list's selected row. Follow
 * stores the leader and hands the key a private link field as its range value; Reset copies the
 * leader's current value into that field before the rows are read again. ResetRequired and
 * Refollow detect a change through changed(), which also watches the leader's asks() count.
 * Without Follow the class acts as a plain ListBrowse.
 */
#include "shell/followinglist.h"

#include <set>

namespace shell {

// The followed row's value, as the range reads it.
struct FollowingList::Link : rt::Record {
  explicit Link(const rt::Field& followed)
      : rt::Record("LOC"),
        text(this, "FOLLOWED", followed.size() > 0 ? followed.size() : 1),
        number(this, "FOLLOWEDNUMBER", followed.digits() > 0 ? followed.digits() : 18,
               followed.places()) {
    if (followed.isText())
      field = &text;
    else if (followed.isInteger())
      field = &integer;
    else
      field = &number;
  }
  rt::StringField text;
  rt::LongField integer{this, "FOLLOWEDID"};
  rt::DecimalField number;
  // Points at one of the three members above, so a Link must stay where it was built; link_ holds
  // it on the heap.
  rt::Field* field;
};

FollowingList::FollowingList(cl::FileManager& primary) : ListBrowse(primary) {}

FollowingList::~FollowingList() = default;

void FollowingList::Follow(ListBrowse& leader, rt::Field& field, rt::Key& key) {
  leader_ = &leader;
  field_ = &field;
  link_ = std::make_unique<Link>(field);
  AddRange(key, *link_->field);
  // No row of a blank link shows, so none shows while there is no row.
  rt::Field& linked = key.component();
  SetFilter(linked.qualifiedName() + (linked.isText() ? " <> ''" : " <> 0"), "following");
}

rt::Value FollowingList::wanted() const {
  if (!leader_ || leader_->selected() < 1) return {};
  return leader_->valueOf(leader_->selected(), *field_);
}

// Also true when Follow was never called, so an unlinked list keeps its insert button and
// requests.
bool FollowingList::following() const { return !link_ || !link_->field->isBlank(); }

bool FollowingList::changed() {
  if (!leader_) return false;
  if (asks_ != leader_->asks()) return true;
  rt::Field& link = *link_->field;
  const rt::Value before = link.value();
  // Compared as the link field holds it.
  link.assign(wanted());
  const bool differs = !rt::identical(before, link.value());
  // Restored because the test must not alter the range value; Reset alone moves it on.
  link.assign(before);
  return differs;
}

bool FollowingList::ResetRequired() {
  if (filled() && changed()) return true;
  return ListBrowse::ResetRequired();
}

void FollowingList::Reset(bool force) {
  if (!leader_) {
    ListBrowse::Reset(force);
    return;
  }
  // Read before the next line overwrites asks_, or the return of the leader's form would go
  // unnoticed below.
  const bool asked = asks_ != leader_->asks();
  asks_ = leader_->asks();
  link_->field->assign(wanted());
  // A new row refills from the top; so does the return of the followed
  // list's form, which may have changed this list's rows.
  if (filled() && asked && !ListBrowse::ResetRequired()) {
    ResetFromView();
    ResetQueue(Fill::Top);
  } else {
    ListBrowse::Reset(force);
  }
  if (!following()) clearBuffers();
}

void FollowingList::Refollow() {
  if (!leader_ || !filled() || !changed()) return;
  Reset(false);
  window().display();
}

void FollowingList::clearBuffers() {
  // A set, so a record that owns several fields, or serves both lists, is cleared once.
  std::set<rt::Record*> records{&primaryFile().record(), &leader_->primaryFile().record()};
  auto owners = [&records](const cl::BrowseManager& b) {
    for (const FieldPair& p : b.fields())
      if (p.field->owner()) records.insert(p.field->owner());
  };
  owners(*this);
  owners(*leader_);
  for (rt::Record* r : records) r->clear();
}

int FollowingList::AskRecord(int request) {
  if (request == cl::InsertRecord && !following()) return cl::LevelNotify;
  return ListBrowse::AskRecord(request);
}

void FollowingList::UpdateWindow() {
  ListBrowse::UpdateWindow();
  if (insertControl && !following()) window().disable(insertControl);
}

}  // namespace shell
