/*
 * Runs one pass over a view with a progress display, and sizes the batches a timer tick takes.
 * Open() learns what to expect, by a counting pass or from the step's limits, and starts the view
 * over; then Next() reads a record and TakeRecord() counts it and moves the display. Close() ends
 * the quick scan that Open() began.
 */
#include "classlib/processmanager.h"

#include <algorithm>

#include "classlib/errors.h"

namespace cl {

namespace {

int clampPercent(double p) { return static_cast<int>(std::clamp(p, 0.0, 100.0)); }

}  // namespace

// ---------------------------------------------------------------------------
// Batches

BatchRule::BatchRule() {
  clock_ = [] {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  };
}

// The size carries over between ticks. With timeSlice 100 the slice is 1000 ms: at 10 ms a record,
// the first tick takes 1, 2, 4, 8, 16 and 32 records, 630 ms in all, and leaves 64 for the next. A
// tick over 1500 ms halves the size.
bool BatchRule::tick(const std::function<bool(int)>& take) {
  const long long slice = timeSlice * 10LL;  // ms
  long long start = clock_();
  long long used = 0;
  bool more = true;
  while (more) {
    more = take(size_);
    used = clock_() - start;
    if (!more) break;
    if (used * 5 < slice * 4) size_ *= 2;
    if (used * 2 >= slice) break;
  }
  if (used * 2 > slice * 3) size_ = std::max(1, size_ / 2);
  return more;
}

// ---------------------------------------------------------------------------
// The pass

void ProcessManager::Init(ViewManager& view, RelationManager* relation, ScrollStep* step,
                          const rt::Field* stepField) {
  view_ = &view;
  view.SetPassReading(true);
  relation_ = relation;
  step_ = step;
  stepField_ = stepField;
}

void ProcessManager::SetProgressControls(rt::Window& window, int percentText, int thermometer) {
  window_ = &window;
  percentText_ = percentText;
  thermometer_ = thermometer;
}

void ProcessManager::show(int percent) {
  if (percent == percent_) return;
  percent_ = percent;
  if (!window_) return;
  if (thermometer_) window_->setProp(thermometer_, rt::Prop::Progress, percent);
  if (percentText_)
    window_->setProp(percentText_, rt::Prop::Text,
                     rt::Value(std::to_string(percent) + "% Completo"));
}

int ProcessManager::Open() {
  if (!view_) return LevelFatal;
  if (quickScan && relation_) {
    relation_->SetQuickScan(true, true);
    scanning_ = true;
  }
  done_ = 0;
  expected_ = 0;
  // No real percentage, so show(0) below reaches the controls even if the last pass stopped at 0.
  percent_ = -1;
  if (int rc = view_->Restart(); rc != LevelBenign) return rc;
  if (countRecords) {
    int rc;
    while ((rc = view_->Next()) == LevelBenign) ++expected_;
    if (rc == LevelFatal) return rc;
  } else if (step_ && stepField_) {
    // The step's limits: the values at the first and the last record.
    rt::Value first, last;
    if (view_->Next() == LevelBenign) first = stepField_->value();
    if (int rc = view_->Restart(); rc != LevelBenign) return rc;
    if (view_->Previous() == LevelBenign) last = stepField_->value();
    step_->SetLimits(first, last);
  }
  show(0);
  return view_->Restart();
}

int ProcessManager::Next() { return view_ ? view_->Next() : LevelFatal; }

int ProcessManager::TakeRecord() {
  ++done_;
  // With nothing counted the step places the progress. Records added after the count could exceed
  // 100 percent, which the clamp holds back.
  if (expected_ > 0)
    show(clampPercent(static_cast<double>(done_) * 100.0 / static_cast<double>(expected_)));
  else if (step_ && stepField_)
    show(step_->GetPercentile(stepField_->value()));
  return LevelBenign;
}

void ProcessManager::Close() {
  // Needed after a failed Open() too, since quick scan goes on before the first read.
  if (scanning_ && relation_) relation_->SetQuickScan(false, true);
  scanning_ = false;
  if (view_) view_->Close();
}

}  // namespace cl
