#pragma once
// Editing a list's rows in place: the change action of a browse that has no
// form opens an entry over a cell of the selected row instead.
//
//   cl::EditInPlaceManager eip;
//   eip.SetReadOnly(UNI.CODIGO);  // a column with no edit control
//   eip.arrowAction = cl::EditInPlaceManager::Remain | cl::EditInPlaceManager::KeepColumn;
//   browse.AddEditInPlace(eip);
//
// Every shown column but the read-only ones is edited with the default entry
// editor, which shows and reads the value through the column's picture (a
// value the picture refuses keeps the editor on its cell, with a message).
//
// Keys in the editor: Enter saves the row; Esc abandons it; Tab and
// Shift+Tab move to the next or previous editable cell of the row, and past
// the last (or first) end the row, asking message 38 when it changed (Yes
// saves, No abandons, Cancel keeps editing); Up and Down save the row;
// leaving the editor (another control, another row) saves it. An action
// with Remain goes on editing the row the key moves to (the next one for
// Enter and Tab, the previous for Up and Shift+Tab, scrolling the page when
// needed), in the same column with KeepColumn, else in its first editable
// one. Closing the window while a changed row is edited asks message 38
// too.
//
// Saving writes nothing when no cell changed. Otherwise the record is read
// again and compared with the copy read when the editing began: another
// station's change (or delete) gives message 8, the row shows the stored
// record and the editor keeps the typed value, to be saved over it on the
// next try. Then the row's fields go into the record buffer and the
// table's relation manager writes it (RelationManager::Update); a failure,
// reported by the managers, keeps the editor on the row with the typed
// value. When the editing of a row ends, the list reads its rows again.

#include <string>
#include <vector>

#include "classlib/filemanager.h"
#include "runtime/field.h"
#include "runtime/value.h"
#include "runtime/window.h"

namespace cl {

class BrowseManager;

class EditInPlaceManager {
 public:
  // Edit actions: a key's own meaning plus these bits.
  static constexpr int Default = 0;
  static constexpr int Remain = 8;       // go on editing the row the key moves to
  static constexpr int KeepColumn = 16;  // ... in the same column

  int enterAction = Default;
  int tabAction = Default;
  int focusLossAction = Default;
  int arrowAction = Default;

  // A column registered with no edit control: it cannot be edited.
  void SetReadOnly(rt::Field& column);
  // Whether a shown column (0-based) takes the editor.
  bool editable(int column) const;

  // Attached by BrowseManager::AddEditInPlace.
  void Init(BrowseManager& browse) { browse_ = &browse; }
  BrowseManager* browse() const { return browse_; }

  // Starts editing the selected row in its first editable cell;
  // LevelNotify when there is nothing to edit or the record is gone.
  int Edit();
  bool editing() const { return editing_; }
  // The row (1-based on the page) and shown column (0-based) being edited.
  int row() const { return row_; }
  int column() const { return column_; }

  // The browse's events, before its own handling: the editor's keys and
  // focus loss; while a row is edited the list's other events (selection,
  // scrolling, clicks) wait, and closing the window asks first.
  // LevelNotify when taken.
  int TakeEvent(const rt::Event& e);
  // The browse showed its rows again: the editor follows its record (and
  // ends, writing nothing, when the record left the page).
  void RowsChanged();
  // The window closes: the editor ends without saving.
  void Kill();

 private:
  enum class Ending { Save, Ask };
  rt::Window& window() const;
  int fieldOf(int column) const;  // the field pair of a shown column; -1 none
  int nextEditable(int from, int direction) const;
  int begin(int column);
  // What a cell shows of its edited value (through the column's picture).
  std::string cellText(int column) const;
  void open(int column, const std::string& text);
  void reopen();
  bool commitCell();
  bool changed() const;
  int save();
  void takeStored();
  void abandon();
  void end();
  // Ends the row as an action says: saved (or asked), then ended or carried
  // on to the row in `direction`.
  void finishRow(Ending how, int action, int direction);
  void takeKey(int keyCode);

  BrowseManager* browse_ = nullptr;
  std::vector<rt::Field*> readOnly_;
  bool editing_ = false;
  int row_ = 0;
  int column_ = -1;
  FileManager::Position position_ = 0;
  FileManager::Snapshot readCopy_;   // the record as read when the editing began
  std::vector<rt::Value> original_;  // the row's values then
  std::vector<rt::Value> values_;    // as edited
};

}  // namespace cl
