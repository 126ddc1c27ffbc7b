#include "classlib/filedrop.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/text.h"
#include "runtime/view.h"

namespace cl {

namespace {

std::string keyForm(std::string_view s) { return rt::toUpper(rt::clipRight(s)); }

// Rows read for the list at a time, and blocks of them kept.
constexpr int kBlock = 32;
constexpr std::size_t kBlocks = 16;
// Rows of one page of the fill's view.
constexpr int kFillPage = 1024;

}  // namespace

void StripeRows(std::vector<rt::ListRow>& rows, std::int64_t odd, std::int64_t even) {
  for (std::size_t i = 0; i < rows.size(); ++i)
    for (rt::ListCell& cell : rows[i]) {
      cell.color = -1;
      cell.selectedColor = -1;
      cell.selectedBackground = -1;
      cell.background = i % 2 == 0 ? odd : even;
    }
}

// The rows as the window reads them; they outlive the box only as empty.
class FileDrop::Rows : public rt::ListSource {
 public:
  explicit Rows(FileDrop& drop) : drop(&drop) {}
  int rowCount() override { return drop ? drop->Records() : 0; }
  const rt::ListRow& row(int n) override {
    static const rt::ListRow none;
    return drop ? drop->rowAt(n) : none;
  }
  int find(const rt::Value& value) override {
    return drop ? drop->FindValue(value.toText(), false) : 0;
  }
  // A row whose record went before the list drew it shows nothing: its
  // choice is the value the fill kept, so that the box finds it gone.
  std::string value(int n) override {
    std::string shown = ListSource::value(n);
    if (!drop || !rt::clipRight(shown).empty() || n < 1 || n > drop->Records()) return shown;
    return std::string(drop->valueAt(static_cast<std::size_t>(n - 1)));
  }

  FileDrop* drop;
};

// --- FileDrop ------------------------------------------------------------------

FileDrop::FileDrop() = default;

FileDrop::~FileDrop() {
  if (rows_) rows_->drop = nullptr;
}

void FileDrop::Init(WindowManager& manager, int control, rt::Field& target, FileManager& source) {
  manager_ = &manager;
  control_ = control;
  target_ = &target;
  source_ = &source;
  manager.AddItem(*this);
}

void FileDrop::AddSortOrder(rt::Key& key) { order_ = &key; }

void FileDrop::SetFilter(std::string filter) { filter_ = std::move(filter); }

void FileDrop::AddField(rt::Field& field, std::string header, std::string picture, int width) {
  columns_.push_back({&field, std::move(header), std::move(picture), width});
}

void FileDrop::AddUpdateField(rt::Field& from, rt::Field& to) { updates_.emplace_back(&from, &to); }

rt::Field* FileDrop::valueField() const {
  // Its update field for the target, else the first column.
  rt::Field* from = nullptr;
  for (const auto& [f, t] : updates_)
    if (t == target_) from = f;
  if (!from && !columns_.empty()) from = columns_.front().field;
  return from;
}

std::string_view FileDrop::valueAt(std::size_t i) const {
  const std::size_t begin = i == 0 ? 0 : ends_[i - 1];
  return std::string_view(values_).substr(begin, ends_[i] - begin);
}

rt::Position FileDrop::PositionOf(int row) const {
  return row >= 1 && row <= Records() ? positions_[static_cast<std::size_t>(row - 1)] : 0;
}

void FileDrop::fill() {
  positions_.clear();
  values_.clear();
  ends_.clear();
  byValue_.clear();
  inValueOrder_ = true;
  blocks_.clear();
  reader_.reset();
  filterRefused_ = false;
  FileManager& fm = *source_;
  if (fm.ensureOpen() != LevelBenign || !fm.handle()) return;
  rt::Field* from = valueField();
  rt::Field* first = columns_.empty() ? nullptr : columns_.front().field;

  FileManager::Snapshot kept = fm.SaveBuffer();
  rt::View view(*fm.handle());
  if (order_) view.setOrder(*order_);
  if (!filter_.empty() && !view.setFilter(filter_)) {
    filterRefused_ = true;
    fm.RestoreBuffer(kept);
    ErrorManager& e = manager_->errorManager ? *manager_->errorManager : errors();
    e.throwFile(msg::ViewOpenFailed, fm.label(), fileStatusText(view.status()));
    return;
  }
  // Only what the fill keeps is read: the value, and without a key the text
  // the rows are sorted by.
  std::vector<const rt::Field*> read;
  if (from) read.push_back(from);
  if (!order_ && first) read.push_back(first);
  if (!read.empty()) view.narrow(read);
  view.setPageSize(kFillPage);
  view.restart();
  std::vector<std::string> texts;
  while (view.next()) {
    positions_.push_back(view.position());
    if (from) values_ += keyForm(from->value().toText());
    ends_.push_back(static_cast<std::uint32_t>(values_.size()));
    if (!order_)
      texts.push_back(first ? rt::format(first->value(), columns_.front().picture) : std::string());
  }
  fm.RestoreBuffer(kept);
  const std::size_t n = positions_.size();
  // The list reads its rows in the same order, a block at a time.
  if (order_) {
    reader_ = std::make_unique<rt::View>(*fm.handle());
    reader_->setOrder(*order_);
    if (!filter_.empty()) reader_->setFilter(filter_);
    reader_->setPageSize(kBlock);
  }
  if (!order_) {
    // No key: the rows sort themselves by their text.
    std::vector<std::size_t> idx(n);
    std::iota(idx.begin(), idx.end(), 0);
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
      return rt::compareKeyText(texts[a], texts[b]) < 0;
    });
    std::vector<rt::Position> p;
    std::string v;
    std::vector<std::uint32_t> e;
    p.reserve(n);
    e.reserve(n);
    for (std::size_t i : idx) {
      p.push_back(positions_[i]);
      v += valueAt(i);
      e.push_back(static_cast<std::uint32_t>(v.size()));
    }
    positions_ = std::move(p);
    values_ = std::move(v);
    ends_ = std::move(e);
  }
  // A value is looked up by halves: in the rows' own order when their
  // values come sorted (a box over its value's key), else through an index.
  for (std::size_t i = 1; i < n && inValueOrder_; ++i) inValueOrder_ = valueAt(i - 1) <= valueAt(i);
  if (!inValueOrder_) {
    byValue_.resize(n);
    std::iota(byValue_.begin(), byValue_.end(), 0u);
    std::stable_sort(byValue_.begin(), byValue_.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return valueAt(a) < valueAt(b); });
  }
}

const rt::ListRow& FileDrop::rowAt(int row) {
  static const rt::ListRow none;
  if (row < 1 || row > Records()) return none;
  const int i = row - 1;
  for (std::size_t b = 0; b < blocks_.size(); ++b) {
    const Block& k = blocks_[b];
    if (i >= k.first && i < k.first + static_cast<int>(k.rows.size())) return k.rows[i - k.first];
  }
  // The block that holds the row: read in the fill's order from its first
  // row while the rows are those the fill found, the others one by one at
  // their positions (a record gone since shows empty).
  Block block;
  block.first = i / kBlock * kBlock;
  const int end = std::min(Records(), block.first + kBlock);
  FileManager& fm = *source_;
  rt::TableFile* h = fm.handle();
  const bool open = h && h->isOpen();
  FileManager::Snapshot kept;
  if (open) kept = fm.SaveBuffer();
  auto cellsOf = [&](int r) {
    rt::ListRow cells(columns_.size());
    for (std::size_t c = 0; c < columns_.size(); ++c)
      cells[c].text = rt::format(columns_[c].field->value(), columns_[c].picture);
    if (stripe >= 0)
      for (rt::ListCell& cell : cells) cell.background = r % 2 == 0 ? stripe : -1;
    RowRead(r + 1, cells);
    return cells;
  };
  int r = block.first;
  if (open && reader_) {
    reader_->resetTo(positions_[static_cast<std::size_t>(r)]);
    while (r < end && reader_->next() &&
           reader_->position() == positions_[static_cast<std::size_t>(r)]) {
      block.rows.push_back(cellsOf(r));
      ++r;
    }
  }
  for (; r < end; ++r)
    block.rows.push_back(open && h->fetch(positions_[static_cast<std::size_t>(r)])
                             ? cellsOf(r)
                             : rt::ListRow(columns_.size()));
  if (open) fm.RestoreBuffer(kept);
  blocks_.insert(blocks_.begin(), std::move(block));
  if (blocks_.size() > kBlocks) blocks_.pop_back();
  return blocks_.front().rows[static_cast<std::size_t>(i - blocks_.front().first)];
}

void FileDrop::RowRead(int, rt::ListRow&) {}

void FileDrop::show() {
  blocks_.clear();
  if (!rows_) rows_ = std::make_shared<Rows>(*this);
  window().setListSource(control_, rows_);
}

void FileDrop::ResetQueue() {
  fill();
  filled_ = true;
  rt::Window& w = window();
  if (w.listColumns(control_).empty()) {
    std::vector<rt::ListColumn> cols;
    for (const Column& c : columns_) {
      rt::ListColumn lc;
      lc.header = c.header;
      lc.width = c.width;
      lc.picture = c.picture;
      lc.indent = 2;
      cols.push_back(std::move(lc));
    }
    w.setListColumns(control_, std::move(cols));
  }
  show();
  int row = FindTarget();
  if (row) {
    TakeRow(row);
  } else if (defaultFill && Records() > 0) {
    chosen(1);
  } else {
    w.setSelectedRow(control_, 0);
  }
}

void FileDrop::ShowQueue() {
  int selected = window().selectedRow(control_);
  show();
  window().setSelectedRow(control_, selected);
}

int FileDrop::FindValue(std::string_view text, bool prefix) const {
  const std::string t = keyForm(text);
  if (t.empty()) return 0;
  const std::size_t n = positions_.size();
  // The k-th row in value order; ties in the rows' order.
  auto at = [&](std::size_t k) -> std::size_t { return inValueOrder_ ? k : byValue_[k]; };
  std::size_t lo = 0, hi = n;
  while (lo < hi) {
    const std::size_t mid = lo + (hi - lo) / 2;
    if (valueAt(at(mid)) < t)
      lo = mid + 1;
    else
      hi = mid;
  }
  if (lo < n && valueAt(at(lo)) == t) return static_cast<int>(at(lo)) + 1;
  if (!prefix) return 0;
  // The values that begin with it follow; the first of their rows.
  std::size_t best = n;
  for (std::size_t k = lo; k < n && valueAt(at(k)).substr(0, t.size()) == t; ++k) {
    best = std::min(best, at(k));
    if (inValueOrder_) break;
  }
  return best < n ? static_cast<int>(best) + 1 : 0;
}

int FileDrop::FindTarget() const { return FindValue(target_->value().toText(), false); }

bool FileDrop::TakeRow(int row) {
  if (row < 1 || row > Records()) return false;
  window().setSelectedRow(control_, row);
  return source_->TryReget(positions_[static_cast<std::size_t>(row - 1)]) == LevelBenign;
}

bool FileDrop::chosen(int row) {
  rt::Field* from = valueField();
  // The accept-all pass leaves a record gone since to the form's checks.
  const bool pass = manager_->AcceptAll();
  if (!TakeRow(row)) {
    if (!pass && source_->lastStatus().code == rt::FileError::NotFound) return refuseGone(row);
    return true;
  }
  // Its position may hold another record now.
  if (from && keyForm(from->value().toText()) != valueAt(static_cast<std::size_t>(row - 1)))
    return pass || refuseGone(row);
  bool targetSet = false;
  for (const auto& [f, to] : updates_) {
    to->assign(f->value());
    if (to == target_) targetSet = true;
  }
  if (!targetSet && from) target_->assign(from->value());
  needReset_ = true;
  return true;
}

bool FileDrop::refuseGone(int row) {
  const rt::ListRow& cells = rowAt(row);
  std::string shown = cells.empty() || cells[0].text.empty()
                          ? std::string(rt::clipRight(target_->value().toText()))
                          : std::string(rt::clipRight(cells[0].text));
  rt::message("El registro " + shown + " de la tabla " + source_->label() +
                  " ya no existe (otra estación pudo haberlo eliminado). Elija otro.",
              fileErrorName(rt::FileError::NotFound), rt::MessageIcon::Exclamation);
  target_->clear();
  source_->record().clear();
  ResetQueue();
  window().display(control_);
  window().select(control_);
  needReset_ = true;
  return false;
}

int FileDrop::TakeEvent(const rt::Event& e) {
  if (e.control != control_ || e.event != rt::EventAccepted) return LevelBenign;
  int row = FindTarget();
  if (row) {
    if (!chosen(row)) return LevelNotify;
    window().display(control_);
  }
  return LevelBenign;
}

bool FileDrop::ResetRequired() { return std::exchange(needReset_, false); }

void FileDrop::Reset(bool force) {
  if (!filled_ || force) {
    ResetQueue();
    return;
  }
  window().setSelectedRow(control_, FindTarget());
}

// --- FileDropCombo -------------------------------------------------------------

int FileDropCombo::MatchText(const std::string& typed, bool complete) const {
  return FindValue(typed, complete);
}

int FileDropCombo::TakeEvent(const rt::Event& e) {
  if (e.control != control() || e.event != rt::EventAccepted) return LevelBenign;
  rt::Window& w = window();
  std::string typed(rt::clipRight(target().value().toText()));
  if (typed.empty()) return LevelBenign;
  // The accept-all pass does not check typed text again.
  bool pass = manager().AcceptAll();
  int row = MatchText(typed, !pass);
  if (row) {
    if (!chosen(row)) return LevelNotify;
    w.display(control());
    return LevelBenign;
  }
  if (pass || unmatched == Unmatched::Keep) {
    // No row is chosen: the source buffer holds no record.
    source().record().clear();
    w.setSelectedRow(control(), 0);
    needReset_ = true;
    return LevelBenign;
  }
  if (unmatched == Unmatched::Ask && askProcedure) {
    RequestCode = InsertRecord;
    if (askProcedure(typed) == RequestCompleted) {
      ResetQueue();
      row = MatchText(typed, false);
      if (row) {
        if (!chosen(row)) return LevelNotify;
        w.display(control());
        return LevelBenign;
      }
    }
  }
  target().clear();
  w.display(control());
  w.select(control());
  return LevelNotify;
}

}  // namespace cl
