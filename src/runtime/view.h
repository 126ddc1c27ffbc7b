#pragma once
// Views: a primary table read in an order, with outer joins by key, an
// optional projection, a filter expression and a range.
//
// Reading is keyset-paged on (order columns, rowid): one page query fetches
// pageSize() rows of the primary table (range conditions in SQL, and the
// filter's comparisons of a read number field with a number that the whole
// filter requires), and each row is then loaded into the primary's buffer,
// its joins fetched (a missing joined record leaves that record's buffer
// cleared) and the filter tested in C++; rows the filter refuses are
// skipped. No statement stays open between pages, and the table is never
// loaded whole.
//
//   rt::View v(cargas);
//   v.addJoin(unidades, *UNI.KeyCodigo, CAR.UNIDAD);
//   v.setOrder(*CAR.KeyUnidad);
//   v.appendOrder(CAR.FECHA, true);
//   if (!v.setFilter("CAR:IMPORTE > 100")) report(v.status());
//   for (v.restart(); v.next();) ...

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/decimal.h"
#include "runtime/expr.h"
#include "runtime/field.h"
#include "runtime/tablefile.h"
#include "runtime/value.h"

namespace rt {

namespace detail {
struct Cell;
struct Row;
class SqlFile;
}  // namespace detail

class View {
 public:
  explicit View(TableFile& primary);
  ~View();
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  TableFile& primary() const { return primary_; }

  // Outer join: for each primary row, `joined` is fetched through `key`
  // with the key's field taken from `link` (a field of the primary or of an
  // earlier join). Joins are fetched in the order they were added.
  void addJoin(TableFile& joined, const Key& key, const Field& link);

  // Only these fields of the primary are read (the others keep what they
  // held); empty reads every field. Order and range fields need not be in
  // it.
  void setProjection(std::vector<const Field*> fields);

  // Until widen(), reads load only these fields of the primary and joined
  // records, with those the view itself needs (its filter's, the joins'
  // links); a join none of whose fields is named is not looked up and its
  // buffer keeps what it held. The reading goes on from where it stands.
  // False, nothing changed, when the filter reads a value that is not a
  // field, or a field named or read is of none of the view's records (it
  // may be worked out from the row's other fields).
  bool narrow(std::vector<const Field*> fields);
  void widen();

  // Names a filter may use besides the fields of the primary and joined
  // records (a procedure's variables, `hoy`). Bind before setFilter().
  Bindings& bindings() { return extra_; }
  // Compiles the filter against the records and the bindings. An empty or
  // all-blank text removes it. A malformed text is refused: false, status()
  // carries the evaluator's message, and until another filter is set the
  // view reads no rows (it never reads "all" for a bad filter).
  bool setFilter(std::string_view text);
  const std::string& filter() const { return filterText_; }

  // A find: until clearSearch(), reads pass only the rows `e` (compiled
  // against the view's records) accepts, besides the filter, in the view's
  // order. Where `e` requires a wildcard match of a text of the primary or
  // of a joined record found through a unique key from a field of the
  // primary, the rows that cannot match are left out where the data is:
  // in SQL, through an index of the text or of the link, or listed by
  // their record numbers; the rows read are those of the reading without
  // it. The reading goes on from where it stands.
  void setSearch(const Expression& e);
  void clearSearch();
  // Whether the files answer the search set (once a read planned it).
  bool searchInFiles() const;

  // Order: a key (its order; an optional key leaves out its blank records),
  // or a field, ascending or descending; appendOrder() adds the next order
  // field. Text fields order without regard to case (as keys do).
  // With no order the view reads in record order.
  //
  // The first order fields may be of joined records (a missing joined
  // record orders as its cleared buffer): the rows the range and the SQL
  // conditions pass are then listed once in the primary's order parts and
  // put in the joined values' order in memory (a stable sort: ties stay in
  // the primary's order), and read page by page from that list, which is
  // made again when a file it reads changes.
  //
  // Where the order is led by one joined field, its joined record found
  // through a unique key from a field of the primary that an index of the
  // primary holds, the joined records are ranked instead (in memory, or
  // through an index of the field when there are many) and each group of
  // equal values reads its rows through that index: no page reads the
  // whole table. setIndexWalk(false) lists such rows whole too.
  void setIndexWalk(bool on);
  void setOrder(const Key& key, bool descending = false);
  void setOrder(const Field& field, bool descending = false);
  void appendOrder(const Field& field, bool descending = false);
  // The order of a sum of the primary's numbers of one scale (a row's
  // total), as the first part: a view that cannot add them fails to read.
  void setOrderBySum(std::vector<const Field*> fields, bool descending = false);
  // Whether the field may be ordered by: one of the primary or of a join.
  bool canOrderBy(const Field& field) const;
  // An order text: fields (of the primary) separated by commas, each with an
  // optional leading '+' or '-' ("car:unidad,-car:fecha"). False (order
  // unchanged) when a name is not a field of the primary.
  bool setOrder(std::string_view text);
  void clearOrder();

  // Range by value: only rows whose key field equals the value.
  void setRangeValue(const Key& key, const Value& value);
  // Range by relation: only rows whose key field equals the parent's link
  // field. The link's value is taken at restart(), and again whenever it
  // changes (next() and previous() then start over within the new range).
  void setRangeRelation(const Key& childKey, const Field& parentLink);
  void clearRange();

  // Starts over: next() reads the first row, previous() the last.
  void restart();
  // Positions on the primary's record at pos: next() and previous() both
  // read that record first (when it is in the view), then go on past it.
  void resetTo(Position pos);
  // Positions before the first row whose first order part is not less than
  // the value (not greater when that part descends): next() reads it,
  // previous() the row before it. False, nothing changed, when the view
  // cannot so (an order led by a sum, or by a joined field it lists whole).
  bool seek(const Value& value);
  // Read the next / previous row into the buffers; false at the end
  // (EndOfFile), on a read error, or while a refused filter is installed.
  bool next();
  bool previous();
  // The primary's position of the row read last.
  Position position() const { return position_; }

  // The sums of number fields of the primary over every row the view reads
  // (its range and filter), worked out by SQLite in one statement. False,
  // the sums untouched, when the view cannot: a filter of other terms than
  // comparisons of the read fields of the primary with literals, a field
  // that is not a stored number, a sum past SQLite's integers, a search
  // under way that the files answer; the caller then reads the rows. A statement SQLite refused or
  // could not finish (a file another program holds, that sum) leaves its status().
  bool sum(const std::vector<const Field*>& fields, std::vector<Decimal>& sums);
  // The same sums by the value of a key of the primary (its key text for a
  // text field: values that differ only as the key ignores are one group),
  // in one statement; `each` gets each group's value and sums once all are
  // read. Groups are read by a scan of the table unless the view reads
  // through an index (a range's, or a pass's bounds). False, nothing
  // handed, as sum().
  bool sumsBy(const Key& by, const std::vector<const Field*>& fields,
              const std::function<void(const std::string& key, std::vector<Decimal>& sums)>& each);

  void setPageSize(int rows);
  int pageSize() const { return pageSize_; }

  // For a pass that reads the view from one end to the other (a report, an
  // export): when the filter bounds a field that a key of the primary is
  // over, only the rows within the bounds are read, through that key's
  // index, and put in the view's order once for the pass (their record
  // numbers are kept, the rows themselves are read page by page, and listed
  // again from the row read last when the file changes). The rows and their
  // order are those of the reading without it. A pass within a range read
  // through an index over its key and a bounded field is ordered once
  // likewise.
  void setPassReading(bool on);
  bool passReading() const { return passReading_; }
  // Primary rows the page queries read from the table so far, those the
  // SQL conditions passed over included (tests check paging).
  long long rowsFetched() const { return rowsFetched_; }

  const FileStatus& status() const { return status_; }

 private:
  struct Join {
    TableFile* file;
    const Key* key;
    const Field* link;
  };
  struct OrderPart {
    const Field* field;
    const Key* key;  // set when ordering by a key
    bool descending;
    std::vector<const Field*> sum = {};  // set when ordering by their sum
  };
  struct State;

  void invalidate();
  // The SQL of the current settings (again when the file's schema moved).
  bool build();
  // A relation's range follows its link's value.
  void followRange();
  bool read(bool forward);
  bool sumRows(const std::vector<const Field*>& fields, const Key* by,
               const std::function<void(const std::string&, std::vector<Decimal>&)>& each);
  // The rows of a page of the pass's ordered record numbers, listed again
  // from the row read last when the file changed (`version`: SQLite's count
  // of other programs' changes, read in the page's read transaction);
  // SQLite's code.
  int readListed(bool forward, std::size_t limit, bool& full, long long version);
  // The order values of the record resetTo() named (once).
  bool readAnchor();
  // One page query of the current anchor (its values, range, pushed and
  // extra parameters bound), its rows added to the page; SQLite's code.
  int runPage(const std::string& sql, std::size_t limit, bool& full);
  // An order led by one joined field through indexes (State::Walk):
  // whether the order, the join and the files' keys allow it; the joined
  // file's queries; the link values no record has; the group of a link
  // value; and a page of rows.
  // A search's plan (State::Search): what the files answer of it, for a
  // joined record's text, and once its budget ran out; a list of record
  // numbers.
  bool planSearch();
  bool planJoined(const FieldMatch& match, int& rc);
  bool planListed();
  void listRows(const std::vector<std::int64_t>& ids);
  bool setUpWalk();
  bool walkJoined(detail::SqlFile& joined);
  int walkList(long long joinedVersion);
  int walkOrphans(long long version, long long joinedVersion);
  int walkGroupOf(const detail::Cell& link, detail::Cell& group);
  int readWalk(bool forward, std::size_t limit, bool& full, long long version);
  // An order led by joined fields: the record numbers from the anchor on,
  // from the list in that order (made again when a file it reads changed).
  bool listSorted(bool forward, long long version);
  bool makeSorted(long long version);
  // Looks up the joined records of the page's rows.
  bool readJoins();
  // Whether reads fill join ji (all are while not narrowed).
  bool joinRead(std::size_t ji) const { return !narrowed_ || joinFields_[ji].size() > 0; }
  // Whether this program wrote a joined file since its records were read.
  bool joinedWritten() const;
  // Puts a joined record (nullptr: none) in join ji's buffer.
  void putJoined(std::size_t ji, const detail::Row* row);
  bool fail(FileError code, FileCause why = FileCause::None);
  bool failWith(FileStatus s);

  TableFile& primary_;
  std::vector<Join> joins_;
  std::vector<const Field*> projection_;
  // While narrowed: the projection to go back to, and the fields read of
  // each join's record.
  bool narrowed_ = false;
  std::vector<const Field*> wideProjection_;
  std::vector<std::vector<int>> joinFields_;
  Bindings extra_;
  std::string filterText_;
  Expression filter_;
  bool filterRefused_ = false;
  FileStatus filterError_;
  std::vector<OrderPart> order_;
  const Key* rangeKey_ = nullptr;
  Value rangeValue_;
  const Field* rangeLink_ = nullptr;
  int pageSize_ = 64;
  bool passReading_ = false;
  bool indexWalk_ = true;
  long long rowsFetched_ = 0;
  Position position_ = 0;
  FileStatus status_;
  std::unique_ptr<State> state_;
};

}  // namespace rt
