#pragma once
// The browse manager: a list control fed with one page of rows read through
// a view. The page is held in the row queue (per shown column its value and
// four colours, the hidden fields, the record's position); it is filled from
// the top, from the bottom, around a record or in place, and scrolled by a
// row or a page through the view, so the table is never read whole.
//
//   cl::BrowseManager brw(cl::access(dict::cargas));
//   brw.Init(window, window.control("?List"), &cl::relate(dict::cargas));
//   brw.AddSortOrder(&step, &CAR.KeyFolio);
//   brw.AddLocator(&locator);
//   brw.AddField(CAR.FOLIO, {"Folio", 44, "@n_10", 'R', 2});
//   brw.AddField(UNI.CODIGO);                   // hidden
//   brw.insertControl = window.control("?Insert");
//   brw.askProcedure = 1;                       // WindowManager::RunProcedure
//
// The browse is a component of its window manager: it sees the window's
// events first (its list, its buttons, the tabs and the locator entry) and
// fills itself on the window's first Reset. The list control must be
// declared immediate, so that scrolling past its rows reaches the browse.
//
// Buttons and keys: insert, change, delete and view run the ask procedure
// with the requests 1, 2, 3 and 6 (Insert, Ctrl+Enter or a double click,
// Delete, Shift+Enter on the list), print runs the print procedure with 5,
// select (a window opened with request 4) ends the window with 1 and the
// chosen row's fields in the buffers. A right click offers them in a popup.
// Change, delete, view, print and select are enabled only while the list
// has rows. The keys, the popup and the double click reach a hidden button
// as long as it is enabled. A browse given an in-place editor (AddEditInPlace) and no ask
// procedure edits the selected row in place on its change action.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/filemanager.h"
#include "classlib/relationmanager.h"
#include "classlib/viewmanager.h"
#include "classlib/windowmanager.h"
#include "runtime/expr.h"
#include "runtime/field.h"
#include "runtime/window.h"

namespace cl {

class BrowseLocator;
class EditInPlaceManager;
class ScrollStep;
class SortHeader;

class BrowseManager : public WindowComponent {
 public:
  // One field copied from the record buffers into each row (and back).
  struct FieldPair {
    rt::Field* field = nullptr;
    bool shown = false;
    rt::ListColumn column;  // shown fields: header, width, picture, alignment
    int cell = -1;          // shown fields: the column number (0-based)
  };

  // One row of the page.
  struct QueueRow {
    std::vector<rt::Value> values;       // one per field pair, in the order added
    std::vector<rt::ListCell> cells;     // one per shown column: its colours (its
                                         // text is the value through the picture)
    FileManager::Position position = 0;  // VIEWPOSITION: the record's position
    bool mark = false;                   // MARK
  };

  // How the page is refilled.
  enum class Fill {
    Top,      // from the first row of the order
    Bottom,   // the last page
    InPlace,  // the same first row, the same selection (after a cancelled form)
    Current   // around the record read last, the selection on its screen row
  };

  // Over a view of the primary table that the browse owns.
  explicit BrowseManager(FileManager& primary);
  // Over a view the procedure owns (one with overrides of its own, and no
  // sort orders yet: the browse's orders are the view's, by number).
  explicit BrowseManager(ViewManager& view);
  ~BrowseManager() override;
  BrowseManager(const BrowseManager&) = delete;
  BrowseManager& operator=(const BrowseManager&) = delete;

  ViewManager& view() const { return *view_; }
  FileManager& primaryFile() const { return view_->primary(); }
  RelationManager* primaryRelation() const { return relation_; }

  // The list control of the window manager's window and the relation
  // manager of the primary table. Select mode when the window's request is
  // 4: the primary's buffer is kept to be given back when nothing is chosen.
  virtual void Init(WindowManager& window, int listControl, RelationManager* primary = nullptr);
  WindowManager& windowManager() const { return *wm_; }
  rt::Window& window() const { return wm_->window(); }
  int listControl() const { return list_; }

  // --- Settings ------------------------------------------------------------
  int selectControl = 0;  // hidden and disabled unless selecting
  int insertControl = 0;
  int changeControl = 0;
  int deleteControl = 0;
  int viewControl = 0;
  int printControl = 0;
  int askProcedure = 0;            // ASKPROCEDURE: the form, run with 1, 2, 3 and 6
  int printProcedure = 0;          // PRINTPROCEDURE: the printout, run with 5
  bool selecting = false;          // select mode (Init sets it from the request)
  bool editViaPopup = true;        // EDITVIAPOPUP: insert, change, delete, view in the popup
  bool actionKeys = true;          // Insert, Delete, Ctrl+Enter, Shift+Enter on the list
  bool selectLoadsRecord = false;  // select: the chosen record is read whole
  bool searchInFiles = true;       // a find's rows found by the files' indexes and SQL
  int pageRows = 0;                // rows of a page; 0: as many as the list shows
  int sheetControl = 0;            // the sheet whose tab chooses the sort order
  // Row stripes by screen position (both -1: the rows keep their colours).
  std::int64_t oddBackground = -1;
  std::int64_t evenBackground = -1;
  // Whenever the list is left without rows, the buffers of its table and
  // joins are cleared and the window shown again, so that controls bound
  // to them show no row's values.
  bool clearWhenEmpty = false;
  void SetUsePopup(bool on) { editViaPopup = on; }
  // PrepareListControl: the action keys and the popup on or off.
  void PrepareListControl(bool keys, bool popup) {
    actionKeys = keys;
    editViaPopup = popup;
  }
  // The in-place editor the procedure made: the change action uses it
  // while no ask procedure is set, and it sees the list's events first.
  void AddEditInPlace(EditInPlaceManager& editor);
  EditInPlaceManager* editInPlace() const { return editInPlace_; }

  // --- Orders, locators, fields ----------------------------------------------
  // A sort order (one per tab) over a key (nullptr: record order) with its
  // thumb step; returns its number. The calls below act on the last added.
  int AddSortOrder(ScrollStep* step, rt::Key* key);
  void AddLocator(BrowseLocator* locator);
  // Only the rows whose key field equals the parent's link field; the list
  // refills from the top when the link's value changes.
  void AddRange(rt::Key& key, rt::Field& parentLink);
  void AddRange(rt::Key& key, rt::Value value);
  int SetFilter(std::string_view text, std::string_view id = "1");
  // An outer join of the view (the joined buffers are cleared before an
  // insert).
  void AddJoin(FileManager& joined, rt::Key& key, rt::Field& link);
  // A shown column, in column order; then the hidden fields.
  void AddField(rt::Field& field, rt::ListColumn column);
  void AddField(rt::Field& field);
  const std::vector<FieldPair>& fields() const { return fields_; }
  int sortCount() const { return static_cast<int>(orders_.size()); }
  // The tab's order: the view manager's current one (the browse's orders
  // are the view's, by number).
  int currentSort() const { return view_->currentSort(); }
  rt::Key* sortKey() const;
  BrowseLocator* locator() const;
  ScrollStep* step() const;

  // --- The row queue ---------------------------------------------------------
  const std::vector<QueueRow>& queue() const { return rows_; }
  int Records() const { return static_cast<int>(rows_.size()); }
  // 1-based; 0 when the list is empty.
  int selected() const { return selected_; }
  QueueRow& row(int n) { return rows_[static_cast<std::size_t>(n - 1)]; }
  // A row's value of a field pair (a shown or hidden field).
  rt::Value valueOf(int n, const rt::Field& field) const;
  // The row being filled (in SetQueueRecord and its overrides).
  QueueRow& queueRecord() { return fill_; }
  // The page's row count.
  int pageSize() const;
  // Whether the list has shown its first page.
  bool filled() const { return filled_; }

  // --- Operations the procedures override ------------------------------------
  // Opens the view (once); overrides dress the buttons after it.
  virtual int Open();
  // Copies the record buffers into queueRecord(): every field pair's value,
  // default colours (-1); while searching it copies nothing. An override
  // that works out values of the row before this must say so in
  // RowsComputed().
  virtual void SetQueueRecord();
  // Whether SetQueueRecord() works out values of the row (a search then
  // reads every field).
  virtual bool RowsComputed() const { return false; }
  // Refills the page and shows it.
  virtual void ResetQueue(Fill mode);
  // Applies the order of the chosen tab (force: also when it is the same);
  // 1 when the order changed.
  virtual int ResetSort(bool force);
  // Called before every full refill (opening, another order or range, the
  // return from a form): overrides compute their totals here.
  virtual void ResetFromView() {}
  // Refills around the record read last (a found record), keeping the
  // selection on its screen row, and selects it.
  virtual void ResetFromCurrent();
  // Refreshes after the form: a deleted row leaves, a changed row is shown
  // where its order puts it (it leaves when the filter no longer takes it),
  // a new row is located and selected, a cancelled form rereads the rows in
  // place; then the buttons and the focus.
  virtual void ResetAfterAsk(int request, int response);
  // The keys alerted on the list: the action keys, the popup, the locator.
  // LevelNotify when taken.
  virtual int TakeKey();
  // Runs the ask procedure with a request: an insert primes a new record
  // (not called when that fails), the others read the selected record
  // again; the form is called again while it leaves NavigationRequest set.
  virtual int AskRecord(int request);
  // Reads the selected row's record again by its position (after copying
  // the row's fields into the buffers); a record gone meanwhile is reported
  // and the list refreshed (LevelNotify).
  virtual int FetchSelectedRecord();
  // Copies the selected row's fields into their buffers.
  virtual void UpdateBuffer();
  // Enables the buttons by "the list has rows"; the select button is the
  // default one while it is enabled.
  virtual void UpdateWindow();
  // Selects the row of the current record and tells the window.
  virtual void PostNewSelection();
  // Reads the view in a totals walk (after view().Restart()): 0 a record,
  // 5 the end, 3 a reported read error.
  virtual int Next();
  // The select button: the buffer as it was at the start plus the chosen
  // row's fields; the window ends with 1.
  virtual void TakeSelect();
  // The print button: the record read again, the print procedure with 5,
  // the row copied back into the buffers.
  virtual void Print();

  // --- Moving ----------------------------------------------------------------
  void ScrollRow(int delta);   // one row down (+1) or up (-1) at the page's edge
  void ScrollPage(int delta);  // a page down or up
  void ScrollEnd(bool bottom);
  // To the first row whose field (the locator's, else the order key's) is
  // not less than the value (not greater in a descending header sort);
  // past the end: the last row. LevelNotify when the list is empty.
  int Locate(std::string_view value);
  // The thumb at a position (0..100) of the current order's step.
  void ScrollThumb(int percent);
  // Selects a row of the page (1-based).
  void SelectRow(int n);

  // --- Header sort ------------------------------------------------------------
  // The list's sort has one owner, the view manager: the tab's order
  // (currentSort()) and a heading's over it (headingField()), which the
  // browse sets there and the sort header shows and keeps.
  //
  // A temporary order by one field of the primary or a joined table
  // ("car:importe", "-car:importe" descending), within the filter and
  // range; empty clears it. LevelNotify, and nothing changed (the order,
  // the rows), when the field is not one the view can order by.
  int ApplyHeaderSort(std::string_view orderText);
  // A column worked out per row as the sum of fields of the primary (a
  // row's total) sorts from its heading by that sum.
  void AddSumOrder(rt::Field& column, std::vector<const rt::Field*> addends);
  // The current order's locator searches the sorted column.
  void SetLocatorFromSort();
  // Back to the tab's order and its locator.
  void RestoreSortState();
  bool headerSorted() const { return view_->headingField() != nullptr; }
  // The heading's field (nullptr: the tab's order) and its direction.
  rt::Field* headingField() const { return view_->headingField(); }
  bool headingDescending() const { return view_->headingDescending(); }
  // The sort header over the list (SortHeader::Init sets it): cleared when
  // the tab's order changes.
  void SetSortHeader(SortHeader* header) { sortHeader_ = header; }
  SortHeader* sortHeader() const { return sortHeader_; }
  // The field of a shown column (0-based), nullptr when none.
  rt::Field* columnField(int column) const;

  // --- Searching (the lists' find) ---------------------------------------------
  // The names a search expression may use: the view's records and names,
  // each shown field with its column's picture (MATCH compares a number or
  // a date in the text its column shows).
  rt::Bindings SearchBindings() const;
  // The search starts at the first row of the order...
  int SearchFromTop();
  // ... or after the selected row, read again (LevelNotify when the list is
  // empty or the record is gone).
  int SearchFromSelected();
  // Until SearchDone(), the search reads only the fields `e` reads (when it
  // reads nothing but fields), and only the rows `e` accepts (found in the
  // files where they can answer it, with searchInFiles); the other buffers
  // keep what they held.
  void SearchReads(const rt::Expression& e);
  void SearchDone();
  // The next record of the view into the buffers: 0, 5 at the end, 3 after
  // a reported read error (the window then ends, unless another program
  // held the file: then only the search does).
  int SearchNext();
  // The find: the first row the expression accepts from the top or after
  // the selected row, the list refilled around it and it selected
  // (LevelBenign); LevelNotify when none is left (the buffers then hold the
  // last row searched); LevelFatal after a reported read error.
  int Search(const rt::Expression& e, bool fromSelected);

  // --- Window component --------------------------------------------------------
  int TakeEvent(const rt::Event& e) override;
  bool ResetRequired() override;
  void Reset(bool force) override;
  void Update() override { UpdateBuffer(); }
  void SetAlerts() override;
  void Kill() override;

 protected:
  // Runs an action button when it is attached and enabled, also while it is
  // hidden: a list that hides its buttons still reaches them by a double
  // click, its keys and its popup.
  bool press(int control);
  // The page shown: stripes, texts, the selection, the buttons.
  void showQueue();

 private:
  friend class EditInPlaceManager;
  struct SortOrder {
    rt::Key* key = nullptr;
    ScrollStep* step = nullptr;
    BrowseLocator* locator = nullptr;
    rt::Key* rangeKey = nullptr;
    rt::Field* rangeLink = nullptr;
    bool hasRangeValue = false;
    rt::Value rangeValue;
  };
  std::vector<std::pair<rt::Field*, std::vector<const rt::Field*>>> sumOrders_;
  const std::vector<const rt::Field*>* addendsOf(const rt::Field* column) const;

  SortOrder& order() { return orders_[static_cast<std::size_t>(currentSort() - 1)]; }
  const SortOrder& order() const { return orders_[static_cast<std::size_t>(currentSort() - 1)]; }
  void install();
  void restartView();
  // Reads one row of the view into `out` (0 read; 5 end; 6 the anchor is
  // gone; 3 a reported error).
  int readRow(bool forward, std::vector<QueueRow>& out);
  bool fillTop();
  bool fillBottom();
  // The page around the record at pos, that record on screen row `screenRow`
  // (or as near as the rows allow). False when the record is gone.
  bool fillAround(FileManager::Position pos, int screenRow);
  // The page near the row at `index` (0-based): that row's record, else the
  // rows after it, else those before, else the top.
  void refillNear(int index, int screenRow, bool skipIndex);
  void afterFill();
  void firstFill();
  int locateByKey(const rt::Key& key, const rt::Value& value);
  // The first row of the header's order at or past the value, read from
  // there (LevelNotify when the view cannot seek so).
  int locateBySeek(const rt::Value& value);
  int locateByScan(rt::Field& field, bool descending, const rt::Value& value);
  rt::Value rangeLinkValue() const;
  void popup();
  void fatal();

  std::unique_ptr<ViewManager> ownedView_;
  ViewManager* view_ = nullptr;
  WindowManager* wm_ = nullptr;
  RelationManager* relation_ = nullptr;
  int list_ = 0;

  std::vector<SortOrder> orders_;
  SortHeader* sortHeader_ = nullptr;
  std::vector<FieldPair> fields_;
  int shownColumns_ = 0;
  std::vector<rt::Record*> joined_;

  std::vector<QueueRow> rows_;
  QueueRow fill_;
  bool searching_ = false;
  int selected_ = 0;
  int pageRows_ = 0;  // the page size in use
  bool filled_ = false;
  bool columnsSet_ = false;
  bool failed_ = false;  // a fatal read ended the window
  rt::Value lastRange_;
  bool rangeTaken_ = false;

  FileManager::Snapshot startBuffer_;  // select mode: the buffer as the caller left it
  bool chosen_ = false;
  FileManager::Position insertPosition_ = 0;
  std::vector<QueueRow> searchRow_;
  EditInPlaceManager* editInPlace_ = nullptr;
  bool pending_ = false;  // the search's first record is already read
};

}  // namespace cl
