/*
 * Edits the selected row of a browse through one cell editor laid over the list, and writes the
 * record when the row ends. begin reads the record afresh and keeps a buffer snapshot plus two
 * copies of the row's values; commitCell moves typed text into the edited copy, save compares and
 * writes, and end closes the editor and refills the queue. TakeEvent turns keys, focus loss and
 * window closing into finishRow or abandon. Columns are 0-based shown cells, while the value
 * vectors are indexed like the browse's field list, so fieldOf must translate between them.
 */
#include "classlib/editinplace.h"

#include <algorithm>

#include "classlib/browse.h"
#include "classlib/errors.h"
#include "runtime/message.h"
#include "runtime/picture.h"

namespace cl {

rt::Window& EditInPlaceManager::window() const { return browse_->window(); }

void EditInPlaceManager::SetReadOnly(rt::Field& column) { readOnly_.push_back(&column); }

// Hidden fields make the two numberings differ: with field 0 hidden and field 1 shown in cell 0,
// column 0 gives 1.
int EditInPlaceManager::fieldOf(int column) const {
  const auto& fields = browse_->fields();
  for (std::size_t i = 0; i < fields.size(); ++i)
    if (fields[i].shown && fields[i].cell == column) return static_cast<int>(i);
  return -1;
}

bool EditInPlaceManager::editable(int column) const {
  if (!browse_) return false;
  int i = fieldOf(column);
  if (i < 0) return false;
  rt::Field* f = browse_->fields()[static_cast<std::size_t>(i)].field;
  // Compares field addresses, so only the very field object given to SetReadOnly is locked.
  return std::find(readOnly_.begin(), readOnly_.end(), f) == readOnly_.end();
}

// The starting cell is excluded, so from -1 with direction 1 the search begins at cell 0. With
// three shown columns and cell 1 read-only, going right from 0 gives 2, and from 2 gives -1. The
// direction must not be 0, or the loop would not advance.
int EditInPlaceManager::nextEditable(int from, int direction) const {
  int columns = 0;
  for (const auto& p : browse_->fields())
    if (p.shown) ++columns;
  for (int c = from + direction; c >= 0 && c < columns; c += direction)
    if (editable(c)) return c;
  return -1;
}

// --- Starting and ending --------------------------------------------------------

int EditInPlaceManager::Edit() {
  if (!browse_ || editing_) return LevelNotify;
  return begin(-1);
}

int EditInPlaceManager::begin(int column) {
  if (browse_->Records() == 0 || browse_->selected() < 1) return LevelNotify;
  // A requested column that cannot be edited falls back to the first editable one, as -1 does.
  int col = column >= 0 && editable(column) ? column : nextEditable(-1, 1);
  if (col < 0) return LevelNotify;
  // The record as it is stored now: what the save compares with.
  if (browse_->FetchSelectedRecord() != LevelBenign) return LevelNotify;
  FileManager& fm = browse_->primaryFile();
  row_ = browse_->selected();
  BrowseManager::QueueRow& r = browse_->row(row_);
  // Row numbers shift when the list is refilled; the position is what finds this record again.
  position_ = r.position;
  // Taken straight after the read, before any cell is assigned, because save compares the stored
  // record with this snapshot.
  readCopy_ = fm.SaveBuffer();
  const auto& fields = browse_->fields();
  for (std::size_t i = 0; i < fields.size() && i < r.values.size(); ++i)
    if (fields[i].field->owner() == &fm.record()) r.values[i] = fields[i].field->value();
  original_ = r.values;
  values_ = r.values;
  browse_->showQueue();
  // Set before open, since a refused editor makes open call end, which does nothing unless this
  // flag is true. The return below reads the flag to learn whether the editor stayed open.
  editing_ = true;
  open(col, cellText(col));
  return editing_ ? LevelBenign : LevelNotify;
}

std::string EditInPlaceManager::cellText(int column) const {
  const int i = fieldOf(column);
  const std::string& picture = browse_->fields()[static_cast<std::size_t>(i)].column.picture;
  const rt::Value& v = values_[static_cast<std::size_t>(i)];
  return picture.empty() ? v.toText() : rt::format(v, picture);
}

void EditInPlaceManager::open(int column, const std::string& text) {
  column_ = column;
  const auto& pair = browse_->fields()[static_cast<std::size_t>(fieldOf(column))];
  // The window counts list columns from 1, this class from 0.
  if (!window().openCellEditor(browse_->listControl(), row_, column + 1, text, pair.column.picture))
    end();
}

// The editor stays where it is, with what was typed, and has the focus.
void EditInPlaceManager::reopen() {
  if (editing_) open(column_, window().cellEditorText());
}

void EditInPlaceManager::end() {
  if (!editing_) return;
  // Cleared first, so a RowsChanged or TakeEvent call arriving during the steps below returns at
  // once.
  editing_ = false;
  rt::Window& w = window();
  const int list = browse_->listControl();
  // A row the user clicked meanwhile stays chosen.
  const int chosen = w.selectedRow(list);
  w.closeCellEditor();
  browse_->ResetQueue(BrowseManager::Fill::InPlace);
  if (chosen >= 1 && chosen != browse_->selected()) browse_->SelectRow(chosen);
}

void EditInPlaceManager::abandon() {
  values_ = original_;
  // The page may hold fewer rows than when the editing began, so the row number is checked before
  // it is used as an index.
  if (row_ >= 1 && row_ <= browse_->Records()) browse_->row(row_).values = original_;
  end();
}

void EditInPlaceManager::Kill() {
  if (!editing_) return;
  editing_ = false;
  window().closeCellEditor();
}

// Looks the record up by position: if one row appears above it, a record edited in row 3 is found
// at index 3 and row_ becomes 4. The typed text survives because reopen takes it from the editor.
void EditInPlaceManager::RowsChanged() {
  if (!editing_) return;
  const auto& rows = browse_->queue();
  for (std::size_t i = 0; i < rows.size(); ++i) {
    if (rows[i].position != position_) continue;
    row_ = static_cast<int>(i) + 1;
    if (browse_->selected() != row_) browse_->SelectRow(row_);
    reopen();
    return;
  }
  // The record left the page: nothing was written.
  editing_ = false;
  window().closeCellEditor();
}

// --- Values ---------------------------------------------------------------------

bool EditInPlaceManager::commitCell() {
  rt::Window& w = window();
  const int i = fieldOf(column_);
  rt::Value v;
  std::string why;
  bool ok = w.cellEditorValue(&v, &why);
  rt::Field& f = *browse_->fields()[static_cast<std::size_t>(i)].field;
  // Assigning to the field tests that the value fits and applies its rounding. The record buffer
  // is altered by this, which is harmless to the later comparison because save reads the record
  // again first.
  if (ok && !f.assign(v)) {
    ok = false;
    why = "El número no cabe en el campo";
  }
  if (!ok) {
    rt::message(why.empty() ? std::string("Valor no válido") : why, w.caption(),
                rt::MessageIcon::Exclamation);
    reopen();
    return false;
  }
  // The value as the field keeps it (a number rounded to its places).
  values_[static_cast<std::size_t>(i)] = f.value();
  return true;
}

// original_ follows the stored record after a conflict, so changed then means different from what
// is stored, not from what was first read.
bool EditInPlaceManager::changed() const {
  for (std::size_t i = 0; i < values_.size() && i < original_.size(); ++i)
    if (!rt::identical(values_[i], original_[i])) return true;
  return false;
}

int EditInPlaceManager::save() {
  if (!changed()) return LevelBenign;
  FileManager& fm = browse_->primaryFile();
  // The record again, compared with the copy read when the editing began.
  if (fm.TryReget(position_) != LevelBenign) {
    // A lock was reported by the read itself.
    const rt::FileError code = fm.lastStatus().code;
    if (code != rt::FileError::Locked)
      fm.errors().throwFile(
          code == rt::FileError::NotFound ? msg::RecordChanged : msg::RetrievalError, fm.label(),
          fm.errorText());
    return LevelNotify;
  }
  if (!fm.EqualBuffer(readCopy_)) {
    fm.errors().throwFile(msg::RecordChanged, fm.label());
    takeStored();
    return LevelNotify;
  }
  const auto& fields = browse_->fields();
  // Assigned only after the comparison above, which needs the buffer exactly as it was read.
  for (std::size_t i = 0; i < fields.size() && i < values_.size(); ++i)
    fields[i].field->assign(values_[i]);
  RelationManager* rm = browse_->primaryRelation();
  if ((rm ? rm->Update() : fm.Update()) != LevelBenign) {
    // Another station's change met at the write: the buffer holds it.
    if (fm.lastStatus().code == rt::FileError::Changed) takeStored();
    return LevelNotify;
  }
  // The written record becomes the new base, so another save without further edits writes nothing.
  readCopy_ = fm.SaveBuffer();
  original_ = values_;
  return LevelBenign;
}

// The buffer holds the stored record, changed by another station: the row
// shows it, the cells the user changed keep their values, and the next save
// compares with it.
void EditInPlaceManager::takeStored() {
  FileManager& fm = browse_->primaryFile();
  readCopy_ = fm.SaveBuffer();
  const auto& fields = browse_->fields();
  BrowseManager::QueueRow& r = browse_->row(row_);
  for (std::size_t i = 0; i < fields.size() && i < values_.size(); ++i) {
    if (fields[i].field->owner() != &fm.record()) continue;
    const rt::Value stored = fields[i].field->value();
    // The test needs the old original_, so it comes before the next line replaces it. Example: a
    // cell read as 5 and typed as 7, stored as 6 by another station, keeps 7 with original 6, so
    // the next save still writes it. An untouched 5 becomes 6 in both.
    if (rt::identical(values_[i], original_[i])) values_[i] = stored;
    original_[i] = stored;
    if (i < r.values.size()) r.values[i] = stored;
  }
  browse_->showQueue();
}

// --- Keys -----------------------------------------------------------------------

void EditInPlaceManager::finishRow(Ending how, int action, int direction) {
  // A refused value has already reopened the editor, so the row simply goes on being edited.
  if (!commitCell()) return;
  // An unchanged row skips the question and takes the else branch, where save succeeds without
  // writing.
  if (how == Ending::Ask && changed()) {
    switch (browse_->primaryFile().errors().throwMessage(msg::SaveRecord)) {
      case LevelBenign:  // Yes
        if (save() != LevelBenign) {
          reopen();
          return;
        }
        break;
      case LevelCancel:  // No
        values_ = original_;
        browse_->row(row_).values = original_;
        break;
      default:  // Cancel
        reopen();
        return;
    }
  } else if (save() != LevelBenign) {
    reopen();
    return;
  }
  // Focus loss and window closing pass direction 0: they name no next row, so the row ends even if
  // the action has Remain.
  if (!(action & Remain) || !direction) {
    end();
    return;
  }
  const int column = (action & KeepColumn) ? column_ : -1;
  end();
  // Read after end, because refilling the queue may have moved the selection.
  const int sel = browse_->selected();
  if (direction > 0) {
    if (sel < browse_->Records())
      browse_->SelectRow(sel + 1);
    else
      browse_->ScrollRow(1);
  } else {
    if (sel > 1)
      browse_->SelectRow(sel - 1);
    else
      browse_->ScrollRow(-1);
  }
  begin(column);
}

void EditInPlaceManager::takeKey(int keyCode) {
  switch (keyCode) {
    case rt::KeyEnter:
      finishRow(Ending::Save, enterAction, 1);
      return;
    case rt::KeyEsc:
      abandon();
      return;
    case rt::KeyUp:
    case rt::KeyDown:
      finishRow(Ending::Save, arrowAction, keyCode == rt::KeyDown ? 1 : -1);
      return;
    case rt::KeyTab:
    case rt::KeyShift + rt::KeyTab: {
      const int direction = keyCode == rt::KeyTab ? 1 : -1;
      const int next = nextEditable(column_, direction);
      if (next < 0) {
        finishRow(Ending::Ask, tabAction, direction);
        return;
      }
      // The value must be taken before the editor moves, since the editor holds only the current
      // cell's text.
      if (!commitCell()) return;
      open(next, cellText(next));
      return;
    }
    default:
      return;
  }
}

int EditInPlaceManager::TakeEvent(const rt::Event& e) {
  if (!editing_ || !browse_) return LevelBenign;
  const int list = browse_->listControl();
  if (e.control == list) {
    switch (e.event) {
      case rt::EventEditKey:
        takeKey(e.keyCode);
        return LevelNotify;
      case rt::EventEditLostFocus:
        finishRow(Ending::Save, focusLossAction, 0);
        return LevelNotify;
      case rt::EventNewSelection:
        // The editor keeps its row.
        window().setSelectedRow(list, row_);
        return LevelNotify;
      case rt::EventAccepted:
      case rt::EventAlertKey:
      case rt::EventScrollUp:
      case rt::EventScrollDown:
      case rt::EventPageUp:
      case rt::EventPageDown:
      case rt::EventScrollTop:
      case rt::EventScrollBottom:
        return LevelNotify;
      default:
        return LevelBenign;
    }
  }
  if (e.control == 0 && e.event == rt::EventCloseWindow) {
    finishRow(Ending::Ask, Default, 0);
    // A row still edited (Cancel, a failed save) keeps the window open.
    return editing_ ? LevelNotify : LevelBenign;
  }
  return LevelBenign;
}

}  // namespace cl
