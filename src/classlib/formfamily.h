#pragma once
// The form family: the window through which a list adds, changes, deletes
// or views one record of its table. Every form opens, completes and cancels
// the same way; what differs from form to form is a setting.
//
//   class Form : public cl::FormWindow {
//    public:
//     Form() : FormWindow("UpdateCompanias", declaration(), cl::access(dict::companias),
//                         history(), settings()) {}
//    protected:
//     int OpenTables() override { ... OpenTable(...) ...; return 0; }
//     void SetupControls() override { ... drop combos ... }
//   };
//   void UpdateCompanias() { Form f; cl::ResponseCode = f.Run(); }
//
// Opening (after the frame's): history key and fields, update file and the
// cancel button (response 2), OpenTables(), refusals, the actions by
// request and PrimeUpdate (a delete asks and ends here), PrimeDefaults() for
// an insert, the window opened, OK and Cancel dressed, colours, white data
// controls and transparent prompts, Enter alerted, view and change locks,
// the resizer, SetupControls(), alerts. The caption is set when the event
// loop starts.

#include <functional>
#include <string>
#include <vector>

#include "classlib/procframe.h"

namespace cl {

// What an amount that does not fit its field says.
inline constexpr const char* kAmountTooLarge = "El importe excede el tamaño del campo";

struct FormSettings {
  // Captions by request; any other request gets an empty caption.
  std::string insertCaption = "Altas";
  std::string changeCaption = "Modificaciones";
  std::string viewCaption = "Consulta";
  // The history key: rt::KeyCtrlH (584) or rt::KeyCtrlQuote (734).
  int historyKey = rt::KeyCtrlH;
  // History controls: empty, every control bound to a field of the table.
  std::vector<std::string> historyControls;
  // What Cancel does with a changed record (action::CancelDiscard,
  // CancelAsk or CancelSave).
  int cancelAction = action::CancelAsk;
  // Cancel compares a new record with the record as the form's opening left
  // it (its defaults filled in, its drop lists' first choices taken), so
  // that an untouched one closes at once; true: with the record as prepared,
  // before its defaults (Cancel then asks on an untouched new record).
  bool defaultsAreChanges = false;
  // Enter presses OK and Cancel (and these buttons) when they have the
  // focus; false: Enter always moves on.
  bool enterPressesButtons = true;
  std::vector<std::string> enterButtons;
  // Requests the form refuses before its window opens (messages 41, 14).
  bool refuseChange = false;
  bool refuseDelete = false;
  // Controls locked in a view: Family, entries and texts read-only and
  // combos and drop lists disabled; Listed, the two lists below; None.
  enum class ViewLock { Family, Listed, None } viewLock = ViewLock::Family;
  std::vector<std::string> viewReadOnly;
  std::vector<std::string> viewDisabled;
  // Controls that a change locks: skipped, read-only and disabled (a unique
  // code that cannot change).
  std::vector<std::string> lockedOnChange;
  // The control the focus starts on (the title text: the first control that
  // takes the focus); empty: the first that does.
  std::string firstField;
  // White background: empty, every entry, text, combo, drop combo, drop
  // list and list (spin boxes keep theirs).
  std::vector<std::string> whiteControls;
  bool focusColour = true;
  // The orders of the list that opens the form: an optional key leaves
  // blank values out of its list, so the entries of its field are required
  // (the record would not show in the list otherwise).
  std::vector<const rt::Key*> listKeys;
};

class FormWindow : public ProcedureWindow {
 public:
  FormWindow(std::string name, rt::WindowDecl decl, FileManager& table, HistoryRecord& history,
             FormSettings settings);

  FormSettings settings;
  FileManager& table() const { return table_; }

  int Init() override;
  // A view always answers 2.
  int Run() override;
  // The caption by request.
  void RunEventLoop() override;
  // The change lock again once shown.
  void WindowOpened() override;
  // Once the window has opened, a new record's copy for Cancel is taken.
  int TakeEvent() override;
  // OK in a view closes (response 2); calendar buttons.
  int TakeAccepted() override;
  // An amount the form works out (a field of its record, or one a control
  // shows) that does not fit its field refuses the entry whose acceptance
  // made it, and OK while one is left: kAmountTooLarge, the focus back on
  // that entry.
  int TakeCompleted() override;
  // Totals left unwritten are written first (StoreTotals).
  int TakeCloseEvent() override;
  bool MayCloseUnsaved() override;
  int Kill() override;

  // A calendar button: copies the screen into the record, asks "Elija una
  // fecha" on the field's date, stores a picked date, refreshes the window.
  void AddCalendar(const std::string& buttonId, rt::DateField& field, const std::string& controlId);

  // A record whose lines the form itself wrote, apart from its totals (a
  // document with lines writes them together, shell/documentform.h): the
  // stored record
  // gets the totals `compute` works out in the record buffer (from the
  // other fields the buffer holds), over the record as stored, so that
  // leaving the form without saving keeps them in step with the lines; the
  // form's buffer keeps what was typed, with the new totals. A change
  // another station made meanwhile is reported and shown, as when saving;
  // a record that cannot be written asks message 37, and totals still
  // unwritten are written before the form closes (Cancel, the close box
  // and No to a failed save keep it open until they are). Nothing in a
  // view.
  void StoreTotals(const std::function<void()>& compute);

 protected:
  // Opens the drop lists' tables and then the form's own (OpenTable); by
  // default the form's own table with its related tables forced open. A
  // non-zero level ends the opening.
  virtual int OpenTables();
  // Default values of a new record, after it was prepared.
  virtual void PrimeDefaults() {}
  // Drop combos and the form's own control settings.
  virtual void SetupControls() {}

  // The record has its place in the file (changed, or a new one's
  // placeholder): totals may be written there.
  bool recordStored() const;
  FileManager::Position storedAt() const { return storedAt_; }
  // The record as stored, as the form last read or wrote it.
  const FileManager::Snapshot& storedRecord() const { return stored_; }
  // The form wrote its record (its totals) over the stored one.
  void recordWritten(FileManager::Snapshot written);
  // Whether a decimal field of the record, or one a control shows, holds
  // a value too large for it.
  bool amountTooLarge() const;
  // kAmountTooLarge, the focus on `control` (else the first field).
  void refuseAmount(int control);
  // The last entry of an amount of the record (the focus after a refusal).
  int amountEntry() const;
  // A new record's placeholder followed into the file its table's name
  // gives now (another program may have replaced it): the record is stored
  // there from then on. Renumbered where other tables' rows link to it
  // (said; a line being written takes the new numbers).
  FileManager::Placeholder followPlaceholder(FileManager* line = nullptr);

 private:
  void lockForChange();
  void lockForView();
  void requireListedFields();
  void dressButtons();
  void whiteAndTransparent();
  std::vector<int> ids(const std::vector<std::string>& names) const;
  // Writes the totals over the stored record; false when they could not be.
  bool writeTotals(bool show);

  FileManager& table_;
  HistoryRecord& history_;
  struct CalendarButton {
    int button;
    rt::DateField* field;
    int control;
  };
  std::vector<CalendarButton> calendars_;
  // The record as stored, and where, since the form prepared it.
  FileManager::Snapshot stored_;
  FileManager::Position storedAt_ = 0;
  std::function<void()> totals_;
  bool totalsPending_ = false;
  // The entry whose acceptance made an amount too large.
  int tooLargeAt_ = 0;
};

}  // namespace cl
