#pragma once
// The report manager: the window manager of a report's progress window.
// When the window opens it opens the report (the pass starts and reads the
// first record); on each timer tick it hands records to TakeRecord in
// batches; at the end of the view it closes the report and, once the
// window has closed, shows the preview (or prints at once when the preview
// is skipped). Nothing read: no report, no preview, no message, response 2.
// "Cancelar": nothing printed, response 2. Completed: response 1.
//
//   class Report : public cl::ReportManager {
//    public:
//     Report() : ReportManager("ReporteCargasUnidad") {}
//     int Init() override {
//       if (int rc = ReportManager::Init()) return rc;  // the procedure frame
//       ...; ReportManager::Init(process, engine, &preview); ...
//     }
//   };
//   Report w;
//   cl::ResponseCode = w.Run();

#include <string>

#include "classlib/printpreview.h"
#include "classlib/processmanager.h"
#include "classlib/procframe.h"
#include "classlib/reportengine.h"
#include "classlib/reportoutput.h"

namespace cl {

// The progress window "Imprimiendo..." of a report procedure: the bar
// "?PROGRESS:THERMOMETER", the text line "?PROGRESS:USERSTRING", the
// percentage "?PROGRESS:PCTTEXT" and "?PROGRESS:CANCEL".
rt::WindowDecl progressWindow(std::string procedure);

class ReportManager : public ProcedureWindow {
 public:
  // Over the standard progress window, or another declaration. Enter in
  // the progress window moves on as Tab does and never presses "Cancelar".
  explicit ReportManager(std::string procedure);
  ReportManager(std::string procedure, rt::WindowDecl decl);

  using ProcedureWindow::Init;
  // The pass, the report it prints and the preview it ends in (nullptr:
  // none, as when the preview is skipped). The progress controls of the
  // progress window are handed to the process.
  virtual void Init(ProcessManager& process, ReportEngine& report, PrintPreview* preview);
  void SetTargetSelector(OutputTargetSelector* selector);

  // SKIPPREVIEW: the pages go to the printer without a preview.
  bool skipPreview = false;
  // The report's extension flag: OpenedHook and RecordHook are called.
  bool recordHooks = false;
  BatchRule batch;

  // Starts the pass and reads the first record; non-zero when there is
  // none (the report is not opened).
  virtual int OpenReport();
  virtual void OpenFailedHook() {}
  virtual void OpenedHook() {}
  virtual void RecordHook() {}
  // One record: the process takes it (and the procedure prints it).
  virtual int TakeRecord();
  // After the last record: closes the report (open groups, closing band)
  // and ends the window with response 1.
  virtual int EndReport();

  int TakeWindowEvent() override;
  // Shows the preview of a completed report, discards a cancelled one,
  // closes the process; then the window manager's Kill.
  int Kill() override;

  bool reportOpened() const { return state_ != State::Idle && state_ != State::Failed; }
  bool completed() const { return state_ == State::Done; }
  // The pages went to the printer or a file.
  bool printed() const { return printed_; }
  ProcessManager* process() const { return process_; }
  ReportEngine* report() const { return report_; }
  PrintPreview* preview() const { return preview_; }

 private:
  enum class State { Idle, Running, Done, Failed };
  void tick();

  ProcessManager* process_ = nullptr;
  ReportEngine* report_ = nullptr;
  PrintPreview* preview_ = nullptr;
  OutputTargetSelector* targets_ = nullptr;
  State state_ = State::Idle;
  bool printed_ = false;
  bool ticking_ = false;
};

}  // namespace cl
