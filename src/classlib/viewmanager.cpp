/*
 * Reads a primary table and its joins through one runtime view, keeping sort orders, filters,
 * ranges and a heading's order as plain data that can be set before the view exists. Open builds
 * the view and ApplyOrder pushes the current order, range and filter into it; Close drops the view
 * but keeps the settings for the next Open. The fields installedSort_, headingInstalled_ and
 * installed_ record what the view holds, so that Restart and InstallOrder install again only what
 * differs. Next and Previous open the view on demand and pass each record's position and snapshot
 * to the primary file manager.
 */
#include "classlib/viewmanager.h"

#include "classlib/errors.h"
#include "runtime/text.h"

namespace cl {

// One order exists from the start, so order() has an element to index before any AddSortOrder.
ViewManager::ViewManager(FileManager& primary) : primary_(primary) { orders_.emplace_back(); }

ViewManager::~ViewManager() = default;

void ViewManager::AddJoin(FileManager& joined, rt::Key& key, rt::Field& link) {
  joins_.push_back({&joined, &key, &link});
  if (view_ && joined.access() == LevelBenign) view_->addJoin(*joined.handle(), key, link);
}

int ViewManager::Open() {
  if (view_) return LevelBenign;
  int rc = primary_.access();
  if (rc != LevelBenign) return rc;
  // Every joined table is checked before the view is built, so a failure leaves view_ null and
  // isOpen() false.
  for (const Join& j : joins_)
    if (int jrc = j.file->access(); jrc != LevelBenign) return jrc;
  view_ = std::make_unique<rt::View>(*primary_.handle());
  view_->setPassReading(passReading_);
  // Joins go in before ApplyOrder, whose filter or heading may name a joined table's field.
  for (const Join& j : joins_) view_->addJoin(*j.file->handle(), *j.key, *j.link);
  // A new view holds no filter, so what was noted about the previous one is forgotten.
  installed_.clear();
  filterBad_ = false;
  ApplyOrder();
  return LevelBenign;
}

void ViewManager::Close() { view_.reset(); }

void ViewManager::SetPassReading(bool on) {
  passReading_ = on;
  if (view_) view_->setPassReading(on);
}

int ViewManager::AddSortOrder(rt::Key* key) {
  // The first call takes over the order made at construction (with any
  // filter or range already set on it).
  if (sortsAdded_ == 0) {
    orders_[0].key = key;
  } else {
    orders_.emplace_back();
    orders_.back().key = key;
  }
  ++sortsAdded_;
  current_ = static_cast<int>(orders_.size()) - 1;
  // The number returned is 1-based, as SetSort takes it: the first call reuses orders_[0] and
  // returns 1, the second returns 2.
  return current_ + 1;
}

int ViewManager::SetSort(int n) {
  // A number out of range leaves the current order as it was. A valid one changes only current_;
  // the view follows at the next Restart, InstallOrder or ApplyOrder.
  if (n < 1 || n > static_cast<int>(orders_.size())) return 0;
  current_ = n - 1;
  return n;
}

bool ViewManager::AppendOrder(std::string_view fields) {
  // Fields are gathered here first, so an unknown name returns false with the order unchanged.
  std::vector<std::pair<rt::Field*, bool>> parts;
  std::size_t start = 0;
  // "-car:fecha,+car:folio" has its comma at 10: the first part is descending, start becomes 11
  // and the second part is ascending. With a trailing comma start equals the size, and the empty
  // last part is skipped.
  while (start <= fields.size()) {
    std::size_t comma = fields.find(',', start);
    std::string_view part = fields.substr(
        start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    while (!part.empty() && part.front() == ' ') part.remove_prefix(1);
    part = rt::clipRight(part);
    bool descending = false;
    if (!part.empty() && (part.front() == '-' || part.front() == '+')) {
      descending = part.front() == '-';
      part.remove_prefix(1);
    }
    if (!part.empty()) {
      rt::Field* f = primary_.record().field(part);
      if (!f) return false;
      parts.emplace_back(f, descending);
    }
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  auto& appended = order().appended;
  appended.insert(appended.end(), parts.begin(), parts.end());
  return true;
}

void ViewManager::AddRangeRelation(rt::Key& childKey, rt::Field& parentLink) {
  order().range = Range{&childKey, &parentLink, nullptr, {}};
}

void ViewManager::AddRangeValue(rt::Key& key, const rt::ValueSource& value) {
  // The source is kept by address and read at each installRange, so it must outlive its use here.
  order().range = Range{&key, nullptr, &value, {}};
}

void ViewManager::AddRangeValue(rt::Key& key, rt::Value value) {
  order().range = Range{&key, nullptr, nullptr, std::move(value)};
}

void ViewManager::ClearRange() { order().range = Range{}; }

std::string ViewManager::filterText() const {
  const auto& filters = order().filters;
  // A single filter is returned bare. Two, A and B, give "(A) AND (B)", in the order of their ids;
  // the parentheses keep an OR inside one from taking in the other.
  if (filters.size() == 1) return filters.begin()->second;
  std::string out;
  for (const auto& [id, text] : filters) {
    if (!out.empty()) out += " AND ";
    out += "(" + text + ")";
  }
  return out;
}

int ViewManager::SetFilter(std::string_view text, std::string_view id) {
  auto& filters = order().filters;
  if (rt::isEmptyFilter(text))
    filters.erase(std::string(id));
  else
    filters[std::string(id)] = std::string(text);
  // Forgetting the last refusal lets the same bad text be reported again when it is set again.
  refused_.clear();
  // Refused when it is set, not only when it is read.
  if (view_) return installFilter(true);
  // With no view yet, the text is compiled against a copy of the bindings with the records added,
  // leaving bindings_ as the caller filled it.
  rt::Bindings probeBindings = bindings_;
  probeBindings.bindRecord(primary_.record());
  for (const Join& j : joins_) probeBindings.bindRecord(j.file->record());
  std::string all = filterText();
  if (rt::isEmptyFilter(all)) return LevelBenign;
  rt::ExprResult r = rt::Expression::compile(all, probeBindings);
  if (r) return LevelBenign;
  // Remembered so that Open, which installs the same text, does not show the message twice.
  refused_ = all;
  return primary_.errors().throwFile(msg::ViewOpenFailed, primary_.label(), r.error().message);
}

int ViewManager::installFilter(bool report) {
  std::string all = filterText();
  // The bindings go in first, because setFilter needs them to resolve the names in the text.
  view_->bindings() = bindings_;
  if (view_->setFilter(all)) {
    installed_ = all;
    filterBad_ = false;
    return LevelBenign;
  }
  // A refused text is noted as installed too, so Restart does not try it again while it stays the
  // same.
  installed_ = all;
  filterBad_ = true;
  if (!report || refused_ == all) return LevelNotify;
  refused_ = all;
  std::string why = fileStatusText(view_->status());
  return primary_.errors().throwFile(msg::ViewOpenFailed, primary_.label(), why);
}

int ViewManager::ApplyFilter() {
  if (!view_) return LevelBenign;
  return installFilter(true);
}

void ViewManager::installRange() {
  const Range& r = order().range;
  if (!r.key) {
    view_->clearRange();
  } else if (r.parentLink) {
    view_->setRangeRelation(*r.key, *r.parentLink);
  } else {
    view_->setRangeValue(*r.key, r.source ? r.source->value() : r.value);
  }
}

bool ViewManager::CanOrderBy(const rt::Field& field) const {
  if (field.type() == rt::FieldType::Memo || field.type() == rt::FieldType::Blob) return false;
  if (view_) return view_->canOrderBy(field);
  if (field.owner() == &primary_.record()) return true;
  for (const Join& j : joins_)
    if (field.owner() == &j.file->record()) return true;
  return false;
}

bool ViewManager::SetHeadingOrder(rt::Field& field, bool descending,
                                  std::vector<const rt::Field*> addends) {
  // A column summed from addends skips the test, since the view orders by the sum and not by the
  // field.
  if (addends.empty() && !CanOrderBy(field)) return false;
  heading_ = {&field, descending, std::move(addends)};
  headingInstalled_ = false;
  return true;
}

void ViewManager::ClearHeadingOrder() {
  if (!heading_.field) return;
  heading_ = {};
  headingInstalled_ = false;
}

void ViewManager::installOrder() {
  const Order& o = order();
  if (heading_.field) {
    if (!heading_.addends.empty())
      view_->setOrderBySum(heading_.addends, heading_.descending);
    else
      view_->setOrder(*heading_.field, heading_.descending);
    // The key's field: its order, without leaving out blank records.
    if (o.key) view_->appendOrder(o.key->component());
    for (const auto& [field, descending] : o.appended) view_->appendOrder(*field, descending);
  } else {
    // Without a key the first appended field becomes the main order and next is 1, so the loop
    // adds only the second field onwards.
    std::size_t next = 0;
    if (o.key) {
      view_->setOrder(*o.key);
    } else if (!o.appended.empty()) {
      view_->setOrder(*o.appended[0].first, o.appended[0].second);
      next = 1;
    } else {
      view_->clearOrder();
    }
    for (std::size_t i = next; i < o.appended.size(); ++i)
      view_->appendOrder(*o.appended[i].first, o.appended[i].second);
  }
  installedSort_ = current_;
  headingInstalled_ = true;
}

int ViewManager::ApplyOrder() {
  if (!view_) return LevelBenign;
  installOrder();
  installRange();
  return installFilter(true);
}

void ViewManager::InstallOrder() {
  if (!view_) return;
  // Another sort order brings its own filter and range, so all three are installed; a changed
  // heading needs only the order.
  if (installedSort_ != current_)
    ApplyOrder();
  else if (!headingInstalled_)
    installOrder();
}

int ViewManager::Restart() {
  if (!view_) {
    if (int rc = Open(); rc != LevelBenign) return rc;
  } else if (installedSort_ != current_) {
    ApplyOrder();
  } else {
    if (!headingInstalled_) installOrder();
    // The range's value may have changed since it was installed.
    installRange();
    // The filter is installed again only when its text differs from the one in the view.
    if (installed_ != filterText()) installFilter(true);
  }
  view_->restart();
  return LevelBenign;
}

int ViewManager::read(bool forward) {
  if (!view_) {
    if (int rc = Restart(); rc != LevelBenign) return rc;
  }
  if (forward ? view_->next() : view_->previous()) {
    // The primary file manager takes the view's position and a snapshot of the record, as if it
    // had read the record itself.
    primary_.position_ = view_->position();
    primary_.asRead_ = primary_.record().snapshot();
    return LevelBenign;
  }
  // A refused filter ends the reading like the end of the file, without another message.
  if (filterBad_ || view_->status().code == rt::FileError::EndOfFile) return LevelNotify;
  primary_.status_ = view_->status();
  primary_.report(view_->status().code == rt::FileError::Locked ? msg::RecordHeld
                                                                : msg::RetrievalError);
  return LevelFatal;
}

int ViewManager::Next() { return read(true); }
int ViewManager::Previous() { return read(false); }

int ViewManager::Reset(FileManager::Position pos) {
  if (!view_) {
    // Restart comes before resetTo, because it would otherwise move the view back to its start.
    if (int rc = Restart(); rc != LevelBenign) return rc;
  }
  view_->resetTo(pos);
  return LevelBenign;
}

FileManager::Position ViewManager::position() const { return view_ ? view_->position() : 0; }

}  // namespace cl
