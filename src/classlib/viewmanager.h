#pragma once
// The view manager: a primary table read through the runtime's view in one
// of several sort orders, each with its own filter and range, and a
// heading's order over the current one.
//
//   cl::ViewManager v(cl::access(cargas));
//   v.AddSortOrder(&CAR.KeyUnidad);
//   v.AppendOrder("car:fecha");
//   v.SetFilter("CAR:IMPORTE > 100");
//   v.SetHeadingOrder(CAR.IMPORTE, true);  // a list's heading, over the key
//   v.Open();
//   for (v.Restart(); v.Next() == cl::LevelBenign;) ...

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "classlib/filemanager.h"
#include "runtime/expr.h"
#include "runtime/view.h"

namespace cl {

class ViewManager {
 public:
  explicit ViewManager(FileManager& primary);
  virtual ~ViewManager();
  ViewManager(const ViewManager&) = delete;
  ViewManager& operator=(const ViewManager&) = delete;

  FileManager& primary() const { return primary_; }
  // The runtime's view; nullptr until Open.
  rt::View* view() const { return view_.get(); }
  // Names filters may use besides the records' fields (a procedure's
  // variables, `hoy`); bind before SetFilter.
  rt::Bindings& bindings() { return bindings_; }

  // Outer join (before Open): `joined` read through `key` from `link`.
  void AddJoin(FileManager& joined, rt::Key& key, rt::Field& link);

  // The view is read from one end to the other in one pass (a report, an
  // export): rows within the bounds the filter puts on a keyed field are
  // read through that key (rt::View::setPassReading).
  void SetPassReading(bool on);

  // Opens the view over the primary (and joined) tables, which the
  // procedure has opened, and applies the current order. Close releases it.
  virtual int Open();
  virtual void Close();
  bool isOpen() const { return view_ != nullptr; }

  // Sort orders: AddSortOrder adds one (a key, or record order for
  // nullptr) and makes it current; the calls below act on the current one.
  int AddSortOrder(rt::Key* key = nullptr);
  // Makes order n (1-based) current; 0 when there is no such order.
  int SetSort(int n);
  int currentSort() const { return current_ + 1; }
  int sortCount() const { return static_cast<int>(orders_.size()); }
  // Further order fields of the primary: "car:fecha", "-car:fecha,+car:folio".
  // False when a name is not a field of the primary.
  bool AppendOrder(std::string_view fields);
  // Only the records whose key field equals the parent's link field (read
  // at each restart; a new value refills the range).
  void AddRangeRelation(rt::Key& childKey, rt::Field& parentLink);
  // Only the records whose key field equals the field's current value.
  void AddRangeValue(rt::Key& key, const rt::ValueSource& value);
  void AddRangeValue(rt::Key& key, rt::Value value);
  void ClearRange();

  // The filter of the current order (id names one of several filters that
  // are all applied). A text that is empty or all blanks removes it. A text
  // the view refuses gives the view error, and the view reads nothing until
  // another filter is set. 0, or LevelNotify after the message.
  int SetFilter(std::string_view text, std::string_view id = "1");
  // The current order's filters joined by " AND ".
  std::string filterText() const;

  // A heading's order: the rows read by one field, the current order's
  // key field and fields after it (ties of a heading's column are in the
  // list's order; the rows stay those the current order reads). A field
  // of the primary or of a joined table, or, given addends, a column worked
  // out per row as their sum. False, and nothing changed, where the view
  // cannot order by it (a field of neither, a memo, a blob). It holds until
  // it is cleared, whatever the current order.
  bool SetHeadingOrder(rt::Field& field, bool descending,
                       std::vector<const rt::Field*> addends = {});
  void ClearHeadingOrder();
  // The field of the heading's order (nullptr: none) and its direction.
  rt::Field* headingField() const { return heading_.field; }
  bool headingDescending() const { return heading_.descending; }
  // Whether the view can order by the field (asked of the view once it is
  // open; before, of the primary and the joined tables it will read).
  bool CanOrderBy(const rt::Field& field) const;

  // Installs the current order, its filter and its range in the view.
  // Overrides set their filter first, then call this.
  virtual int ApplyOrder();
  virtual int ApplyFilter();
  // Installs the current order (and the heading's over it) where the view
  // reads in another; the range and the filter stay as they are.
  void InstallOrder();

  // Starts over (installing the current order when another is in the
  // view): Next reads the first record, Previous the last.
  int Restart();
  int Next();  // 0 read; 5 end; 3 after a reported read error
  int Previous();
  // Positions on a record (Next reads it first).
  int Reset(FileManager::Position pos);
  FileManager::Position position() const;

 private:
  struct Range {
    rt::Key* key = nullptr;
    rt::Field* parentLink = nullptr;
    const rt::ValueSource* source = nullptr;
    rt::Value value;
  };
  struct Order {
    rt::Key* key = nullptr;
    std::vector<std::pair<rt::Field*, bool>> appended;  // field, descending
    std::map<std::string, std::string> filters;         // by id
    Range range;
  };
  struct Join {
    FileManager* file;
    rt::Key* key;
    rt::Field* link;
  };

  struct Heading {
    rt::Field* field = nullptr;
    bool descending = false;
    std::vector<const rt::Field*> addends;  // a column summed
  };

  Order& order() { return orders_[current_]; }
  const Order& order() const { return orders_[current_]; }
  // The current order in the view, the heading's before it.
  void installOrder();
  int installFilter(bool report);
  void installRange();
  int read(bool forward);

  FileManager& primary_;
  std::vector<Join> joins_;
  std::vector<Order> orders_;
  int current_ = 0;
  int sortsAdded_ = 0;
  int installedSort_ = -1;  // the order the view reads in
  Heading heading_;
  bool headingInstalled_ = false;  // the view reads in the heading's order as set
  rt::Bindings bindings_;
  std::unique_ptr<rt::View> view_;
  std::string installed_;   // filter text in the view
  std::string refused_;     // a filter text already reported as refused
  bool filterBad_ = false;  // the view holds a refused filter
  bool passReading_ = false;
};

}  // namespace cl
