#pragma once
// Drop lists and drop combos over a table: the rows come from a view of the
// table (an optional filter, a key order, or sorted by their text when no
// key is given), every row the view gives. A fill keeps of each row only its
// position and the value a choice puts in the form's field; the list reads a
// row's columns when it draws it. Choosing a row copies its update fields
// into the form's fields and leaves the row's record in the table's buffer,
// so that looked-up fields show. After each fill the row that holds the
// field's value is selected and loaded. A row whose record another station
// deleted since the fill is refused when chosen: the field is emptied, the
// rows are read again and the focus stays on the box.
//
//   cl::FileDropCombo estacion;
//   estacion.Init(*this, control("?CAR:ESTACION"), CAR.ESTACION, cl::access(dict::companias));
//   estacion.AddSortOrder(COM.KeyCodigo);
//   estacion.SetFilter("com:tipo  ='GASOLINERA'");
//   estacion.AddField(COM.CODIGO, "Código", "@s10", 44);
//   estacion.AddField(COM.NOMBRE, "Nombre", "@s60", 240);
//   estacion.AddUpdateField(COM.CODIGO, CAR.ESTACION);
//
// A drop combo also takes typed text: it completes to the first row that
// begins with it; a text no row holds is kept, cleared (the focus stays on
// the combo) or handed to an ask procedure, as set.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/filemanager.h"
#include "classlib/windowmanager.h"
#include "runtime/field.h"
#include "runtime/window.h"

namespace rt {
class View;
}

namespace cl {

inline constexpr std::int64_t kStripe = 0xE7F2D5;

// Stripes rows by position: odd rows (1, 3, ...) get `odd` as background,
// even rows `even`; the other colours go back to the default.
void StripeRows(std::vector<rt::ListRow>& rows, std::int64_t odd = kStripe, std::int64_t even = -1);

class FileDrop : public WindowComponent {
 public:
  FileDrop();
  ~FileDrop() override;
  FileDrop(const FileDrop&) = delete;
  FileDrop& operator=(const FileDrop&) = delete;

  // control: the drop list or combo; target: the form's field it fills;
  // source: the table the rows come from (opened by the window).
  void Init(WindowManager& manager, int control, rt::Field& target, FileManager& source);
  // The key the rows come in; without one they are sorted by their text.
  void AddSortOrder(rt::Key& key);
  // A filter expression over the source table; empty: every row.
  void SetFilter(std::string filter);
  // A column of the drop-down (in order); the first column is what the
  // control shows and the value a choice puts in the target.
  void AddField(rt::Field& field, std::string header, std::string picture, int width = 0);
  // A field copied into the form on a choice (from the source row).
  void AddUpdateField(rt::Field& from, rt::Field& to);
  // DEFAULTFILL: when no row holds the target's value after a fill, the
  // first row is chosen.
  bool defaultFill = false;
  // The background of odd rows (1st, 3rd, ...); even rows and every other
  // colour keep the default. -1: no stripes.
  std::int64_t stripe = -1;

  // Refills the rows from the view (the library's fill).
  virtual void ResetQueue();
  // Rows listed, and row n's position in the source (1-based; 0 none).
  int Records() const { return static_cast<int>(positions_.size()); }
  rt::Position PositionOf(int row) const;
  // 1-based row whose update value equals the target's; 0 none.
  int FindTarget() const;
  // Loads row n's record into the source buffer and selects the row; false
  // when it cannot be read.
  bool TakeRow(int row);
  // Draws the rows again (after what RowRead() gives changed).
  void ShowQueue();

  int control() const { return control_; }
  rt::Field& target() const { return *target_; }
  FileManager& source() const { return *source_; }
  // The view could not take the filter: no rows.
  bool filterRefused() const { return filterRefused_; }

  // WindowComponent
  int TakeEvent(const rt::Event& e) override;
  bool ResetRequired() override;
  void Reset(bool force) override;

 protected:
  WindowManager& manager() const { return *manager_; }
  rt::Window& window() const { return manager_->window(); }
  // Each row as the list reads it, its record in the source's buffer and
  // its cells formatted: an override fills or colours cells.
  virtual void RowRead(int row, rt::ListRow& cells);
  // A row was chosen (or typed text matched one): copy and refresh. False
  // when the row's record is gone since the fill: the choice is refused
  // (see above).
  bool chosen(int row);
  // The row that holds a value (any case); with `prefix`, else the first
  // row whose value begins with it. 0 none.
  int FindValue(std::string_view text, bool prefix) const;
  bool needReset_ = false;

 private:
  class Rows;
  struct Block {
    int first = 0;  // 0-based row of rows[0]
    std::vector<rt::ListRow> rows;
  };

  void fill();
  rt::Field* valueField() const;
  std::string_view valueAt(std::size_t i) const;
  const rt::ListRow& rowAt(int row);
  void show();
  bool refuseGone(int row);

  WindowManager* manager_ = nullptr;
  int control_ = 0;
  rt::Field* target_ = nullptr;
  FileManager* source_ = nullptr;
  rt::Key* order_ = nullptr;
  std::string filter_;
  bool filterRefused_ = false;
  struct Column {
    rt::Field* field;
    std::string header, picture;
    int width;
  };
  std::vector<Column> columns_;
  std::vector<std::pair<rt::Field*, rt::Field*>> updates_;
  // What a fill keeps of each row: its position and the key form of its
  // value (one after another in values_, each ending at ends_[i]), and,
  // unless the rows come in that order, their indexes in value order.
  std::vector<rt::Position> positions_;
  std::string values_;
  std::vector<std::uint32_t> ends_;
  std::vector<std::uint32_t> byValue_;
  bool inValueOrder_ = true;
  // The rows last read for the list, a few blocks of them, and the view
  // they are read through.
  std::vector<Block> blocks_;
  std::unique_ptr<rt::View> reader_;
  std::shared_ptr<Rows> rows_;
  bool filled_ = false;
};

class FileDropCombo : public FileDrop {
 public:
  // What a typed text that no row holds does when the combo is left.
  enum class Unmatched {
    Keep,   // stays in the field; the source buffer is cleared
    Clear,  // the field is emptied and the focus returns to the combo
    Ask     // the ask procedure runs with the text; then the rows are read again
  };
  Unmatched unmatched = Unmatched::Keep;
  // Called with the typed text (RequestCode is set to 1 first); the combo
  // refills when it answers RequestCompleted and takes the text's row.
  std::function<int(const std::string& typed)> askProcedure;
  void SetAskProcedure(std::function<int(const std::string&)> ask) {
    askProcedure = std::move(ask);
    unmatched = Unmatched::Ask;
  }

  int TakeEvent(const rt::Event& e) override;

  // The row a typed text stands for: the row that holds it, else (when
  // complete) the first row that begins with it; 0 none.
  int MatchText(const std::string& typed, bool complete) const;
};

// A drop combo whose rows are striped by position.
class StripedDropCombo : public FileDropCombo {
 public:
  explicit StripedDropCombo(std::int64_t odd = kStripe) { stripe = odd; }
};

}  // namespace cl
