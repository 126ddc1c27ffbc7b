/*
 * Drives a list box over a view: it holds one page of rows in memory, moves that page, runs forms
 * on the selected row and searches the view. Init ties it to a window, orders, ranges and fields
 * are added next, and the first Reset fills it. Rows come in through readRow, replace rows_ and
 * selected_ together, and afterFill then draws them and copies the selected row into the record
 * buffers. Records are found again by file position, not by row number, so a refill can keep its
 * place after changes. A fatal read sets failed_, and later events and resets do nothing.
 */
#include "classlib/browse.h"

#include <algorithm>

#include "classlib/editinplace.h"
#include "classlib/errors.h"
#include "classlib/locator.h"
#include "classlib/scrollstep.h"
#include "classlib/sortheader.h"
#include "runtime/picture.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"
#include "runtime/view.h"

namespace cl {

namespace {

// Results of readRow, which can also return LevelFatal. They share one int with the levels, so the
// values have to stay distinct from it and from each other.
constexpr int kRead = 0;
constexpr int kEnd = LevelNotify;
// The record that reading was to start from no longer exists.
constexpr int kGone = 6;
// Another program held the file (reported): the list keeps what it shows,
// and the next key or refresh reads again.
constexpr int kHeld = 7;
// Rows a page query of a search (or a totals walk) reads at once.
constexpr int kSearchPage = 256;
constexpr int kNarrowSearchPage = 4096;

// A typed text as a value of the field it is searched in; false when it
// cannot be one (a letter typed on a number key).
bool typedValue(const rt::Field& f, std::string_view text, rt::Value& out) {
  // Text is taken as typed, blanks included; the trimming below is for dates, times and numbers.
  if (f.isText() || f.type() == rt::FieldType::Memo) {
    out = rt::Value(std::string(text));
    return true;
  }
  std::string_view t = rt::clipRight(text);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (f.type() == rt::FieldType::Date || f.type() == rt::FieldType::Time) {
    rt::Deformatted d = rt::deformat(t, f.type() == rt::FieldType::Date ? "@d6" : "@t1");
    if (!d || t.empty()) return false;
    out = d.value;
    return true;
  }
  if (t.empty()) return false;
  // Digits, points, commas and a leading minus pass, and at least one digit is needed: "-1,5" goes
  // on to deformat, while "12-3" and a lone "-" are refused here.
  bool digit = false;
  for (std::size_t i = 0; i < t.size(); ++i) {
    char c = t[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (!(c == '.' || c == ',' || (c == '-' && i == 0))) {
      return false;
    }
  }
  if (!digit) return false;
  rt::Deformatted d = rt::deformat(t, "@n-24.6");
  if (!d) return false;
  out = d.value;
  return true;
}

// Compares the field's present value with v; the sign of the result says which comes first. Text
// uses the key comparison so that it agrees with key order, and numbers compare as decimals, so 9
// comes before 10.
int compareForLocate(const rt::Field& f, const rt::Value& v) {
  if (f.isText() || f.type() == rt::FieldType::Memo)
    return rt::compareKeyText(f.value().toText(), v.toText());
  rt::Decimal a = f.value().toDecimal();
  rt::Decimal b = v.toDecimal();
  return a < b ? -1 : (b < a ? 1 : 0);
}

// The kind counts too: an empty value and a blank text differ even though both read as "".
bool sameValue(const rt::Value& a, const rt::Value& b) {
  return a.kind() == b.kind() && a.toText() == b.toText();
}

}  // namespace

// view_ is taken from ownedView_, so ownedView_ must be declared before it in the class.
BrowseManager::BrowseManager(FileManager& primary)
    : ownedView_(std::make_unique<ViewManager>(primary)), view_(ownedView_.get()) {}

// The view belongs to the caller and has to outlive this browse.
BrowseManager::BrowseManager(ViewManager& view) : view_(&view) {}

BrowseManager::~BrowseManager() = default;

void BrowseManager::Init(WindowManager& window, int listControl, RelationManager* primary) {
  wm_ = &window;
  list_ = listControl;
  relation_ = primary;
  selecting = window.request == SelectRecord;
  chosen_ = false;
  // A lookup overwrites the primary buffer as it reads. The caller's values are kept to open the
  // list near them, to put the buffer back if nothing is chosen, and as the base under the chosen
  // row.
  if (selecting) startBuffer_ = primaryFile().SaveBuffer();
  window.AddItem(*this);
}

// --- Orders, locators, fields ---------------------------------------------------

int BrowseManager::AddSortOrder(ScrollStep* step, rt::Key* key) {
  // The view's order of the same number, made current there.
  SortOrder o;
  o.key = key;
  o.step = step;
  orders_.push_back(o);
  return view_->AddSortOrder(key);
}

void BrowseManager::AddEditInPlace(EditInPlaceManager& editor) {
  editInPlace_ = &editor;
  editor.Init(*this);
}

// Belongs to the order added last, so it is called right after that AddSortOrder. With no order
// yet, an unsorted one is made to carry it.
void BrowseManager::AddLocator(BrowseLocator* locator) {
  if (orders_.empty()) AddSortOrder(nullptr, nullptr);
  orders_.back().locator = locator;
}

// Applies to the order added last. The address of the link field is kept, so Reset can notice that
// the parent's value has changed and refill the list.
void BrowseManager::AddRange(rt::Key& key, rt::Field& parentLink) {
  if (orders_.empty()) AddSortOrder(nullptr, nullptr);
  view_->AddRangeRelation(key, parentLink);
  orders_.back().rangeKey = &key;
  orders_.back().rangeLink = &parentLink;
}

// A fixed range: there is no link to watch, so it does not cause a refill by itself.
void BrowseManager::AddRange(rt::Key& key, rt::Value value) {
  if (orders_.empty()) AddSortOrder(nullptr, nullptr);
  view_->AddRangeValue(key, value);
  orders_.back().rangeKey = &key;
  orders_.back().hasRangeValue = true;
  // Moved last, after the view has been given the value.
  orders_.back().rangeValue = std::move(value);
}

int BrowseManager::SetFilter(std::string_view text, std::string_view id) {
  return view_->SetFilter(text, id);
}

void BrowseManager::AddJoin(FileManager& joined, rt::Key& key, rt::Field& link) {
  view_->AddJoin(joined, key, link);
  // Remembered so that the joined buffer is cleared with the primary one, and its fields can be
  // used in searches and heading orders.
  joined_.push_back(&joined.record());
}

void BrowseManager::AddField(rt::Field& field, rt::ListColumn column) {
  FieldPair p;
  p.field = &field;
  p.shown = true;
  p.column = std::move(column);
  // Counts shown columns alone and so can differ from the index in fields_: with A shown, B hidden
  // and C shown, C is field 2 but cell 1.
  p.cell = shownColumns_++;
  fields_.push_back(std::move(p));
}

// A field without a column: its value is kept in the row and goes back to the buffer on selection,
// but it has no cell.
void BrowseManager::AddField(rt::Field& field) {
  FieldPair p;
  p.field = &field;
  fields_.push_back(std::move(p));
}

rt::Key* BrowseManager::sortKey() const { return orders_.empty() ? nullptr : order().key; }
BrowseLocator* BrowseManager::locator() const {
  return orders_.empty() ? nullptr : order().locator;
}
ScrollStep* BrowseManager::step() const { return orders_.empty() ? nullptr : order().step; }

// n counts from 1. A row outside the page, or a field that was not added to the list, gives an
// empty value.
rt::Value BrowseManager::valueOf(int n, const rt::Field& field) const {
  if (n < 1 || n > Records()) return {};
  const QueueRow& r = rows_[static_cast<std::size_t>(n - 1)];
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (fields_[i].field == &field && i < r.values.size()) return r.values[i];
  return {};
}

rt::Field* BrowseManager::columnField(int column) const {
  for (const FieldPair& p : fields_)
    if (p.shown && p.cell == column) return p.field;
  return nullptr;
}

// A fixed pageRows wins over the measured number of visible rows. The result is at least 1 even
// before the window has been measured.
int BrowseManager::pageSize() const {
  if (pageRows > 0) return pageRows;
  return pageRows_ > 0 ? pageRows_ : 1;
}

// --- The view -------------------------------------------------------------------

int BrowseManager::Open() { return view_->Open(); }

// Prepares the view without moving it. It is repeated before the list's own reads because a search
// or a totals walk leaves its own page size behind. A failed open returns silently, so callers
// test view_->view() afterwards.
void BrowseManager::install() {
  if (!view_->isOpen() && Open() != LevelBenign) return;
  if (orders_.empty()) AddSortOrder(nullptr, nullptr);
  view_->InstallOrder();
  rt::View* v = view_->view();
  if (!v) return;
  // A page query reads what a page shows (and one row to know the end).
  if (v->pageSize() != pageSize() + 1) v->setPageSize(pageSize() + 1);
}

void BrowseManager::restartView() {
  install();
  view_->Restart();
}

// Reads one row either way and appends it to out, leaving its values in the record buffers as
// well. Errors are reported here; callers only decide what becomes of the page.
int BrowseManager::readRow(bool forward, std::vector<QueueRow>& out) {
  rt::View* v = view_->view();
  if (!v) return kEnd;
  // False can mean the normal end as well as a failure; the status tells them apart.
  if (!(forward ? v->next() : v->previous())) {
    const rt::FileStatus& st = v->status();
    switch (st.code) {
      case rt::FileError::None:
      case rt::FileError::EndOfFile:
      case rt::FileError::Invalid:  // a refused filter reads nothing (reported when set)
        return kEnd;
      case rt::FileError::NotFound:
        return kGone;
      default:
        primaryFile().errors().throwFile(
            st.code == rt::FileError::Locked ? msg::RecordHeld : msg::RetrievalError,
            primaryFile().label(), fileStatusText(st));
        return st.code == rt::FileError::Locked ? kHeld : LevelFatal;
    }
  }
  fill_.position = v->position();
  fill_.mark = false;
  SetQueueRecord();
  out.push_back(fill_);
  return kRead;
}

void BrowseManager::SetQueueRecord() {
  // A search keeps no rows, so there is nothing to copy.
  if (searching_) return;
  fill_.values.resize(fields_.size());
  for (std::size_t i = 0; i < fields_.size(); ++i) fill_.values[i] = fields_[i].field->value();
  fill_.cells.assign(static_cast<std::size_t>(shownColumns_), rt::ListCell{});
}

// Rows are collected aside and swapped in at the end, so a held file leaves the old page
// untouched. That case counts as success; false means a fatal read.
bool BrowseManager::fillTop() {
  restartView();
  std::vector<QueueRow> got;
  const int n = pageSize();
  int rc = kRead;
  while (static_cast<int>(got.size()) < n && (rc = readRow(true, got)) == kRead) {
  }
  if (rc == kHeld) return true;
  rows_ = std::move(got);
  selected_ = rows_.empty() ? 0 : 1;
  if (rc == LevelFatal) fatal();
  return rc != LevelFatal;
}

bool BrowseManager::fillBottom() {
  // Reading backwards straight after a restart begins at the last row. Rows arrive as 9, 8, 7 and
  // are turned round to 7, 8, 9 before they are shown.
  restartView();
  std::vector<QueueRow> got;
  const int n = pageSize();
  int rc = kRead;
  while (static_cast<int>(got.size()) < n && (rc = readRow(false, got)) == kRead) {
  }
  if (rc == kHeld) return true;
  std::reverse(got.begin(), got.end());
  rows_ = std::move(got);
  selected_ = Records();
  if (rc == LevelFatal) fatal();
  return rc != LevelFatal;
}

// Builds a page with the record at pos on row screenRow, as far as the rows around it allow. False
// means that pos is 0, there is no view or the record is gone, and the old page is then unchanged
// so the caller can try another position. A held file or a fatal error returns true, because
// trying further would not help.
bool BrowseManager::fillAround(FileManager::Position pos, int screenRow) {
  if (!pos) return false;
  install();
  rt::View* v = view_->view();
  if (!v) return false;
  const int n = pageSize();
  screenRow = std::clamp(screenRow, 1, n);
  std::vector<QueueRow> after;
  v->resetTo(pos);
  int rc = kRead;
  while (static_cast<int>(after.size()) < n && (rc = readRow(true, after)) == kRead) {
  }
  if (rc == kGone) return false;
  if (rc == kHeld) return true;
  if (rc == LevelFatal) {
    fatal();
    return true;
  }
  if (after.empty()) {
    // Nothing at or after the record: the last page.
    fillBottom();
    return true;
  }
  // Enough rows to reach screenRow, or more if the end of the view is near. With a page of 10 and
  // screenRow 4, ten rows after need 3 before; if just 2 rows are left after, 8 are read before to
  // fill the page.
  const int wantBefore = std::max(screenRow - 1, n - static_cast<int>(after.size()));
  std::vector<QueueRow> before;
  if (wantBefore > 0) {
    // The first row really found, which can be a later one than pos if that record has left the
    // view.
    const FileManager::Position anchor = after.front().position;
    v->resetTo(anchor);
    bool first = true;
    while (static_cast<int>(before.size()) < wantBefore) {
      rc = readRow(false, before);
      if (rc != kRead) break;
      if (first) {
        first = false;
        // The first backward read can return the anchor itself, which is already in after; kept,
        // it would be listed twice.
        if (before.back().position == anchor) before.pop_back();
      }
    }
    if (rc == kHeld) return true;
    if (rc == LevelFatal) {
      fatal();
      return true;
    }
  }
  rows_.clear();
  rows_.reserve(before.size() + after.size());
  for (auto it = before.rbegin(); it != before.rend(); ++it) rows_.push_back(std::move(*it));
  for (QueueRow& r : after) rows_.push_back(std::move(r));
  // 3 rows before and 10 after make 13, of which the first 10 stay. At most n - 1 rows are read
  // before, so the record's own row survives the cut.
  if (static_cast<int>(rows_.size()) > n) rows_.resize(static_cast<std::size_t>(n));
  // With fewer rows before it than wanted, the record moves up: the first record of the view is
  // selected on row 1 whatever screenRow was.
  selected_ = static_cast<int>(before.size()) + 1;
  return true;
}

// Refills the page from the nearest old row that still exists, index counting from 0. Rows from
// index on are tried first, then those above it, nearest first. With five rows, index 2 and
// skipIndex set, the order is rows 4, 5, 2, 1, which is how a deleted third row gives way to the
// one below.
void BrowseManager::refillNear(int index, int screenRow, bool skipIndex) {
  // Positions are copied out beforehand, since fillAround replaces rows_.
  std::vector<FileManager::Position> after, before;
  for (int i = index + (skipIndex ? 1 : 0); i < Records(); ++i)
    after.push_back(rows_[static_cast<std::size_t>(i)].position);
  for (int i = std::min(index, Records()) - 1; i >= 0; --i)
    before.push_back(rows_[static_cast<std::size_t>(i)].position);
  for (FileManager::Position p : after)
    if (fillAround(p, screenRow)) return;
  // A row above the lost one belongs one line higher on the screen for each step back; fillAround
  // raises anything below 1 to 1.
  int row = screenRow;
  for (FileManager::Position p : before)
    if (fillAround(p, --row)) return;
  fillTop();
}

// Acts once: empties the list and asks the window to end as cancelled. failed_ then stops events
// and resets, so the error is not met again on the way out.
void BrowseManager::fatal() {
  if (failed_) return;
  failed_ = true;
  rows_.clear();
  selected_ = 0;
  if (wm_) wm_->SetResponse(RequestCancelled);
}

void BrowseManager::afterFill() {
  filled_ = true;
  rangeTaken_ = true;
  // Remembers the parent value these rows belong to; Reset and ResetRequired compare against it.
  lastRange_ = rangeLinkValue();
  showQueue();
}

// Sends the page to the window, then brings buttons and record buffers in line with the selected
// row. The columns are sent once, at the first drawing.
void BrowseManager::showQueue() {
  if (!wm_ || !list_) return;
  rt::Window& w = window();
  if (!columnsSet_) {
    std::vector<rt::ListColumn> cols(static_cast<std::size_t>(shownColumns_));
    for (const FieldPair& p : fields_)
      if (p.shown) cols[static_cast<std::size_t>(p.cell)] = p.column;
    w.setListColumns(list_, std::move(cols));
    columnsSet_ = true;
  }
  const bool stripes = oddBackground != -1 || evenBackground != -1;
  std::vector<rt::ListRow> out;
  out.reserve(rows_.size());
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    QueueRow& r = rows_[i];
    r.cells.resize(static_cast<std::size_t>(shownColumns_));
    rt::ListRow cells(static_cast<std::size_t>(shownColumns_));
    for (std::size_t k = 0; k < fields_.size(); ++k) {
      const FieldPair& p = fields_[k];
      if (!p.shown) continue;
      rt::ListCell& c = r.cells[static_cast<std::size_t>(p.cell)];
      // The colours belong to the screen positions.
      if (stripes) c.background = i % 2 == 0 ? oddBackground : evenBackground;
      rt::ListCell& shown = cells[static_cast<std::size_t>(p.cell)];
      // The formatted text goes into the window's copy; the queued row keeps the raw value, which
      // UpdateBuffer and valueOf need.
      shown = c;
      const rt::Value& v = k < r.values.size() ? r.values[k] : rt::Value();
      shown.text = p.column.picture.empty() ? v.toText() : rt::format(v, p.column.picture);
    }
    out.push_back(std::move(cells));
  }
  w.setListRows(list_, std::move(out));
  w.setSelectedRow(list_, selected_);
  if (BrowseLocator* l = locator()) l->UpdateWindow(w);
  UpdateWindow();
  UpdateBuffer();
  // With no rows UpdateBuffer does nothing, so the buffers would go on showing the last record
  // read.
  if (rows_.empty() && clearWhenEmpty) {
    primaryFile().record().clear();
    for (rt::Record* r : joined_) r->clear();
    w.display();
  }
  if (editInPlace_) editInPlace_->RowsChanged();
}

// --- Filling --------------------------------------------------------------------

void BrowseManager::firstFill() {
  if (!view_->isOpen() && Open() != LevelBenign) return;
  // Measured at the first fill, when the window can say how many rows of the list are visible; a
  // resize measures again.
  if (pageRows <= 0 && wm_) pageRows_ = std::max(1, window().visibleRows(list_));
  if (orders_.empty()) AddSortOrder(nullptr, nullptr);
  // The order of the chosen tab (the first without tabs).
  view_->SetSort(
      sheetControl
          ? std::clamp(static_cast<int>(window().prop(sheetControl, rt::Prop::Selected).toInt()), 1,
                       sortCount())
          : 1);
  if (sortHeader_) sortHeader_->ShowArrow();
  ResetFromView();
  // A lookup opens on the caller's key value, or the next one.
  if (selecting && order().key && !startBuffer_.empty()) {
    // The saved buffer is indexed by field, so it is used only where the key's field belongs to
    // the primary record and lies within what was saved.
    const rt::Field& k = order().key->component();
    if (k.owner() == &primaryFile().record() && k.index() >= 0 &&
        static_cast<std::size_t>(k.index()) < startBuffer_.size()) {
      rt::Value v = startBuffer_[static_cast<std::size_t>(k.index())];
      // A blank or zero value gives nothing to look for, and the list opens at the top.
      if (v.truthy()) {
        locateByKey(*order().key, v);
        afterFill();
        return;
      }
    }
  }
  ResetQueue(Fill::Top);
}

// Top and Bottom go to the ends of the view, InPlace rereads the same stretch, and Current looks
// for the primary file's present record. Whichever is used, the result is drawn through afterFill.
void BrowseManager::ResetQueue(Fill mode) {
  switch (mode) {
    case Fill::Top:
      fillTop();
      break;
    case Fill::Bottom:
      fillBottom();
      break;
    case Fill::InPlace: {
      // The refill selects the old first row, so the selected row number is kept here and put back
      // afterwards, limited to the rows that remain.
      int sel = selected_;
      if (rows_.empty()) {
        fillTop();
      } else {
        refillNear(0, 1, false);
        selected_ = rows_.empty() ? 0 : std::clamp(sel, 1, Records());
      }
      break;
    }
    case Fill::Current: {
      rt::TableFile* h = primaryFile().handle();
      FileManager::Position pos = h ? h->position() : 0;
      int screen = selected_ ? selected_ : 1;
      // A record that cannot be found leaves the list where it was, reread.
      if (!fillAround(pos, screen)) ResetQueue(Fill::InPlace);
      break;
    }
  }
  afterFill();
}

void BrowseManager::ResetFromCurrent() { ResetQueue(Fill::Current); }

// Switches to the order of the sheet's selected tab and keeps the selected record selected in it.
// Returns 1 when the order changed, otherwise 0; force rereads even in the same order.
int BrowseManager::ResetSort(bool force) {
  if (orders_.empty()) return 0;
  int n = currentSort();
  if (sheetControl && wm_) {
    n = static_cast<int>(window().prop(sheetControl, rt::Prop::Selected).toInt());
    n = std::clamp(n, 1, sortCount());
  }
  const bool changed = n != currentSort();
  if (!changed && !force) return 0;
  // Taken while rows_ still shows the old order.
  FileManager::Position pos =
      selected_ ? rows_[static_cast<std::size_t>(selected_ - 1)].position : 0;
  int screen = selected_ ? selected_ : 1;
  view_->SetSort(n);
  if (BrowseLocator* l = locator()) l->Reset();
  // Another tab: its own order, without the header's, its arrow on the
  // heading of its key.
  if (changed && headerSorted()) {
    view_->ClearHeadingOrder();
    for (SortOrder& o : orders_)
      if (o.locator) o.locator->RestoreField();
  }
  if (changed && sortHeader_) sortHeader_->Forget();
  // Before the first fill there are no rows to move; firstFill reads the tab itself.
  if (!filled_) return changed ? 1 : 0;
  ResetFromView();
  if (!fillAround(pos, screen)) fillTop();
  afterFill();
  return changed ? 1 : 0;
}

// --- Moving ---------------------------------------------------------------------

void BrowseManager::SelectRow(int n) {
  if (rows_.empty()) {
    selected_ = 0;
    return;
  }
  selected_ = std::clamp(n, 1, Records());
  if (wm_) window().setSelectedRow(list_, selected_);
  UpdateBuffer();
}

// Moves the page by one row whatever the size of delta, which gives just the direction. The new
// row is read from the view beyond the edge of the page, and one at the other end drops out.
void BrowseManager::ScrollRow(int delta) {
  if (rows_.empty() || delta == 0) return;
  const bool down = delta > 0;
  const QueueRow& edge = down ? rows_.back() : rows_.front();
  const FileManager::Position edgePos = edge.position;
  install();
  rt::View* v = view_->view();
  if (!v) return;
  v->resetTo(edgePos);
  std::vector<QueueRow> got;
  int rc = readRow(down, got);
  // Reading from the edge position normally returns the edge row first, so a second read is
  // needed. If the edge record has left the view, the first row read is already the new one and is
  // kept.
  if (rc == kRead && got.back().position == edgePos) {
    got.clear();
    rc = readRow(down, got);
  }
  if (rc == kGone) {
    ResetQueue(Fill::InPlace);
    return;
  }
  if (rc == kHeld) return;
  if (rc == LevelFatal) {
    fatal();
    return;
  }
  // The end of the view: the page stays and the selection goes to its last or first row.
  if (got.empty()) {
    SelectRow(down ? Records() : 1);
    return;
  }
  // A page that is not yet full grows instead of losing a row.
  if (static_cast<int>(rows_.size()) >= pageSize()) {
    if (down)
      rows_.erase(rows_.begin());
    else
      rows_.pop_back();
  }
  if (down) {
    rows_.push_back(std::move(got.back()));
    selected_ = Records();
  } else {
    rows_.insert(rows_.begin(), std::move(got.back()));
    selected_ = 1;
  }
  afterFill();
}

// Moves by up to a page and keeps the selection on the same screen row. Near an end fewer rows
// come in and part of the old page stays.
void BrowseManager::ScrollPage(int delta) {
  if (rows_.empty() || delta == 0) return;
  const bool down = delta > 0;
  const int n = pageSize();
  const FileManager::Position edgePos = down ? rows_.back().position : rows_.front().position;
  install();
  rt::View* v = view_->view();
  if (!v) return;
  v->resetTo(edgePos);
  std::vector<QueueRow> got;
  int rc = readRow(down, got);
  if (rc == kRead && got.back().position == edgePos) got.clear();
  if (rc == kGone) {
    ResetQueue(Fill::InPlace);
    return;
  }
  while (rc == kRead && static_cast<int>(got.size()) < n) rc = readRow(down, got);
  if (rc == kHeld) return;
  if (rc == LevelFatal) {
    fatal();
    return;
  }
  if (got.empty()) {
    SelectRow(down ? Records() : 1);
    return;
  }
  const int sel = selected_;
  if (down) {
    for (QueueRow& r : got) rows_.push_back(std::move(r));
    // With a page of 10 and 4 rows left below, the 14 rows lose their first 4, so the last page is
    // still full.
    if (static_cast<int>(rows_.size()) > n) rows_.erase(rows_.begin(), rows_.end() - n);
  } else {
    std::vector<QueueRow> page;
    // Upward reads arrive nearest first and have to be turned round in front of the old rows.
    for (auto it = got.rbegin(); it != got.rend(); ++it) page.push_back(std::move(*it));
    for (QueueRow& r : rows_) page.push_back(std::move(r));
    if (static_cast<int>(page.size()) > n) page.resize(static_cast<std::size_t>(n));
    rows_ = std::move(page);
  }
  selected_ = std::clamp(sel, 1, Records());
  afterFill();
}

void BrowseManager::ScrollEnd(bool bottom) { ResetQueue(bottom ? Fill::Bottom : Fill::Top); }

// Finds the first record at or after the value through the file's key, then builds the page around
// it. With nothing that far the last page is shown. LevelNotify means that the field refuses the
// value or the file is held.
int BrowseManager::locateByKey(const rt::Key& key, const rt::Value& value) {
  FileManager& fm = primaryFile();
  rt::Field& f = key.component();
  // The key search starts from the value in the record buffer, so the field is set before
  // SetOrderFrom.
  if (!f.assign(value)) return LevelNotify;
  fm.SetOrderFrom(const_cast<rt::Key&>(key));
  int screen = selected_ ? selected_ : 1;
  if (fm.TryNext() == LevelBenign) {
    if (!fillAround(fm.position(), screen)) fillTop();
  } else if (fm.lastStatus().code == rt::FileError::Locked) {
    return LevelNotify;  // reported; the list keeps its rows
  } else {
    fillBottom();
  }
  return LevelBenign;
}

// Lets the view find the value in its present order. LevelNotify means it could not, and tells
// Locate to scan instead.
int BrowseManager::locateBySeek(const rt::Value& value) {
  install();
  rt::View* v = view_->view();
  if (!v || !v->seek(value)) return LevelNotify;
  const int screen = selected_ ? selected_ : 1;
  std::vector<QueueRow> got;
  const int rc = readRow(true, got);
  // Not LevelNotify, which would send Locate on to a scan of the held file.
  if (rc == kHeld) return LevelBenign;  // reported; the list keeps its rows
  if (rc == LevelFatal) {
    fatal();
    return LevelFatal;
  }
  if (rc != kRead || !fillAround(got.back().position, screen)) fillBottom();
  return LevelBenign;
}

// Reads the view from its top until the field reaches the value, so the time grows with the rows
// passed over. It compares the field's buffer, which readRow has just loaded.
int BrowseManager::locateByScan(rt::Field& field, bool descending, const rt::Value& value) {
  restartView();
  int screen = selected_ ? selected_ : 1;
  std::vector<QueueRow> got;
  for (;;) {
    got.clear();
    int rc = readRow(true, got);
    if (rc == kHeld) return LevelNotify;
    if (rc == LevelFatal) {
      fatal();
      return LevelFatal;
    }
    if (rc != kRead) break;
    int cmp = compareForLocate(field, value);
    // A descending order stops at the first value not above the one sought: looking for 60 in 90,
    // 70, 50 stops at 50.
    if (descending ? cmp <= 0 : cmp >= 0) {
      if (!fillAround(got.back().position, screen)) fillTop();
      return LevelBenign;
    }
  }
  fillBottom();
  return LevelBenign;
}

// Moves the list to the typed text, in the locator's field if it has one, else in the field of the
// key. LevelNotify means there was nothing to search in, the text does not fit the field, the view
// did not open, or the list is empty.
int BrowseManager::Locate(std::string_view text) {
  if (orders_.empty()) AddSortOrder(nullptr, nullptr);
  rt::Field* f = nullptr;
  if (BrowseLocator* l = locator()) f = l->freeElement();
  if (!f && order().key) f = &order().key->component();
  if (!f) return LevelNotify;
  rt::Value v;
  if (!typedValue(*f, text, v)) return LevelNotify;
  if (!view_->isOpen() && Open() != LevelBenign) return LevelNotify;
  int rc;
  const rt::Field* heading = view_->headingField();
  // Three ways, quickest first: the key when the list stands in its order, a seek when the
  // heading's order is by this field, and a scan for the rest or when the seek is refused.
  if (!heading && order().key && &order().key->component() == f)
    rc = locateByKey(*order().key, v);
  else if (heading != f || (rc = locateBySeek(v)) == LevelNotify)
    rc = locateByScan(*f, heading == f && view_->headingDescending(), v);
  if (rc == LevelFatal) return rc;
  afterFill();
  return rows_.empty() ? LevelNotify : LevelBenign;
}

// Turns a thumb position into a key value between those of the first and last records of the key,
// and goes there. It needs a step and a key, and does nothing under a heading order, where the key
// no longer gives the sequence.
void BrowseManager::ScrollThumb(int percent) {
  ScrollStep* s = step();
  rt::Key* key = sortKey();
  if (!s || !key || headerSorted()) return;
  FileManager& fm = primaryFile();
  // Reading the two ends overwrites the primary buffer, so it is saved and put back.
  FileManager::Snapshot kept = fm.SaveBuffer();
  rt::Field& f = key->component();
  fm.SetOrder(*key);
  if (fm.TryNext() != LevelBenign) {
    fm.RestoreBuffer(kept);
    return;
  }
  rt::Value low = f.value();
  fm.SetOrder(*key);
  fm.TryPrevious();
  rt::Value high = f.value();
  fm.RestoreBuffer(kept);
  s->SetLimits(low, high);
  rt::Value target = s->GetValue(percent);
  if (!view_->isOpen() && Open() != LevelBenign) return;
  if (percent >= 100) {
    ResetQueue(Fill::Bottom);
    return;
  }
  locateByKey(*key, target);
  afterFill();
}

// --- Header sort ----------------------------------------------------------------

int BrowseManager::ApplyHeaderSort(std::string_view orderText) {
  // The text is a field name with an optional sign: "-ISI:ARCHIVO" sorts descending,
  // "+ISI:ARCHIVO" or no sign ascending. Empty text goes back to the list's own order.
  std::string_view t = rt::clipRight(orderText);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  if (t.empty()) {
    RestoreSortState();
    return LevelBenign;
  }
  bool descending = false;
  if (t.front() == '-' || t.front() == '+') {
    descending = t.front() == '-';
    t.remove_prefix(1);
  }
  // A field of the primary or of a joined record, or a column summed.
  rt::Field* f = primaryFile().record().field(t);
  for (std::size_t i = 0; !f && i < joined_.size(); ++i) f = joined_[i]->field(t);
  for (const auto& [column, addends] : sumOrders_)
    if (!f && rt::equalsIgnoreCase(column->qualifiedName(), t)) f = column;
  // Taken only where the view can order by it: a column it refuses (a
  // value worked out per row) keeps the list's order, its rows and its
  // arrow as they were.
  if (!f) return LevelNotify;
  const std::vector<const rt::Field*>* addends = addendsOf(f);
  if (!view_->SetHeadingOrder(*f, descending, addends ? *addends : std::vector<const rt::Field*>{}))
    return LevelNotify;
  // Typed locator text is dropped only after the view has accepted the new order.
  if (BrowseLocator* l = locator()) l->Reset();
  if (!filled_) return LevelBenign;
  ResetFromView();
  fillTop();
  afterFill();
  return LevelBenign;
}

// Registers a column whose value is the sum of other fields, so that its heading can be sorted:
// the view is given the addends to order by.
void BrowseManager::AddSumOrder(rt::Field& column, std::vector<const rt::Field*> addends) {
  sumOrders_.emplace_back(&column, std::move(addends));
}

const std::vector<const rt::Field*>* BrowseManager::addendsOf(const rt::Field* column) const {
  for (const auto& [c, addends] : sumOrders_)
    if (c == column) return &addends;
  return nullptr;
}

// Points the locator at the field of the heading order, so typed text is looked for in the sorted
// column. RestoreField undoes it when that order ends.
void BrowseManager::SetLocatorFromSort() {
  rt::Field* heading = view_->headingField();
  if (!heading) return;
  if (BrowseLocator* l = locator()) l->SetField(*heading);
}

void BrowseManager::RestoreSortState() {
  if (!headerSorted()) return;
  view_->ClearHeadingOrder();
  if (BrowseLocator* l = locator()) l->RestoreField();
  if (!filled_) return;
  ResetFromView();
  fillTop();
  afterFill();
}

// --- Buffers and buttons --------------------------------------------------------

void BrowseManager::UpdateBuffer() {
  // Only fields added to the list are put back; the rest of the record keeps what was last read.
  // FetchSelectedRecord is the way to the whole record.
  if (selected_ < 1 || selected_ > Records()) return;
  const QueueRow& r = rows_[static_cast<std::size_t>(selected_ - 1)];
  for (std::size_t i = 0; i < fields_.size() && i < r.values.size(); ++i)
    fields_[i].field->assign(r.values[i]);
}

void BrowseManager::UpdateWindow() {
  if (!wm_) return;
  rt::Window& w = window();
  const bool rows = Records() > 0;
  auto able = [&w](int c, bool on) {
    if (!c) return;
    if (on)
      w.enable(c);
    else
      w.disable(c);
  };
  // These need a row to work on, while inserting stays possible in an empty list. Controls that
  // were not set are passed over.
  able(changeControl, rows);
  able(deleteControl, rows);
  able(viewControl, rows);
  able(printControl, rows);
  able(insertControl, true);
  if (selectControl) {
    if (!selecting) {
      w.hide(selectControl);
      w.disable(selectControl);
    } else {
      able(selectControl, rows);
      w.setProp(selectControl, rt::Prop::Default, rows ? 1 : 0);
    }
  }
}

// Posts the event a user's own choice of row would cause, so whatever listens for it follows a
// selection made in code.
void BrowseManager::PostNewSelection() {
  if (!wm_ || !list_) return;
  window().setSelectedRow(list_, selected_);
  window().post(rt::EventNewSelection, list_);
}

int BrowseManager::Next() {
  // Walks over many rows read larger pages; install() sets the list's own size again before the
  // next fill.
  if (rt::View* v = view_->view(); v && v->pageSize() != kSearchPage) v->setPageSize(kSearchPage);
  return view_->Next();
}

// Loads the whole selected record. The row's values go in first, which also covers joined fields;
// the reread then refreshes the primary record. If that fails, the error is reported and the list
// refilled around the missing row.
int BrowseManager::FetchSelectedRecord() {
  if (selected_ < 1 || selected_ > Records()) return LevelNotify;
  UpdateBuffer();
  const FileManager::Position pos = rows_[static_cast<std::size_t>(selected_ - 1)].position;
  FileManager& fm = primaryFile();
  if (fm.TryReget(pos) == LevelBenign) return LevelBenign;
  fm.errors().throwFile(msg::RetrievalError, fm.label(), fm.errorText());
  refillNear(selected_ - 1, selected_, true);
  afterFill();
  return LevelNotify;
}

// Runs the form for an insert, change, delete or view and refreshes the list after it. The form
// can ask for a further record through wm_->navigation, in which case the loop moves the selection
// and runs it again. Returns the response of the last run.
int BrowseManager::AskRecord(int request) {
  if (!wm_ || !askProcedure) return LevelNotify;
  FileManager& fm = primaryFile();
  auto prime = [&]() -> int {
    fm.record().clear();
    for (rt::Record* r : joined_) r->clear();
    const SortOrder& o = order();
    if (o.rangeKey)
      o.rangeKey->component().assign(o.rangeLink ? o.rangeLink->value() : o.rangeValue);
    // Comes after the range value, so the record is primed as a member of this list.
    int rc = fm.PrimeRecord(true);
    // Kept so that ResetAfterAsk can find the new record when no unique key leads to it.
    insertPosition_ = fm.hasPlaceholder() ? fm.placeholder() : 0;
    return rc;
  };
  if (request == InsertRecord) {
    if (prime() != LevelBenign) return LevelNotify;
  } else if (FetchSelectedRecord() != LevelBenign) {
    return LevelNotify;
  }
  long* nav = wm_->navigation;
  int response = RequestCancelled;
  for (int guard = 0; guard < 100000; ++guard) {
    // Cleared before each run, so a value found afterwards was left by that run.
    if (nav) *nav = 0;
    response = wm_->RunProcedure(askProcedure, request);
    ResetAfterAsk(request, response);
    if (failed_) break;
    long n = nav ? *nav : 0;
    if (!n) break;
    if (n == InsertRecord) {
      request = InsertRecord;
      if (prime() != LevelBenign) break;
      continue;
    }
    // Moving on makes sense from an existing row; after an insert the loop ends here.
    if (request == InsertRecord || rows_.empty()) break;
    // The form asks for another row: the next or previous one, a page on.
    const FileManager::Position before = rows_[static_cast<std::size_t>(selected_ - 1)].position;
    switch (n) {
      case rt::EventScrollDown:
        if (selected_ < Records())
          SelectRow(selected_ + 1);
        else
          ScrollRow(1);
        break;
      case rt::EventScrollUp:
        if (selected_ > 1)
          SelectRow(selected_ - 1);
        else
          ScrollRow(-1);
        break;
      case rt::EventPageDown:
        ScrollPage(1);
        break;
      case rt::EventPageUp:
        ScrollPage(-1);
        break;
      case rt::EventScrollTop:
        ScrollEnd(false);
        break;
      case rt::EventScrollBottom:
        ScrollEnd(true);
        break;
      default:
        break;
    }
    // The selection did not move, so the end was reached and the form is not opened again on the
    // same record.
    if (rows_.empty() || rows_[static_cast<std::size_t>(selected_ - 1)].position == before) break;
    if (FetchSelectedRecord() != LevelBenign) break;
  }
  if (nav) *nav = 0;
  return response;
}

// Refreshes the list after a form. A completed request decides which record to follow; a cancelled
// one or a plain view rereads the page in place, since the data may have changed meanwhile.
void BrowseManager::ResetAfterAsk(int request, int response) {
  if (failed_) return;
  const int screen = selected_ ? selected_ : 1;
  const FileManager::Position selectedPos =
      selected_ ? rows_[static_cast<std::size_t>(selected_ - 1)].position : 0;
  ResetFromView();
  bool done = false;
  if (response == RequestCompleted) {
    FileManager& fm = primaryFile();
    switch (request) {
      case DeleteRecord:
        if (selected_) {
          // The deleted row is skipped, and the one below takes its place on the screen.
          refillNear(selected_ - 1, screen, true);
          done = true;
        }
        break;
      case ChangeRecord:
        // A change can move the record in the order, so it is followed by position and kept on its
        // screen row. If it is gone, its neighbours are tried.
        done = fillAround(selectedPos, screen);
        if (!done && selected_) {
          refillNear(selected_ - 1, screen, true);
          done = true;
        }
        break;
      case InsertRecord: {
        // The new record: by its unique key as the form left it, else where
        // its number was reserved.
        FileManager::Position pos = 0;
        for (rt::Key* k : fm.keys()) {
          // Keys that are not unique, or whose field is blank, cannot point to the new record. The
          // first usable key decides, found or not.
          if (!k->unique() || k->component().isBlank()) continue;
          if (fm.TryFetch(*k) == LevelBenign) pos = fm.position();
          break;
        }
        if (!pos) pos = insertPosition_;
        done = fillAround(pos, screen);
        break;
      }
      default:
        break;
    }
  }
  if (!done) {
    int sel = selected_;
    if (rows_.empty()) {
      fillTop();
    } else {
      refillNear(0, 1, false);
      if (!rows_.empty()) selected_ = std::clamp(sel, 1, Records());
    }
  }
  afterFill();
  if (wm_ && list_) window().select(list_);
}

void BrowseManager::TakeSelect() {
  if (!selecting || !wm_ || selected_ < 1) return;
  FileManager& fm = primaryFile();
  // The caller's values go back first and the chosen row's fields over them, so fields the list
  // does not carry stay as the caller had them. With selectLoadsRecord the whole record is then
  // read.
  if (!startBuffer_.empty()) fm.RestoreBuffer(startBuffer_);
  UpdateBuffer();
  if (selectLoadsRecord) fm.TryReget(rows_[static_cast<std::size_t>(selected_ - 1)].position);
  // Keeps Kill from putting the caller's old buffer back over the choice.
  chosen_ = true;
  wm_->SetResponse(RequestCompleted);
}

void BrowseManager::Print() {
  if (!wm_ || !printProcedure) return;
  if (FetchSelectedRecord() != LevelBenign) return;
  wm_->RunProcedure(printProcedure, ProcessRecord);
  // The report may have used the same buffers, so the selected row's values are put back.
  UpdateBuffer();
}

// Posts the button's own event, so keys, double click and menu take the same path as a click. A
// disabled or missing button gives false and nothing happens.
bool BrowseManager::press(int control) {
  if (!control || !wm_) return false;
  rt::Window& w = window();
  if (!w.valid(control) || w.isDisabled(control)) return false;
  w.post(rt::EventAccepted, control);
  return true;
}

void BrowseManager::popup() {
  struct Item {
    const char* text;
    int control;
  };
  std::vector<Item> items;
  if (editViaPopup) {
    if (insertControl) items.push_back({"&Agregar", insertControl});
    if (changeControl) items.push_back({"&Cambiar", changeControl});
    if (deleteControl) items.push_back({"&Borrar", deleteControl});
    if (viewControl) items.push_back({"&Ver", viewControl});
  }
  if (printControl) items.push_back({"&Imprime", printControl});
  if (selecting && selectControl) items.push_back({"&Elegir", selectControl});
  if (items.empty()) return;
  rt::Window& w = window();
  std::string text;
  // Builds texts such as "&Agregar|~&Cambiar", where "~" greys an entry whose button is disabled.
  // Entries stay in the order of items, because the menu answers with a number counted from 1.
  for (const Item& it : items) {
    if (!text.empty()) text += "|";
    if (w.isDisabled(it.control)) text += "~";
    text += it.text;
  }
  int choice = rt::popupMenu(text);
  if (choice >= 1 && choice <= static_cast<int>(items.size()))
    press(items[static_cast<std::size_t>(choice - 1)].control);
}

int BrowseManager::TakeKey() {
  if (!wm_) return LevelBenign;
  rt::Window& w = window();
  const int k = w.keyCode();
  if (actionKeys) {
    int button = 0;
    switch (k) {
      case rt::KeyInsert:
        button = insertControl;
        break;
      case rt::KeyDelete:
        button = deleteControl;
        break;
      case rt::KeyCtrlEnter:
        button = changeControl;
        break;
      case rt::KeyShiftEnter:
        button = viewControl;
        break;
      default:
        break;
    }
    // The four action keys are used up here even when their button is unset or disabled, so they
    // do not reach the locator.
    if (k == rt::KeyInsert || k == rt::KeyDelete || k == rt::KeyCtrlEnter ||
        k == rt::KeyShiftEnter) {
      press(button);
      return LevelNotify;
    }
  }
  if (k == rt::KeyMouseRight) {
    popup();
    return LevelNotify;
  }
  if (BrowseLocator* l = locator()) {
    if (l->TakeKey(k, w.keyChar())) {
      // The locator has taken the key into its text, and the list moves to the text as it now
      // stands.
      Locate(l->value());
      return LevelNotify;
    }
  }
  return LevelBenign;
}

// --- Searching ------------------------------------------------------------------

rt::Bindings BrowseManager::SearchBindings() const {
  // The names a search expression can use: those of the view and the fields of the primary and
  // joined records. Shown columns also pass on their pictures.
  rt::Bindings b = view_->bindings();
  b.bindRecord(primaryFile().record());
  for (rt::Record* r : joined_) b.bindRecord(*r);
  for (const FieldPair& p : fields_)
    if (p.shown && !p.column.picture.empty())
      b.setPicture(p.field->qualifiedName(), p.column.picture);
  return b;
}

int BrowseManager::SearchFromTop() {
  pending_ = false;
  restartView();
  if (!view_->view()) return LevelNotify;
  // Set after restartView, which has just put the list's page size in place.
  view_->view()->setPageSize(kSearchPage);
  return LevelBenign;
}

// Sets the search to begin after the selected row by reading that row first. If the record has
// left the view, the row read instead is already a candidate, and pending_ makes SearchNext
// deliver it.
int BrowseManager::SearchFromSelected() {
  pending_ = false;
  if (FetchSelectedRecord() != LevelBenign) return LevelNotify;
  const FileManager::Position pos = rows_[static_cast<std::size_t>(selected_ - 1)].position;
  install();
  rt::View* v = view_->view();
  if (!v) return LevelNotify;
  v->resetTo(pos);
  // The selected row alone; the search's pages come after it.
  v->setPageSize(1);
  searchRow_.clear();
  int rc = readRow(true, searchRow_);
  v->setPageSize(kSearchPage);
  if (rc == kRead && searchRow_.back().position != pos) pending_ = true;  // no longer in the view
  if (rc == kHeld) return LevelFatal;  // the search ends, the window stays
  if (rc == LevelFatal) {
    fatal();
    return LevelFatal;
  }
  return LevelBenign;
}

void BrowseManager::SearchReads(const rt::Expression& e) {
  rt::View* v = view_->view();
  std::vector<const rt::Field*> fields;
  // Rows with computed values are read whole, as the computation may need fields the expression
  // does not name. Giving up here costs speed but not results, since Search tests the rows itself.
  if (!v || RowsComputed() || !e.fieldsRead(fields)) return;
  // Narrow rows are small: larger pages, fewer read transactions.
  if (!v->narrow(std::move(fields))) return;
  v->setPageSize(kNarrowSearchPage);
  // The view reads only the rows that match, found where it can in the
  // files.
  if (searchInFiles) v->setSearch(e);
}

// Has to run before the list is filled again; otherwise its rows would be read with just the
// searched fields and the search's filter.
void BrowseManager::SearchDone() {
  if (rt::View* v = view_->view()) {
    v->clearSearch();
    v->widen();
  }
}

// Brings the next row into the record buffers for the caller to test. LevelNotify is the end of
// the view, LevelFatal an error already reported.
int BrowseManager::SearchNext() {
  if (pending_) {
    pending_ = false;
    return LevelBenign;
  }
  rt::View* v = view_->view();
  if (!v) return LevelNotify;
  if (v->next()) {
    // The row's own work (computed values); no row is queued.
    searching_ = true;
    SetQueueRecord();
    searching_ = false;
    return LevelBenign;
  }
  const rt::FileStatus& st = v->status();
  if (st.code == rt::FileError::None || st.code == rt::FileError::EndOfFile ||
      st.code == rt::FileError::Invalid || st.code == rt::FileError::NotFound)
    return LevelNotify;
  primaryFile().errors().throwFile(
      st.code == rt::FileError::Locked ? msg::RecordHeld : msg::RetrievalError,
      primaryFile().label(), fileStatusText(st));
  // A lock ends the search, not the window.
  if (st.code != rt::FileError::Locked) fatal();
  return LevelFatal;
}

int BrowseManager::Search(const rt::Expression& e, bool fromSelected) {
  int rc = fromSelected ? SearchFromSelected() : SearchFromTop();
  bool found = false;
  if (rc == LevelBenign) {
    SearchReads(e);
    while ((rc = SearchNext()) == LevelBenign) {
      if (e.test()) {
        found = true;
        break;
      }
    }
    // Comes before ResetFromCurrent, which needs full rows and no search filter.
    SearchDone();
  }
  if (found) {
    // selected_ was not touched by the search, so the match appears on the screen row that was
    // selected before it.
    ResetFromCurrent();
    return LevelBenign;
  }
  return rc == LevelFatal ? LevelFatal : LevelNotify;
}

// --- Window component -----------------------------------------------------------

rt::Value BrowseManager::rangeLinkValue() const {
  // Empty for a list without a range or with a fixed one, so comparing it with the value kept at
  // the last fill finds no change.
  if (orders_.empty() || !order().rangeLink) return {};
  return order().rangeLink->value();
}

bool BrowseManager::ResetRequired() {
  if (!filled_ || failed_ || !rangeTaken_) return false;
  return !sameValue(rangeLinkValue(), lastRange_);
}

// The first call fills the list. Later, a changed parent value starts it again from the top: if
// the link goes from 12 to 13, the old rows and selection mean nothing. Otherwise it rereads in
// place, and only when forced.
void BrowseManager::Reset(bool force) {
  if (failed_ || !wm_) return;
  if (!filled_) {
    firstFill();
    return;
  }
  if (rangeTaken_ && !sameValue(rangeLinkValue(), lastRange_)) {
    ResetFromView();
    ResetQueue(Fill::Top);
    return;
  }
  if (force) ResetQueue(Fill::InPlace);
}

void BrowseManager::SetAlerts() {
  if (!wm_ || !list_) return;
  rt::Window& w = window();
  if (actionKeys)
    for (int k : {rt::KeyInsert, rt::KeyDelete, rt::KeyCtrlEnter, rt::KeyShiftEnter})
      w.alert(list_, k);
  w.alert(list_, rt::KeyMouseRight);
  // Locator keys of all the orders are alerted now, so a later change of tab needs no new alerts.
  for (const SortOrder& o : orders_)
    if (o.locator)
      for (int k : o.locator->Keys()) w.alert(list_, k);
}

void BrowseManager::Kill() {
  if (editInPlace_) editInPlace_->Kill();
  // A lookup left without a choice hands the caller's record back as it was.
  if (selecting && !chosen_ && !startBuffer_.empty()) primaryFile().RestoreBuffer(startBuffer_);
  view_->Close();
}

// LevelNotify means the event is used up, LevelBenign that others may still act on it. An in-place
// editor is asked first and can keep the event from the list.
int BrowseManager::TakeEvent(const rt::Event& e) {
  if (!wm_ || failed_) return LevelBenign;
  if (editInPlace_)
    if (int rv = editInPlace_->TakeEvent(e); rv != LevelBenign) return rv;
  rt::Window& w = window();
  if (list_ && e.control == list_) {
    switch (e.event) {
      case rt::EventNewSelection:
        // The window has already moved its bar; this takes the row over, held to the rows in the
        // queue.
        selected_ = std::min(w.selectedRow(list_), Records());
        UpdateBuffer();
        return LevelBenign;
      case rt::EventAccepted:
        if (e.keyCode == rt::KeyMouseLeft2) {
          // A double click chooses the row in a lookup and changes it elsewhere.
          press(selecting ? selectControl : changeControl);
          return LevelNotify;
        }
        return LevelBenign;
      case rt::EventScrollUp:
        ScrollRow(-1);
        return LevelNotify;
      case rt::EventScrollDown:
        ScrollRow(1);
        return LevelNotify;
      case rt::EventPageUp:
        ScrollPage(-1);
        return LevelNotify;
      case rt::EventPageDown:
        ScrollPage(1);
        return LevelNotify;
      case rt::EventScrollTop:
        ScrollEnd(false);
        return LevelNotify;
      case rt::EventScrollBottom:
        ScrollEnd(true);
        return LevelNotify;
      case rt::EventAlertKey:
        return TakeKey();
      default:
        break;
    }
  }
  if (e.event == rt::EventAccepted && e.control) {
    const int c = e.control;
    if (selecting && c == selectControl) {
      TakeSelect();
      return LevelNotify;
    }
    if (c == insertControl) {
      AskRecord(InsertRecord);
      return LevelNotify;
    }
    if (c == changeControl) {
      // Editing in the list itself is used only where no form is set.
      if (editInPlace_ && !askProcedure)
        editInPlace_->Edit();
      else
        AskRecord(ChangeRecord);
      return LevelNotify;
    }
    if (c == deleteControl) {
      AskRecord(DeleteRecord);
      return LevelNotify;
    }
    if (c == viewControl) {
      AskRecord(ViewRecord);
      return LevelNotify;
    }
    if (c == printControl) {
      Print();
      return LevelNotify;
    }
    BrowseLocator* l = locator();
    // The locator's own entry field was completed: the list moves to its text, and the event is
    // left for others.
    if (l && l->control() == c && l->TakeAccepted(w)) {
      Locate(l->value());
      return LevelBenign;
    }
  }
  if (sheetControl && e.control == sheetControl && e.event == rt::EventNewSelection) {
    ResetSort(false);
    return LevelBenign;
  }
  // The window was resized. A list with a measured page counts its visible rows again and refills
  // just when that number has changed, keeping its place.
  if (e.control == 0 && e.event == rt::EventSized && filled_ && pageRows <= 0) {
    int n = std::max(1, w.visibleRows(list_));
    if (n != pageRows_) {
      pageRows_ = n;
      ResetQueue(Fill::InPlace);
    }
  }
  return LevelBenign;
}

}  // namespace cl
