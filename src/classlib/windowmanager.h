#pragma once
// The window manager: the life of one window procedure (Init, the event
// loop, Kill), the dispatch of its events to overridable operations, the
// request it was called with (insert, change, delete, view) and how a form
// completes it (accept-all pass, insert or change, cancel), the history key,
// and the components that take part in its events (drop combos, lists,
// toolbar, resizer).
//
//   class Form : public cl::WindowManager {
//    public:
//     using WindowManager::WindowManager;
//     int TakeAccepted() override {
//       if (field() == control("?CALCULA")) Calcula();
//       return WindowManager::TakeAccepted();
//     }
//   };
//   Form w(decl);
//   cl::ResponseCode = w.Run();
//
// Every operation that returns an int returns a level (classlib/errors.h):
// 0 go on; 5 (LevelNotify) the event was taken, or the opening ends; 3
// (LevelFatal) the window ends.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/errors.h"
#include "classlib/filemanager.h"
#include "classlib/relationmanager.h"
#include "runtime/field.h"
#include "runtime/window.h"

namespace cl {

// ---------------------------------------------------------------------------
// Codes shared by the procedures of the thread (one thread).

// What the caller asks of the procedure it calls.
extern int RequestCode;
// How the called procedure ended: 1 completed, 2 cancelled.
extern int ResponseCode;
// Record navigation asked of an update form (a list calls the form again
// while it stays set).
extern long NavigationRequest;

enum Request : int {
  RequestNone = 0,
  InsertRecord = 1,
  ChangeRecord = 2,
  DeleteRecord = 3,
  SelectRecord = 4,
  ProcessRecord = 5,  // print one record
  ViewRecord = 6
};

enum Response : int { RequestCompleted = 1, RequestCancelled = 2 };

// Values of the insert, change, delete and cancel actions.
namespace action {
inline constexpr int None = 1;           // insert, change, delete: the form does not do it
inline constexpr int Default = 2;        // insert: close with 1 after the insert;
                                         // change: write through the primary and close;
                                         // delete: ask message 11, delete while priming
inline constexpr int CancelDiscard = 0;  // Cancel discards without asking
inline constexpr int CancelAsk = 2;      // message 10 when the record differs
inline constexpr int CancelSave = 3;     // message 38 (Yes saves, No discards)
}  // namespace action

class WindowManager;

// Something on the window that takes part in its events.
class WindowComponent {
 public:
  virtual ~WindowComponent() = default;
  // Sees every event before the window manager; a non-zero level stops the
  // event there.
  virtual int TakeEvent(const rt::Event&) { return LevelBenign; }
  // Asked after every event the window handled: true makes the window
  // Reset (once, whatever the number of components asking).
  virtual bool ResetRequired() { return false; }
  // Refreshes what the component shows (refill when force).
  virtual void Reset(bool /*force*/) {}
  // Copies what the component shows back into its fields.
  virtual void Update() {}
  virtual void SetAlerts() {}
  virtual void Kill() {}
};

// A copy of a record kept between openings of a form (per form, per
// thread) for the history key.
struct HistoryRecord {
  std::vector<rt::Value> values;  // empty until a form completed once
};

class WindowManager {
 public:
  // The window is built from the declaration (not shown yet).
  explicit WindowManager(rt::WindowDecl decl);
  // Over a window that someone else owns.
  explicit WindowManager(rt::Window& window);
  virtual ~WindowManager();
  WindowManager(const WindowManager&) = delete;
  WindowManager& operator=(const WindowManager&) = delete;

  rt::Window& window() const { return *window_; }
  // Runtime number of a control id; 0 when none.
  int control(std::string_view id) const { return window_->control(id); }
  // The event being handled and its control.
  const rt::Event& event() const { return window_->current(); }
  int field() const { return window_->current().control; }

  // --- Settings (public as in the library) ---------------------------------
  int request = RequestNone;  // the window's own request
  int insertAction = action::Default;
  int changeAction = action::Default;
  int deleteAction = action::Default;
  int cancelAction = action::CancelSave;
  bool batch = false;  // a form that adds several records in a row
  int okControl = 0;   // the button that completes the request; 0 none
  int firstField = 0;  // the control the focus starts on, and returns to
  int historyKey = 0;  // the key that restores a field from the history
  long* navigation = &NavigationRequest;
  ErrorManager* errorManager = nullptr;  // the program's by default

  // --- Lifecycle -----------------------------------------------------------
  // Init; when it returns 0, RunEventLoop; then Kill in any case. Returns
  // the response set (SetResponse), or RequestCancelled.
  virtual int Run();
  // A non-zero level ends the opening (no event loop; Kill still runs).
  virtual int Init();
  // A non-zero level: already killed.
  virtual int Kill();
  // Runs the window's event loop, modally; returns when the window closed.
  virtual void RunEventLoop();
  // Puts the window on screen (built, values shown).
  virtual void OpenWindow();
  // Hook of the open-window event (515): by default the focus goes to the
  // first field.
  virtual void WindowOpened();
  // Registers the alerted keys of the window and its components.
  virtual void SetAlerts();
  bool opened() const { return opened_; }
  bool killed() const { return killed_; }

  // --- Events --------------------------------------------------------------
  // The dispatcher: components first, then the window event or the event of
  // the control, then TakeFieldEvent; afterwards a Reset when a component
  // asks for one.
  virtual int TakeEvent();
  // Window events (control 0) and alerted keys: the history key, close,
  // open, completed.
  virtual int TakeWindowEvent();
  virtual int TakeAccepted();
  virtual int TakeSelected();
  virtual int TakeNewSelection();
  virtual int TakeRejected();
  // Any event of a control, after the event's own operation.
  virtual int TakeFieldEvent();
  // The close box, Esc or a response button: asks as the cancel action says
  // when the record differs from the copy taken when the form opened; a
  // discarded insert deletes its auto-number placeholder. LevelNotify keeps
  // the window open.
  virtual int TakeCloseEvent();
  // After the accept-all pass went through every control: the history copy,
  // then CompleteInsert or CompleteChange (any other request completes).
  virtual int TakeCompleted();

  // --- Forms ---------------------------------------------------------------
  // Prepares the record for the request: insert primes a record when the
  // caller did not (auto-number placeholder); change keeps a copy to compare
  // with; delete asks message 11 and deletes through the primary relation
  // manager, then ends the opening (LevelNotify) with response 1 or 2.
  virtual int PrimeUpdate();
  // Inserts the record through the update file; success closes with 1,
  // failure (reported by the file manager) leaves the form open on its
  // first field.
  virtual int CompleteInsert();
  // An unchanged record closes with 2; otherwise the primary relation
  // manager writes it (after checking that nobody changed it meanwhile):
  // success closes with 1; another station's change is reported and shown;
  // a record another station deleted is said to be gone and the form
  // closes with 2; another failure asks message 37 (Yes again, No close,
  // Cancel stay).
  virtual int CompleteChange();
  // Closes with 2 without asking or saving; a new record's placeholder is
  // removed.
  void CloseUnsaved();
  // Whether No to message 37 may close the form without saving; false
  // keeps it open on its first field.
  virtual bool MayCloseUnsaved() { return true; }
  // Starts the accept-all pass; the completed event follows when every
  // control passed.
  virtual void PostCompleted();
  // Refreshes the window (components refill when force); nothing while the
  // accept-all pass runs.
  virtual void Reset(bool force = false);
  // Copies what the controls show back into their fields.
  virtual void Update();
  // Runs procedure `number` (AddProcedure) with a request: answers 2 when
  // the window's own request is 6; else sets RequestCode, calls and returns
  // ResponseCode. 0 when no such procedure.
  virtual int RunProcedure(int number, int request);
  void AddProcedure(int number, std::function<void()> procedure);

  // A button that ends the window with a response.
  void AddResponseButton(int control, int response);
  void AddResponseButton(std::string_view controlId, int response);
  // Stores the response and asks the window to close.
  void SetResponse(int response);
  int response() const { return response_; }

  // The table the form writes: inserts through its file manager, changes and
  // deletes through its relation manager (the primary).
  void AddUpdateFile(FileManager& file);
  void SetPrimary(RelationManager& primary) { primary_ = &primary; }
  FileManager* updateFile() const { return updateFile_; }
  RelationManager* primary() const { return primary_; }
  // The copy of the record taken when the form prepared it.
  const FileManager::Snapshot& savedRecord() const { return saved_; }
  bool recordChanged() const;
  // Takes that copy again: the record as it stands is the one loaded (a
  // new record once its defaults are filled in).
  void SaveRecordCopy();

  // History: the record copied at each completion, and the controls whose
  // fields the history key restores.
  void AddHistoryRecord(HistoryRecord& history, rt::Record& record);
  void AddHistoryField(int control, rt::Field& field);
  // Restores the field of a history control from the history copy and
  // redraws it; an identity field (an auto-numbered key) and memos are
  // never restored. False when nothing was restored.
  bool RestoreField(int control);
  // Copies the record into the history copy (memos and blobs left out).
  void SaveHistory();

  // Components: they see events first and in the order added.
  void AddItem(WindowComponent& component);
  const std::vector<WindowComponent*>& items() const { return items_; }

  // The accept-all pass is running.
  bool AcceptAll() const { return window_->acceptAllActive(); }

 protected:
  ErrorManager& errs() const { return errorManager ? *errorManager : errors(); }
  // The completion of the request succeeded (the window is closing with 1):
  // a second OK or completion does nothing.
  bool completing() const { return completedOk_; }
  // Marks the request completed and closes with response 1.
  void Completed();
  // Gives the focus back to the first field (or the first control that
  // takes it).
  void FocusFirstField();

 private:
  bool dispatch(const rt::Event& e);

  std::unique_ptr<rt::Window> owned_;
  rt::Window* window_;
  int response_ = 0;
  bool opened_ = false;
  bool killed_ = false;
  bool forceClose_ = false;
  bool completedOk_ = false;
  FileManager* updateFile_ = nullptr;
  RelationManager* primary_ = nullptr;
  FileManager::Snapshot saved_;
  HistoryRecord* history_ = nullptr;
  rt::Record* historyRecord_ = nullptr;
  std::vector<std::pair<int, rt::Field*>> historyFields_;
  std::vector<std::pair<int, int>> responseButtons_;
  std::vector<std::pair<int, std::function<void()>>> procedures_;
  std::vector<WindowComponent*> items_;
};

}  // namespace cl
