/*
 * Runs the entry form for one record of a table, for adding, changing, deleting or viewing it.
 * Init() opens the tables, primes the record and prepares the window's controls before the event
 * loop starts. stored_ and storedAt_ hold the record as the file has it and where it lies; they
 * are apart from the table's buffer, which carries the user's unsaved entries. Totals are written
 * ahead of the form's own save through StoreTotals() and writeTotals(), and while such a write is
 * pending a change form tries it again before it closes.
 */
#include "classlib/formfamily.h"

#include <algorithm>
#include <utility>

#include "classlib/calendar.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "classlib/storedwrite.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"

namespace cl {

namespace {
// A form keeps its layout whatever its record shows or hides.
rt::WindowDecl steady(rt::WindowDecl decl) {
  decl.layout.steady = true;
  return decl;
}

// A null or non-decimal field gives false, since the cast yields null; callers may pass the field
// of an unbound control.
bool tooLarge(const rt::Field* f) {
  const auto* d = dynamic_cast<const rt::DecimalField*>(f);
  return d && d->isOverflow();
}
}  // namespace

FormWindow::FormWindow(std::string name, rt::WindowDecl decl, FileManager& table,
                       HistoryRecord& history, FormSettings s)
    : ProcedureWindow(std::move(name), steady(std::move(decl))),
      settings(std::move(s)),
      table_(table),
      history_(history) {}

std::vector<int> FormWindow::ids(const std::vector<std::string>& names) const {
  std::vector<int> out;
  for (const std::string& n : names)
    if (int c = control(n)) out.push_back(c);
  return out;
}

int FormWindow::OpenTables() {
  RelationManager* rm = findRelate(&table_.table());
  return rm ? OpenTable(*rm) : LevelBenign;
}

int FormWindow::Init() {
  int rc = ProcedureWindow::Init();
  if (rc != LevelBenign) return rc;
  rt::Window& w = window();
  if (!settings.firstField.empty()) firstField = control(settings.firstField);
  focusColour = settings.focusColour;
  enterPressesButtons = settings.enterPressesButtons;
  enterButtons = ids(settings.enterButtons);

  // History key and the controls it serves.
  historyKey = settings.historyKey;
  AddHistoryRecord(history_, table_.record());
  // Without a list, controls bound to a field of this table's record are served; those bound
  // elsewhere are left out. A list is taken as it is, whatever record its fields belong to.
  if (settings.historyControls.empty()) {
    for (int c = 1; c <= w.controlCount(); ++c) {
      rt::Field* f = w.controlDecl(c).bind.field();
      if (f && f->owner() == &table_.record()) AddHistoryField(c, *f);
    }
  } else {
    for (int c : ids(settings.historyControls))
      if (rt::Field* f = w.controlDecl(c).bind.field()) AddHistoryField(c, *f);
  }

  AddUpdateFile(table_);
  AddResponseButton(cancelButton, RequestCancelled);
  rc = OpenTables();
  if (rc != LevelBenign) return rc;
  if (!primary())
    if (RelationManager* rm = findRelate(&table_.table())) SetPrimary(*rm);

  if (request == ChangeRecord && settings.refuseChange) {
    errs().throwMessage(msg::UpdateIllegal);
    return LevelNotify;
  }
  if (request == DeleteRecord && settings.refuseDelete) {
    errs().throwMessage(msg::DeleteIllegal);
    return LevelNotify;
  }
  // Viewing gets no update action and no OK control, and the record is neither primed nor copied
  // to stored_. A batch view takes the other branch.
  if (request == ViewRecord && !batch) {
    insertAction = changeAction = deleteAction = action::None;
    cancelAction = action::CancelDiscard;
    okControl = 0;
  } else {
    changeAction = action::Default;
    cancelAction = settings.cancelAction;
    okControl = okButton;
    rc = PrimeUpdate();
    if (rc != LevelBenign) return rc;
    // Copied before PrimeDefaults(), so stored_ holds what was primed or read and not the defaults
    // the form adds. writeTotals() starts from this copy.
    stored_ = table_.SaveBuffer();
    storedAt_ = table_.hasPlaceholder() ? table_.placeholder() : table_.position();
    if (request == InsertRecord) PrimeDefaults();
  }

  OpenWindow();
  dressButtons();
  ApplyColours();
  whiteAndTransparent();
  AlertEnter();
  requireListedFields();
  if (request == ViewRecord) lockForView();
  if (request == ChangeRecord) lockForChange();
  InitResizer(2);
  SetupControls();
  SetAlerts();
  return LevelBenign;
}

// A view never reports completion, so its caller does not take the record for changed.
int FormWindow::Run() {
  int r = ProcedureWindow::Run();
  return request == ViewRecord ? RequestCancelled : r;
}

void FormWindow::RunEventLoop() {
  switch (request) {
    case InsertRecord:
      window().setCaption(settings.insertCaption);
      break;
    case ChangeRecord:
      window().setCaption(settings.changeCaption);
      break;
    case ViewRecord:
      window().setCaption(settings.viewCaption);
      break;
    default:
      window().setCaption("");
      break;
  }
  ProcedureWindow::RunEventLoop();
}

void FormWindow::WindowOpened() {
  if (request == ChangeRecord) lockForChange();
  ProcedureWindow::WindowOpened();
}

int FormWindow::TakeEvent() {
  const rt::Event e = event();
  const bool opening = e.event == rt::EventOpenWindow;
  const bool entry = e.event == rt::EventAccepted && request != ViewRecord &&
                     window().valid(e.control) && window().controlDecl(e.control).bind.bound();
  // Notes that all amounts fitted before this entry was handled. An entry that brings in an
  // overflow is refused here; an overflow that was there already is left to TakeCompleted().
  const bool fitted = entry && !amountTooLarge();
  const int rc = ProcedureWindow::TakeEvent();
  // The copy for comparison is taken again once the opening has been handled, so defaults set by
  // then do not count as the user's changes.
  if (opening && request == InsertRecord && !settings.defaultsAreChanges && !killed())
    SaveRecordCopy();
  if (fitted && !killed() && amountTooLarge()) {
    // A member that refused the entry itself has said so.
    tooLargeAt_ = e.control;
    if (rc == LevelBenign) {
      refuseAmount(e.control);
      return LevelNotify;
    }
  }
  return rc;
}

int FormWindow::TakeCompleted() {
  // Also catches overflows that no entry brought in, such as computed totals.
  if (!completing() && request != ViewRecord && request != DeleteRecord && amountTooLarge()) {
    refuseAmount(tooLargeAt_);
    return LevelNotify;
  }
  // followPlaceholder() has already told the user about the new number, so the form just stays
  // open.
  if (!completing() && followPlaceholder() == FileManager::Placeholder::Renumbered) {
    // Its lines are to be entered again under the new number.
    Reset(true);
    FocusFirstField();
    return LevelNotify;
  }
  return ProcedureWindow::TakeCompleted();
}

bool FormWindow::amountTooLarge() const {
  for (const rt::Field* f : table_.record().fields())
    if (tooLarge(f)) return true;
  const rt::Window& w = window();
  for (int c = 1; c <= w.controlCount(); ++c)
    if (tooLarge(w.controlDecl(c).bind.field())) return true;
  return false;
}

void FormWindow::refuseAmount(int control) {
  rt::message(kAmountTooLarge, "Importe");
  if (!control || !window().select(control)) FocusFirstField();
}

int FormWindow::TakeAccepted() {
  int c = field();
  if (request == ViewRecord && c && c == okButton) {
    Update();
    SetResponse(RequestCancelled);
    return LevelBenign;
  }
  for (const CalendarButton& cb : calendars_) {
    if (cb.button != c) continue;
    Update();
    Calendar cal;
    // The field changes only when a date was chosen; a cancelled calendar leaves it as it was.
    if (cal.Ask("Elija una fecha", *cb.field) == RequestCompleted) {
      *cb.field = cal.SelectedDate;
      window().display(cb.control);
    }
    Reset(true);
    return LevelBenign;
  }
  return ProcedureWindow::TakeAccepted();
}

void FormWindow::AddCalendar(const std::string& buttonId, rt::DateField& field,
                             const std::string& controlId) {
  // A button the window lacks is skipped. The field is kept by address and has to live as long as
  // the form uses it.
  if (int b = control(buttonId)) calendars_.push_back({b, &field, control(controlId)});
}

void FormWindow::recordWritten(FileManager::Snapshot written) {
  stored_ = std::move(written);
  totalsPending_ = false;
}

bool FormWindow::recordStored() const {
  return storedAt_ &&
         (request == ChangeRecord || (request == InsertRecord && table_.hasPlaceholder()));
}

void FormWindow::StoreTotals(const std::function<void()>& compute) {
  if (!recordStored()) return;
  // Kept because the write may be tried again when the form closes, so whatever compute captures
  // has to stay valid until then.
  totals_ = compute;
  totalsPending_ = true;
  writeTotals(true);
}

FileManager::Placeholder FormWindow::followPlaceholder(FileManager* line) {
  if (request != InsertRecord || !table_.hasPlaceholder()) return FileManager::Placeholder::Held;
  const FileManager::Placeholder p = table_.FollowPlaceholder();
  if (p == FileManager::Placeholder::Held || p == FileManager::Placeholder::Failed) return p;
  storedAt_ = table_.placeholder();
  stored_ = table_.SaveBuffer();
  if (p == FileManager::Placeholder::Renumbered) {
    table_.reportRenumbered();
    if (RelationManager* rm = findRelate(&table_.table()); rm && line) rm->LinkChild(*line);
  }
  return p;
}

bool FormWindow::writeTotals(bool show) {
  if (followPlaceholder() == FileManager::Placeholder::Failed) {
    table_.errors().throwFile(msg::PutFailed, table_.label(), table_.errorText());
    return false;
  }
  // The write works in the same buffer as the form, so the user's unsaved entries are put aside
  // and restored afterwards.
  const FileManager::Snapshot screen = table_.SaveBuffer();
  OverStored w{table_, storedAt_, errs()};
  w.make = [this] {
    totals_();
    return true;
  };
  const Stored outcome = WriteOverStored(w, stored_);
  // Another station's change, once said, is what the form shows.
  table_.RestoreBuffer(w.changeSaid ? stored_ : screen);
  // The restored buffer has the totals from before the write, so they are computed again: a total
  // of 100 that became 150 in the write would otherwise show 100.
  totals_();
  if (show) window().display();
  // A record gone has no totals left to keep in step.
  if (outcome == Stored::Written || outcome == Stored::Gone) totalsPending_ = false;
  // Gone gives false although nothing is pending any more: a close is refused once and the next
  // attempt goes through.
  return outcome == Stored::Written;
}

// Searches from the last control back, so of several usable amounts the highest-numbered is
// returned, and 0 when none can be entered.
int FormWindow::amountEntry() const {
  const rt::Window& w = window();
  for (int c = w.controlCount(); c >= 1; --c) {
    const rt::ControlKind k = w.kind(c);
    if (k != rt::ControlKind::Entry && k != rt::ControlKind::Spin) continue;
    const rt::Field* f = w.controlDecl(c).bind.field();
    if (!dynamic_cast<const rt::DecimalField*>(f) || f->owner() != &table_.record()) continue;
    if (w.prop(c, rt::Prop::ReadOnly).toInt() || w.prop(c, rt::Prop::Skip).toInt() ||
        w.isDisabled(c) || w.isHidden(c))
      continue;
    return c;
  }
  return 0;
}

int FormWindow::TakeCloseEvent() {
  // Concerns a change form left without completing while its totals are still to be written; if
  // the write fails, the window stays open.
  if (totalsPending_ && request == ChangeRecord && response() != RequestCompleted &&
      !writeTotals(true)) {
    FocusFirstField();
    return LevelNotify;
  }
  return ProcedureWindow::TakeCloseEvent();
}

bool FormWindow::MayCloseUnsaved() {
  return !totalsPending_ || request != ChangeRecord || writeTotals(true);
}

// Runs the write before the base class shuts down, without redrawing, and goes on closing whatever
// it gives. The killed() test keeps a second call from writing again.
int FormWindow::Kill() {
  // A change closed without saving (message 37 answered No).
  if (!killed() && totalsPending_ && request == ChangeRecord && response() != RequestCompleted)
    writeTotals(false);
  return ProcedureWindow::Kill();
}

void FormWindow::lockForChange() {
  rt::Window& w = window();
  for (int c : ids(settings.lockedOnChange)) {
    w.setProp(c, rt::Prop::Skip, 1);
    w.setProp(c, rt::Prop::ReadOnly, 1);
    w.setProp(c, rt::Prop::Disable, 1);
  }
}

void FormWindow::requireListedFields() {
  rt::Window& w = window();
  for (const rt::Key* k : settings.listKeys) {
    if (!k->optional()) continue;
    const rt::Field& key = k->component();
    for (int c = 1; c <= w.controlCount(); ++c) {
      const rt::Field* f = w.controlDecl(c).bind.field();
      if (f && f->owner() == &table_.record() && f->index() == key.index())
        w.setProp(c, rt::Prop::Required, 1);
    }
  }
}

void FormWindow::lockForView() {
  rt::Window& w = window();
  switch (settings.viewLock) {
    case FormSettings::ViewLock::None:
      return;
    case FormSettings::ViewLock::Listed:
      for (int c : ids(settings.viewReadOnly)) w.setProp(c, rt::Prop::ReadOnly, 1);
      for (int c : ids(settings.viewDisabled)) w.setProp(c, rt::Prop::Disable, 1);
      return;
    // Entries and texts turn read-only and drop-down lists are disabled; other kinds, such as
    // plain lists, are left as they are.
    case FormSettings::ViewLock::Family:
      for (int c = 1; c <= w.controlCount(); ++c) {
        switch (w.kind(c)) {
          case rt::ControlKind::Entry:
          case rt::ControlKind::Text:
            w.setProp(c, rt::Prop::ReadOnly, 1);
            break;
          case rt::ControlKind::Combo:
          case rt::ControlKind::DropCombo:
          case rt::ControlKind::DropList:
            w.setProp(c, rt::Prop::Disable, 1);
            break;
          default:
            break;
        }
      }
      return;
  }
}

void FormWindow::dressButtons() {
  rt::Window& w = window();
  // Control 0 is the window itself. At a width of 400 the OK button starts at 272 and the cancel
  // button at 336, each 60 wide, which leaves 4 between them and 4 at the right edge.
  long long width = w.prop(0, rt::Prop::Width).toInt();
  struct Dress {
    int control;
    long long x;
    const char* icon;
    const char* text;
    const char* tip;
  };
  for (const Dress& d :
       {Dress{okButton, width - 128, "aceptar.ico", "Aceptar", "Acepta y guarda los datos"},
        Dress{cancelButton, width - 64, "ignorar.ico", "Ignorar", "Ignora los datos capturados"}}) {
    if (!d.control) continue;
    w.setProp(d.control, rt::Prop::Width, 60);
    w.setProp(d.control, rt::Prop::Height, 12);
    w.setProp(d.control, rt::Prop::Xpos, rt::Value(d.x));
    w.setProp(d.control, rt::Prop::Icon, d.icon);
    w.setProp(d.control, rt::Prop::Text, d.text);
    w.setProp(d.control, rt::Prop::Msg, d.tip);
    w.setProp(d.control, rt::Prop::Tip, d.tip);
  }
}

void FormWindow::whiteAndTransparent() {
  rt::Window& w = window();
  auto white = [&](int c) {
    w.setProp(c, rt::Prop::Color, rt::Value(static_cast<long long>(kWhite)));
  };
  // A list in the settings replaces the default set of white controls; prompts and strings turn
  // transparent either way.
  if (!settings.whiteControls.empty()) {
    for (int c : ids(settings.whiteControls)) white(c);
  }
  for (int c = 1; c <= w.controlCount(); ++c) {
    switch (w.kind(c)) {
      case rt::ControlKind::Entry:
      case rt::ControlKind::Text:
      case rt::ControlKind::Combo:
      case rt::ControlKind::DropCombo:
      case rt::ControlKind::DropList:
      case rt::ControlKind::List:
        if (settings.whiteControls.empty()) white(c);
        break;
      case rt::ControlKind::Prompt:
      case rt::ControlKind::String:
        w.setProp(c, rt::Prop::Trn, 1);
        break;
      default:
        break;
    }
  }
}

}  // namespace cl
