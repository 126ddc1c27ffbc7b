#include "runtime/view.h"

#include <algorithm>
#include <climits>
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
  std::string select;                               // "SELECT rowid, ..., order values FROM t"
  std::string from;                                 // " FROM t [INDEXED BY i]"
  std::vector<std::string> where;                   // the terms every page query has
  std::string start[2], eq[2], eqAt[2], beyond[2];  // [forward]
  std::string positionSql;
  FileStatus buildError;
  // The filter's comparisons of the primary's numbers, tested in the page
  // queries too (parameters after the limit's).
  std::vector<std::int64_t> pushed;

  bool hasRange = false;
  Cell range;

  enum class Anchor { Start, After, At, Error };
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

View::View(TableFile& primary) : primary_(primary), state_(std::make_unique<State>()) {}
View::~View() = default;

bool View::fail(FileError code, std::string text) {
  status_.code = code;
  status_.text = std::move(text);
  status_.key.clear();
  return false;
}

void View::invalidate() {
  state_->built = false;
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
  filterError_.clear();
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
    filterError_ = "Filtro no válido: " + r.error().message + " (posición " +
                   std::to_string(r.error().position + 1) + ")";
    return fail(FileError::Invalid, filterError_);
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
      else
        return fail(FileError::Invalid, "Orden no válido: " + std::string(item));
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

void View::setPassReading(bool on) {
  if (passReading_ == on) return;
  passReading_ = on;
  invalidate();
}

namespace {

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

}  // namespace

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
            return fail(FileError::Invalid, "Orden por una suma que no se puede formar");
          terms += (terms.empty() ? "(" : " + ") + col->name;
        }
        if (terms.empty()) return fail(FileError::Invalid, "Orden por una suma sin campos");
        exprs.push_back(terms + ")");
        desc.push_back(o.descending);
        continue;
      }
      if (!o.key && o.field->owner() != &rec) {
        // A joined record's field: the order's first parts only.
        std::size_t ji = 0;
        while (ji < joins_.size() && o.field->owner() != &joins_[ji].file->record()) ++ji;
        if (ji == joins_.size() || !exprs.empty())
          return fail(FileError::Invalid, "Orden con un campo de otra tabla");
        s.joinParts.push_back({ji, o.field->index(), o.descending});
        continue;
      }
      if (o.key) {
        int k = primary_.keyIndex(*o.key);
        if (k < 0) return fail(FileError::Invalid, "Orden con una clave de otra tabla");
        const KeyInfo& ki = f.keys()[static_cast<std::size_t>(k)];
        exprs.push_back(ki.column);
        if (!ki.blankTest.empty()) where.push_back(ki.blankTest);
      } else {
        exprs.push_back(orderExpr(f, o.field->index()));
      }
      desc.push_back(o.descending);
    }
    const std::size_t m = exprs.size();
    const std::string pRow = param(m + 1);
    const std::string pRange = param(m + 2);
    const std::string pLimit = param(m + 3);
    if (rangeKey_) {
      int k = primary_.keyIndex(*rangeKey_);
      if (k < 0) return fail(FileError::Invalid, "Rango con una clave de otra tabla");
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
    s.listed = through || (served && passReading_) || !s.joinParts.empty();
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
                            param(m + 4 + s.pushed.size()));
      s.pushed.push_back(*bound);
    }
    if (!pushedTerms.empty()) {
      where.push_back("vz_seen()");
      where.insert(where.end(), pushedTerms.begin(), pushedTerms.end());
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
    sel += s.from;
    s.select = sel;
    const bool rowDescBase = order_.empty() ? false : order_.back().descending;
    for (int fw = 0; fw < 2; ++fw) {
      auto isDesc = [&](bool d) { return fw ? d : !d; };
      std::string orderBy;
      for (std::size_t j = 0; j < m; ++j)
        orderBy += exprs[j] + (isDesc(desc[j]) ? " DESC, " : ", ");
      const bool rowDesc = isDesc(rowDescBase);
      orderBy += std::string("rowid") + (rowDesc ? " DESC" : "");
      auto whereWith = [&](const std::string& extra) {
        std::string w;
        for (const std::string& t : where) w += (w.empty() ? "" : " AND ") + t;
        if (!extra.empty()) w += (w.empty() ? "" : " AND ") + extra;
        return w.empty() ? std::string() : " WHERE " + w;
      };
      std::string eqTerms;
      for (std::size_t j = 0; j < m; ++j) eqTerms += exprs[j] + " = " + param(j + 1) + " AND ";
      s.start[fw] = sel + whereWith("") + " ORDER BY " + orderBy + " LIMIT " + pLimit;
      s.eq[fw] = sel + whereWith(eqTerms + "rowid " + (rowDesc ? "<" : ">") + " " + pRow) +
                 " ORDER BY rowid" + (rowDesc ? " DESC" : "") + " LIMIT " + pLimit;
      s.eqAt[fw] = sel + whereWith(eqTerms + "rowid " + (rowDesc ? "<=" : ">=") + " " + pRow) +
                   " ORDER BY rowid" + (rowDesc ? " DESC" : "") + " LIMIT " + pLimit;
      std::string ors;
      for (std::size_t j = 0; j < m; ++j) {
        std::string term;
        for (std::size_t i = 0; i < j; ++i) term += exprs[i] + " = " + param(i + 1) + " AND ";
        term += exprs[j] + (isDesc(desc[j]) ? " < " : " > ") + param(j + 1);
        ors += (ors.empty() ? "(" : " OR (") + term + ")";
      }
      s.beyond[fw] =
          m ? sel + whereWith("(" + ors + ")") + " ORDER BY " + orderBy + " LIMIT " + pLimit : "";
      // The list of record numbers past a row: beyond its order values, or
      // at them past its record number.
      auto past = [&](const char* rowOp) {
        std::string eqs;
        for (std::size_t j = 0; j < m; ++j) eqs += exprs[j] + " = " + param(j + 1) + " AND ";
        return "(" + ors + (ors.empty() ? "(" : " OR (") + eqs + "rowid " + rowOp + " " + pRow +
               "))";
      };
      const std::string ids = "SELECT rowid" + s.from;
      s.list[0][fw] = ids + whereWith("") + " ORDER BY " + orderBy;
      s.list[1][fw] = ids + whereWith(past(rowDesc ? "<" : ">")) + " ORDER BY " + orderBy;
      s.list[2][fw] = ids + whereWith(past(rowDesc ? "<=" : ">=")) + " ORDER BY " + orderBy;
      if (fw) s.sortSql = whereWith("") + " ORDER BY " + orderBy;
    }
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
  if (!primary_.file_) return fail(FileError::NotOpen, fileErrorName(FileError::NotOpen));
  if (filterRefused_) return fail(FileError::Invalid, filterError_);
  if (!build()) return false;
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  followRange();

  Record& rec = primary_.record();
  const std::size_t nf = s.fields.size();
  const std::size_t m = s.orderCount;
  if (s.loaders.size() != nf) {
    s.loaders.clear();
    for (int i : s.fields)
      s.loaders.push_back(detail::loaderFor(*rec.fields()[static_cast<std::size_t>(i)],
                                            f.columns()[static_cast<std::size_t>(i)]));
  }
  for (;;) {
    if (s.pageValid && (s.forward != forward || s.serial != f.serial() || joinedWritten()))
      s.dropPage();
    if (s.pageValid && s.next >= s.count) {
      if (s.endReached) return fail(FileError::EndOfFile, fileErrorName(FileError::EndOfFile));
      s.pageDone();
    }
    if (!s.pageValid) {
      s.forward = forward;
      s.serial = f.serial();
      s.count = s.next = 0;
      const int fw = forward ? 1 : 0;
      auto run = [&](const std::string& sql, std::size_t limit, bool& full) -> int {
        int rc;
        sqlite3_stmt* st = f.statement(sql, rc);
        if (!st) return rc;
        StmtScope scope(st);
        for (std::size_t j = 0; j < s.value.size() && j < m; ++j)
          detail::bindCell(st, static_cast<int>(j + 1), s.value[j]);
        sqlite3_bind_int64(st, static_cast<int>(m + 1), s.rowid);
        if (s.hasRange) detail::bindCell(st, static_cast<int>(m + 2), s.range);
        sqlite3_bind_int64(st, static_cast<int>(m + 3), static_cast<sqlite3_int64>(limit));
        for (std::size_t k = 0; k < s.pushed.size(); ++k)
          sqlite3_bind_int64(st, static_cast<int>(m + 4 + k), s.pushed[k]);
        std::size_t got = 0;
        const std::uint64_t seen = detail::rowsSeen();
        while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
          if (s.rows.size() <= s.count) s.rows.emplace_back();
          Row& r = s.rows[s.count++];
          r.rowid = sqlite3_column_int64(st, 0);
          r.cells.resize(nf);
          for (std::size_t i = 0; i < nf; ++i)
            detail::readCell(st, static_cast<int>(i + 1), r.cells[i]);
          r.order.resize(m);
          for (std::size_t j = 0; j < m; ++j)
            detail::readCell(st, static_cast<int>(nf + 1 + j), r.order[j]);
          ++got;
        }
        rowsFetched_ += s.pushed.empty() ? static_cast<long long>(got)
                                         : static_cast<long long>(detail::rowsSeen() - seen);
        full = got >= limit;
        return rc == SQLITE_DONE ? SQLITE_OK : rc;
      };
      const std::size_t limit = static_cast<std::size_t>(pageSize_);
      bool full = false;
      int rc = SQLITE_OK;
      {
        ReadScope scope(f);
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
        } else if (s.anchor == State::Anchor::Start) {
          rc = run(s.start[fw], limit, full);
        } else {
          rc = run(s.anchor == State::Anchor::At ? s.eqAt[fw] : s.eq[fw], limit, full);
          if (rc == SQLITE_OK && !full && m > 0) rc = run(s.beyond[fw], limit - s.count, full);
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
      s.endReached = !full;
      if (s.count == 0) {
        // Every listed row of the page gone meanwhile: the next page.
        if (s.listed && full) {
          s.pageDone();
          continue;
        }
        return fail(FileError::EndOfFile, fileErrorName(FileError::EndOfFile));
      }
    }
    const std::size_t at = s.next++;
    const Row& r = s.rows[at];
    s.anchor = State::Anchor::After;
    s.value = r.order;
    s.rowid = r.rowid;
    if (!s.joinParts.empty())
      if (std::size_t place = s.sorted.find(r.rowid); place != std::string::npos)
        s.sortedLast = place;
    for (std::size_t i = 0; i < nf; ++i) detail::load(s.loaders[i], r.cells[i]);
    position_ = r.rowid;
    primary_.position_ = r.rowid;
    for (std::size_t ji = 0; ji < joins_.size(); ++ji)
      if (joinRead(ji)) putJoined(ji, s.joined[at * joins_.size() + ji]);
    if (!filter_.empty() && !filter_.test()) continue;
    status_ = FileStatus{};
    return true;
  }
}

bool View::readAnchor() {
  SqlFile& f = *primary_.file_;
  State& s = *state_;
  // A position given by resetTo(): read that record's order values.
  if (s.anchor == State::Anchor::At && s.needPosition) {
    s.needPosition = false;
    s.anchorError = FileStatus{};
    int rc;
    sqlite3_stmt* st = f.statement(s.positionSql, rc);
    if (!st) {
      s.anchor = State::Anchor::Error;
      s.anchorError = detail::sqlStatus(rc, f);
    } else {
      StmtScope scope(st);
      sqlite3_bind_int64(st, 1, s.rowid);
      rc = sqlite3_step(st);
      if (rc == SQLITE_ROW) {
        s.value.resize(s.orderCount);
        for (std::size_t j = 0; j < s.orderCount; ++j)
          detail::readCell(st, static_cast<int>(j + 1), s.value[j]);
      } else {
        s.anchor = State::Anchor::Error;
        s.anchorError =
            rc == SQLITE_DONE
                ? FileStatus{FileError::NotFound, fileErrorName(FileError::NotFound), {}}
                : detail::sqlStatus(rc, f);
      }
    }
  }
  if (s.anchor == State::Anchor::Error) {
    status_ = s.anchorError;
    return false;
  }

  return true;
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
      if (s.anchor == State::Anchor::At)
        return fail(FileError::NotFound, fileErrorName(FileError::NotFound));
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
    if (!jf) return fail(FileError::NotOpen, fileErrorName(FileError::NotOpen));
    scopes[ji] = std::make_unique<ReadScope>(*jf);
    if (scopes[ji]->begun()) versions[ji] = scopes[ji]->dataVersion();
    fresh = fresh && ji < so.files.size() && so.files[ji] == jf && so.serials[ji] == jf->serial() &&
            so.versions[ji] == versions[ji];
  }
  if (fresh) return true;
  so.valid = false;

  // The rows the SQL conditions pass, in the primary's order parts, with
  // the links of the joins read from the primary.
  const std::size_t m = s.orderCount;
  std::vector<std::int64_t> rowids;
  std::vector<Cell> links;
  std::size_t nl = 0;
  for (int at : s.sortLink) nl += at > 0;
  {
    int rc;
    sqlite3_stmt* st = f.statement(s.sortSql, rc);
    if (!st) return (status_ = detail::sqlStatus(rc, f), false);
    StmtScope scope(st);
    if (s.hasRange) detail::bindCell(st, static_cast<int>(m + 2), s.range);
    for (std::size_t k = 0; k < s.pushed.size(); ++k)
      sqlite3_bind_int64(st, static_cast<int>(m + 4 + k), s.pushed[k]);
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
    for (std::size_t j = 0; from > 0 && j < s.value.size() && j < m; ++j)
      detail::bindCell(st, static_cast<int>(j + 1), s.value[j]);
    sqlite3_bind_int64(st, static_cast<int>(m + 1), s.rowid);
    if (s.hasRange) detail::bindCell(st, static_cast<int>(m + 2), s.range);
    for (std::size_t k = 0; k < s.pushed.size(); ++k)
      sqlite3_bind_int64(st, static_cast<int>(m + 4 + k), s.pushed[k]);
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
      status_ = FileStatus{FileError::NotOpen, fileErrorName(FileError::NotOpen), {}};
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
      open();
      Row found;
      if (j.file->fetchRow(*j.key, found)) {
        s.joined[r * nj + ji] = &c.found.emplace(std::move(key), std::move(found)).first->second;
        continue;
      }
      if (j.file->error() != FileError::NotFound) {
        status_ = j.file->status();
        return false;
      }
      c.missing.insert(std::move(key));
    }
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
                    param(s.orderCount + 4 + s.pushed.size() + texts.size()));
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
  const std::size_t m = s.orderCount;
  if (s.hasRange) detail::bindCell(st, static_cast<int>(m + 2), s.range);
  for (std::size_t k = 0; k < s.pushed.size(); ++k)
    sqlite3_bind_int64(st, static_cast<int>(m + 4 + k), s.pushed[k]);
  for (std::size_t k = 0; k < texts.size(); ++k)
    sqlite3_bind_text(st, static_cast<int>(m + 4 + s.pushed.size() + k), texts[k].data(),
                      static_cast<int>(texts[k].size()), SQLITE_TRANSIENT);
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
