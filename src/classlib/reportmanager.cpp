/*
 * Runs a report pass from a window's events, so that the window keeps handling events between
 * batches of records. The open-window event starts the pass and reads the first record, and timer
 * events then print and read on in batches. The state decides what happens at the end: only a pass
 * that reached Done has its pages shown or printed in Kill, which then drops them and closes the
 * process. Init must have supplied the process and report before the window opens.
 */
#include "classlib/reportmanager.h"

#include "classlib/printer.h"

namespace cl {

rt::WindowDecl progressWindow(std::string procedure) {
  rt::WindowDecl d;
  d.procedure = std::move(procedure);
  d.caption = "Imprimiendo...";
  d.width = 142;
  d.height = 59;
  d.fontName = "MS Sans Serif";
  d.fontSize = 8;
  d.controls = {
      rt::progress("?PROGRESS:THERMOMETER").withRange(0, 100).withSize(111, 12),
      rt::staticText("?PROGRESS:USERSTRING", ""),
      rt::staticText("?PROGRESS:PCTTEXT", ""),
      rt::button("?PROGRESS:CANCEL", "Cancelar")
          .withIcon("cancelar.ico")
          .withTip("Cancela el reporte")
          .withMsg("Cancela el reporte"),
  };
  return d;
}

// The name is copied into both arguments, not moved, since their evaluation order is unspecified
// and a move could leave the other one empty.
ReportManager::ReportManager(std::string procedure)
    : ReportManager(procedure, progressWindow(procedure)) {}

ReportManager::ReportManager(std::string procedure, rt::WindowDecl decl)
    : ProcedureWindow(std::move(procedure), std::move(decl)) {
  enterPressesButtons = false;
}

void ReportManager::Init(ProcessManager& process, ReportEngine& report, PrintPreview* preview) {
  process_ = &process;
  report_ = &report;
  preview_ = preview;
  // The selector may be set before or after Init; either order hands it to the preview.
  if (preview_ && targets_) preview_->SetTargetSelector(targets_);
  if (preview_) {
    preview_->procedure = window().decl().procedure;
    if (preview_->title.empty()) preview_->title = report.structure().title;
  }
  int pct = control("?PROGRESS:PCTTEXT"), bar = control("?PROGRESS:THERMOMETER");
  if (pct || bar) process.SetProgressControls(window(), pct, bar);
}

void ReportManager::SetTargetSelector(OutputTargetSelector* selector) {
  targets_ = selector;
  if (preview_) preview_->SetTargetSelector(selector);
}

int ReportManager::OpenReport() {
  if (!process_ || !report_) return LevelFatal;
  int rc = process_->Open();
  // Reading ahead of report_->Open() means an empty view fails here, with no document started.
  if (rc == LevelBenign) rc = process_->Next();
  if (rc != LevelBenign) {
    state_ = State::Failed;
    return rc;
  }
  report_->Open();
  state_ = State::Running;
  batch.reset();
  // A timer interval the window already has is kept; without one no tick would come.
  if (window().prop(0, rt::Prop::Timer).toInt() == 0) window().setProp(0, rt::Prop::Timer, 10);
  return LevelBenign;
}

int ReportManager::TakeRecord() {
  int rc = process_->TakeRecord();
  if (recordHooks) RecordHook();
  return rc;
}

int ReportManager::EndReport() {
  if (state_ != State::Running) return LevelBenign;
  report_->Close();
  state_ = State::Done;
  SetResponse(RequestCompleted);
  return LevelBenign;
}

void ReportManager::tick() {
  if (state_ != State::Running || ticking_) return;
  ticking_ = true;
  batch.tick([this](int n) {
    for (int i = 0; i < n; ++i) {
      int rc = TakeRecord();
      // The current record was read earlier, so it is taken before the next is read: with two
      // records, take 1, read 2, take 2, then LevelNotify ends the report.
      if (rc == LevelBenign) rc = process_->Next();
      if (rc == LevelNotify) {
        EndReport();
        return false;
      }
      if (rc != LevelBenign) {
        // A fatal read, or the procedure stopped the pass.
        state_ = State::Failed;
        report_->Discard();
        SetResponse(RequestCancelled);
        return false;
      }
      // TakeRecord is virtual and may itself have ended the report.
      if (state_ != State::Running) return false;
    }
    return true;
  });
  ticking_ = false;
}

int ReportManager::TakeWindowEvent() {
  const rt::Event& e = event();
  if (e.control == 0 && e.event == rt::EventTimer) {
    tick();
    return LevelBenign;
  }
  int rc = ProcedureWindow::TakeWindowEvent();
  if (e.control == 0 && e.event == rt::EventOpenWindow && state_ == State::Idle) {
    if (OpenReport() != LevelBenign) {
      OpenFailedHook();
      SetResponse(RequestCancelled);
    } else if (recordHooks) {
      OpenedHook();
    }
  }
  return rc;
}

int ReportManager::Kill() {
  if (killed()) return LevelNotify;
  // A pass still Running, as after a cancel, skips output; the pages must be used before Discard
  // drops them.
  if (state_ == State::Done && report_) {
    ReportDocument& doc = report_->document();
    if (skipPreview || !preview_) {
      printed_ = printDocument(doc) == PrintResult::Printed;
    } else {
      printed_ = preview_->Display(doc);
    }
  }
  if (report_) report_->Discard();
  if (process_) process_->Close();
  return ProcedureWindow::Kill();
}

}  // namespace cl
