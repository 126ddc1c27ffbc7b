/*
 * Runs a report from its progress window. The order, range, step and filter are only noted by
 * their setters and reach the view and the pass in Init, so they must be set before it. While the
 * pass runs, Process prints the detail band for each record taken, and Reset and Update keep the
 * joined records in step with their link fields.
 */
#include "classlib/reportprocedure.h"

#include "classlib/inimanager.h"
#include "classlib/registry.h"

namespace cl {

// The pass: each record taken prints the detail band.
class ReportProcedure::Process : public ProcessManager {
 public:
  // Only keeps the reference: the owner's engine_ is not yet built at this point.
  explicit Process(ReportProcedure& owner) : owner_(owner) {}
  int TakeRecord() override {
    int rc = ProcessManager::TakeRecord();
    owner_.engine_.PrintBand(owner_.detail);
    return rc;
  }

 private:
  ReportProcedure& owner_;
};

ReportProcedure::ReportProcedure(std::string name, rt::TableDef& primary,
                                 const ReportStructure& structure, std::string creator)
    : ReportManager(name),
      primary_(primary),
      view_(access(primary)),
      process_(std::make_unique<Process>(*this)),
      engine_(structure),
      outputs_(std::move(creator), name) {}

// Defined here because destroying process_ needs the whole Process class, which the header only
// declares.
ReportProcedure::~ReportProcedure() = default;

ProcessManager& ReportProcedure::process() { return *process_; }

void ReportProcedure::SetOrder(rt::Key& key) { order_ = &key; }

// The join is noted twice: in joins_ for the window's own lookups, and in view_ for the pass.
void ReportProcedure::AddJoin(rt::TableDef& table, rt::Key& key, rt::Field& link) {
  FileManager& file = access(table);
  joins_.push_back({&file, &key, &link});
  view_.AddJoin(file, key, link);
}

void ReportProcedure::SetRange(rt::Key& key, rt::Value value) {
  rangeKey_ = &key;
  rangeValue_ = std::move(value);
}

void ReportProcedure::SetStep(ScrollStep& step, const rt::Field& field) {
  step_ = &step;
  stepField_ = &field;
}

int ReportProcedure::Init() {
  if (int rc = ReportManager::Init(); rc != LevelBenign) return rc;
  // Related tables open on first use (the joins), not all at once.
  if (int rc = OpenTable(relate(primary_), false); rc != LevelBenign) return rc;
  OpenWindow();
  AlertEnter();
  SetTargetSelector(&outputs_.selector);
  // step_ and stepField_ are null when SetStep was not called.
  process_->Init(view_, &relate(primary_), step_, stepField_);
  view_.AddSortOrder(order_);
  if (!thenBy_.empty()) view_.AppendOrder(thenBy_);
  if (rangeKey_) view_.AddRangeValue(*rangeKey_, rangeValue_);
  AddResponseButton("?PROGRESS:CANCEL", RequestCancelled);
  // A refused filter is reported by the view; the view then reads nothing.
  view_.SetFilter(filter_);
  ReportManager::Init(*process_, engine_, &preview_);
  window().setProp(control("?PROGRESS:USERSTRING"), rt::Prop::Text, rt::Value(""));
  window().setProp(0, rt::Prop::Timer, 10);
  skipPreview = false;
  preview_.zoom = 100;
  preview_.SetIniManager(iniManager());
  preview_.allowUserZoom = true;
  preview_.maximize = true;
  SetAlerts();
  return LevelBenign;
}

void ReportProcedure::lookups() {
  // Goes in the order the joins were added, so a join whose link lies in another joined table must
  // be added after that one.
  for (const Join& j : joins_) {
    j.key->component().assign(j.link->value());
    j.file->FetchOrClear(*j.key);
  }
}

void ReportProcedure::Reset(bool force) {
  if (AcceptAll()) return;
  lookups();
  ReportManager::Reset(force);
}

void ReportProcedure::Update() {
  // The base updates first, so the lookups use the link values it leaves; Reset does it the other
  // way round.
  ReportManager::Update();
  lookups();
}

}  // namespace cl
