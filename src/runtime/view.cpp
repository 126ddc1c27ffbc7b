#include "runtime/view.h"

namespace rt {

struct View::State {};

View::View(TableFile& primary) : primary_(primary) {}
View::~View() = default;
void View::addJoin(TableFile& joined, const Key& key, const Field& link) {
  joins_.push_back({&joined, &key, &link});
}
void View::setProjection(std::vector<const Field*> fields) { projection_ = std::move(fields); }
bool View::setFilter(std::string_view text) {
  filterText_ = std::string(text);
  return true;
}
void View::setOrder(const Key& key, bool descending) {
  order_ = {{&key.component(), &key, descending}};
}
void View::setOrder(const Field& field, bool descending) { order_ = {{&field, nullptr, descending}}; }
void View::appendOrder(const Field& field, bool descending) {
  order_.push_back({&field, nullptr, descending});
}
bool View::setOrder(std::string_view) { return false; }
void View::clearOrder() { order_.clear(); }
void View::setRangeValue(const Key& key, const Value& value) {
  rangeKey_ = &key;
  rangeValue_ = value;
  rangeLink_ = nullptr;
}
void View::setRangeRelation(const Key& childKey, const Field& parentLink) {
  rangeKey_ = &childKey;
  rangeLink_ = &parentLink;
}
void View::clearRange() {
  rangeKey_ = nullptr;
  rangeLink_ = nullptr;
}
void View::restart() {}
void View::resetTo(Position) {}
bool View::next() { return fail(FileError::Failed, "sin implementar"); }
bool View::previous() { return fail(FileError::Failed, "sin implementar"); }
void View::setPageSize(int rows) { pageSize_ = rows; }
bool View::fail(FileError code, std::string text) {
  status_ = FileStatus{code, std::move(text), {}};
  return false;
}

}  // namespace rt
