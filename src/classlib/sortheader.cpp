/*
 * Sorts a list by the column whose heading is clicked and marks that heading with an arrow. A
 * click becomes an order text, a qualified field name with "-" in front for descending, which the
 * list may accept or refuse. The arrow and the remembered text are then read back from the list,
 * so both must be refreshed after the request, not before. Init must supply the list first.
 */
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
  // A list already filled shows its order's arrow now; another at its fill.
  if (browse.filled()) ShowArrow();
  if (storeName_.empty() && storeKey_.empty()) return;
  auto it = kept().find({storeName_, storeKey_});
  // A remembered order whose column this list does not show is ignored by SetSortText.
  if (it != kept().end() && !it->second.empty()) SetSortText(it->second);
}

int SortHeader::cellOf(const rt::Field* field) const {
  if (!field) return -1;
  for (const BrowseManager::FieldPair& p : browse_->fields())
    if (p.shown && p.field == field) return p.cell;
  return -1;
}

// Drops a leading sign before comparing, so "-car:importe" finds the column of CAR:IMPORTE.
int SortHeader::columnOf(const std::string& orderText) const {
  std::string_view t = orderText;
  if (!t.empty() && (t.front() == '-' || t.front() == '+')) t.remove_prefix(1);
  for (const BrowseManager::FieldPair& p : browse_->fields())
    if (p.shown && rt::equalsIgnoreCase(p.field->qualifiedName(), t)) return p.cell;
  return -1;
}

int SortHeader::sortColumn() const { return browse_ ? cellOf(browse_->headingField()) : -1; }

bool SortHeader::descending() const {
  return browse_ && browse_->headingField() && browse_->headingDescending();
}

std::string SortHeader::sortText() const {
  const rt::Field* f = browse_ ? browse_->headingField() : nullptr;
  if (!f) return {};
  return (browse_->headingDescending() ? "-" : "") + f->qualifiedName();
}

void SortHeader::SetSortOrder(const std::string& orderText) {
  if (!browse_) return;
  if (orderText.empty()) {
    browse_->RestoreSortState();
    return;
  }
  // The locator moves only when the list took the order; after a refusal it stays with the order
  // still in force.
  if (browse_->ApplyHeaderSort(orderText) == LevelBenign) browse_->SetLocatorFromSort();
}

void SortHeader::SetSortText(const std::string& orderText) {
  if (!browse_ || columnOf(orderText) < 0) return;
  SetSortOrder(orderText);
  ShowArrow();
}

void SortHeader::ClearSort() {
  if (!browse_ || !browse_->headerSorted()) return;
  SetSortOrder(std::string());
  // Must follow the reset: store reads the list's present order, and earlier it would keep the
  // sort being cleared.
  store();
  ShowArrow();
}

void SortHeader::Forget() {
  store();
  ShowArrow();
}

void SortHeader::ShowArrow() {
  if (!browse_ || !browse_->listControl()) return;
  int column = -1;
  bool descending = false;
  if (browse_->headerSorted()) {
    column = cellOf(browse_->headingField());
    descending = browse_->headingDescending();
  } else if (const rt::Key* key = browse_->sortKey()) {
    // Sorted by no heading: by the tab's order, ascending, on its key's column.
    column = cellOf(&key->component());
  }
  // The window counts columns from 1, so -1, no column, becomes 0.
  browse_->window().setSortMark(browse_->listControl(), column + 1, descending);
}

void SortHeader::store() {
  if (storeName_.empty() && storeKey_.empty()) return;
  kept()[{storeName_, storeKey_}] = sortText();
}

int SortHeader::TakeEvent(const rt::Event& e) {
  if (!browse_ || e.event != rt::EventHeaderPressed || e.control != browse_->listControl())
    return LevelBenign;
  const int col = browse_->window().headerColumn(e.control) - 1;
  rt::Field* f = browse_->columnField(col);
  // A heading with no field behind it sorts nothing, but the click is still taken.
  if (!f) return LevelNotify;
  // The sorted column again: the other way; another column: ascending.
  const bool desc = col == sortColumn() ? !descending() : false;
  // Clicking the column sorted ascending by its heading asks for "-CAR:IMPORTE"; clicking it again
  // asks for "CAR:IMPORTE".
  SetSortOrder((desc ? "-" : "") + f->qualifiedName());
  // What the list took (or the order it kept, where it refused the column).
  store();
  ShowArrow();
  return LevelNotify;
}

// Reads the order from the list one last time, so the list must still exist here.
void SortHeader::Kill() { store(); }

}  // namespace cl
