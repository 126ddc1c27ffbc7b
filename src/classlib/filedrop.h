#pragma once
// Drop lists and drop combos over a table: the rows come from a view of the
// table (an optional filter, a key order, or sorted by their text when no
// key is given), at most 1024. Choosing a row copies its update fields into
// the form's fields and leaves the row's record in the table's buffer, so
// that looked-up fields show. After each fill the row that holds the
// field's value is selected and loaded.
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
#include <vector>

#include "classlib/filemanager.h"
#include "classlib/windowmanager.h"
#include "runtime/field.h"
#include "runtime/window.h"

namespace rt {
class View;
}

namespace cl {

inline constexpr int kDropQueueSize = 1024;

// Stripes rows by position: odd rows (1, 3, ...) get `odd` as background,
// even rows `even`; the other colours go back to the default.
void StripeRows(std::vector<rt::ListRow>& rows, std::int64_t odd = 0xE7F2D5,
                std::int64_t even = -1);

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

  // Refills the rows from the view (the library's fill); overrides colour
  // the rows after calling it.
  virtual void ResetQueue();
  // The rows shown, and the source position of each.
  std::vector<rt::ListRow>& queue() { return rows_; }
  const std::vector<rt::Position>& positions() const { return positions_; }
  // 1-based row whose update value equals the target's; 0 none.
  int FindTarget() const;
  // Loads row n's record into the source buffer and selects the row; false
  // when it cannot be read.
  bool TakeRow(int row);
  // Shows the queue again (after an override coloured it).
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
  // A row was chosen (or typed text matched one): copy and refresh.
  void chosen(int row);
  std::string valueOf(int row) const;  // what the row puts in the target
  bool needReset_ = false;

 private:
  void fill();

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
  std::vector<rt::ListRow> rows_;
  std::vector<std::string> values_;
  std::vector<rt::Position> positions_;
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

// A drop combo whose rows are striped by position after every fill.
class StripedDropCombo : public FileDropCombo {
 public:
  explicit StripedDropCombo(std::int64_t odd = 0xE7F2D5) : odd_(odd) {}
  void ResetQueue() override;

 private:
  std::int64_t odd_;
};

}  // namespace cl
