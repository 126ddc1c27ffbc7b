#include "classlib/sortheader.h"

#include <map>
#include <utility>

#include "classlib/browse.h"
#include "runtime/text.h"

namespace cl {

namespace {

// Header sorts kept by name for the program's run.
std::map<std::pair<std::string, std::string>, std::string>& kept() {
  static std::map<std::pair<std::string, std::string>, std::string> m;
  return m;
}

}  // namespace

void SortHeader::Init(BrowseManager& browse, std::string storeName, std::string storeKey) {
  browse_ = &browse;
  browse.SetSortHeader(this);
  storeName_ = std::move(storeName);
  storeKey_ = std::move(storeKey);
  column_ = -1;
  descending_ = false;
  text_.clear();
  if (storeName_.empty() && storeKey_.empty()) return;
  auto it = kept().find({storeName_, storeKey_});
  if (it != kept().end() && !it->second.empty()) SetSortText(it->second);
}

int SortHeader::columnOf(const std::string& orderText) const {
  std::string_view t = orderText;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  for (const BrowseManager::FieldPair& p : browse_->fields())
    if (p.shown && rt::equalsIgnoreCase(p.field->qualifiedName(), t)) return p.cell;
  return -1;
}

void SortHeader::SetSortOrder(const std::string& orderText) {
  if (!browse_) return;
  if (orderText.empty()) {
    browse_->RestoreSortState();
    return;
  }
  if (browse_->ApplyHeaderSort(orderText) == LevelBenign) browse_->SetLocatorFromSort();
}

void SortHeader::SetSortText(const std::string& orderText) {
  if (!browse_) return;
  int col = columnOf(orderText);
  if (col < 0) return;
  column_ = col;
  descending_ = !orderText.empty() && orderText.front() == '-';
  text_ = orderText;
  mark();
  SetSortOrder(text_);
}

void SortHeader::ClearSort() {
  if (column_ < 0) return;
  column_ = -1;
  descending_ = false;
  text_.clear();
  store();
  mark();
  SetSortOrder(std::string());
}

void SortHeader::Forget() {
  column_ = -1;
  descending_ = false;
  text_.clear();
  store();
  mark();
}

void SortHeader::mark() {
  if (browse_ && browse_->listControl())
    browse_->window().setSortMark(browse_->listControl(), column_ + 1, descending_);
}

void SortHeader::store() {
  if (storeName_.empty() && storeKey_.empty()) return;
  kept()[{storeName_, storeKey_}] = text_;
}

int SortHeader::TakeEvent(const rt::Event& e) {
  if (!browse_ || e.event != rt::EventHeaderPressed || e.control != browse_->listControl())
    return LevelBenign;
  const int col = browse_->window().headerColumn(e.control) - 1;
  rt::Field* f = browse_->columnField(col);
  if (!f) return LevelNotify;
  const bool desc = col == column_ ? !descending_ : false;
  std::string text = (desc ? "-" : "") + f->qualifiedName();
  column_ = col;
  descending_ = desc;
  text_ = text;
  store();
  mark();
  SetSortOrder(text_);
  return LevelNotify;
}

void SortHeader::Kill() { store(); }

}  // namespace cl
