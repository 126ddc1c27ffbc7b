#include "classlib/filedrop.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "runtime/picture.h"
#include "runtime/text.h"
#include "runtime/view.h"

namespace cl {

namespace {

std::string keyForm(std::string_view s) { return rt::toUpper(rt::clipRight(s)); }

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

// --- FileDrop ------------------------------------------------------------------

FileDrop::FileDrop() = default;
FileDrop::~FileDrop() = default;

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

std::string FileDrop::valueOf(int row) const {
  if (row < 1 || row > static_cast<int>(values_.size())) return {};
  return values_[row - 1];
}

void FileDrop::fill() {
  rows_.clear();
  values_.clear();
  positions_.clear();
  filterRefused_ = false;
  FileManager& fm = *source_;
  if (fm.ensureOpen() != LevelBenign || !fm.handle()) return;
  // The value a row puts into the target: its update field for it, else the
  // first column.
  rt::Field* from = nullptr;
  for (const auto& [f, t] : updates_)
    if (t == target_) from = f;
  if (!from && !columns_.empty()) from = columns_.front().field;

  FileManager::Snapshot kept = fm.SaveBuffer();
  rt::View view(*fm.handle());
  if (order_) view.setOrder(*order_);
  if (!filter_.empty() && !view.setFilter(filter_)) {
    filterRefused_ = true;
    fm.RestoreBuffer(kept);
    ErrorManager& e = manager_->errorManager ? *manager_->errorManager : errors();
    e.throwFile(msg::ViewOpenFailed, fm.label(), view.status().text);
    return;
  }
  view.setPageSize(256);
  view.restart();
  while (static_cast<int>(rows_.size()) < kDropQueueSize && view.next()) {
    rt::ListRow row;
    for (const Column& c : columns_)
      row.push_back(rt::ListCell{rt::format(c.field->value(), c.picture)});
    rows_.push_back(std::move(row));
    values_.push_back(from ? std::string(rt::clipRight(from->value().toText())) : std::string());
    positions_.push_back(view.position());
  }
  fm.RestoreBuffer(kept);
  if (!order_) {
    // No key: the rows sort themselves by their text.
    std::vector<std::size_t> idx(rows_.size());
    std::iota(idx.begin(), idx.end(), 0);
    auto text = [&](std::size_t i) -> std::string_view {
      return rows_[i].empty() ? std::string_view() : std::string_view(rows_[i][0].text);
    };
    std::stable_sort(idx.begin(), idx.end(), [&](std::size_t a, std::size_t b) {
      return rt::compareKeyText(text(a), text(b)) < 0;
    });
    std::vector<rt::ListRow> r;
    std::vector<std::string> v;
    std::vector<rt::Position> p;
    for (std::size_t i : idx) {
      r.push_back(std::move(rows_[i]));
      v.push_back(std::move(values_[i]));
      p.push_back(positions_[i]);
    }
    rows_ = std::move(r);
    values_ = std::move(v);
    positions_ = std::move(p);
  }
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
  w.setListRows(control_, rows_);
  int row = FindTarget();
  if (row) {
    TakeRow(row);
  } else if (defaultFill && !rows_.empty()) {
    chosen(1);
  } else {
    w.setSelectedRow(control_, 0);
  }
}

void FileDrop::ShowQueue() {
  int selected = window().selectedRow(control_);
  window().setListRows(control_, rows_);
  window().setSelectedRow(control_, selected);
}

int FileDrop::FindTarget() const {
  std::string v = keyForm(target_->value().toText());
  if (v.empty()) return 0;
  for (std::size_t i = 0; i < values_.size(); ++i)
    if (keyForm(values_[i]) == v) return static_cast<int>(i) + 1;
  return 0;
}

bool FileDrop::TakeRow(int row) {
  if (row < 1 || row > static_cast<int>(positions_.size())) return false;
  window().setSelectedRow(control_, row);
  return source_->TryReget(positions_[row - 1]) == LevelBenign;
}

void FileDrop::chosen(int row) {
  if (!TakeRow(row)) return;
  bool targetSet = false;
  for (const auto& [from, to] : updates_) {
    to->assign(from->value());
    if (to == target_) targetSet = true;
  }
  if (!targetSet) target_->assign(rt::Value(valueOf(row)));
  needReset_ = true;
}

int FileDrop::TakeEvent(const rt::Event& e) {
  if (e.control != control_ || e.event != rt::EventAccepted) return LevelBenign;
  int row = FindTarget();
  if (row) {
    chosen(row);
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
  std::string t = keyForm(typed);
  if (t.empty()) return 0;
  int n = static_cast<int>(positions().size());
  for (int i = 1; i <= n; ++i)
    if (keyForm(valueOf(i)) == t) return i;
  if (!complete) return 0;
  for (int i = 1; i <= n; ++i) {
    std::string v = keyForm(valueOf(i));
    if (v.compare(0, t.size(), t) == 0) return i;
  }
  return 0;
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
    chosen(row);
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
        chosen(row);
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

void StripedDropCombo::ResetQueue() {
  FileDropCombo::ResetQueue();
  StripeRows(queue(), odd_);
  ShowQueue();
}

}  // namespace cl
