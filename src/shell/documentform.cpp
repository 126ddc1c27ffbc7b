/*
 * Keeps a document's stored totals in step with its lines. A LineForm under a stored document
 * saves through DocumentForm::WriteLine(), which puts the line and the new totals in one
 * transaction; WriteLines() does so for several lines at once. Both use writeTotals(), where each
 * LineList adds up the lines as stored, and both call totalsEnded() once the transaction is over.
 * The flags linesWritten_ and gone_ then tell the LineList, in ResetAfterAsk(), whether the totals
 * are already right or the document must close.
 */
#include "shell/documentform.h"

#include <utility>

#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "classlib/storedwrite.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"

namespace shell {

namespace {
// The procedure numbers of the line forms (the member's own come before).
constexpr int kFirstLineForm = 100;

// Whether another station deleted the record at `at` (read inside the
// transaction).
bool goneAt(cl::FileManager& f, cl::FileManager::Position at) {
  rt::TableFile* h = f.handle();
  // Only NotFound counts as deleted; a read that fails for another reason does not. Without a
  // position there is no stored record to miss.
  return h && at && !h->unchanged(at, {}) && h->error() == rt::FileError::NotFound;
}

// A text of nothing but spaces counts as blank too.
bool blank(const rt::Field& f) {
  return f.isText() ? rt::clipRight(f.value().toText()).empty() : f.isBlank();
}

// Lines with a quantity have their amount worked out on reading, so their sum is marked as
// computed.
ListSum summed(const DocumentLines& l) {
  ListSum s = l.sum;
  if (l.quantity) s.computed = true;
  return s;
}
}  // namespace

// --- The line list ---------------------------------------------------------------

LineList::LineList(DocumentForm& document, const DocumentLines& lines)
    : ListBrowse(cl::access(*lines.table)),
      document_(document),
      lines_(lines),
      stored_(cl::access(*lines.table)) {
  // stored_ reads the table apart from the list's own view, so that adding up the lines does not
  // move the list. Kill() closes it.
  stored_.AddSortOrder(lines_.key);
}

// Puts quantity times price in the field that the sum reads: 3 at 2.50 leaves 7.50 there. Lines
// without both fields keep the amount they were stored with.
void LineList::amount() const {
  if (!lines_.quantity || !lines_.price) return;
  if (auto* a = dynamic_cast<rt::DecimalField*>(lines_.sum.source))
    *a = lines_.quantity->get() * lines_.price->get();
}

bool LineList::RowsComputed() const {
  return lines_.quantity != nullptr || ListBrowse::RowsComputed();
}

void LineList::SetQueueRecord() {
  // A product too large shows as such, never as the row before's amount.
  amount();
  ListBrowse::SetQueueRecord();
}

void LineList::ResetFromView() {
  // The totals written with the line are what the document shows.
  if (document_.linesWritten_) return;
  ListBrowse::ResetFromView();
}

void LineList::SumsStored() {
  document_.TotalsFromSums();
  window().display();
}

void LineList::ResetAfterAsk(int request, int response) {
  if (document_.gone_) {
    // Said by the line form: the document closes without storing.
    document_.CloseUnsaved();
    return;
  }
  ListBrowse::ResetAfterAsk(request, response);
  // Cleared only now, so that a ResetFromView() during the reset above still finds it set and
  // leaves the written totals alone.
  document_.linesWritten_ = false;
  document_.LineReturned(*this, response);
}

void LineList::UpdateWindow() {
  ListBrowse::UpdateWindow();
  // Lines are tied to the document by its link; while that is blank they would belong to none, so
  // the buttons stay off.
  if (!blank(*document_.document().link)) return;
  for (int c : {insertControl, changeControl, deleteControl})
    if (c) window().disable(c);
}

void LineList::Kill() {
  stored_.Close();
  ListBrowse::Kill();
}

// Adds up the lines stored under `link` and puts the result in the total's field. Reading goes
// through the table's shared record buffer, which is saved first and put back on success and
// failure alike. On false the total keeps its old value.
bool LineList::AddUpStored(const rt::Value& link) {
  cl::FileManager& file = stored_.primary();
  const cl::FileManager::Snapshot kept = file.SaveBuffer();
  stored_.AddRangeValue(*lines_.key, link);
  rt::Decimal sum;
  std::vector<rt::Decimal> sums(1);
  int rc = stored_.Restart();
  bool read = false;
  // SQLite sums the stored amounts; a line's worked-out amount is read.
  if (rc == cl::LevelBenign && !lines_.quantity && stored_.view() &&
      stored_.view()->sum({lines_.sum.source}, sums)) {
    sum = sums[0];
    read = true;
  } else if (rc == cl::LevelBenign) {
    // Also the way taken when the view cannot give the sum. Two lines of 3 at 2.50 and 1 at 4.00
    // go from 7.50 to 11.50; amount() must come first, as it fills the field read next.
    const auto* decimal = dynamic_cast<const rt::DecimalField*>(lines_.sum.source);
    while ((rc = stored_.Next()) == cl::LevelBenign) {
      amount();
      sum = sum + (decimal ? decimal->get() : lines_.sum.source->value().toDecimal());
    }
    // The loop ends on any level but benign. Running out of lines is the normal end; only a fatal
    // level makes the sum worthless.
    read = rc != cl::LevelFatal;
  }
  file.RestoreBuffer(kept);
  if (!read) return false;
  *lines_.sum.total = sum;
  return true;
}

// --- The document ------------------------------------------------------------------

DocumentForm::DocumentForm(std::string name, rt::WindowDecl decl, cl::FileManager& table,
                           cl::HistoryRecord& history, cl::FormSettings settings,
                           DocumentSettings document)
    : FormWindow(std::move(name), std::move(decl), table, history, std::move(settings)),
      document_(std::move(document)) {}

DocumentForm::~DocumentForm() = default;

// Viewing never enters lines, and changing does so only where the document's settings allow it.
bool DocumentForm::entersLines() const {
  return request == cl::InsertRecord || (request == cl::ChangeRecord && document_.linesOnChange);
}

void DocumentForm::SetupLines() {
  rt::Window& w = window();
  const bool entering = entersLines();
  // Lists are numbered in the order of document_.lines: the first asks procedure 100, the second
  // 101. askProcedure and AddProcedure() must get the same number.
  int number = kFirstLineForm;
  for (const DocumentLines& l : document_.lines) {
    lists_.push_back(std::make_unique<LineList>(*this, l));
    LineList& b = *lists_.back();
    b.Init(*this, control(l.list), &cl::relate(*l.table));
    b.AddSortOrder(nullptr, l.key);
    b.AddRange(*l.key, *document_.link);
    b.AddSum(summed(l));
    // A line's worked-out amount is named by the find too.
    if (l.quantity && l.sum.source->owner()) b.view().bindings().bindRecord(*l.sum.source->owner());
    const std::string s = l.buttons;
    const int insert = control("?Insert" + s), change = control("?Change" + s),
              remove = control("?Delete" + s);
    DressRecordButtons(w, insert, change, remove);
    if (entering) {
      b.insertControl = insert;
      b.changeControl = change;
      b.deleteControl = remove;
    } else {
      // A control number of 0 means the window has no such button.
      for (int c : {insert, change, remove})
        if (c) w.disable(c);
    }
    b.askProcedure = number;
    b.oddBackground = cl::kStripeColour;
    b.findDescriptor = l.find;
    AddProcedure(number++, [this, form = l.form] {
      // Starts each line form with the flag down, so that only a write made by this one can raise
      // it.
      linesWritten_ = false;
      form(*this);
    });
  }
}

// A document not yet stored has no record to write totals over, so its lines are then saved
// without them.
bool DocumentForm::KeepsTotals() const { return request != cl::ViewRecord && recordStored(); }

// Stops at the first list that cannot be read, before the totals are worked out from incomplete
// sums.
bool DocumentForm::addUpStoredLines(const rt::Value& link) {
  for (const std::unique_ptr<LineList>& l : lists_)
    if (!l->AddUpStored(link)) return false;
  TotalsFromSums();
  return true;
}

// Writes the document's record with totals added up from the stored lines. It must run inside the
// caller's transaction, after the lines are written, and it neither commits nor undoes anything.
// shown_ and written_ are left for totalsEnded().
DocumentForm::Totals DocumentForm::writeTotals() {
  cl::FileManager& doc = table();
  shown_ = doc.SaveBuffer();
  changeSaid_ = false;
  bool tooLarge = false;
  // The lines hold the link the form shows (a number typed, not yet
  // stored).
  const rt::Value link = document_.link->value();
  cl::OverStored w(doc, storedAt(), errs());
  w.askRetry = false;
  w.make = [this, &tooLarge, &link] {
    // Cleared on each run, so that the flag speaks of the last try only.
    tooLarge = false;
    if (!addUpStoredLines(link)) return false;
    tooLarge = amountTooLarge();
    return !tooLarge;
  };
  cl::FileManager::Snapshot written = storedRecord();
  switch (cl::WriteOverStored(w, written)) {
    case cl::Stored::Written:
      break;
    case cl::Stored::Refused:
      // A refusal comes either from an amount that does not fit or from lines that could not be
      // read; the flag tells them apart.
      return tooLarge ? Totals::TooLarge : Totals::Failed;
    case cl::Stored::Gone:
      gone_ = true;
      return Totals::Gone;
    default:
      return Totals::Failed;
  }
  changeSaid_ = w.changeSaid;
  written_ = std::move(written);
  // What the form shows (another station's change, once said) is saved
  // later with the same lines.
  doc.RestoreBuffer(changeSaid_ ? written_ : shown_);
  // The buffer just restored has the totals from before the write, so they are worked out again.
  // If they do not fit here, the caller does not commit.
  TotalsFromSums();
  return amountTooLarge() ? Totals::TooLarge : Totals::Written;
}

// Called after the transaction object is gone, since undoing it also resets what the file manager
// holds. On a commit the written record becomes the one the form compares with. An empty shown_
// means writeTotals() never ran and there is nothing to put back.
void DocumentForm::totalsEnded(bool committed) {
  if (!committed) {
    // The transaction gave the file manager back what it knew.
    if (!shown_.empty()) table().RestoreBuffer(shown_);
  } else {
    recordWritten(written_);
    window().display();
  }
  shown_.clear();
  written_.clear();
}

void DocumentForm::reportCommitFailed() {
  const rt::FileStatus& st = rt::lastFileStatus();
  errs().throwFile(cl::msg::PutFailed, st.table.empty() ? table().label() : st.table,
                   cl::fileStatusText(st));
}

// Saves one line and the totals together. `stored` tells that the line already exists and must be
// checked for deletion. The document and the line are checked before `write` runs, the totals come
// after it, and the commit is last, so leaving early at any step stores nothing.
DocumentForm::LineWrite DocumentForm::WriteLine(cl::FileManager& line, bool stored,
                                                const std::function<int()>& write) {
  Totals totals = Totals::Failed;
  bool committed = false;
  {
    cl::Transaction tx({&line, &table()});
    // No transaction was opened: totals stays Failed and nothing is written.
    if (tx.status() != cl::LevelBenign) {
    } else if (followPlaceholder(&line) == cl::FileManager::Placeholder::Failed) {
      table().errors().throwFile(cl::msg::PutFailed, table().label(), table().errorText());
    } else if (goneAt(table(), storedAt())) {
      cl::SayGone(table());
      gone_ = true;
      totals = Totals::Gone;
    } else if (stored && goneAt(line, line.position())) {
      cl::SayGone(line);
      totals = Totals::Gone;
    } else if (write() == cl::LevelBenign) {
      // Adding up reads other lines of the same table, so the line just written is kept and put
      // back.
      const cl::FileManager::Snapshot written = line.SaveBuffer();
      totals = writeTotals();
      line.RestoreBuffer(written);
      if (totals == Totals::Written) {
        committed = tx.Commit() == cl::LevelBenign;
        if (!committed) reportCommitFailed();
      }
    }
  }
  // The block above has closed, so the transaction has ended by now.
  totalsEnded(committed);
  if (committed) {
    linesWritten_ = true;
    return LineWrite::Written;
  }
  switch (totals) {
    case Totals::TooLarge:
      return LineWrite::TooLarge;
    case Totals::Gone:
      return LineWrite::Gone;
    default:
      return LineWrite::Failed;
  }
}

// Runs `write` for a group of lines, with the totals only when the document keeps them; otherwise
// the lines alone are committed. On failure the document's record returns to what was typed and
// `entry`, unless 0, gets the focus.
bool DocumentForm::WriteLines(const std::vector<cl::FileManager*>& lines,
                              const std::function<bool()>& write, int entry) {
  const bool totals = KeepsTotals();
  std::vector<cl::FileManager*> files = lines;
  if (totals) files.push_back(&table());
  const cl::FileManager::Snapshot typed = table().SaveBuffer();
  Totals outcome = Totals::Failed;
  bool committed = false;
  {
    cl::Transaction tx(files);
    if (tx.status() == cl::LevelBenign && totals &&
        followPlaceholder() == cl::FileManager::Placeholder::Failed)
      table().errors().throwFile(cl::msg::PutFailed, table().label(), table().errorText());
    else if (tx.status() == cl::LevelBenign && write()) {
      outcome = totals ? writeTotals() : Totals::Written;
      if (outcome == Totals::Written) {
        committed = tx.Commit() == cl::LevelBenign;
        if (!committed) reportCommitFailed();
      }
    }
  }
  if (totals) totalsEnded(committed);
  if (committed) return true;
  // Comes after totalsEnded(), which may have put back a record of its own.
  table().RestoreBuffer(typed);
  if (outcome == Totals::Gone) {
    // Said: the document closes without storing.
    CloseUnsaved();
    return false;
  }
  window().display();
  if (outcome == Totals::TooLarge)
    refuseAmount(entry);
  else if (entry)
    window().select(entry);
  return false;
}

// --- The line form -------------------------------------------------------------------

LineForm::LineForm(std::string name, rt::WindowDecl decl, cl::FileManager& table,
                   cl::HistoryRecord& history, cl::FormSettings settings, rt::Field& link,
                   const rt::Field& key, DocumentForm* document)
    : FormWindow(std::move(name), std::move(decl), table, history, std::move(settings)),
      link_(link),
      key_(key),
      document_(document) {}

// False for a line form opened without a document or under one not yet stored; the base class then
// does the saving.
bool LineForm::withTotals() { return document_ && document_->KeepsTotals() && updateFile(); }

int LineForm::PrimeUpdate() {
  cl::FileManager& fm = table();
  if (request == cl::InsertRecord && !fm.hasPlaceholder()) {
    fm.record().clear();
    link_.assign(key_.value());
    if (fm.PrimeRecord(true) != cl::LevelBenign) return cl::LevelNotify;
  }
  // Set again for a change and for an insert that already had its placeholder, so the line follows
  // the document's present key.
  if (request != cl::ViewRecord && request != cl::DeleteRecord) link_.assign(key_.value());
  if (request != cl::DeleteRecord || deleteAction == cl::action::None || !withTotals())
    return FormWindow::PrimeUpdate();
  // The delete, asked before the window opens, goes with the totals.
  int response = cl::RequestCancelled;
  if (errs().throwMessage(cl::msg::ConfirmDelete) == cl::LevelBenign && writeLine(true, [this] {
        return primary() ? primary()->Delete(false) : updateFile()->Delete();
      }))
    response = cl::RequestCompleted;
  SetResponse(response);
  // Returned after a successful delete as well: the window has no reason to open, and the response
  // tells the caller what happened.
  return cl::LevelNotify;
}

int LineForm::CompleteInsert() {
  if (!withTotals()) return FormWindow::CompleteInsert();
  if (!writeLine(false, [this] { return updateFile()->Insert(); })) return cl::LevelNotify;
  Completed();
  return cl::LevelBenign;
}

int LineForm::CompleteChange() {
  if (!withTotals()) return FormWindow::CompleteChange();
  // An untouched line writes nothing, so the totals are not added up again either.
  if (!recordChanged()) {
    SetResponse(cl::RequestCancelled);
    return cl::LevelBenign;
  }
  cl::FileManager& line = *updateFile();
  const cl::FileManager::Position pos = line.position();
  if (writeLine(true,
                [this] { return primary() ? primary()->Update() : updateFile()->Update(); })) {
    Completed();
    return cl::LevelBenign;
  }
  if (gone_) return cl::LevelNotify;
  // Another station changed (or removed) the line: the form shows it as
  // stored, and compares with it from now on.
  const rt::FileError why = line.lastStatus().code;
  if (pos && (why == rt::FileError::Changed || why == rt::FileError::NotFound) &&
      line.TryReget(pos) == cl::LevelBenign) {
    SaveRecordCopy();
    window().display();
  }
  return cl::LevelNotify;
}

// Hands the write to the document and returns true only once it is committed. Otherwise the line's
// buffer goes back to what was typed, and what follows depends on the outcome and on whether the
// window is open.
bool LineForm::writeLine(bool stored, const std::function<int()>& write) {
  cl::FileManager& line = *updateFile();
  const cl::FileManager::Snapshot typed = line.SaveBuffer();
  const DocumentForm::LineWrite outcome = document_->WriteLine(line, stored, write);
  if (outcome == DocumentForm::LineWrite::Written) return true;
  line.RestoreBuffer(typed);
  if (outcome == DocumentForm::LineWrite::Gone) {
    // Said once: the form closes without storing (a delete, asked before
    // the window opens, ends cancelled).
    gone_ = true;
    if (opened()) CloseUnsaved();
    return false;
  }
  const bool tooLarge = outcome == DocumentForm::LineWrite::TooLarge;
  if (!opened()) {
    // A delete, asked before the window opens.
    if (tooLarge) rt::message(cl::kAmountTooLarge, "Importe");
    return false;
  }
  // The window is refreshed from the restored buffer first, and the focus is placed afterwards.
  Reset(true);
  if (tooLarge)
    refuseAmount(amountEntry());
  else
    FocusFirstField();
  return false;
}

}  // namespace shell
