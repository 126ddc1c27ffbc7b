#include "runtime/view.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "runtime/sqlitefile.h"
#include "runtime/text.h"

namespace rt {

using detail::Cell;
using detail::Column;
using detail::KeyInfo;
using detail::Row;
using detail::SqlFile;
using detail::StmtScope;

struct View::State {
  // SQL for the current settings, built for one schema (a transaction
  // attaches files under other names).
  bool built = false;
  const SqlFile* file = nullptr;  // the open file it was built for
  std::string schema;
  std::vector<int> fields;  // primary fields read, by index
  std::size_t orderCount = 0;
  std::string select;              // "SELECT rowid, ..., order values FROM t"
  std::string from;                // " FROM t [INDEXED BY i]"
  std::vector<std::string> where;  // the terms every page query has
  // The page queries, [forward]: from the start, at the anchor's order
  // values past (or from) its record number, beyond its order values, and
  // from a value of the first order part on (seek()).
  struct Pages {
    std::string start[2], eq[2], eqAt[2], beyond[2], from[2];
    // Past the anchor (from it) in one query: for rows listed by their
    // record numbers, which each query reads again.
    std::string past[2], pastAt[2];
  };
  Pages pages;
  std::string positionSql;
  // The parameters of the page queries and of the statements made of the
  // same terms (the lists of record numbers, the sorted list, the sums),
  // numbered once for them all: build() writes them by these numbers and
  // bind() binds them so (see there).
  struct Params {
    std::size_t values = 0;   // the order's parts
    std::size_t numbers = 0;  // the filter's numbers tested in SQL
    // The anchor's order values, its record number, the range's value, the
    // page's limit, the filter's numbers, then the texts (`extra`).
    std::size_t value(std::size_t j) const { return j + 1; }
    std::size_t rowid() const { return values + 1; }
    std::size_t range() const { return values + 2; }
    std::size_t limit() const { return values + 3; }
    std::size_t number(std::size_t k) const { return values + 4 + k; }
    std::size_t text(std::size_t k) const { return values + 4 + numbers + k; }
  };
  Params params;
  // The texts, in their order among the parameters: a walk's group, a
  // search's text, then the filter's texts that a search's SQL tests.
  static constexpr std::size_t kGroupText = 0, kSearchText = 1, kFilterTexts = 2;
  std::vector<std::string> extra;
  // What a statement of the layout binds besides the range's value and the
  // filter's numbers, which every one binds.
  struct Binding {
    bool anchor = false;                              // the anchor's values, record number
    const std::size_t* limit = nullptr;               // the page's limit
    const std::vector<std::string>* texts = nullptr;  // from the text numbered firstText on
    std::size_t firstText = 0;
    bool copyTexts = false;  // texts that do not outlive the statement's run
  };
  // Binds them. A parameter the statement names that the binding does not
  // give is an error (SQLITE_RANGE): one out of step never reads as a blank
  // and selects other rows.
  int bind(sqlite3_stmt* st, const Binding& b) const;
  FileStatus buildError;
  // The filter's comparisons of the primary's numbers, tested in the page
  // queries too (parameters after the limit's).
  std::vector<std::int64_t> pushed;

  bool hasRange = false;
  Cell range;

  // Start: from the first row; After: past the row read last; At: from a
  // position on; Value: from a value of the first order part on (seek());
  // Error: the position could not be read.
  enum class Anchor { Start, After, At, Value, Error };
  Anchor anchor = Anchor::Start;
  std::vector<Cell> value;
  Position rowid = 0;
  bool needPosition = false;  // At: the order values are still to be read
  FileStatus anchorError;

  // The primary's fields read, with their loaders (for the open file).
  std::vector<detail::Loader> loaders;

  // The joined records read, by the key text of their link, kept from page
  // to page and pass to pass while neither this program (the file's serial)
  // nor another (SQLite's data version) wrote the joined file; looked up
  // for the rows of a page when the page is read.
  struct JoinCache {
    const SqlFile* file = nullptr;
    std::uint64_t serial = 0;
    long long version = -1;
    std::unordered_map<std::string, Row> found;
    std::unordered_set<std::string> missing;
    std::vector<detail::Loader> loaders;  // the joined record's fields
    void drop() {
      found.clear();
      missing.clear();
      version = -1;
    }
  };
  static constexpr std::size_t kJoinCacheSize = 1024;
  std::vector<JoinCache> joinCache;
  // For each row of the page and each join: the joined record found, or
  // nullptr (its buffer cleared).
  std::vector<const Row*> joined;

  std::vector<Row> rows;
  std::size_t count = 0;
  std::size_t next = 0;
  bool forward = true;
  bool pageValid = false;
  bool endReached = false;
  std::uint64_t serial = 0;

  // A pass reading through the index of a bounded field: the SQL that
  // lists the record numbers in the view's order ([from the start, after
  // the row read last, from a position on][forward]), the SQL that reads
  // listed rows, and the list, valid while the page reads go on from where
  // it was made and the file is as it was then.
  bool listed = false;
  std::string list[3][2];
  std::string fetch;
  static constexpr std::size_t kFetch = 64;  // record numbers per read
  std::vector<std::int64_t> ids;
  std::size_t idsNext = 0;
  bool idsValid = false;
  bool idsForward = true;
  std::uint64_t idsSerial = 0;
  long long idsVersion = 0;

  // An order led by fields of joined records: those parts (join, field),
  // the joins the order reads (a part's, and those its links come
  // through), per join the column of its link in `sortSql` (-1: the link
  // is in an earlier join's record), and the SQL that lists the rows in
  // the primary's order parts.
  struct JoinPart {
    std::size_t join;
    int field;
    bool descending;
  };
  std::vector<JoinPart> joinParts;
  std::vector<bool> sortJoins;
  std::vector<int> sortLink;
  std::string sortSql, sortWhat;
  // The list in the whole order, valid for its SQL and the values bound to
  // it while no file it read was written (this program's serials, other
  // programs' data versions).
  struct Sorted {
    bool valid = false;
    std::string sql;
    bool hasRange = false;
    Cell range;
    std::vector<std::int64_t> pushed;
    std::uint64_t serial = 0;
    long long version = 0;
    std::vector<const SqlFile*> files;
    std::vector<std::uint64_t> serials;
    std::vector<long long> versions;
    std::vector<std::int64_t> ids;
    std::vector<std::pair<std::int64_t, std::size_t>> at;  // (record number, place), sorted
    // The place of a record number; npos when it is not listed.
    std::size_t find(std::int64_t id) const {
      auto it = std::lower_bound(at.begin(), at.end(), std::make_pair(id, std::size_t{0}));
      return it != at.end() && it->first == id ? it->second : std::string::npos;
    }
  } sorted;
  std::size_t sortedLast = 0;  // the place of the row read last

  // An order led by one field of a joined record that an index of the
  // joined file orders, whose join's unique key the primary reaches
  // through an index of the link: the joined records are read in that
  // index's order, one group of equal values at a time, and each group's
  // rows through the link's index, in the order's other parts (rows whose
  // link finds no record order as the cleared field's value). A row's group
  // value follows its other order values in Row::order.
  struct Walk {
    bool on = false;
    std::size_t join = 0;
    int field = -1;                 // the joined order field
    const Key* fieldKey = nullptr;  // the joined key whose index orders it
    bool descending = false;
    std::string linkColumn;   // the primary's index column of the link
    std::string distinct[2];  // the primary's first link value, the one after ?1
    // A group's rows: the page queries with the group's link values (a
    // JSON array, the first extra parameter) through the link's index, and
    // with its one link value.
    Pages pages, one;
    // The joined file's queries, for the file they were made for.
    const SqlFile* joined = nullptr;
    std::string joinedSchema;
    bool partial = false;               // the order field's index leaves out blank values
    std::string first[2];               // [descending]
    std::string next[2][2];             // [descending][inclusive]: the next value after ?1
    std::string members, blankMembers;  // the link values of the records of value ?1
    std::string valueOf;                // the order value of the record of link value ?1
    std::string keys;                   // every link value a record has
    Cell blank;                         // what a missing record orders as
    std::string list;  // each record the join finds: its link value and order field
  } walk;
  bool walkRefused = false;  // the joined file too large to list, its field unindexed
  // The joined records of a walk in the order of their field's values (as
  // a full listing ranks them: key texts, numbers), with their link values,
  // for the joined file as it was when read; none when there were more
  // than kMostJoined.
  struct JoinedOrder {
    bool valid = false;
    bool tooMany = false;
    std::string sql;
    const SqlFile* file = nullptr;
    std::uint64_t serial = 0;
    long long version = 0;
    std::vector<std::pair<Cell, Cell>> entries;  // (value, link value), by value
    std::vector<std::uint32_t> byLink;           // the entries by link value
  } joinedOrder;
  // A find's expression the reads pass rows through (setSearch()), and what
  // the files answer of it: a match of a text of the primary tested in SQL
  // (first within a budget of rows when an index of it can list the rows
  // that match), the record numbers of the rows that match (through an
  // index), the link values of the joined records that match, or no row.
  struct Search {
    enum class Plan { Undecided, Rows, Nothing, Budgeted, Scan, Joined, Listed };
    bool on = false;
    Expression expr;
    Plan plan = Plan::Undecided;
    std::string column;    // Budgeted, Scan: the text's column; Joined: the link's
    int keyIndex = -1;     // Budgeted: the key whose index holds the text's key text
    std::string pattern;   // as the find wrote it
    std::size_t page = 1;  // the rows a page query reads (more while rows are refused)
    long long budget = 0;  // Budgeted: the rows it tests before the index is read
    bool sql() const {
      return plan == Plan::Budgeted || plan == Plan::Scan || plan == Plan::Joined ||
             plan == Plan::Listed;
    }
  } search;
  // The link values of the primary that no record of a walk's joined file
  // has, for the files as they were when read (kept from order to order).
  struct Orphans {
    bool valid = false;
    std::string sql;  // the primary's query of its link values
    const SqlFile* file = nullptr;
    const SqlFile* joined = nullptr;
    std::string keys;  // the joined file's query of its link values
    std::uint64_t serial = 0, joinedSerial = 0;
    long long version = 0, joinedVersion = 0;
    std::vector<Cell> values;
  } orphans;

  void dropPage() {
    pageDone();
    idsValid = false;
  }
  // The page was read to its end: the next one goes on after it.
  void pageDone() {
    pageValid = false;
    count = next = 0;
    endReached = false;
  }
};

int View::State::bind(sqlite3_stmt* st, const Binding& b) const {
  const std::size_t count = static_cast<std::size_t>(sqlite3_bind_parameter_count(st));
  std::vector<bool> bound(count + 1, false);
  // A number the statement has no parameter of is not bound.
  auto at = [&](std::size_t n) {
    if (n > count) return 0;
    bound[n] = true;
    return static_cast<int>(n);
  };
  if (b.anchor) {
    for (std::size_t j = 0; j < value.size() && j < params.values; ++j)
      if (int n = at(params.value(j))) detail::bindCell(st, n, value[j]);
    if (int n = at(params.rowid())) sqlite3_bind_int64(st, n, rowid);
  }
  if (hasRange)
    if (int n = at(params.range())) detail::bindCell(st, n, range);
  if (b.limit)
    if (int n = at(params.limit())) sqlite3_bind_int64(st, n, static_cast<sqlite3_int64>(*b.limit));
  for (std::size_t k = 0; k < pushed.size(); ++k)
    if (int n = at(params.number(k))) sqlite3_bind_int64(st, n, pushed[k]);
  if (b.texts)
    for (std::size_t k = 0; k < b.texts->size(); ++k)
      if (int n = at(params.text(b.firstText + k)))
        sqlite3_bind_text(st, n, (*b.texts)[k].data(), static_cast<int>((*b.texts)[k].size()),
                          b.copyTexts ? SQLITE_TRANSIENT : SQLITE_STATIC);
  for (std::size_t n = 1; n <= count; ++n)
    if (!bound[n] && sqlite3_bind_parameter_name(st, static_cast<int>(n))) return SQLITE_RANGE;
  return SQLITE_OK;
}

View::View(TableFile& primary) : primary_(primary), state_(std::make_unique<State>()) {}
View::~View() = default;

bool View::fail(FileError code, FileCause why) { return failWith(FileStatus(code, why)); }

bool View::failWith(FileStatus s) {
  // Only the code and its cause change: the table of an earlier lock stays.
  s.table = std::move(status_.table);
  status_ = std::move(s);
  return false;
}

void View::invalidate() {
  state_->built = false;
  state_->walkRefused = false;
  restart();
}

void View::addJoin(TableFile& joined, const Key& key, const Field& link) {
  joins_.push_back({&joined, &key, &link});
  if (!filterText_.empty()) setFilter(std::string(filterText_));
}

void View::setProjection(std::vector<const Field*> fields) {
  projection_ = std::move(fields);
  invalidate();
}

bool View::narrow(std::vector<const Field*> fields) {
  if (!filter_.empty() && !filter_.fieldsRead(fields)) return false;
  const Record& rec = primary_.record();
  const std::size_t nj = joins_.size();
  std::vector<std::vector<int>> joined(nj);
  auto add = [](std::vector<int>& to, int i) {
    if (std::find(to.begin(), to.end(), i) == to.end()) to.push_back(i);
  };
  std::vector<const Field*> primary;
  // False for a field of none of the view's records.
  auto need = [&](const Field* f) {
    if (f->owner() == &rec) {
      if (std::find(primary.begin(), primary.end(), f) == primary.end()) primary.push_back(f);
      return true;
    }
    bool found = false;
    for (std::size_t ji = 0; ji < nj; ++ji)
      if (f->owner() == &joins_[ji].file->record()) {
        add(joined[ji], f->index());
        found = true;
      }
    return found;
  };
  // A field of another record may be worked out from this row's fields.
  for (const Field* f : fields)
    if (!need(f)) return false;
  // A join read needs its link: later joins first, so that a link in an
  // earlier join's record makes that join read too.
  for (std::size_t ji = nj; ji-- > 0;)
    if (!joined[ji].empty()) need(joins_[ji].link);
  if (primary.empty()) primary.push_back(rec.fields().front());
  if (!narrowed_) wideProjection_ = projection_;
  narrowed_ = true;
  projection_ = std::move(primary);
  joinFields_ = std::move(joined);
  // The SQL is built again; the reading goes on after the row read last.
  state_->built = false;
  state_->dropPage();
  return true;
}

void View::widen() {
  if (!narrowed_) return;
  narrowed_ = false;
  projection_ = std::move(wideProjection_);
  wideProjection_.clear();
  joinFields_.clear();
  state_->built = false;
  state_->dropPage();
}

bool View::setFilter(std::string_view text) {
  filterText_ = std::string(text);
  filterRefused_ = false;
  filterError_ = FileStatus{};
  filter_ = Expression();
  // The page queries carry the filter's comparisons.
  state_->built = false;
  state_->dropPage();
  if (isEmptyFilter(text)) {
    filterText_.clear();
    status_ = FileStatus{};
    return true;
  }
  Bindings b = extra_;
  b.bindRecord(primary_.record());
  for (const Join& j : joins_) b.bindRecord(j.file->record());
  ExprResult r = Expression::compile(text, b);
  if (!r) {
    filterRefused_ = true;
    filterError_ = FileStatus(FileError::Invalid, FileCause::BadFilter);
    filterError_.detail = r.error().message;
    filterError_.number = static_cast<long long>(r.error().position) + 1;
    return failWith(filterError_);
  }
  filter_ = r.expression();
  status_ = FileStatus{};
  return true;
}

void View::setOrder(const Key& key, bool descending) {
  order_ = {{&key.component(), &key, descending}};
  invalidate();
}

void View::setOrder(const Field& field, bool descending) {
  order_ = {{&field, nullptr, descending}};
  invalidate();
}

void View::appendOrder(const Field& field, bool descending) {
  order_.push_back({&field, nullptr, descending});
  invalidate();
}

void View::setOrderBySum(std::vector<const Field*> fields, bool descending) {
  const Field* first = fields.empty() ? nullptr : fields.front();
  order_ = {{first, nullptr, descending, std::move(fields)}};
  invalidate();
}

bool View::canOrderBy(const Field& field) const {
  if (field.owner() == &primary_.record()) return true;
  for (const Join& j : joins_)
    if (field.owner() == &j.file->record()) return true;
  return false;
}

bool View::setOrder(std::string_view text) {
  std::vector<OrderPart> parts;
  Record& rec = primary_.record();
  std::size_t pos = 0;
  while (pos <= text.size()) {
    std::size_t end = text.find(',', pos);
    std::string_view item = text.substr(pos, end == std::string_view::npos ? text.npos : end - pos);
    while (!item.empty() && item.front() == ' ') item.remove_prefix(1);
    item = clipRight(item);
    bool desc = false;
    if (!item.empty() && (item.front() == '+' || item.front() == '-')) {
      desc = item.front() == '-';
      item.remove_prefix(1);
    }
    if (!item.empty()) {
      if (Field* f = rec.field(item))
        parts.push_back({f, nullptr, desc});
      else if (Key* k = rec.key(item))
        parts.push_back({&k->component(), k, desc});
      else {
        FileStatus bad(FileError::Invalid, FileCause::BadOrder);
        bad.name = std::string(item);
        return failWith(bad);
      }
    }
    if (end == std::string_view::npos) break;
    pos = end + 1;
  }
  order_ = std::move(parts);
  invalidate();
  return true;
}

void View::clearOrder() {
  order_.clear();
  invalidate();
}

// The SQL names the range's key only: its value, bound at each restart,
// leaves it as built.
void View::setRangeValue(const Key& key, const Value& value) {
  const bool same = rangeKey_ == &key && !rangeLink_;
  rangeKey_ = &key;
  rangeValue_ = value;
  rangeLink_ = nullptr;
  same ? restart() : invalidate();
}

void View::setRangeRelation(const Key& childKey, const Field& parentLink) {
  const bool same = rangeKey_ == &childKey && rangeLink_ == &parentLink;
  rangeKey_ = &childKey;
  rangeLink_ = &parentLink;
  same ? restart() : invalidate();
}

void View::clearRange() {
  const bool same = !rangeKey_;
  rangeKey_ = nullptr;
  rangeLink_ = nullptr;
  same ? restart() : invalidate();
}

void View::setPageSize(int rows) {
  pageSize_ = rows < 1 ? 1 : rows;
  state_->dropPage();
}

void View::setIndexWalk(bool on) {
  if (indexWalk_ == on) return;
  indexWalk_ = on;
  invalidate();
}

void View::setPassReading(bool on) {
  if (passReading_ == on) return;
  passReading_ = on;
  invalidate();
}

namespace {

// A search's SQL: the rows a page query reads through a list of record
// numbers, the record numbers listed at most, the distinct key texts read
// to test them one by one, and the rows tested before an index is read.
constexpr std::size_t kListedSearchPage = 64;
constexpr std::size_t kMostListed = 16384;
constexpr long long kMostValues = 4096;
constexpr long long kSearchBudget = 4096;
// The joined records an order led by a joined field ranks in memory at
// most (past them, through the field's index).
constexpr std::size_t kMostJoined = 65536;
// readWalk(): the walk cannot read these files (the view lists its rows).
constexpr int kWalkRefused = -1;

// The rank of a field's value in an order (its key text, or its number as
// stored).
Cell rankCell(const Field& f, const Column& c) {
  if (c.kind == detail::ColKind::Text) {
    Cell out;
    out.type = SQLITE_TEXT;
    out.s = keyText(f.value().toText());
    return out;
  }
  return detail::fieldCell(f, c);
}

// Each value of an index's column once, in order (`first` reads the first,
// `next` the one after ?1), at most `most`; SQLite's code, SQLITE_FULL when
// there were more.
int distinctValues(SqlFile& f, const std::string& first, const std::string& next, long long most,
                   const std::function<void(const Cell&)>& each) {
  int rc;
  sqlite3_stmt* a = f.statement(first, rc);
  if (!a) return rc;
  sqlite3_stmt* b = f.statement(next, rc);
  if (!b) return rc;
  Cell v;
  {
    StmtScope scope(a);
    rc = sqlite3_step(a);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_ROW) return rc;
    detail::readCell(a, 0, v);
  }
  for (long long n = 1;; ++n) {
    if (n > most) return SQLITE_FULL;
    each(v);
    StmtScope scope(b);
    detail::bindCell(b, 1, v);
    rc = sqlite3_step(b);
    if (rc == SQLITE_DONE) return SQLITE_OK;
    if (rc != SQLITE_ROW) return rc;
    detail::readCell(b, 0, v);
  }
}

// One read transaction on a file's connection for the statements of a
// page: SQLite takes the file's shared lock once, not at every statement,
// and lets it go when the scope ends. A connection inside a transaction
// reads through it as it is.
class ReadScope {
 public:
  explicit ReadScope(SqlFile& f) : file_(f) {
    if (!sqlite3_get_autocommit(f.db())) return;
    begun_ = run("BEGIN");
  }
  ~ReadScope() {
    if (begun_ && !run("COMMIT")) run("ROLLBACK");
  }
  ReadScope(const ReadScope&) = delete;
  ReadScope& operator=(const ReadScope&) = delete;
  bool begun() const { return begun_; }

  // SQLite's count of the file's changes by other connections, read in
  // this scope (taking the shared lock); -1 on an error.
  long long dataVersion() {
    int rc;
    sqlite3_stmt* st = file_.statement(std::string("PRAGMA data_version"), rc);
    if (!st) return -1;
    StmtScope scope(st);
    return sqlite3_step(st) == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
  }

 private:
  bool run(const char* sql) {
    int rc;
    sqlite3_stmt* st = file_.statement(std::string(sql), rc);
    if (!st) return false;
    StmtScope scope(st);
    return sqlite3_step(st) == SQLITE_DONE;
  }

  SqlFile& file_;
  bool begun_ = false;
};

// The key column of a field of the primary when a case-insensitive key keeps
// one, else the field's own column (text under the keys' collation): what
// the view orders by, and what a text condition compares with the literal's
// keyText(), as keys and the filter's evaluator compare.
std::string orderExpr(const SqlFile& f, int field) {
  const Column& c = f.columns()[static_cast<std::size_t>(field)];
  if (c.kind != detail::ColKind::Text) return c.name;
  for (const KeyInfo& k : f.keys())
    if (k.field == field && k.normalised) return k.column;
  return c.name + " COLLATE VZKEY";
}

// The stored integer a condition on a numeric column compares with, when
// the comparison of the stored integers is exactly the field's.
std::optional<std::int64_t> storedBound(const Column& c, const Decimal& v) {
  int places = 0;
  if (c.kind == detail::ColKind::DecUnits)
    places = c.places;
  else if (c.kind != detail::ColKind::Int)
    return std::nullopt;
  const Decimal at = v.rounded(places);
  if (at.isOverflow() || !(at == v)) return std::nullopt;
  const __int128 u = at.units();
  if (u > INT64_MAX || u < INT64_MIN) return std::nullopt;
  return static_cast<std::int64_t>(u);
}

const char* sqlOperator(FieldCondition::Op op) {
  switch (op) {
    case FieldCondition::Op::Eq:
      return " = ";
    case FieldCondition::Op::Ne:
      return " <> ";
    case FieldCondition::Op::Lt:
      return " < ";
    case FieldCondition::Op::Le:
      return " <= ";
    case FieldCondition::Op::Gt:
      return " > ";
    case FieldCondition::Op::Ge:
      return " >= ";
  }
  return " = ";
}

// "?n", a numbered SQL parameter.
std::string param(std::size_t n) {
  std::string s(1, '?');
  s += std::to_string(n);
  return s;
}

// Whether a comparison of a stored integer with `bound` leaves out 0 (the
// blank value an optional key's index does not hold).
bool excludesZero(FieldCondition::Op op, std::int64_t bound) {
  switch (op) {
    case FieldCondition::Op::Eq:
      return bound != 0;
    case FieldCondition::Op::Gt:
      return bound >= 0;
    case FieldCondition::Op::Ge:
      return bound > 0;
    case FieldCondition::Op::Lt:
      return bound <= 0;
    case FieldCondition::Op::Le:
      return bound < 0;
    case FieldCondition::Op::Ne:
      return false;
  }
  return false;
}

// SQLite's order of two values: NULL, numbers, texts (bytes), blobs.
int compareCells(const Cell& a, const Cell& b) {
  auto rank = [](int t) {
    return t == SQLITE_NULL                           ? 0
           : t == SQLITE_INTEGER || t == SQLITE_FLOAT ? 1
           : t == SQLITE_TEXT                         ? 2
                                                      : 3;
  };
  const int ra = rank(a.type), rb = rank(b.type);
  if (ra != rb) return ra < rb ? -1 : 1;
  if (ra == 0) return 0;
  if (ra == 1) {
    if (a.type == SQLITE_INTEGER && b.type == SQLITE_INTEGER) return (a.i > b.i) - (a.i < b.i);
    const double x = a.type == SQLITE_INTEGER ? static_cast<double>(a.i) : a.d;
    const double y = b.type == SQLITE_INTEGER ? static_cast<double>(b.i) : b.d;
    return (x > y) - (x < y);
  }
  const int c = a.s.compare(b.s);
  return (c > 0) - (c < 0);
}

// A value as a JSON element, for json_each().
void appendJson(std::string& out, const Cell& c) {
  switch (c.type) {
    case SQLITE_INTEGER:
      out += std::to_string(c.i);
      return;
    case SQLITE_FLOAT: {
      char b[40];
      std::snprintf(b, sizeof b, "%.17g", c.d);
      out += b;
      return;
    }
    case SQLITE_TEXT:
      out += '"';
      for (const char ch : c.s) {
        const auto u = static_cast<unsigned char>(ch);
        if (ch == '"' || ch == '\\') {
          out += '\\';
          out += ch;
        } else if (u < 0x20) {
          char b[8];
          std::snprintf(b, sizeof b, "\\u%04x", u);
          out += b;
        } else {
          out += ch;
        }
      }
      out += '"';
      return;
    default:
      out += "null";
  }
}

std::string jsonArray(const std::vector<Cell>& cells) {
  std::string out = "[";
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i) out += ',';
    appendJson(out, cells[i]);
  }
  return out + "]";
}

// A value as text that tells values apart (its type first).
std::string cellKey(const Cell& c) {
  std::string k(1, static_cast<char>('0' + c.type));
  if (c.type == SQLITE_INTEGER)
    k += std::to_string(c.i);
  else if (c.type == SQLITE_FLOAT)
    k += std::to_string(c.d);
  else
    k += c.s;
  return k;
}

// The stored value of a numeric column nearest a number from above (`up`)
// or below, for a comparison with it.
std::optional<Cell> seekBound(const Column& c, const Decimal& v, bool up) {
  Cell out;
  if (c.kind == detail::ColKind::Real) {
    out.type = SQLITE_FLOAT;
    out.d = v.toDouble();
    return out;
  }
  int places = 0;
  if (c.kind == detail::ColKind::DecUnits)
    places = c.places;
  else if (c.kind != detail::ColKind::Int)
    return std::nullopt;
  if (v.isOverflow()) return std::nullopt;
  Decimal at = v.rounded(places);
  if (up && at < v) at = (at + Decimal::fromUnits(1, places)).rounded(places);
  if (!up && v < at) at = (at - Decimal::fromUnits(1, places)).rounded(places);
  const __int128 u = at.units();
  if (at.isOverflow() || u > INT64_MAX || u < INT64_MIN) return std::nullopt;
  out.type = SQLITE_INTEGER;
  out.i = static_cast<std::int64_t>(u);
  return out;
}

}  // namespace

void View::setSearch(const Expression& e) {
  State& s = *state_;
  s.search = State::Search{};
  s.search.on = !e.empty();
  s.search.expr = e;
  // The SQL is built again; the reading goes on after the row read last.
  s.built = false;
  s.dropPage();
}

void View::clearSearch() {
  State& s = *state_;
  if (!s.search.on) return;
  s.search = State::Search{};
  s.extra.resize(std::min<std::size_t>(s.extra.size(), 1));
  s.built = false;
  s.dropPage();
}

bool View::searchInFiles() const {
  const State::Search& q = state_->search;
  return q.on && q.plan != State::Search::Plan::Undecided && q.plan != State::Search::Plan::Rows;
}

bool View::planSearch() {
  State& s = *state_;
  State::Search& q = s.search;
  using Plan = State::Search::Plan;
  q.plan = Plan::Rows;
  // A full listing reads its rows otherwise.
  if (!build() || s.listed) return true;
  SqlFile& f = *primary_.file_;
  const Record& rec = primary_.record();
  for (const FieldMatch& fm : q.expr.requiredMatches()) {
    const std::size_t fi = static_cast<std::size_t>(fm.field->index());
    if (fm.field->owner() == &rec) {
      // A text of the primary: tested in SQL; where an index holds its key
      // text (every row whose text can match), first within a budget.
      if (f.columns()[fi].kind != detail::ColKind::Text) continue;
      q.column = f.columns()[fi].name;
      q.pattern = fm.pattern;
      q.plan = Plan::Scan;
      for (std::size_t k = 0; k < f.keys().size(); ++k) {
        const KeyInfo& ki = f.keys()[k];
        if (static_cast<std::size_t>(ki.field) == fi && ki.normalised &&
            (ki.blankTest.empty() || !wildcardMatch("", fm.pattern))) {
          q.plan = Plan::Budgeted;
          q.keyIndex = static_cast<int>(k);
          q.budget = kSearchBudget;
          break;
        }
      }
      break;
    }
    int rc = SQLITE_OK;
    if (planJoined(fm, rc)) break;
    if (rc != SQLITE_OK) {
      status_ = detail::sqlStatus(rc, f);
      return false;
    }
  }
  if (q.plan != Plan::Rows) {
    if (s.extra.size() < 2) s.extra.resize(2);
    if (q.plan == Plan::Budgeted || q.plan == Plan::Scan) s.extra[1] = q.pattern;
    s.built = false;
  }
  return true;
}

bool View::planJoined(const FieldMatch& fm, int& rc) {
  State& s = *state_;
  State::Search& q = s.search;
  using Plan = State::Search::Plan;
  SqlFile& f = *primary_.file_;
  const Record& rec = primary_.record();
  // A joined record found through a unique key from a field of the
  // primary, looked up as it stands; a row without one matches only a
  // pattern that matches the cleared text.
  std::size_t ji = 0;
  while (ji < joins_.size() && fm.field->owner() != &joins_[ji].file->record()) ++ji;
  if (ji == joins_.size() || wildcardMatch("", fm.pattern)) return false;
  const Join& j = joins_[ji];
  SqlFile* jf = j.file->file_.get();
  if (!jf || j.link->owner() != &rec || !j.key->unique()) return false;
  const std::size_t fi = static_cast<std::size_t>(fm.field->index());
  const int jki = j.file->keyIndex(*j.key);
  if (jki < 0 || jf->columns()[fi].kind != detail::ColKind::Text) return false;
  const KeyInfo& jk = jf->keys()[static_cast<std::size_t>(jki)];
  const auto* linkText = dynamic_cast<const TextField*>(j.link);
  const auto* compText = dynamic_cast<const TextField*>(&j.key->component());
  if (linkText || compText) {
    if (!linkText || !compText || linkText->capacity() > compText->capacity()) return false;
  } else if (j.link->type() != j.key->component().type()) {
    return false;
  }
  // The link values of the records that match.
  std::vector<Cell> keys;
  {
    ReadScope scope(*jf);
    std::string sql = "SELECT " + jk.column + " FROM " + jf->qualified() + " WHERE vz_match(" +
                      jf->columns()[fi].name + ", ?1)";
    if (!jk.blankTest.empty()) sql += " AND " + jk.blankTest;
    if (!jf->visibleTest().empty()) sql += " AND " + jf->visibleTest();
    sqlite3_stmt* st = jf->statement(sql, rc);
    if (!st) return false;
    StmtScope stmt(st);
    sqlite3_bind_text(st, 1, fm.pattern.data(), static_cast<int>(fm.pattern.size()),
                      SQLITE_TRANSIENT);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      keys.emplace_back();
      detail::readCell(st, 0, keys.back());
    }
    if (rc != SQLITE_DONE) return false;
    rc = SQLITE_OK;
  }
  if (keys.empty()) {
    q.plan = Plan::Nothing;
    return true;
  }
  const std::string list = jsonArray(keys);
  // The rows of those links: through the link's index when it holds them
  // all, listed when they are few.
  // (An index that leaves out blank links serves unless a blank key matched.)
  bool blankKey = false;
  for (const Cell& c : keys)
    blankKey = blankKey || (c.type == SQLITE_TEXT ? c.s.empty() : c.type == SQLITE_INTEGER && !c.i);
  const KeyInfo* link = nullptr;
  for (const KeyInfo& k : f.keys())
    if (k.field == j.link->index() && k.normalised == jk.normalised && k.text == jk.text &&
        (k.blankTest.empty() || !blankKey))
      if (!link || (!link->blankTest.empty() && k.blankTest.empty())) link = &k;
  if (link) {
    std::vector<std::int64_t> ids;
    std::string sql = "SELECT rowid FROM " + f.qualified() + " INDEXED BY " + link->indexName +
                      " WHERE " + link->column + " IN (SELECT value FROM json_each(?1))";
    if (!link->blankTest.empty()) sql += " AND " + link->blankTest;
    sql += " LIMIT ?2";
    sqlite3_stmt* st = f.statement(sql, rc);
    if (!st) return false;
    {
      StmtScope stmt(st);
      sqlite3_bind_text(st, 1, list.data(), static_cast<int>(list.size()), SQLITE_TRANSIENT);
      sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(kMostListed + 1));
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st, 0));
      if (rc != SQLITE_DONE) return false;
      rc = SQLITE_OK;
    }
    if (ids.size() <= kMostListed) {
      listRows(ids);
      return true;
    }
    q.column = link->column;
  } else if (jk.normalised) {
    q.column = "vz_keytext(" + f.columns()[static_cast<std::size_t>(j.link->index())].name + ")";
  } else {
    q.column = f.columns()[static_cast<std::size_t>(j.link->index())].name;
  }
  q.plan = Plan::Joined;
  if (s.extra.size() < 2) s.extra.resize(2);
  s.extra[1] = list;
  return true;
}

void View::listRows(const std::vector<std::int64_t>& ids) {
  State& s = *state_;
  using Plan = State::Search::Plan;
  if (ids.empty()) {
    s.search.plan = Plan::Nothing;
    return;
  }
  s.search.plan = Plan::Listed;
  std::string list = "[";
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (i) list += ',';
    list += std::to_string(ids[i]);
  }
  if (s.extra.size() < 2) s.extra.resize(2);
  s.extra[1] = list + "]";
}

bool View::planListed() {
  State& s = *state_;
  State::Search& q = s.search;
  SqlFile& f = *primary_.file_;
  const KeyInfo& k = f.keys()[static_cast<std::size_t>(q.keyIndex)];
  const std::string t = f.qualified() + " INDEXED BY " + k.indexName;
  const std::string blank = k.blankTest.empty() ? "" : " AND " + k.blankTest;
  const std::string pattern = keyText(q.pattern);
  int rc;
  // The key texts the index holds, each once, tested one by one when they
  // are few; else every entry of the index.
  std::string values;
  {
    const std::string& c = k.column;
    std::vector<Cell> matching;
    rc = distinctValues(
        f, "SELECT " + c + " FROM " + t + " WHERE 1" + blank + " ORDER BY " + c + " LIMIT 1",
        "SELECT " + c + " FROM " + t + " WHERE " + c + " > ?1" + blank + " ORDER BY " + c +
            " LIMIT 1",
        kMostValues, [&](const Cell& v) {
          if (wildcardMatch(v.s, pattern)) matching.push_back(v);
        });
    if (rc != SQLITE_OK && rc != SQLITE_FULL) return (status_ = detail::sqlStatus(rc, f), false);
    if (rc == SQLITE_OK) {
      if (matching.empty()) {
        q.plan = State::Search::Plan::Nothing;
        s.built = false;
        return true;
      }
      values = jsonArray(matching);
    }
  }
  std::vector<std::int64_t> ids;
  {
    const std::string sql = "SELECT rowid FROM " + t + " WHERE " +
                            (values.empty() ? "vz_match(" + k.column + ", ?1)"
                                            : k.column + " IN (SELECT value FROM json_each(?1))") +
                            blank + " LIMIT ?2";
    sqlite3_stmt* st = f.statement(sql, rc);
    if (!st) return (status_ = detail::sqlStatus(rc, f), false);
    StmtScope stmt(st);
    const std::string& bound = values.empty() ? pattern : values;
    sqlite3_bind_text(st, 1, bound.data(), static_cast<int>(bound.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 2, static_cast<sqlite3_int64>(kMostListed + 1));
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) ids.push_back(sqlite3_column_int64(st, 0));
    if (rc != SQLITE_DONE) return (status_ = detail::sqlStatus(rc, f), false);
  }
  if (ids.size() <= kMostListed)
    listRows(ids);
  else
    q.plan = State::Search::Plan::Scan;  // many match: in the order, without a budget
  s.built = false;
  return true;
}

void View::restart() {
  State& s = *state_;
  s.dropPage();
  s.anchor = State::Anchor::Start;
  s.value.clear();
  s.rowid = 0;
  s.needPosition = false;
  position_ = 0;
  // The range value is taken now (a relation's link as it stands).
  s.hasRange = false;
  if (rangeKey_ && primary_.file_) {
    int k = primary_.keyIndex(*rangeKey_);
    if (k >= 0) {
      const KeyInfo& ki = primary_.file_->keys()[static_cast<std::size_t>(k)];
      const Column& c = primary_.file_->columns()[static_cast<std::size_t>(ki.field)];
      s.range = detail::keyCell(ki, c, rangeLink_ ? rangeLink_->value() : rangeValue_);
      s.hasRange = true;
    }
  }
}

void View::resetTo(Position pos) {
  restart();
  State& s = *state_;
  s.rowid = pos;
  s.anchor = State::Anchor::At;
  // The order values of that record are read at the next read, once the SQL
  // is built.
  s.needPosition = true;
}

bool View::next() { return read(true); }
bool View::previous() { return read(false); }

bool View::build() {
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  if (!s.built || s.file != &f || s.schema != f.schema()) {
    s.built = false;
    s.file = &f;
    s.buildError = FileStatus{};
    s.schema = f.schema();
    s.fields.clear();
    Record& rec = primary_.record();
    if (projection_.empty()) {
      for (std::size_t i = 0; i < rec.fields().size(); ++i) s.fields.push_back(static_cast<int>(i));
    } else {
      for (const Field* p : projection_)
        if (p->owner() == &rec) s.fields.push_back(p->index());
    }
    std::vector<std::string> exprs, where;
    if (!f.visibleTest().empty()) where.push_back(f.visibleTest());
    std::vector<bool> desc;
    s.joinParts.clear();
    for (const OrderPart& o : order_) {
      if (!o.sum.empty() || !o.field) {
        // Stored units of one scale add up in SQL as the values do.
        std::string terms;
        const Column* first = nullptr;
        for (const Field* x : o.sum) {
          const Column* col = x && x->owner() == &rec
                                  ? &f.columns()[static_cast<std::size_t>(x->index())]
                                  : nullptr;
          if (!first) first = col;
          const bool number =
              col && (col->kind == detail::ColKind::DecUnits || col->kind == detail::ColKind::Int);
          if (!number || col->kind != first->kind || col->places != first->places)
            return fail(FileError::Invalid, FileCause::SumUnformed);
          terms += (terms.empty() ? "(" : " + ") + col->name;
        }
        if (terms.empty()) return fail(FileError::Invalid, FileCause::SumEmpty);
        exprs.push_back(terms + ")");
        desc.push_back(o.descending);
        continue;
      }
      if (!o.key && o.field->owner() != &rec) {
        // A joined record's field: the order's first parts only.
        std::size_t ji = 0;
        while (ji < joins_.size() && o.field->owner() != &joins_[ji].file->record()) ++ji;
        if (ji == joins_.size() || !exprs.empty())
          return fail(FileError::Invalid, FileCause::OrderField);
        s.joinParts.push_back({ji, o.field->index(), o.descending});
        continue;
      }
      if (o.key) {
        int k = primary_.keyIndex(*o.key);
        if (k < 0) return fail(FileError::Invalid, FileCause::OrderKey);
        const KeyInfo& ki = f.keys()[static_cast<std::size_t>(k)];
        exprs.push_back(ki.column);
        if (!ki.blankTest.empty()) where.push_back(ki.blankTest);
      } else {
        exprs.push_back(orderExpr(f, o.field->index()));
      }
      desc.push_back(o.descending);
    }
    const std::size_t m = exprs.size();
    s.params = State::Params{};
    s.params.values = m;
    const std::string pRow = param(s.params.rowid());
    const std::string pRange = param(s.params.range());
    const std::string pLimit = param(s.params.limit());
    auto pValue = [&](std::size_t j) { return param(s.params.value(j)); };
    if (rangeKey_) {
      int k = primary_.keyIndex(*rangeKey_);
      if (k < 0) return fail(FileError::Invalid, FileCause::RangeKey);
      const KeyInfo& ki = f.keys()[static_cast<std::size_t>(k)];
      where.push_back(ki.column + " = " + pRange);
      if (!ki.blankTest.empty()) where.push_back(ki.blankTest);
    }
    // Rows the filter's comparisons of read numbers refuse are left out in
    // SQL (the filter is still tested on every row returned). The unary plus
    // keeps SQLite off the index of the compared column: the plan and the
    // rows passed over (counted by vz_seen()) stay those of the order. A
    // read index over the range's key and a compared field serves both
    // instead: the rows passed over are then those of the range that the
    // field's comparisons let through.
    s.pushed.clear();
    std::vector<std::string> pushedTerms;
    const std::vector<FieldCondition> conditions = filter_.requiredConditions();
    auto pushable = [&](const FieldCondition& c) -> std::optional<std::int64_t> {
      if (c.isText || c.field->owner() != &rec ||
          std::find(s.fields.begin(), s.fields.end(), c.field->index()) == s.fields.end())
        return std::nullopt;
      return storedBound(f.columns()[static_cast<std::size_t>(c.field->index())], c.value);
    };
    const detail::IndexInfo* served = nullptr;
    if (rangeKey_)
      for (const FieldCondition& c : conditions)
        if (pushable(c) && (served = f.readIndex(primary_.keyIndex(*rangeKey_), c.field->index())))
          break;
    // A pass reads the rows within a bounded field's bounds through the
    // index of a key over that field (an optional key's index holds no
    // blank value: the bounds must leave it out), listed once in the view's
    // order (SQLite sorts them unless the order is the key's own).
    const KeyInfo* through = nullptr;
    if (passReading_ && !served) {
      auto leavesOutBlank = [&](int field) {
        for (const FieldCondition& c : conditions)
          if (c.field->index() == field)
            if (std::optional<std::int64_t> b = pushable(c); b && excludesZero(c.op, *b))
              return true;
        return false;
      };
      for (const FieldCondition& c : conditions) {
        if (c.op == FieldCondition::Op::Ne || !pushable(c)) continue;
        for (const KeyInfo& k : f.keys())
          if (k.field == c.field->index() && !k.text && !k.normalised &&
              (k.blankTest.empty() || leavesOutBlank(k.field))) {
            through = &k;
            break;
          }
        if (through) break;
      }
    }
    if (through && !through->blankTest.empty() &&
        std::find(where.begin(), where.end(), through->blankTest) == where.end())
      where.push_back(through->blankTest);
    for (const FieldCondition& c : conditions) {
      std::optional<std::int64_t> bound = pushable(c);
      if (!bound) continue;
      const Column& col = f.columns()[static_cast<std::size_t>(c.field->index())];
      const bool indexed = (served && served->field == c.field->index()) ||
                           (through && through->field == c.field->index());
      pushedTerms.push_back((indexed ? "" : "+") + col.name + sqlOperator(c.op) +
                            param(s.params.number(s.pushed.size())));
      s.pushed.push_back(*bound);
    }
    s.params.numbers = s.pushed.size();
    if (!pushedTerms.empty()) {
      where.push_back("vz_seen()");
      where.insert(where.end(), pushedTerms.begin(), pushedTerms.end());
    }
    // A search's term, its text or list a text of its own.
    const std::string searchParam = param(s.params.text(State::kSearchText));
    using Plan = State::Search::Plan;
    switch (s.search.on ? s.search.plan : Plan::Undecided) {
      case Plan::Budgeted:
        where.push_back("vz_budget() AND vz_match(" + s.search.column + ", " + searchParam + ")");
        break;
      case Plan::Scan:
        where.push_back("vz_match(" + s.search.column + ", " + searchParam + ")");
        break;
      case Plan::Joined:
        where.push_back("+" + s.search.column + " IN (SELECT value FROM json_each(" + searchParam +
                        "))");
        break;
      case Plan::Listed:
        where.push_back("rowid IN (SELECT value FROM json_each(" + searchParam + "))");
        break;
      default:
        break;
    }
    // While a search reads in SQL, the filter's texts too (the ranges of a
    // filter window), compared as keys compare them; the extra parameters
    // after the search's.
    if (s.search.on && s.search.sql()) {
      std::size_t k = State::kFilterTexts;
      for (const FieldCondition& c : conditions) {
        if (!c.isText || c.field->owner() != &rec ||
            std::find(s.fields.begin(), s.fields.end(), c.field->index()) == s.fields.end() ||
            f.columns()[static_cast<std::size_t>(c.field->index())].kind != detail::ColKind::Text)
          continue;
        where.push_back("+" + orderExpr(f, c.field->index()) + sqlOperator(c.op) +
                        param(s.params.text(k)));
        if (s.extra.size() <= k) s.extra.resize(k + 1);
        s.extra[k++] = keyText(c.text);
      }
    }
    std::string sel = "SELECT rowid";
    for (int i : s.fields) sel += ", " + f.columns()[static_cast<std::size_t>(i)].name;
    for (const std::string& e : exprs) sel += ", " + e;
    s.fetch = sel + " FROM " + f.qualified() + " WHERE rowid IN (";
    for (std::size_t k = 1; k <= State::kFetch; ++k) s.fetch += (k > 1 ? ", " : "") + param(k);
    s.fetch += ")";
    s.from = " FROM " + f.qualified();
    if (served)
      s.from += " INDEXED BY " + served->name;
    else if (through)
      s.from += " INDEXED BY " + through->indexName;
    s.where = where;
    s.select = sel + s.from;
    const bool rowDescBase = order_.empty() ? false : order_.back().descending;
    auto whereOf = [](const std::vector<std::string>& terms, const std::string& extra) {
      std::string w;
      for (const std::string& t : terms) w += (w.empty() ? "" : " AND ") + t;
      if (!extra.empty()) w += (w.empty() ? "" : " AND ") + extra;
      return w.empty() ? std::string() : " WHERE " + w;
    };
    // The page queries over these terms, the rows read through `from`.
    auto makePages = [&](const std::string& from, const std::vector<std::string>& terms,
                         State::Pages& out) {
      const std::string head = sel + from;
      for (int fw = 0; fw < 2; ++fw) {
        auto isDesc = [&](bool d) { return fw ? d : !d; };
        std::string orderBy;
        for (std::size_t j = 0; j < m; ++j)
          orderBy += exprs[j] + (isDesc(desc[j]) ? " DESC, " : ", ");
        const bool rowDesc = isDesc(rowDescBase);
        orderBy += std::string("rowid") + (rowDesc ? " DESC" : "");
        std::string eqTerms;
        for (std::size_t j = 0; j < m; ++j) eqTerms += exprs[j] + " = " + pValue(j) + " AND ";
        out.start[fw] = head + whereOf(terms, "") + " ORDER BY " + orderBy + " LIMIT " + pLimit;
        out.eq[fw] = head +
                     whereOf(terms, eqTerms + "rowid " + (rowDesc ? "<" : ">") + " " + pRow) +
                     " ORDER BY rowid" + (rowDesc ? " DESC" : "") + " LIMIT " + pLimit;
        out.eqAt[fw] = head +
                       whereOf(terms, eqTerms + "rowid " + (rowDesc ? "<=" : ">=") + " " + pRow) +
                       " ORDER BY rowid" + (rowDesc ? " DESC" : "") + " LIMIT " + pLimit;
        std::string ors;
        for (std::size_t j = 0; j < m; ++j) {
          std::string term;
          for (std::size_t i = 0; i < j; ++i) term += exprs[i] + " = " + pValue(i) + " AND ";
          term += exprs[j] + (isDesc(desc[j]) ? " < " : " > ") + pValue(j);
          ors += (ors.empty() ? "(" : " OR (") + term + ")";
        }
        out.beyond[fw] =
            m ? head + whereOf(terms, "(" + ors + ")") + " ORDER BY " + orderBy + " LIMIT " + pLimit
              : "";
        std::string eqs;
        for (std::size_t j = 0; j < m; ++j) eqs += exprs[j] + " = " + pValue(j) + " AND ";
        for (int at = 0; at < 2; ++at) {
          const std::string op = std::string(rowDesc ? "<" : ">") + (at ? "=" : "");
          (at ? out.pastAt : out.past)[fw] =
              head +
              whereOf(terms, "(" + ors + (ors.empty() ? "(" : " OR (") + eqs + "rowid " + op + " " +
                                 pRow + "))") +
              " ORDER BY " + orderBy + " LIMIT " + pLimit;
        }
        // Forward from the value on, backward before it.
        out.from[fw] = m ? head +
                               whereOf(terms, exprs[0] + (isDesc(desc[0]) ? " <" : " >") +
                                                  (fw ? "= " : " ") + pValue(0)) +
                               " ORDER BY " + orderBy + " LIMIT " + pLimit
                         : "";
      }
    };
    makePages(s.from, where, s.pages);
    for (int fw = 0; fw < 2; ++fw) {
      auto isDesc = [&](bool d) { return fw ? d : !d; };
      std::string orderBy;
      for (std::size_t j = 0; j < m; ++j)
        orderBy += exprs[j] + (isDesc(desc[j]) ? " DESC, " : ", ");
      const bool rowDesc = isDesc(rowDescBase);
      orderBy += std::string("rowid") + (rowDesc ? " DESC" : "");
      std::string ors;
      for (std::size_t j = 0; j < m; ++j) {
        std::string term;
        for (std::size_t i = 0; i < j; ++i) term += exprs[i] + " = " + pValue(i) + " AND ";
        term += exprs[j] + (isDesc(desc[j]) ? " < " : " > ") + pValue(j);
        ors += (ors.empty() ? "(" : " OR (") + term + ")";
      }
      // The list of record numbers past a row: beyond its order values, or
      // at them past its record number.
      auto past = [&](const char* rowOp) {
        std::string eqs;
        for (std::size_t j = 0; j < m; ++j) eqs += exprs[j] + " = " + pValue(j) + " AND ";
        return "(" + ors + (ors.empty() ? "(" : " OR (") + eqs + "rowid " + rowOp + " " + pRow +
               "))";
      };
      const std::string ids = "SELECT rowid" + s.from;
      s.list[0][fw] = ids + whereOf(where, "") + " ORDER BY " + orderBy;
      s.list[1][fw] = ids + whereOf(where, past(rowDesc ? "<" : ">")) + " ORDER BY " + orderBy;
      s.list[2][fw] = ids + whereOf(where, past(rowDesc ? "<=" : ">=")) + " ORDER BY " + orderBy;
      if (fw) s.sortSql = whereOf(where, "") + " ORDER BY " + orderBy;
    }
    // An order led by one joined field that indexes serve is walked.
    s.walk = State::Walk{};
    const std::string groupParam = param(s.params.text(State::kGroupText));
    if (!through && !served && !passReading_ && !rangeKey_ && s.joinParts.size() == 1 &&
        indexWalk_ && !s.walkRefused && setUpWalk()) {
      State::Walk& w = s.walk;
      int k = -1;
      for (std::size_t i = 0; i < f.keys().size(); ++i)
        if (f.keys()[i].column == w.linkColumn && f.keys()[i].blankTest.empty())
          k = static_cast<int>(i);
      const std::string from = " FROM " + f.qualified() + " INDEXED BY " +
                               f.keys()[static_cast<std::size_t>(k)].indexName;
      std::vector<std::string> terms = where;
      terms.push_back(w.linkColumn + " IN (SELECT value FROM json_each(" + groupParam + "))");
      makePages(from, terms, w.pages);
      terms.back() = w.linkColumn + " = " + groupParam;
      makePages(from, terms, w.one);
      const std::string t =
          f.qualified() + " INDEXED BY " + f.keys()[static_cast<std::size_t>(k)].indexName;
      const std::string& l = w.linkColumn;
      w.distinct[0] = "SELECT " + l + " FROM " + t + " ORDER BY " + l + " LIMIT 1";
      w.distinct[1] =
          "SELECT " + l + " FROM " + t + " WHERE " + l + " > ?1 ORDER BY " + l + " LIMIT 1";
    }
    s.listed = through || (served && passReading_) || (!s.joinParts.empty() && !s.walk.on);
    // The joins an order led by joined fields reads, and their links.
    const std::size_t nj = joins_.size();
    s.sortJoins.assign(nj, false);
    s.sortLink.assign(nj, -1);
    for (const State::JoinPart& p : s.joinParts) s.sortJoins[p.join] = true;
    for (std::size_t ji = nj; ji-- > 0;) {
      if (!s.sortJoins[ji]) continue;
      for (std::size_t k = 0; k < ji; ++k)
        if (joins_[ji].link->owner() == &joins_[k].file->record()) s.sortJoins[k] = true;
    }
    std::string links = "SELECT rowid";
    int linkAt = 1;
    for (std::size_t ji = 0; ji < nj; ++ji)
      if (s.sortJoins[ji] && joins_[ji].link->owner() == &rec) {
        links += ", " + f.columns()[static_cast<std::size_t>(joins_[ji].link->index())].name;
        s.sortLink[ji] = linkAt++;
      }
    s.sortSql = links + s.from + s.sortSql;
    // What the list depends on besides the bound values: its SQL and the
    // joined parts.
    s.sortWhat = s.sortSql;
    for (const State::JoinPart& p : s.joinParts)
      s.sortWhat +=
          "|" + std::to_string(p.join) + "." + std::to_string(p.field) + (p.descending ? "-" : "+");
    std::string pos = "SELECT rowid";
    for (const std::string& e : exprs) pos += ", " + e;
    // A walk reads the row's link too, for its group.
    if (s.walk.on) pos += ", " + s.walk.linkColumn;
    s.positionSql = pos + " FROM " + f.qualified() + " WHERE rowid = ?1";
    s.orderCount = m;
    s.loaders.clear();
    s.built = true;
    s.dropPage();
  }

  return true;
}

void View::followRange() {
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  // A relation's range follows its link.
  if (rangeLink_ && rangeKey_ && s.hasRange) {
    int k = primary_.keyIndex(*rangeKey_);
    const KeyInfo& ki = f.keys()[static_cast<std::size_t>(k)];
    Cell now =
        detail::keyCell(ki, f.columns()[static_cast<std::size_t>(ki.field)], rangeLink_->value());
    if (!detail::sameCell(now, s.range)) restart();
  } else if (rangeKey_ && !s.hasRange) {
    restart();
  }
}

bool View::read(bool forward) {
  if (!primary_.file_) return fail(FileError::NotOpen);
  if (filterRefused_) return failWith(filterError_);
  if (!build()) return false;
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  followRange();

  Record& rec = primary_.record();
  const std::size_t nf = s.fields.size();
  const std::size_t m = s.orderCount;
  using Plan = State::Search::Plan;
  for (;;) {
    // A search's plan, once the files are open; its terms in the SQL.
    if (s.search.on && s.search.plan == Plan::Undecided && !planSearch()) return false;
    if (!s.built && !build()) return false;
    if (s.search.on && s.search.plan == Plan::Nothing) return fail(FileError::EndOfFile);
    if (s.loaders.size() != nf) {
      s.loaders.clear();
      for (int i : s.fields)
        s.loaders.push_back(detail::loaderFor(*rec.fields()[static_cast<std::size_t>(i)],
                                              f.columns()[static_cast<std::size_t>(i)]));
    }
    if (s.pageValid && (s.forward != forward || s.serial != f.serial() || joinedWritten()))
      s.dropPage();
    if (s.pageValid && s.next >= s.count) {
      if (s.endReached) return fail(FileError::EndOfFile);
      s.pageDone();
    }
    if (!s.pageValid) {
      s.forward = forward;
      s.serial = f.serial();
      s.count = s.next = 0;
      const int fw = forward ? 1 : 0;
      // Rows a search's SQL passes match: the first is wanted.
      const std::size_t limit =
          s.search.on && s.search.sql()
              ? std::min<std::size_t>(static_cast<std::size_t>(pageSize_),
                                      s.search.plan == Plan::Listed
                                          ? std::max(kListedSearchPage, s.search.page)
                                          : s.search.page)
              : static_cast<std::size_t>(pageSize_);
      bool full = false;
      int rc = SQLITE_OK;
      bool spent = false;
      {
        ReadScope scope(f);
        const bool budgeted = s.search.on && s.search.plan == Plan::Budgeted;
        if (budgeted) detail::setRowBudget(s.search.budget);
        if (!readAnchor()) return false;
        if (s.listed) {
          // Another program's change is seen at the next page, as the page
          // queries see it.
          const long long version = scope.begun() ? scope.dataVersion() : -2;
          if (!s.joinParts.empty() && !listSorted(forward, version)) {
            s.dropPage();
            return false;
          }
          rc = readListed(forward, limit, full, version);
        } else if (s.walk.on) {
          rc = readWalk(forward, limit, full, scope.begun() ? scope.dataVersion() : -2);
          if (rc == SQLITE_ABORT) {  // the status says why
            s.dropPage();
            return false;
          }
          if (rc == kWalkRefused) {
            s.dropPage();
            continue;
          }
        } else if (s.anchor == State::Anchor::Start) {
          rc = runPage(s.pages.start[fw], limit, full);
        } else if (s.anchor == State::Anchor::Value) {
          rc = runPage(s.pages.from[fw], limit, full);
        } else if (s.search.on && s.search.plan == Plan::Listed) {
          rc = runPage(s.anchor == State::Anchor::At ? s.pages.pastAt[fw] : s.pages.past[fw], limit,
                       full);
        } else {
          rc = runPage(s.anchor == State::Anchor::At ? s.pages.eqAt[fw] : s.pages.eq[fw], limit,
                       full);
          if (rc == SQLITE_OK && !full && m > 0)
            rc = runPage(s.pages.beyond[fw], limit - s.count, full);
        }
        if (budgeted) {
          s.search.budget = detail::rowBudget();
          // The budget ran out: the rows that match are listed now, and
          // the reading goes on from the last row read.
          if (rc != SQLITE_OK && detail::rowBudgetSpent()) {
            spent = true;
            if (!planListed()) {
              s.dropPage();
              return false;
            }
            rc = SQLITE_OK;
          }
        }
      }
      if (rc != SQLITE_OK) {
        s.dropPage();
        status_ = detail::sqlStatus(rc, f);
        return false;
      }
      if (!readJoins()) {
        s.dropPage();
        return false;
      }
      s.pageValid = true;
      s.endReached = !full && !spent;
      if (s.count == 0 && spent) {
        s.pageDone();
        continue;
      }
      if (s.count == 0) {
        // Every listed row of the page gone meanwhile: the next page.
        if (s.listed && full) {
          s.pageDone();
          continue;
        }
        return fail(FileError::EndOfFile);
      }
    }
    const std::size_t at = s.next++;
    const Row& r = s.rows[at];
    s.anchor = State::Anchor::After;
    s.value = r.order;
    s.rowid = r.rowid;
    if (!s.joinParts.empty() && !s.walk.on)
      if (std::size_t place = s.sorted.find(r.rowid); place != std::string::npos)
        s.sortedLast = place;
    for (std::size_t i = 0; i < nf; ++i) detail::load(s.loaders[i], r.cells[i]);
    position_ = r.rowid;
    primary_.position_ = r.rowid;
    for (std::size_t ji = 0; ji < joins_.size(); ++ji)
      if (joinRead(ji)) putJoined(ji, s.joined[at * joins_.size() + ji]);
    if ((!filter_.empty() && !filter_.test()) || (s.search.on && !s.search.expr.test())) {
      // A search's SQL that passes rows the filter refuses reads more at once.
      if (s.search.on)
        s.search.page =
            std::min<std::size_t>(2 * s.search.page, static_cast<std::size_t>(pageSize_));
      continue;
    }
    status_ = FileStatus{};
    return true;
  }
}

int View::runPage(const std::string& sql, std::size_t limit, bool& full) {
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  const std::size_t m = s.orderCount;
  const std::size_t nf = s.fields.size();
  int rc;
  sqlite3_stmt* st = f.statement(sql, rc);
  if (!st) return rc;
  StmtScope scope(st);
  if ((rc = s.bind(st, {.anchor = true, .limit = &limit, .texts = &s.extra})) != SQLITE_OK)
    return rc;
  std::size_t got = 0;
  const std::uint64_t seen = detail::rowsSeen();
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    if (s.rows.size() <= s.count) s.rows.emplace_back();
    Row& r = s.rows[s.count++];
    r.rowid = sqlite3_column_int64(st, 0);
    r.cells.resize(nf);
    for (std::size_t i = 0; i < nf; ++i) detail::readCell(st, static_cast<int>(i + 1), r.cells[i]);
    r.order.resize(m);
    for (std::size_t j = 0; j < m; ++j)
      detail::readCell(st, static_cast<int>(nf + 1 + j), r.order[j]);
    ++got;
  }
  rowsFetched_ += s.pushed.empty() ? static_cast<long long>(got)
                                   : static_cast<long long>(detail::rowsSeen() - seen);
  full = got >= limit;
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

bool View::readAnchor() {
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  const std::size_t m = s.orderCount;
  // A walk past a row read otherwise needs that row's group.
  const bool group = s.walk.on && s.anchor == State::Anchor::After && s.value.size() <= m;
  // A position given by resetTo(): read that record's order values.
  if ((s.anchor == State::Anchor::At && s.needPosition) || group) {
    s.needPosition = false;
    s.anchorError = FileStatus{};
    int rc;
    sqlite3_stmt* st = f.statement(s.positionSql, rc);
    if (!st) {
      s.anchor = State::Anchor::Error;
      s.anchorError = detail::sqlStatus(rc, f);
    } else {
      Cell link;
      {
        StmtScope scope(st);
        sqlite3_bind_int64(st, 1, s.rowid);
        rc = sqlite3_step(st);
        if (rc == SQLITE_ROW) {
          s.value.resize(m);
          for (std::size_t j = 0; j < m; ++j)
            detail::readCell(st, static_cast<int>(j + 1), s.value[j]);
          if (s.walk.on) detail::readCell(st, static_cast<int>(m + 1), link);
        }
      }
      if (rc == SQLITE_ROW && s.walk.on) {
        Cell g;
        rc = walkGroupOf(link, g);
        s.value.push_back(g);
        if (rc == SQLITE_OK) rc = SQLITE_ROW;
      }
      if (rc != SQLITE_ROW && group && rc == SQLITE_DONE) {
        // That row is gone: the walk starts over.
        s.anchor = State::Anchor::Start;
        s.value.clear();
      } else if (rc != SQLITE_ROW) {
        s.anchor = State::Anchor::Error;
        s.anchorError =
            rc == SQLITE_DONE ? FileStatus(FileError::NotFound) : detail::sqlStatus(rc, f);
      }
    }
  }
  if (s.anchor == State::Anchor::Error) {
    status_ = s.anchorError;
    return false;
  }

  return true;
}

bool View::seek(const Value& value) {
  if (!primary_.file_ || filterRefused_ || order_.empty() || !build()) return false;
  State& s = *state_;
  SqlFile& f = *primary_.file_;
  const OrderPart& o = order_.front();
  const bool up = !o.descending;
  Cell at;
  if (s.walk.on) {
    // The joined value's rank: its key text, or its stored number.
    SqlFile* jf = joins_[s.walk.join].file->file_.get();
    if (!jf) return false;
    const Column& c = jf->columns()[static_cast<std::size_t>(s.walk.field)];
    if (c.kind == detail::ColKind::Text) {
      at.type = SQLITE_TEXT;
      at.s = keyText(value.toText());
    } else if (std::optional<Cell> b = seekBound(c, value.toDecimal(), up)) {
      at = *b;
    } else {
      return false;
    }
  } else {
    if (!o.sum.empty() || !o.field || !s.joinParts.empty() ||
        o.field->owner() != &primary_.record())
      return false;
    const Column& c = f.columns()[static_cast<std::size_t>(o.field->index())];
    if (o.key) {
      const int k = primary_.keyIndex(*o.key);
      // A key that tells case apart orders otherwise than a locator compares.
      if (k < 0 || (f.keys()[static_cast<std::size_t>(k)].text &&
                    !f.keys()[static_cast<std::size_t>(k)].normalised))
        return false;
    }
    if (c.kind == detail::ColKind::Text) {
      // The key text, which the order's column or collation compares.
      at.type = SQLITE_TEXT;
      at.s = keyText(value.toText());
    } else if (std::optional<Cell> b = seekBound(c, value.toDecimal(), up)) {
      at = *b;
    } else {
      return false;
    }
  }
  restart();
  s.anchor = State::Anchor::Value;
  s.value.assign(s.orderCount, Cell{});
  if (s.walk.on)
    s.value.push_back(at);
  else if (!s.value.empty())
    s.value[0] = at;
  else
    return false;
  return true;
}

bool View::setUpWalk() {
  State& s = *state_;
  State::Walk& w = s.walk;
  SqlFile& f = *primary_.file_;
  const State::JoinPart& p = s.joinParts.front();
  const Join& j = joins_[p.join];
  const Record& rec = primary_.record();
  SqlFile* jf = j.file->file_.get();
  if (!jf || j.link->owner() != &rec || !j.key->unique()) return false;
  const int jki = j.file->keyIndex(*j.key);
  if (jki < 0) return false;
  const KeyInfo& jk = jf->keys()[static_cast<std::size_t>(jki)];
  // The link is looked up as it stands: a field of the key's kind, never
  // cut by the key's field.
  const Field& comp = j.key->component();
  const auto* linkText = dynamic_cast<const TextField*>(j.link);
  const auto* compText = dynamic_cast<const TextField*>(&comp);
  if (linkText || compText) {
    if (!linkText || !compText || linkText->capacity() > compText->capacity()) return false;
  } else if (j.link->type() != comp.type()) {
    return false;
  }
  // The primary's index of the link holds every row, in the joined key's
  // terms.
  const KeyInfo* link = nullptr;
  for (const KeyInfo& k : f.keys())
    if (k.field == j.link->index() && k.blankTest.empty() && k.normalised == jk.normalised &&
        k.text == jk.text) {
      link = &k;
      break;
    }
  if (!link) return false;
  // The order field ranks as a full listing ranks it: a text by its key
  // text, a number stored as one. A key over it, whose index orders so,
  // serves a joined file too large to rank in memory (one that holds every
  // record first).
  const Record& jr = j.file->record();
  const Field& fd = *jr.fields()[static_cast<std::size_t>(p.field)];
  const Column& fc = jf->columns()[static_cast<std::size_t>(p.field)];
  const bool text = fc.kind == detail::ColKind::Text;
  if (!text && fc.kind != detail::ColKind::Int && fc.kind != detail::ColKind::DecUnits &&
      fc.kind != detail::ColKind::Real)
    return false;
  const Key* best = nullptr;
  const KeyInfo* bestInfo = nullptr;
  for (const Key* k : jr.keys()) {
    if (&k->component() != &fd) continue;
    const int ki = j.file->keyIndex(*k);
    if (ki < 0) continue;
    const KeyInfo& info = jf->keys()[static_cast<std::size_t>(ki)];
    if (text ? !info.normalised : info.text) continue;
    if (!best || (!bestInfo->blankTest.empty() && info.blankTest.empty())) {
      best = k;
      bestInfo = &info;
    }
  }
  w.on = true;
  w.join = p.join;
  w.field = p.field;
  w.fieldKey = best;
  w.descending = p.descending;
  w.linkColumn = link->column;
  // A missing record orders as its cleared buffer's value.
  Field& cleared = const_cast<Field&>(fd);
  const Value kept = cleared.value();
  cleared.clear();
  w.blank = rankCell(cleared, fc);
  cleared.assign(kept);
  return true;
}

bool View::walkJoined(SqlFile& jf) {
  State::Walk& w = state_->walk;
  if (w.joined == &jf && w.joinedSchema == jf.schema()) return true;
  const Join& j = joins_[w.join];
  const int jki = j.file->keyIndex(*j.key);
  const int ki = w.fieldKey ? j.file->keyIndex(*w.fieldKey) : -1;
  if (jki < 0 || (w.fieldKey && ki < 0)) return fail(FileError::Invalid, FileCause::OrderKey);
  const KeyInfo& jk = jf.keys()[static_cast<std::size_t>(jki)];
  const std::string t = " FROM " + jf.qualified(), key = jk.column;
  const KeyInfo* kf = ki >= 0 ? &jf.keys()[static_cast<std::size_t>(ki)] : nullptr;
  w.partial = kf && !kf->blankTest.empty();
  // Records the join can find (their key's value kept, visible); with
  // `valued`, those the order field's index holds.
  auto where = [&](const std::string& first, bool valued) {
    std::string out = first;
    auto add = [&](const std::string& term) {
      if (!term.empty()) out += (out.empty() ? "" : " AND ") + term;
    };
    if (valued && kf) add(kf->blankTest);
    add(jk.blankTest);
    add(jf.visibleTest());
    return out.empty() ? out : " WHERE " + out;
  };
  w.keys = "SELECT " + key + t + where("", false);
  w.list = "SELECT " + key + ", " + jf.columns()[static_cast<std::size_t>(w.field)].name + t +
           where("", false) + " LIMIT " + std::to_string(kMostJoined + 1);
  if (kf) {
    const std::string& v = kf->column;
    for (int d = 0; d < 2; ++d) {
      const std::string dir = d ? " DESC" : "";
      w.first[d] = "SELECT " + v + t + where("", true) + " ORDER BY " + v + dir + " LIMIT 1";
      for (int inc = 0; inc < 2; ++inc) {
        const char* op = d ? (inc ? " <= ?1" : " < ?1") : (inc ? " >= ?1" : " > ?1");
        w.next[d][inc] =
            "SELECT " + v + t + where(v + op, true) + " ORDER BY " + v + dir + " LIMIT 1";
      }
    }
    w.members = "SELECT " + key + t + where(v + " = ?1", true);
    w.blankMembers = "SELECT " + key + t + where(v + " = ?1", false);
    w.valueOf = "SELECT " + v + t + where(key + " = ?1", false) + " ORDER BY rowid LIMIT 1";
  }
  w.joined = &jf;
  w.joinedSchema = jf.schema();
  return true;
}

int View::walkList(long long joinedVersion) {
  State& s = *state_;
  const State::Walk& w = s.walk;
  const Join& j = joins_[w.join];
  SqlFile& jf = *j.file->file_;
  State::JoinedOrder& o = s.joinedOrder;
  if (o.valid && o.sql == w.list && o.file == &jf && o.serial == jf.serial() &&
      o.version == joinedVersion)
    return SQLITE_OK;
  o = State::JoinedOrder{};
  // Each record's value as a full listing ranks it: loaded into the field.
  Field& fd = *j.file->record().fields()[static_cast<std::size_t>(w.field)];
  const Column& c = jf.columns()[static_cast<std::size_t>(w.field)];
  const detail::Loader loader = detail::loaderFor(fd, c);
  const Value kept = fd.value();
  int rc;
  sqlite3_stmt* st = jf.statement(w.list, rc);
  if (!st) return rc;
  {
    StmtScope scope(st);
    Cell link, value;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      if (o.entries.size() >= kMostJoined) {
        o.tooMany = true;
        o.entries.clear();
        rc = SQLITE_DONE;
        break;
      }
      detail::readCell(st, 0, link);
      detail::readCell(st, 1, value);
      detail::load(loader, value);
      o.entries.emplace_back(rankCell(fd, c), link);
    }
  }
  fd.assign(kept);
  if (rc != SQLITE_DONE) return rc;
  std::sort(o.entries.begin(), o.entries.end(), [](const auto& a, const auto& b) {
    const int v = compareCells(a.first, b.first);
    return v ? v < 0 : compareCells(a.second, b.second) < 0;
  });
  o.byLink.resize(o.entries.size());
  for (std::size_t i = 0; i < o.entries.size(); ++i) o.byLink[i] = static_cast<std::uint32_t>(i);
  std::sort(o.byLink.begin(), o.byLink.end(), [&o](std::uint32_t a, std::uint32_t b) {
    return compareCells(o.entries[a].second, o.entries[b].second) < 0;
  });
  o.valid = true;
  o.sql = w.list;
  o.file = &jf;
  o.serial = jf.serial();
  o.version = joinedVersion;
  return SQLITE_OK;
}

int View::walkOrphans(long long version, long long joinedVersion) {
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  const State::Walk& w = s.walk;
  SqlFile& jf = *joins_[w.join].file->file_;
  State::Orphans& o = s.orphans;
  if (o.valid && o.sql == w.distinct[1] && o.keys == w.keys && o.file == &f && o.joined == &jf &&
      o.serial == f.serial() && o.version == version && o.joinedSerial == jf.serial() &&
      o.joinedVersion == joinedVersion)
    return SQLITE_OK;
  o.valid = false;
  std::unordered_set<std::string> keys;
  int rc;
  Cell c;
  {
    sqlite3_stmt* st = jf.statement(w.keys, rc);
    if (!st) return rc;
    StmtScope scope(st);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      detail::readCell(st, 0, c);
      keys.insert(cellKey(c));
    }
    if (rc != SQLITE_DONE) return rc;
  }
  o.values.clear();
  rc = distinctValues(f, w.distinct[0], w.distinct[1], LLONG_MAX, [&](const Cell& v) {
    if (!keys.count(cellKey(v))) o.values.push_back(v);
  });
  if (rc != SQLITE_OK) return rc;
  o.valid = true;
  o.sql = w.distinct[1];
  o.keys = w.keys;
  o.file = &f;
  o.joined = &jf;
  o.serial = f.serial();
  o.version = version;
  o.joinedSerial = jf.serial();
  o.joinedVersion = joinedVersion;
  return SQLITE_OK;
}

int View::walkGroupOf(const Cell& link, Cell& group) {
  State& s = *state_;
  State::Walk& w = s.walk;
  SqlFile* jf = joins_[w.join].file->file_.get();
  if (!jf) return SQLITE_MISUSE;
  ReadScope scope(*jf);
  if (!walkJoined(*jf)) return SQLITE_MISUSE;
  int rc = walkList(scope.begun() ? scope.dataVersion() : -2);
  if (rc != SQLITE_OK) return rc;
  if (!s.joinedOrder.tooMany) {
    const State::JoinedOrder& o = s.joinedOrder;
    auto it = std::lower_bound(
        o.byLink.begin(), o.byLink.end(), link,
        [&o](std::uint32_t e, const Cell& v) { return compareCells(o.entries[e].second, v) < 0; });
    group = it != o.byLink.end() && compareCells(o.entries[*it].second, link) == 0
                ? o.entries[*it].first
                : w.blank;
    return SQLITE_OK;
  }
  if (!w.fieldKey) return SQLITE_MISUSE;
  sqlite3_stmt* st = jf->statement(w.valueOf, rc);
  if (!st) return rc;
  StmtScope stmt(st);
  detail::bindCell(st, 1, link);
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    detail::readCell(st, 0, group);
    return SQLITE_OK;
  }
  group = w.blank;
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int View::readWalk(bool forward, std::size_t limit, bool& full, long long version) {
  State& s = *state_;
  State::Walk& w = s.walk;
  const std::size_t m = s.orderCount;
  const int fw = forward ? 1 : 0;
  const int desc = (forward ? w.descending : !w.descending) ? 1 : 0;
  full = false;
  SqlFile* jf = joins_[w.join].file->file_.get();
  if (!jf) {
    fail(FileError::NotOpen);
    return SQLITE_ABORT;
  }
  ReadScope scope(*jf);
  const long long joinedVersion = scope.begun() ? scope.dataVersion() : -2;
  if (!walkJoined(*jf)) return SQLITE_ABORT;
  int rc = walkList(joinedVersion);
  if (rc != SQLITE_OK) return rc;
  // The joined records ranked in memory, else read through the field's
  // index; without one the rows are listed whole.
  const State::JoinedOrder* list = s.joinedOrder.tooMany ? nullptr : &s.joinedOrder;
  if (!list && !w.fieldKey) {
    s.walkRefused = true;
    s.built = false;
    return kWalkRefused;
  }
  auto before = [&](const Cell& a, const Cell& b) {
    const int c = compareCells(a, b);
    return desc ? c > 0 : c < 0;
  };
  auto byValue = [](const std::pair<Cell, Cell>& e, const Cell& v) {
    return compareCells(e.first, v) < 0;
  };
  auto valueBelow = [](const Cell& v, const std::pair<Cell, Cell>& e) {
    return compareCells(v, e.first) < 0;
  };
  bool orphansRead = false;
  auto orphans = [&] {
    if (!orphansRead) {
      rc = walkOrphans(version, joinedVersion);
      orphansRead = rc == SQLITE_OK;
    }
    return rc == SQLITE_OK;
  };
  // The link values of a group's records, and for the blank value those no
  // record has.
  std::vector<Cell> codes;
  auto membersOf = [&](const Cell& g) {
    codes.clear();
    const bool blank = detail::sameCell(g, w.blank);
    if (list) {
      const auto lo = std::lower_bound(list->entries.begin(), list->entries.end(), g, byValue);
      const auto hi = std::upper_bound(lo, list->entries.end(), g, valueBelow);
      for (auto it = lo; it != hi; ++it) codes.push_back(it->second);
    } else {
      sqlite3_stmt* st = jf->statement(blank && w.partial ? w.blankMembers : w.members, rc);
      if (!st) return false;
      StmtScope stmt(st);
      detail::bindCell(st, 1, g);
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        codes.emplace_back();
        detail::readCell(st, 0, codes.back());
      }
      if (rc != SQLITE_DONE) return false;
      rc = SQLITE_OK;
    }
    if (blank) {
      if (!orphans()) return false;
      codes.insert(codes.end(), s.orphans.values.begin(), s.orphans.values.end());
    }
    return true;
  };
  // The next value a record has after `after` (at it too when inclusive;
  // the first without).
  auto nextValue = [&](const Cell* after, bool inclusive, Cell& v, bool& has) {
    has = false;
    if (list) {
      const auto& e = list->entries;
      if (!desc) {
        auto it = !after      ? e.begin()
                  : inclusive ? std::lower_bound(e.begin(), e.end(), *after, byValue)
                              : std::upper_bound(e.begin(), e.end(), *after, valueBelow);
        if (it != e.end()) {
          v = it->first;
          has = true;
        }
      } else {
        auto it = !after      ? e.end()
                  : inclusive ? std::upper_bound(e.begin(), e.end(), *after, valueBelow)
                              : std::lower_bound(e.begin(), e.end(), *after, byValue);
        if (it != e.begin()) {
          v = std::prev(it)->first;
          has = true;
        }
      }
      return true;
    }
    sqlite3_stmt* st = jf->statement(after ? w.next[desc][inclusive] : w.first[desc], rc);
    if (!st) return false;
    StmtScope stmt(st);
    if (after) detail::bindCell(st, 1, *after);
    rc = sqlite3_step(st);
    if (rc == SQLITE_ROW) {
      detail::readCell(st, 0, v);
      has = true;
    } else if (rc != SQLITE_DONE) {
      return false;
    }
    rc = SQLITE_OK;
    return true;
  };
  // The group after `after` (at it too when inclusive; the first without);
  // false on an error, `found` false past the last.
  auto nextGroup = [&](const Cell* after, bool inclusive, Cell& out, bool& found) {
    found = false;
    Cell v;
    bool has = false;
    if (!nextValue(after, inclusive, v, has)) return false;
    // The blank value's group where no record has it (rows of links no
    // record has) or the index leaves it out.
    const bool blankNext =
        (!after || (inclusive ? !before(w.blank, *after) : before(*after, w.blank))) &&
        (!has || before(w.blank, v));
    if (blankNext) {
      if (!membersOf(w.blank)) return false;
      if (!codes.empty()) {
        out = w.blank;
        found = true;
        return true;
      }
    }
    if (has) {
      out = v;
      found = true;
    }
    return true;
  };
  // The group's rows by one of the walk's page queries.
  enum class Page { Start, Eq, EqAt, Beyond };
  auto runGroup = [&](const Cell& g, Page page, std::size_t want, bool& groupFull) {
    groupFull = false;
    if (!membersOf(g)) return false;
    if (codes.empty()) return true;
    if (s.extra.empty()) s.extra.resize(1);
    const bool one = codes.size() == 1 && codes[0].type != SQLITE_FLOAT;
    if (one)
      s.extra[0] = codes[0].type == SQLITE_INTEGER ? std::to_string(codes[0].i) : codes[0].s;
    else
      s.extra[0] = jsonArray(codes);
    const State::Pages& p = one ? w.one : w.pages;
    const std::string& sql = page == Page::Start  ? p.start[fw]
                             : page == Page::Eq   ? p.eq[fw]
                             : page == Page::EqAt ? p.eqAt[fw]
                                                  : p.beyond[fw];
    const std::size_t from = s.count;
    rc = runPage(sql, want, groupFull);
    for (std::size_t r = from; r < s.count; ++r) {
      s.rows[r].order.resize(m + 1);
      s.rows[r].order[m] = g;
    }
    return rc == SQLITE_OK;
  };
  Cell g;
  bool have = false, groupFull = false;
  switch (s.anchor) {
    case State::Anchor::Start:
      if (!nextGroup(nullptr, false, g, have)) return rc;
      break;
    case State::Anchor::Value: {
      const Cell v = s.value.size() > m ? s.value[m] : w.blank;
      if (!nextGroup(&v, forward, g, have)) return rc;
      break;
    }
    default: {
      // The rest of the anchor's group, then the groups after it.
      g = s.value.size() > m ? s.value[m] : w.blank;
      const bool at = s.anchor == State::Anchor::At;
      if (!runGroup(g, at ? Page::EqAt : Page::Eq, limit, groupFull)) return rc;
      if (!groupFull && m > 0 && !runGroup(g, Page::Beyond, limit - s.count, groupFull)) return rc;
      have = false;
      if (s.count < limit) {
        const Cell after = g;
        if (!nextGroup(&after, false, g, have)) return rc;
      }
    }
  }
  while (have && s.count < limit) {
    if (!runGroup(g, Page::Start, limit - s.count, groupFull)) return rc;
    if (s.count >= limit) break;
    const Cell after = g;
    if (!nextGroup(&after, false, g, have)) return rc;
  }
  full = s.count >= limit;
  return SQLITE_OK;
}

bool View::listSorted(bool forward, long long version) {
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  if (s.idsValid && s.idsForward == forward && s.idsSerial == f.serial() && s.idsVersion == version)
    return true;
  if (!makeSorted(version)) return false;
  const std::vector<std::int64_t>& all = s.sorted.ids;
  const std::size_t n = all.size();
  // From the anchor on: [b, n) forward, [0, e) backward.
  std::size_t b = 0, e = n;
  if (s.anchor != State::Anchor::Start) {
    std::size_t place = s.sorted.find(s.rowid);
    if (place == std::string::npos) {
      // A record resetTo() named that the view does not hold.
      if (s.anchor == State::Anchor::At) return fail(FileError::NotFound);
      // The row read last is gone: the rows that followed it take its place.
      place = std::min(s.sortedLast, n);
      b = e = place;
    } else if (s.anchor == State::Anchor::At) {
      b = place;
      e = place + 1;
    } else {
      b = place + 1;
      e = place;
    }
  }
  s.ids.clear();
  if (forward)
    s.ids.assign(all.begin() + static_cast<std::ptrdiff_t>(b), all.end());
  else
    s.ids.assign(all.rend() - static_cast<std::ptrdiff_t>(e), all.rend());
  s.idsNext = 0;
  s.idsValid = true;
  s.idsForward = forward;
  s.idsSerial = f.serial();
  s.idsVersion = version;
  return true;
}

bool View::makeSorted(long long version) {
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  State::Sorted& so = s.sorted;
  const std::size_t nj = joins_.size();
  // Each joined file the order reads, in one read transaction.
  std::vector<std::unique_ptr<ReadScope>> scopes(nj);
  std::vector<long long> versions(nj, -2);
  bool fresh = so.valid && so.serial == f.serial() && so.version == version &&
               so.sql == s.sortWhat && so.hasRange == s.hasRange &&
               (!s.hasRange || detail::sameCell(so.range, s.range)) && so.pushed == s.pushed;
  for (std::size_t ji = 0; ji < nj; ++ji) {
    if (!s.sortJoins[ji]) continue;
    SqlFile* jf = joins_[ji].file->file_.get();
    if (!jf) return fail(FileError::NotOpen);
    scopes[ji] = std::make_unique<ReadScope>(*jf);
    if (scopes[ji]->begun()) versions[ji] = scopes[ji]->dataVersion();
    fresh = fresh && ji < so.files.size() && so.files[ji] == jf && so.serials[ji] == jf->serial() &&
            so.versions[ji] == versions[ji];
  }
  if (fresh) return true;
  so.valid = false;

  // The rows the SQL conditions pass, in the primary's order parts, with
  // the links of the joins read from the primary.
  std::vector<std::int64_t> rowids;
  std::vector<Cell> links;
  std::size_t nl = 0;
  for (int at : s.sortLink) nl += at > 0;
  {
    int rc;
    sqlite3_stmt* st = f.statement(s.sortSql, rc);
    if (!st) return (status_ = detail::sqlStatus(rc, f), false);
    StmtScope scope(st);
    if ((rc = s.bind(st, {})) != SQLITE_OK) return (status_ = detail::sqlStatus(rc, f), false);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
      rowids.push_back(sqlite3_column_int64(st, 0));
      for (std::size_t l = 0; l < nl; ++l) {
        links.emplace_back();
        detail::readCell(st, static_cast<int>(l + 1), links.back());
      }
    }
    if (rc != SQLITE_DONE) return (status_ = detail::sqlStatus(rc, f), false);
    rowsFetched_ += static_cast<long long>(rowids.size());
  }
  const std::size_t n = rowids.size();

  // Each row's record of each join read (-1: none), each record looked up
  // once, through the join's key from its link's value as reads do.
  std::vector<std::vector<Row>> found(nj);
  std::vector<std::vector<int>> entry(nj);
  for (std::size_t ji = 0; ji < nj; ++ji) {
    if (!s.sortJoins[ji]) continue;
    const Join& j = joins_[ji];
    Field& link = const_cast<Field&>(*j.link);
    Field& comp = *j.file->record().fields()[static_cast<std::size_t>(j.key->component().index())];
    const Value keptLink = link.value(), keptComp = comp.value();
    std::unordered_map<std::string, int> byKey;
    // The record of the link's current value.
    auto lookUp = [&](int& out) {
      out = -1;
      if (!comp.assign(link.value())) return true;
      std::string key = comp.value().toText();
      if (auto hit = byKey.find(key); hit != byKey.end()) {
        out = hit->second;
        return true;
      }
      Row row;
      if (j.file->fetchRow(*j.key, row)) {
        out = static_cast<int>(found[ji].size());
        found[ji].push_back(std::move(row));
      } else if (j.file->error() != FileError::NotFound) {
        status_ = j.file->status();
        return false;
      }
      byKey.emplace(std::move(key), out);
      return true;
    };
    std::vector<int>& to = entry[ji];
    to.resize(n);
    bool ok = true;
    if (s.sortLink[ji] > 0) {
      std::size_t slot = 0;
      for (std::size_t k = 0; k < ji; ++k) slot += s.sortLink[k] > 0;
      const detail::Loader loader =
          detail::loaderFor(link, f.columns()[static_cast<std::size_t>(link.index())]);
      // Rows of one stored link share their record.
      std::unordered_map<std::string, int> byCell;
      std::string cellKey;
      for (std::size_t r = 0; r < n && ok; ++r) {
        const Cell& c = links[r * nl + slot];
        cellKey.assign(1, static_cast<char>(c.type));
        if (c.type == SQLITE_TEXT || c.type == SQLITE_BLOB)
          cellKey += c.s;
        else if (c.type == SQLITE_INTEGER)
          cellKey += std::to_string(c.i);
        else if (c.type == SQLITE_FLOAT)
          cellKey += std::to_string(c.d);
        if (auto hit = byCell.find(cellKey); hit != byCell.end()) {
          to[r] = hit->second;
          continue;
        }
        detail::load(loader, c);
        ok = lookUp(to[r]);
        byCell.emplace(cellKey, to[r]);
      }
    } else {
      // The link is a field of an earlier join's record (the last such, as
      // reads take it): looked up once for each of that join's records.
      std::size_t from = 0;
      for (std::size_t k = 0; k < ji; ++k)
        if (j.link->owner() == &joins_[k].file->record()) from = k;
      SqlFile* ff = joins_[from].file->file_.get();
      const detail::Loader loader =
          detail::loaderFor(link, ff->columns()[static_cast<std::size_t>(link.index())]);
      std::vector<int> via(found[from].size() + 1, -1);
      link.clear();
      ok = lookUp(via[0]);
      for (std::size_t e = 0; e < found[from].size() && ok; ++e) {
        detail::load(loader, found[from][e].cells[static_cast<std::size_t>(link.index())]);
        ok = lookUp(via[e + 1]);
      }
      for (std::size_t r = 0; r < n && ok; ++r)
        to[r] = via[static_cast<std::size_t>(entry[from][r] + 1)];
    }
    link.assign(keptLink);
    comp.assign(keptComp);
    if (!ok) return false;
  }

  // Each part's rank of each joined record (0: none, the cleared buffer's
  // value), equal values of equal rank; a descending part's ranks reversed.
  const std::size_t np = s.joinParts.size();
  std::vector<std::vector<std::uint32_t>> ranks(np);
  std::vector<std::uint32_t> top(np, 0);
  for (std::size_t p = 0; p < np; ++p) {
    const State::JoinPart& part = s.joinParts[p];
    SqlFile& jf = *joins_[part.join].file->file_;
    Field& fd = *joins_[part.join].file->record().fields()[static_cast<std::size_t>(part.field)];
    const detail::Loader loader =
        detail::loaderFor(fd, jf.columns()[static_cast<std::size_t>(part.field)]);
    const Value kept = fd.value();
    const bool text = fd.isText() || fd.type() == FieldType::Memo;
    const std::vector<Row>& recs = found[part.join];
    std::vector<std::string> texts(recs.size() + 1);
    std::vector<Decimal> numbers(recs.size() + 1);
    for (std::size_t e = 0; e <= recs.size(); ++e) {
      if (e == 0)
        fd.clear();
      else
        detail::load(loader, recs[e - 1].cells[static_cast<std::size_t>(part.field)]);
      if (text)
        texts[e] = keyText(fd.value().toText());
      else
        numbers[e] = fd.value().toDecimal();
    }
    fd.assign(kept);
    std::vector<std::uint32_t> byValue(recs.size() + 1);
    for (std::size_t e = 0; e < byValue.size(); ++e) byValue[e] = static_cast<std::uint32_t>(e);
    auto less = [&](std::uint32_t a, std::uint32_t b) {
      return text ? texts[a] < texts[b] : numbers[a] < numbers[b];
    };
    std::sort(byValue.begin(), byValue.end(), less);
    std::vector<std::uint32_t>& rank = ranks[p];
    rank.assign(byValue.size(), 0);
    std::uint32_t r = 0;
    for (std::size_t k = 0; k < byValue.size(); ++k) {
      if (k && less(byValue[k - 1], byValue[k])) ++r;
      rank[byValue[k]] = r;
    }
    top[p] = r;
    if (part.descending)
      for (std::uint32_t& x : rank) x = r - x;
  }

  // The rows by their ranks, the last part first, each pass a stable
  // counting sort: ties keep the primary's order.
  std::vector<std::uint32_t> order(n), next(n), key(n);
  for (std::size_t r = 0; r < n; ++r) order[r] = static_cast<std::uint32_t>(r);
  for (std::size_t p = np; p-- > 0;) {
    const State::JoinPart& part = s.joinParts[p];
    const std::vector<int>& ent = entry[part.join];
    std::vector<std::size_t> count(top[p] + 2, 0);
    for (std::size_t r = 0; r < n; ++r) {
      key[r] = ranks[p][static_cast<std::size_t>(ent[r] + 1)];
      ++count[key[r] + 1];
    }
    for (std::size_t k = 1; k < count.size(); ++k) count[k] += count[k - 1];
    for (std::uint32_t r : order) next[count[key[r]]++] = r;
    order.swap(next);
  }
  so.ids.resize(n);
  so.at.resize(n);
  for (std::size_t k = 0; k < n; ++k) {
    so.ids[k] = rowids[order[k]];
    so.at[k] = {so.ids[k], k};
  }
  std::sort(so.at.begin(), so.at.end());
  so.sql = s.sortWhat;
  so.hasRange = s.hasRange;
  so.range = s.range;
  so.pushed = s.pushed;
  so.serial = f.serial();
  so.version = version;
  so.files.assign(nj, nullptr);
  so.serials.assign(nj, 0);
  so.versions = versions;
  for (std::size_t ji = 0; ji < nj; ++ji)
    if (s.sortJoins[ji]) {
      so.files[ji] = joins_[ji].file->file_.get();
      so.serials[ji] = so.files[ji]->serial();
    }
  so.valid = true;
  return true;
}

int View::readListed(bool forward, std::size_t limit, bool& full, long long version) {
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  const std::size_t m = s.orderCount;
  const std::size_t nf = s.fields.size();
  int rc;
  if (s.joinParts.empty() && (!s.idsValid || s.idsForward != forward || s.idsSerial != f.serial() ||
                              s.idsVersion != version)) {
    const int from = s.anchor == State::Anchor::Start ? 0 : s.anchor == State::Anchor::At ? 2 : 1;
    sqlite3_stmt* st = f.statement(s.list[from][forward ? 1 : 0], rc);
    if (!st) return rc;
    StmtScope scope(st);
    if ((rc = s.bind(st, {.anchor = from > 0})) != SQLITE_OK) return rc;
    s.ids.clear();
    s.idsNext = 0;
    const std::uint64_t seen = detail::rowsSeen();
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) s.ids.push_back(sqlite3_column_int64(st, 0));
    if (rc != SQLITE_DONE) return rc;
    rowsFetched_ += s.pushed.empty() ? static_cast<long long>(s.ids.size())
                                     : static_cast<long long>(detail::rowsSeen() - seen);
    s.idsValid = true;
    s.idsForward = forward;
    s.idsSerial = f.serial();
    s.idsVersion = version;
  }
  // The next record numbers' rows, read a few at a time and put in the
  // list's order.
  sqlite3_stmt* st = f.statement(s.fetch, rc);
  if (!st) return rc;
  std::vector<std::pair<std::int64_t, std::size_t>> slots;
  std::vector<bool> found;
  const std::size_t take = std::min(limit, s.ids.size() - s.idsNext);
  for (std::size_t done = 0; done < take;) {
    const std::size_t n = std::min(State::kFetch, take - done);
    const std::size_t base = s.count;
    slots.clear();
    for (std::size_t k = 0; k < n; ++k) slots.emplace_back(s.ids[s.idsNext + done + k], k);
    std::sort(slots.begin(), slots.end());
    found.assign(n, false);
    if (s.rows.size() < base + n) s.rows.resize(base + n);
    {
      StmtScope scope(st);
      for (std::size_t k = 0; k < State::kFetch; ++k) {
        if (k < n)
          sqlite3_bind_int64(st, static_cast<int>(k + 1), s.ids[s.idsNext + done + k]);
        else
          sqlite3_bind_null(st, static_cast<int>(k + 1));
      }
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const std::int64_t id = sqlite3_column_int64(st, 0);
        auto at = std::lower_bound(slots.begin(), slots.end(), std::make_pair(id, std::size_t{0}));
        if (at == slots.end() || at->first != id) continue;
        Row& r = s.rows[base + at->second];
        r.rowid = id;
        r.cells.resize(nf);
        for (std::size_t i = 0; i < nf; ++i)
          detail::readCell(st, static_cast<int>(i + 1), r.cells[i]);
        r.order.resize(m);
        for (std::size_t j = 0; j < m; ++j)
          detail::readCell(st, static_cast<int>(nf + 1 + j), r.order[j]);
        found[at->second] = true;
      }
      if (rc != SQLITE_DONE) return rc;
    }
    // A listed record gone meanwhile is passed over.
    for (std::size_t k = 0; k < n; ++k)
      if (found[k]) {
        if (base + k != s.count) std::swap(s.rows[s.count], s.rows[base + k]);
        ++s.count;
      }
    done += n;
  }
  s.idsNext += take;
  full = s.idsNext < s.ids.size();
  return SQLITE_OK;
}

bool View::joinedWritten() const {
  const State& s = *state_;
  for (std::size_t ji = 0; ji < joins_.size() && ji < s.joinCache.size(); ++ji) {
    const SqlFile* jf = joins_[ji].file->file_.get();
    if (jf != s.joinCache[ji].file || (jf && jf->serial() != s.joinCache[ji].serial)) return true;
  }
  return false;
}

void View::putJoined(std::size_t ji, const Row* row) {
  const Join& j = joins_[ji];
  if (!row) {
    j.file->record().clear();
    return;
  }
  const std::vector<detail::Loader>& loaders = state_->joinCache[ji].loaders;
  if (narrowed_) {
    for (int i : joinFields_[ji])
      if (static_cast<std::size_t>(i) < loaders.size())
        detail::load(loaders[static_cast<std::size_t>(i)], row->cells[static_cast<std::size_t>(i)]);
  } else {
    for (const detail::Loader& l : loaders)
      detail::load(l, row->cells[static_cast<std::size_t>(l.field->index())]);
  }
  j.file->position_ = row->rowid;
}

bool View::readJoins() {
  State& s = *state_;
  const std::size_t nj = joins_.size();
  s.joined.assign(s.count * nj, nullptr);
  if (nj == 0) return true;
  if (s.joinCache.size() != nj) s.joinCache.assign(nj, State::JoinCache{});
  Record& rec = primary_.record();
  for (std::size_t ji = 0; ji < nj; ++ji) {
    if (!joinRead(ji)) continue;
    const Join& j = joins_[ji];
    State::JoinCache& c = s.joinCache[ji];
    SqlFile* jf = j.file->file_.get();
    if (!jf) {
      status_ = FileStatus(FileError::NotOpen);
      return false;
    }
    if (c.file != jf) {
      c = State::JoinCache{};
      c.file = jf;
      Record& jr = j.file->record();
      for (std::size_t i = 0; i < jr.fields().size() && i < jf->columns().size(); ++i)
        c.loaders.push_back(detail::loaderFor(*jr.fields()[i], jf->columns()[i]));
    }
    // Where the link's value is: among the primary's cells, or in the
    // record of an earlier join (else the link keeps its value).
    int linkCell = -1, linkJoin = -1;
    if (j.link->owner() == &rec) {
      auto it = std::find(s.fields.begin(), s.fields.end(), j.link->index());
      if (it != s.fields.end()) linkCell = static_cast<int>(it - s.fields.begin());
    } else {
      for (std::size_t k = 0; k < ji; ++k)
        if (j.link->owner() == &joins_[k].file->record()) linkJoin = static_cast<int>(k);
    }
    if (c.serial != jf->serial() || c.found.size() > State::kJoinCacheSize ||
        c.missing.size() > State::kJoinCacheSize)
      c.drop();
    c.serial = jf->serial();
    Field& comp = *j.file->record().fields()[static_cast<std::size_t>(j.key->component().index())];
    auto* compText = dynamic_cast<TextField*>(&comp);
    const auto* linkText = dynamic_cast<const TextField*>(j.link);
    std::string key;
    // The joined file is read in one read transaction, opened at the first
    // record to look up (or to check the records kept).
    std::optional<ReadScope> scope;
    auto open = [&] {
      if (scope) return;
      scope.emplace(*jf);
      if (!scope->begun()) return;
      const long long version = scope->dataVersion();
      if (version != c.version) c.drop();
      c.version = version;
    };
    if (!c.found.empty() || !c.missing.empty()) open();
    // The records not kept yet are looked up together, as fetchRow() would
    // find each: by the key's value, the first in record order.
    const int jki = j.file->keyIndex(*j.key);
    if (jki < 0) {
      status_ = FileStatus(FileError::Invalid, FileCause::ViewKey);
      return false;
    }
    const KeyInfo& jk = jf->keys()[static_cast<std::size_t>(jki)];
    const Column& keyColumn = jf->columns()[static_cast<std::size_t>(jk.field)];
    std::vector<std::pair<std::size_t, std::string>> waiting;          // (row, its key)
    std::unordered_map<std::string, std::vector<std::string>> byCell;  // key cell: keys
    std::vector<Cell> cells;
    for (std::size_t r = 0; r < s.count; ++r) {
      if (linkCell >= 0) {
        detail::load(s.loaders[static_cast<std::size_t>(linkCell)],
                     s.rows[r].cells[static_cast<std::size_t>(linkCell)]);
      } else if (linkJoin >= 0) {
        putJoined(static_cast<std::size_t>(linkJoin),
                  s.joined[r * nj + static_cast<std::size_t>(linkJoin)]);
      }
      // Text into text goes without building values.
      if (compText && linkText) {
        compText->set(linkText->get());
        key = compText->get();
      } else {
        if (!comp.assign(j.link->value())) continue;
        key = comp.value().toText();
      }
      if (auto hit = c.found.find(key); hit != c.found.end()) {
        s.joined[r * nj + ji] = &hit->second;
        continue;
      }
      if (c.missing.count(key)) continue;
      // A blank value of an optional key finds nothing.
      if (!jk.blankTest.empty() && comp.isBlank()) {
        c.missing.insert(std::move(key));
        continue;
      }
      Cell cell;
      if (jk.normalised) {
        cell.type = SQLITE_TEXT;
        cell.s = keyText(comp.value().toText());
      } else {
        cell = detail::fieldCell(comp, keyColumn);
      }
      std::vector<std::string>& keys = byCell[cellKey(cell)];
      if (keys.empty()) cells.push_back(cell);
      if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
      waiting.emplace_back(r, std::move(key));
    }
    if (waiting.empty()) continue;
    open();
    std::string sql = "SELECT rowid, " + jf->fieldList() + ", " + jk.column + " FROM " +
                      jf->qualified() + " WHERE " + jk.column +
                      " IN (SELECT value FROM json_each(?1))";
    if (!jk.blankTest.empty()) sql += " AND " + jk.blankTest;
    if (!jf->visibleTest().empty()) sql += " AND " + jf->visibleTest();
    sql += " ORDER BY rowid";
    int rc;
    sqlite3_stmt* st = jf->statement(sql, rc);
    if (!st) {
      status_ = detail::sqlStatus(rc, *jf);
      return false;
    }
    const std::size_t nc = jf->columns().size();
    constexpr std::size_t kChunk = 256;
    for (std::size_t from = 0; from < cells.size(); from += kChunk) {
      const std::string list = jsonArray(std::vector<Cell>(
          cells.begin() + static_cast<long>(from),
          cells.begin() + static_cast<long>(std::min(cells.size(), from + kChunk))));
      StmtScope stmt(st);
      sqlite3_bind_text(st, 1, list.data(), static_cast<int>(list.size()), SQLITE_TRANSIENT);
      Cell got;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        detail::readCell(st, static_cast<int>(nc + 1), got);
        auto keys = byCell.find(cellKey(got));
        if (keys == byCell.end()) continue;
        Row row;
        row.rowid = sqlite3_column_int64(st, 0);
        row.cells.resize(nc);
        for (std::size_t i = 0; i < nc; ++i)
          detail::readCell(st, static_cast<int>(i + 1), row.cells[i]);
        // The first record of the key's value (in record order) is its own.
        for (std::size_t k = 0; k + 1 < keys->second.size(); ++k)
          c.found.emplace(keys->second[k], row);
        c.found.emplace(keys->second.back(), std::move(row));
        byCell.erase(keys);
      }
      if (rc != SQLITE_DONE) {
        status_ = detail::sqlStatus(rc, *jf);
        return false;
      }
    }
    for (auto& [cell, keys] : byCell)
      for (std::string& k : keys) c.missing.insert(std::move(k));
    for (const auto& [r, k] : waiting)
      if (auto hit = c.found.find(k); hit != c.found.end()) s.joined[r * nj + ji] = &hit->second;
  }
  return true;
}

bool View::sum(const std::vector<const Field*>& fields, std::vector<Decimal>& sums) {
  return sumRows(fields, nullptr,
                 [&](const std::string&, std::vector<Decimal>& got) { sums = std::move(got); });
}

bool View::sumsBy(const Key& by, const std::vector<const Field*>& fields,
                  const std::function<void(const std::string&, std::vector<Decimal>&)>& each) {
  return sumRows(fields, &by, each);
}

bool View::sumRows(const std::vector<const Field*>& fields, const Key* by,
                   const std::function<void(const std::string&, std::vector<Decimal>&)>& each) {
  if (!primary_.file_ || filterRefused_ || !filter_.onlyConditions() || !build()) return false;
  followRange();
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  // A search tested in SQL is tested on each row too: the rows read say.
  if (s.search.on && s.search.sql()) return false;
  const Record& rec = primary_.record();
  const auto& cols = f.columns();
  std::string sql = "SELECT ", group;
  if (by) {
    const int k = primary_.keyIndex(*by);
    if (k < 0) return false;
    group = f.keys()[static_cast<std::size_t>(k)].column;
    sql += group + ", ";
  }
  const int first = by ? 1 : 0;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    const Field* fd = fields[i];
    if (!fd || fd->owner() != &rec) return false;
    const Column& c = cols[static_cast<std::size_t>(fd->index())];
    if (c.kind != detail::ColKind::DecUnits && c.kind != detail::ColKind::Int) return false;
    sql += (i ? ", sum(" : "sum(") + c.name + ")";
  }
  // The page queries test the filter's numbers; its texts are tested here.
  std::vector<std::string> where = s.where;
  std::vector<std::string> texts;
  std::size_t numbers = 0;
  for (const FieldCondition& c : filter_.requiredConditions()) {
    if (c.field->owner() != &rec ||
        std::find(s.fields.begin(), s.fields.end(), c.field->index()) == s.fields.end())
      return false;
    const Column& col = cols[static_cast<std::size_t>(c.field->index())];
    if (!c.isText) {
      if (!storedBound(col, c.value)) return false;
      ++numbers;
      continue;
    }
    if (col.kind != detail::ColKind::Text) return false;
    where.push_back(orderExpr(f, c.field->index()) + sqlOperator(c.op) +
                    param(s.params.text(State::kFilterTexts + texts.size())));
    texts.push_back(keyText(c.text));
  }
  if (numbers != s.pushed.size()) return false;
  sql += s.from;
  // Groups read through no index are read by a scan of the table: walking
  // the group's key would fetch the rows in its order, one by one.
  if (by && s.from.find(" INDEXED BY ") == std::string::npos) sql += " NOT INDEXED";
  for (std::size_t i = 0; i < where.size(); ++i) sql += (i ? " AND " : " WHERE ") + where[i];
  if (by) sql += " GROUP BY " + group;
  int rc;
  sqlite3_stmt* st = f.statement(sql, rc);
  if (!st) return (status_ = detail::sqlStatus(rc, f), false);
  StmtScope scope(st);
  if ((rc = s.bind(st, {.texts = &texts, .firstText = State::kFilterTexts, .copyTexts = true})) !=
      SQLITE_OK)
    return (status_ = detail::sqlStatus(rc, f), false);
  std::vector<std::pair<std::string, std::vector<Decimal>>> rows;
  while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
    std::vector<Decimal> out(fields.size());
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const int at = first + static_cast<int>(i);
      const int type = sqlite3_column_type(st, at);
      if (type == SQLITE_NULL) continue;  // no rows
      if (type != SQLITE_INTEGER) return false;
      const Column& c = cols[static_cast<std::size_t>(fields[i]->index())];
      const std::int64_t v = sqlite3_column_int64(st, at);
      out[i] = c.kind == detail::ColKind::DecUnits ? Decimal::fromUnits(v, c.places)
                                                   : Decimal(static_cast<long long>(v));
    }
    std::string key;
    if (by)
      if (const unsigned char* t = sqlite3_column_text(st, 0))
        key.assign(reinterpret_cast<const char*>(t),
                   static_cast<std::size_t>(sqlite3_column_bytes(st, 0)));
    rows.emplace_back(std::move(key), std::move(out));
  }
  // A sum past SQLite's integers ends the statement with an error.
  if (rc != SQLITE_DONE) return (status_ = detail::sqlStatus(rc, f), false);
  if (!by && rows.size() != 1) return false;
  for (auto& [key, sums] : rows) each(key, sums);
  return true;
}

}  // namespace rt
