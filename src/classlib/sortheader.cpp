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
  // A list already filled shows its order's arrow now; another at its fill.
  if (browse.filled()) ShowArrow();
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
  ShowArrow();
  SetSortOrder(text_);
}

void SortHeader::ClearSort() {
  if (column_ < 0) return;
  column_ = -1;
  descending_ = false;
  text_.clear();
  store();
  ShowArrow();
  SetSortOrder(std::string());
}

void SortHeader::Forget() {
  column_ = -1;
  descending_ = false;
  text_.clear();
  store();
  ShowArrow();
}

void SortHeader::ShowArrow() {
  if (!browse_ || !browse_->listControl()) return;
  int column = column_;
  bool descending = descending_;
  // Sorted by no heading: by the tab's order, ascending, on its key's column.
  if (column < 0) {
    descending = false;
    if (const rt::Key* key = browse_->sortKey())
      for (const BrowseManager::FieldPair& p : browse_->fields())
        if (p.shown && p.field == &key->component()) {
          column = p.cell;
          break;
        }
  }
  browse_->window().setSortMark(browse_->listControl(), column + 1, descending);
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
  ShowArrow();
  SetSortOrder(text_);
  return LevelNotify;
}

void SortHeader::Kill() { store(); }

}  // namespace cl
