/*
 * Runs one window procedure: Run calls Init, the event loop and Kill, and the window's handler
 * sends each event through dispatch to TakeEvent, where components come before the window's own
 * operations. A form is completed in two steps: OK starts the accept-all pass, and the completed
 * event that follows it reaches TakeCompleted, which inserts or changes the record. PrimeUpdate
 * must have taken the copy in saved_ beforehand, since recordChanged compares with it both when
 * saving and when cancelling. The result travels in response_, while forceClose_ and completedOk_
 * keep a closing window from asking or saving twice.
 */
#include "classlib/windowmanager.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "classlib/storedwrite.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"

namespace cl {

int RequestCode = 0;
int ResponseCode = 0;
long NavigationRequest = 0;

namespace {

// Alerted keys count as window events even when they carry a control, and so does any event
// numbered from rt::EventCloseWindow up.
bool isWindowEvent(const rt::Event& e) {
  return e.control == 0 || e.event >= rt::EventCloseWindow || e.event == rt::EventAlertKey;
}

}  // namespace

namespace {
// The window manager's windows keep their own buttons in one row.
rt::WindowDecl withButtonRow(rt::WindowDecl decl) {
  decl.layout.buttonRow = true;
  return decl;
}
}  // namespace

// window_ is set from owned_, which works because owned_ is declared first in the class and so is
// built first.
WindowManager::WindowManager(rt::WindowDecl decl)
    : owned_(std::make_unique<rt::Window>(withButtonRow(std::move(decl)))), window_(owned_.get()) {
  window_->setHandler([this](rt::Window&, const rt::Event& e) { return dispatch(e); });
}

WindowManager::WindowManager(rt::Window& window) : window_(&window) {
  window_->setHandler([this](rt::Window&, const rt::Event& e) { return dispatch(e); });
}

// The handler captures this, and a window owned by someone else may outlive the manager, so it is
// removed here. Such a window must still exist at this point.
WindowManager::~WindowManager() { window_->setHandler({}); }

// --- Lifecycle -----------------------------------------------------------------

int WindowManager::Run() {
  if (Init() == LevelBenign) RunEventLoop();
  // Kill runs even when Init ended the opening, so components are released on both paths.
  Kill();
  return response_ ? response_ : RequestCancelled;
}

int WindowManager::Init() {
  response_ = 0;
  killed_ = false;
  forceClose_ = false;
  completedOk_ = false;
  return LevelBenign;
}

int WindowManager::Kill() {
  if (killed_) return LevelNotify;
  killed_ = true;
  for (WindowComponent* c : items_) c->Kill();
  return LevelBenign;
}

void WindowManager::RunEventLoop() {
  // An Init override may already have opened the window; it is not opened twice.
  if (!opened_) OpenWindow();
  window_->run();
}

void WindowManager::OpenWindow() {
  window_->open();
  opened_ = true;
}

void WindowManager::WindowOpened() {
  if (firstField) window_->select(firstField);
  Reset(true);
}

void WindowManager::SetAlerts() {
  // The key is read here, so historyKey must be set before this call.
  if (historyKey) window_->alert(historyKey);
  for (WindowComponent* c : items_) c->SetAlerts();
}

// --- Events --------------------------------------------------------------------

bool WindowManager::dispatch(const rt::Event& e) {
  if (killed_) return false;
  // A forced close skips TakeEvent, and with it the questions of TakeCloseEvent.
  if (forceClose_ && (e.event == rt::EventCloseWindow || e.event == rt::EventCloseDown))
    return false;
  int rv = TakeEvent();
  if (rv == LevelFatal) {
    // Set before close(), so that the close events it causes are let through above.
    forceClose_ = true;
    window_->close();
    return true;
  }
  return rv != LevelBenign;
}

int WindowManager::TakeEvent() {
  // A copy, so the tests after the handlers still look at this event if a handler makes the window
  // handle another.
  const rt::Event e = event();
  int rv = LevelBenign;
  // The first component that returns a non-zero level hides the event from the later ones and from
  // the window's own operations.
  for (WindowComponent* c : items_) {
    rv = c->TakeEvent(e);
    if (rv != LevelBenign) break;
  }
  if (rv == LevelBenign) {
    if (isWindowEvent(e)) {
      rv = TakeWindowEvent();
    } else {
      switch (e.event) {
        case rt::EventAccepted:
          rv = TakeAccepted();
          break;
        case rt::EventSelected:
          rv = TakeSelected();
          break;
        case rt::EventNewSelection:
          rv = TakeNewSelection();
          break;
        case rt::EventRejected:
          rv = TakeRejected();
          break;
        default:
          break;
      }
    }
    if (rv == LevelBenign && e.control != 0) rv = TakeFieldEvent();
  }
  // This runs even when a component took the event, but not once the window is ending or before
  // OpenWindow has finished.
  if (rv != LevelFatal && !killed_ && opened_) {
    bool reset = false;
    // The loop does not stop at the first true: each component is asked, and one Reset serves them
    // all.
    for (WindowComponent* c : items_)
      if (c->ResetRequired()) reset = true;
    if (reset) Reset(false);
  }
  return rv;
}

int WindowManager::TakeWindowEvent() {
  const rt::Event& e = event();
  switch (e.event) {
    case rt::EventAlertKey:
      if (historyKey && e.keyCode == historyKey) {
        RestoreField(window_->focus());
        return LevelNotify;
      }
      return LevelBenign;
    case rt::EventCloseWindow:
      return TakeCloseEvent();
    case rt::EventOpenWindow:
      WindowOpened();
      return LevelBenign;
    case rt::EventCompleted:
      return TakeCompleted();
    default:
      return LevelBenign;
  }
}

int WindowManager::TakeAccepted() {
  int c = field();
  if (okControl && c == okControl) {
    // After a successful completion a second OK is swallowed, so the record is not written twice.
    if (completedOk_) return LevelNotify;
    Update();
    // Nothing is saved yet: the pass may stop at a control that does not accept its value, and
    // only its completed event leads to TakeCompleted.
    PostCompleted();
    return LevelBenign;
  }
  for (const auto& [button, response] : responseButtons_)
    if (button == c) {
      SetResponse(response);
      return LevelBenign;
    }
  return LevelBenign;
}

int WindowManager::TakeSelected() { return LevelBenign; }

int WindowManager::TakeNewSelection() {
  int c = field();
  if (window_->valid(c)) {
    rt::ControlKind k = window_->kind(c);
    if (k == rt::ControlKind::List || k == rt::ControlKind::Sheet) Reset(false);
  }
  return LevelBenign;
}

int WindowManager::TakeRejected() { return LevelBenign; }

int WindowManager::TakeFieldEvent() { return LevelBenign; }

int WindowManager::TakeCloseEvent() {
  // A completed request closes without questions; any other response still goes through the checks
  // below.
  if (response_ == RequestCompleted) return LevelBenign;
  bool updating = updateFile_ && ((request == InsertRecord && insertAction != action::None) ||
                                  (request == ChangeRecord && changeAction != action::None));
  if (updating) {
    // What is typed must be in the fields before recordChanged compares them with the copy.
    Update();
    if (cancelAction == action::CancelAsk && recordChanged()) {
      if (errs().throwMessage(msg::ConfirmCancel) != LevelBenign) {
        // Clears the response a button may have stored, so that it is not returned later for a
        // window that stayed open.
        response_ = 0;
        FocusFirstField();
        return LevelNotify;
      }
    } else if (cancelAction == action::CancelSave && recordChanged()) {
      // Three ways out: LevelBenign saves, LevelCancel goes on to discard, and any other answer
      // keeps the form open.
      int answer = errs().throwMessage(msg::SaveRecord);
      if (answer == LevelBenign) {
        response_ = 0;
        // Saving needs the accept-all pass, so this close is turned down and the completion closes
        // the window later.
        PostCompleted();
        return LevelNotify;
      }
      if (answer != LevelCancel) {
        response_ = 0;
        FocusFirstField();
        return LevelNotify;
      }
    }
    // A discarded insert must not leave its auto-number placeholder in the table.
    if (request == InsertRecord && updateFile_->hasPlaceholder()) {
      if (primary_)
        primary_->CancelAutoNumber();
      else
        updateFile_->CancelAutoNumber();
    }
  }
  if (!response_) response_ = RequestCancelled;
  return LevelBenign;
}

int WindowManager::TakeCompleted() {
  if (completedOk_) return LevelNotify;
  // Copied before the write, so the history keeps what was entered even when the insert or change
  // fails.
  SaveHistory();
  if (request == InsertRecord && insertAction != action::None) return CompleteInsert();
  if (request == ChangeRecord && changeAction != action::None) return CompleteChange();
  Completed();
  return LevelBenign;
}

// --- Forms ---------------------------------------------------------------------

int WindowManager::PrimeUpdate() {
  switch (request) {
    case InsertRecord:
      if (insertAction == action::None || !updateFile_) break;
      // A placeholder already present means the caller primed the record, and priming again would
      // make a second one.
      if (updateFile_->hasAutoInc() && !updateFile_->hasPlaceholder() &&
          updateFile_->PrimeRecord() != LevelBenign)
        return LevelNotify;
      // Taken after priming, so the assigned number does not count as a change by the user.
      saved_ = updateFile_->SaveBuffer();
      break;
    case ChangeRecord:
      if (updateFile_) saved_ = updateFile_->SaveBuffer();
      break;
    case DeleteRecord: {
      if (deleteAction == action::None || !updateFile_) {
        response_ = RequestCancelled;
        return LevelNotify;
      }
      int rc = primary_ ? primary_->Delete(true) : updateFile_->Delete();
      response_ = rc == LevelBenign ? RequestCompleted : RequestCancelled;
      // A delete needs no window: both outcomes end the opening, and response_ tells the caller
      // which it was.
      return LevelNotify;
    }
    default:
      break;
  }
  return LevelBenign;
}

void WindowManager::Completed() {
  completedOk_ = true;
  SetResponse(RequestCompleted);
}

void WindowManager::FocusFirstField() {
  int f = firstField;
  // Falls back to the first control that takes the focus when firstField is 0 or cannot be
  // selected.
  if (!f || !window_->select(f)) {
    f = window_->nextFocusable(0);
    if (f) window_->select(f);
  }
}

int WindowManager::CompleteInsert() {
  if (!updateFile_) {
    Completed();
    return LevelBenign;
  }
  if (updateFile_->Insert() == LevelBenign) {
    Completed();
    return LevelBenign;
  }
  FocusFirstField();
  return LevelNotify;
}

int WindowManager::CompleteChange() {
  if (!updateFile_) {
    Completed();
    return LevelBenign;
  }
  // An unchanged record is not written, and the caller is told RequestCancelled.
  if (!recordChanged()) {
    SetResponse(RequestCancelled);
    return LevelBenign;
  }
  // WriteOverStored works on this copy, so saved_ keeps the form's own starting point unless the
  // stored record turns out to have changed.
  FileManager::Snapshot stored = saved_;
  OverStored w{*updateFile_, updateFile_->position(), errs(), primary_};
  switch (WriteOverStored(w, stored)) {
    case Stored::Written:
      Completed();
      return LevelBenign;
    case Stored::Changed:
      // The stored record is shown, and compared with from now on.
      saved_ = std::move(stored);
      window_->display();
      break;
    case Stored::Gone:
      CloseUnsaved();
      return LevelBenign;
    case Stored::Declined:
      // No: the form closes without saving and without asking again.
      if (MayCloseUnsaved()) {
        CloseUnsaved();
        return LevelBenign;
      }
      break;
    default:
      break;
  }
  FocusFirstField();
  return LevelNotify;
}

void WindowManager::CloseUnsaved() {
  // forceClose_ makes the close bypass TakeCloseEvent, which would have removed the placeholder,
  // so it is done here.
  if (request == InsertRecord && updateFile_ && updateFile_->hasPlaceholder()) {
    if (primary_)
      primary_->CancelAutoNumber();
    else
      updateFile_->CancelAutoNumber();
  }
  response_ = RequestCancelled;
  forceClose_ = true;
  window_->close();
}

void WindowManager::PostCompleted() { window_->acceptAll(); }

void WindowManager::Reset(bool force) {
  // Refilling components during the pass could overwrite values not yet accepted.
  if (AcceptAll()) return;
  for (WindowComponent* c : items_) c->Reset(force);
  window_->display();
}

void WindowManager::Update() {
  // The window's controls are copied first, then the components, which therefore have the last
  // word on a shared field.
  window_->update();
  for (WindowComponent* c : items_) c->Update();
}

int WindowManager::RunProcedure(int number, int req) {
  for (auto& [n, procedure] : procedures_) {
    if (n != number) continue;
    // A view-only window refuses each registered procedure without calling it. An unknown number
    // falls out of the loop and returns LevelBenign instead.
    if (request == ViewRecord) return RequestCancelled;
    // Set right before the call, for the procedure to read: with ChangeRecord it becomes 2, and a
    // completed procedure that leaves 1 in ResponseCode makes this return 1.
    RequestCode = req;
    procedure();
    return ResponseCode;
  }
  return LevelBenign;
}

void WindowManager::AddProcedure(int number, std::function<void()> procedure) {
  procedures_.emplace_back(number, std::move(procedure));
}

void WindowManager::AddResponseButton(int control, int response) {
  // An id that is not on the window gives control 0, which is ignored here.
  if (control) responseButtons_.emplace_back(control, response);
}

void WindowManager::AddResponseButton(std::string_view controlId, int response) {
  AddResponseButton(control(controlId), response);
}

void WindowManager::SetResponse(int response) {
  // Stored before close(), because TakeCloseEvent decides by it whether to ask.
  response_ = response;
  window_->close();
}

void WindowManager::AddUpdateFile(FileManager& file) { updateFile_ = &file; }

bool WindowManager::recordChanged() const {
  // Without an update file or a saved copy there is nothing to compare, and the answer is false.
  return updateFile_ && !saved_.empty() && !updateFile_->EqualBuffer(saved_);
}

void WindowManager::SaveRecordCopy() {
  if (updateFile_) saved_ = updateFile_->SaveBuffer();
}

// --- History -------------------------------------------------------------------

void WindowManager::AddHistoryRecord(HistoryRecord& history, rt::Record& record) {
  // Only the addresses are kept, so the history and the record must outlive the manager's use of
  // them.
  history_ = &history;
  historyRecord_ = &record;
}

void WindowManager::AddHistoryField(int control, rt::Field& field) {
  if (control) historyFields_.emplace_back(control, &field);
}

namespace {

// An identity field is the component of an auto-numbered key of its own record; restoring it would
// put another record's number in this one.
bool isIdentity(const rt::Field& f) {
  rt::Record* r = f.owner();
  if (!r) return false;
  for (const rt::Key* k : r->keys())
    if (k->autoNumber() && &k->component() == &f) return true;
  return false;
}

bool keptInHistory(const rt::Field& f) {
  return f.type() != rt::FieldType::Memo && f.type() != rt::FieldType::Blob;
}

}  // namespace

void WindowManager::SaveHistory() {
  if (!history_ || !historyRecord_) return;
  const auto& fields = historyRecord_->fields();
  // One slot per field, with memos and blobs left as default values, so that RestoreField can look
  // a value up by the field's index.
  history_->values.assign(fields.size(), rt::Value());
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (keptInHistory(*fields[i])) history_->values[i] = fields[i]->value();
}

bool WindowManager::RestoreField(int control) {
  if (!history_ || !historyRecord_ || history_->values.empty()) return false;
  for (const auto& [c, f] : historyFields_) {
    if (c != control) continue;
    if (f->owner() != historyRecord_ || isIdentity(*f) || !keptInHistory(*f)) return false;
    int i = f->index();
    // Guards against a history copy with fewer values than the record has fields.
    if (i < 0 || i >= static_cast<int>(history_->values.size())) return false;
    f->assign(history_->values[i]);
    window_->display(control);
    return true;
  }
  return false;
}

void WindowManager::AddItem(WindowComponent& component) {
  // A component added twice would otherwise see each event twice. The list holds addresses only,
  // so components must outlive their use here.
  if (std::find(items_.begin(), items_.end(), &component) == items_.end())
    items_.push_back(&component);
}

}  // namespace cl
