#pragma once
// The process manager: one pass over a view (its key order, filter or
// range), record by record, with the progress shown as the share of the
// records expected (counted before the pass) that have been taken. The
// batch rule decides how many records a timer tick takes.
//
//   cl::ProcessManager p;
//   p.Init(view, &cl::relate(dict::cargas));
//   p.SetProgressControls(window, pctText, thermometer);
//   for (int rc = p.Open() ? 3 : p.Next(); rc == 0; rc = p.Next()) p.TakeRecord();

#include <chrono>
#include <functional>
#include <string>

#include "classlib/relationmanager.h"
#include "classlib/scrollstep.h"
#include "classlib/viewmanager.h"
#include "runtime/field.h"
#include "runtime/value.h"
#include "runtime/window.h"

namespace cl {

// How many records a timer tick takes: batches starting at one record;
// after each batch the size doubles while the tick has used less than four
// fifths of the time slice; the tick takes batches until half the slice is
// used; a tick longer than one and a half slices halves the size (never
// below one).
class BatchRule {
 public:
  using Clock = std::function<long long()>;  // milliseconds
  BatchRule();
  int timeSlice = 100;  // hundredths of a second
  int batchSize() const { return size_; }
  void reset() { size_ = 1; }
  // One tick: `take(n)` takes up to n records and answers false when the
  // pass has ended (or must stop). Returns take's last answer.
  bool tick(const std::function<bool(int)>& take);
  void setClock(Clock clock) { clock_ = std::move(clock); }

 private:
  int size_ = 1;
  Clock clock_;
};

class ProcessManager {
 public:
  ProcessManager() = default;
  virtual ~ProcessManager() = default;
  ProcessManager(const ProcessManager&) = delete;
  ProcessManager& operator=(const ProcessManager&) = delete;

  // The view to pass over (read as one pass: ViewManager::SetPassReading),
  // the relation manager whose tables it reads (quick scan during the
  // pass), and a step over a field that places the progress when no record
  // count is known.
  void Init(ViewManager& view, RelationManager* relation = nullptr, ScrollStep* step = nullptr,
            const rt::Field* stepField = nullptr);
  ViewManager& view() const { return *view_; }
  RelationManager* relation() const { return relation_; }
  // The progress bar and the percentage text ("42% Completo").
  void SetProgressControls(rt::Window& window, int percentText, int thermometer);

  // Switch the driver's read-ahead on for the pass.
  bool quickScan = true;
  // Count the records to expect before the pass (the progress is the share
  // taken); off, the step places the progress by the step field's value
  // between its values at the first and the last record.
  bool countRecords = true;

  // Starts the pass: counts the records to expect (or reads the step's
  // limits), then starts the view over. 0, or the view's level.
  virtual int Open();
  // Reads the next record into the buffers: 0, 5 at the end, 3 after a
  // reported read error.
  virtual int Next();
  // Takes the record read: counts it and shows the progress. Overrides
  // print it. A non-zero level ends the pass.
  virtual int TakeRecord();
  virtual void Close();

  long long expected() const { return expected_; }
  long long done() const { return done_; }
  int percent() const { return percent_; }

 private:
  void show(int percent);

  ViewManager* view_ = nullptr;
  RelationManager* relation_ = nullptr;
  ScrollStep* step_ = nullptr;
  const rt::Field* stepField_ = nullptr;
  rt::Window* window_ = nullptr;
  int percentText_ = 0;
  int thermometer_ = 0;
  long long expected_ = 0;
  long long done_ = 0;
  int percent_ = -1;
  bool scanning_ = false;
};

}  // namespace cl
