/*
 * Reads and writes one table's SQLite file through a handle, and runs transactions over several
 * such files. A call passes ready(), takes a statement by its stmtId(), then moves cells between
 * the result row and the record buffer by field position. Handles on one path share an SqlFile
 * through g_files, and sequential reads go through a Cursor that holds a page of rows and an
 * anchor to resume from. g_tx describes the single transaction of the program, during which
 * SqlFile::db() turns its files to the first file's connection. Outcomes go to the handle's
 * status_ and to g_last. A handle must be opened first, then given an order before next() or
 * previous().
 */
#include "runtime/tablefile.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "runtime/sqlitefile.h"
#include "runtime/text.h"

namespace rt {

using detail::Cell;
using detail::Column;
using detail::KeyInfo;
using detail::Row;
using detail::SqlFile;
using detail::StmtScope;

namespace {

// Outcome of the latest operation on whichever handle, and of the transaction functions, which
// have no handle to keep it.
FileStatus g_last;
std::string g_folder;
// Open files by absolute path; handles on one file share it.
std::map<std::string, std::weak_ptr<SqlFile>> g_files;

// There is one transaction at a time. The main file's own connection runs it with the others
// attached, so files[i] is the schema "t<i>" for i >= 1. Depth 1 is the transaction itself and
// deeper levels are savepoints. The shared pointers keep the files open even if their handles
// close meanwhile.
struct TxState {
  bool active = false;
  sqlite3* db = nullptr;
  std::vector<std::shared_ptr<SqlFile>> files;  // [0] is the main file
  int depth = 0;
  bool broken = false;  // SQLite rolled it back after an error
};
TxState g_tx;

// A success after a success changes nothing, so the common path skips copying the status and its
// strings.
void setLast(const FileStatus& s) {
  if (s.ok() && g_last.ok()) return;
  g_last = s;
}

FileStatus make(FileError code, FileCause why = FileCause::None, std::string name = {}) {
  FileStatus s(code, why);
  s.name = std::move(name);
  return s;
}

// Statement ids: kind * 1024 + key index + 1 (0 = record order).
enum Kind {
  kFetchRow = 1,
  kFetchKey,
  kInsert,
  kUpdate,
  kUpdateIf,
  kDelete,
  kDeleteIf,
  kExists,
  kSameIf,
  kLastValue,
  kIsEmpty,
  kCount,
  kFirstF,
  kFirstB,
  kFromF,
  kFromB,
  kEqAfterF,
  kEqAtF,
  kEqAfterB,
  kEqAtB,
  kBeyondF,
  kBeyondB,
  kInsertPlaceholder,
  kSettle,
  kPlaceholders,
  kHolds
};

// The id carries the kind and the key and nothing else, so SQL that differs in another way needs
// its own kind. kFetchKey (2) with key 0 gives 2049, and with -1 gives 2048. Key indexes must stay
// below 1023, or they run into the next kind's range.
int stmtId(int kind, int key) { return kind * 1024 + key + 1; }

// prefix followed by a number: "t3", "?12".
std::string numbered(const char* prefix, long long n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

}  // namespace

namespace detail {

// Inside a transaction the file is attached to the main file's connection. Using its own
// connection there would miss the transaction's uncommitted changes and meet its locks.
sqlite3* SqlFile::db() const { return txSlot >= 0 && g_tx.active ? g_tx.db : own_; }

bool transactionBroken(const SqlFile& f) { return f.txSlot >= 0 && g_tx.active && g_tx.broken; }

// Some errors make SQLite roll back the whole transaction by itself, and autocommit then comes
// back on. Seeing it on while g_tx is active is the sign, so this must run after a failed
// statement and before another BEGIN.
void noteFailure(const SqlFile& f) {
  if (f.txSlot >= 0 && g_tx.active && sqlite3_get_autocommit(g_tx.db)) g_tx.broken = true;
}

// Sequential position of a handle: an anchor in its order and a page of
// rows fetched from there.
struct Cursor {
  // Start is the first row in the direction of reading, FromValue includes the rows equal to the
  // value, After excludes the anchor row and At includes it. Error keeps a failure of the
  // set-order call for the next read to report.
  enum class Anchor { None, Start, FromValue, After, At, Error };
  int key = -1;  // -1: record order
  Anchor anchor = Anchor::None;
  Cell value;  // key column value of the anchor
  // Breaks ties between equal key values: the order is by value, then by rowid, so the pair names
  // one place even among duplicates.
  Position rowid = 0;
  FileStatus error;

  // Grows to the largest page read and is reused. The rows of the current page are the first
  // `count` of it, so rows.size() must not be taken for the page's length.
  std::vector<Row> rows;
  std::size_t count = 0;
  std::size_t next = 0;
  bool forward = true;
  bool pageValid = false;
  bool endReached = false;  // the page was the last of its direction
  // The file's serial when the page was read. A different one makes readCursor() drop the page and
  // query again from the anchor.
  std::uint64_t serial = 0;

  // Leaves the anchor alone, so the next read goes on from the last row delivered and the
  // undelivered rows are fetched again.
  void dropPage() {
    pageValid = false;
    count = next = 0;
    endReached = false;
  }
};

}  // namespace detail

using detail::Cursor;

// --- Settings and status -----------------------------------------------------

const FileStatus& lastFileStatus() { return g_last; }

void setWorkingFolder(std::string folder) { g_folder = std::move(folder); }
const std::string& workingFolder() { return g_folder; }

// Without a working folder the name is relative to the process's current directory. An absolute
// fileName replaces the folder, as the path operator does.
std::string tableFilePath(std::string_view fileName) {
  if (g_folder.empty()) return std::string(fileName);
  return (std::filesystem::path(g_folder) / std::filesystem::path(std::string(fileName))).string();
}

std::string folderPathPastLimit() {
  std::error_code ec;
  const std::filesystem::path given(g_folder.empty() ? std::string(".") : g_folder);
  // Measured as an absolute, normalised path without its trailing slash, so "/data/" counts five
  // characters. A path of exactly the limit passes, and the empty result also covers a path that
  // could not be made absolute.
  std::string folder = std::filesystem::absolute(given, ec).lexically_normal().string();
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  if (ec || folder.size() <= kFolderPathLimit) return {};
  return folder;
}

int rollBackInterruptedTransactions() {
  return detail::rollBackInterrupted(g_folder.empty() ? "." : g_folder);
}

// Records the index on the base table, since an alias shares its file. A request that doesn't fit
// is dropped silently. Files take up the list in open(), so an index should be added before the
// handle that needs it is opened.
void addReadIndex(TableDef& table, const Key& key, const Field& field) {
  TableDef& base = table.base ? *table.base : table;
  if (!base.record || (key.owner() != table.record && key.owner() != base.record) ||
      field.owner() != key.owner())
    return;
  const auto& keys = base.record->keys();
  const auto& fields = base.record->fields();
  // The positions are used below to look up the base record's own key and field, so both must
  // exist there. An index over the key's column followed by the same column would add nothing.
  if (key.index() < 0 || static_cast<std::size_t>(key.index()) >= keys.size() ||
      field.index() < 0 || static_cast<std::size_t>(field.index()) >= fields.size() ||
      field.index() == key.component().index())
    return;
  // An alias has its own Key and Field objects. Storing the base's, found by position, makes the
  // same request through the alias and through the base compare equal in the duplicate test.
  const Key* k = keys[static_cast<std::size_t>(key.index())];
  const Field* f = fields[static_cast<std::size_t>(field.index())];
  for (const ReadIndex& r : base.indexes)
    if (r.key == k && r.field == f) return;
  base.indexes.push_back({k, f});
}

// --- Handle ------------------------------------------------------------------

TableFile::TableFile(TableDef& def) : def_(def), cursor_(std::make_unique<Cursor>()) {}

TableFile::~TableFile() { close(); }

// Returns false so that a caller can end with "return fail(...)". It sets both the handle's status
// and the global one.
bool TableFile::fail(FileError code, FileCause why, std::string name) {
  status_ = make(code, why, std::move(name));
  g_last = status_;
  return false;
}

void TableFile::succeed() {
  if (!status_.ok()) status_ = FileStatus{};
  setLast(status_);
}

// Turns an SQLite result into the handle's status and, for a duplicate, finds which unique key
// refused the row. It reads the connection's last error, so no other call on that connection may
// come between the failure and this one.
bool TableFile::failSql(int rc) {
  sqlite3* db = file_ ? file_->db() : nullptr;
  status_ = file_ ? detail::sqlStatus(rc, *file_) : detail::sqlStatus(rc, db);
  if (status_.code == FileError::DuplicateKey && file_) {
    std::string msg = db ? sqlite3_errmsg(db) : "";
    // SQLite lists the columns after "failed: ", which is eight characters long. From "UNIQUE
    // constraint failed: loads.number" the list is "loads.number", which matches a key whose bare
    // table is "loads" and bare column is "number".
    auto at = msg.find("failed: ");
    std::string list = at == std::string::npos ? msg : msg.substr(at + 8);
    const auto& keys = file_->keys();
    for (std::size_t i = 0; i < keys.size() && status_.key.empty(); ++i) {
      if (!keys[i].unique) continue;
      std::string want = file_->bareTable() + "." + keys[i].bareColumn;
      std::size_t pos = 0;
      // A constraint over several columns lists them separated by ", ", so each item is compared
      // by itself. The whole list would not match a single key's column.
      while (pos <= list.size()) {
        std::size_t end = list.find(", ", pos);
        std::string item =
            list.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
        if (equalsIgnoreCase(item, want)) {
          // The file's keys and the record's keys are in the same order, so the position found in
          // one serves in the other.
          status_.key = record().keys().at(i)->registeredName();
          break;
        }
        if (end == std::string::npos) break;
        pos = end + 2;
      }
    }
    // Said by the key it names.
    status_.cause = FileCause::None;
    status_.driver = DriverCondition::None;
  }
  if (file_) {
    // Every SQL failure of a handle passes here, which is how a transaction that SQLite gave up
    // gets marked as broken. Damage is noted on the shared file, beyond this handle's own status.
    detail::noteFailure(*file_);
    if (status_.code == FileError::Damaged) file_->markDamaged();
  }
  g_last = status_;
  return false;
}

// Gate of the operations below; on false the status is already set. The order matters: a write
// first follows the path to the file now under that name, and the later tests then judge that
// file. In a transaction the following and the page check are skipped, as beginTransaction() did
// both.
bool TableFile::ready(bool write) {
  if (!file_) return fail(FileError::NotOpen);
  // A write goes to the file the path names now (a transaction's files
  // were followed when it began).
  if (write && file_->txSlot < 0) {
    FileStatus st;
    // When a failed check is recorded, this falls through so that the test below reports that
    // status instead.
    if (!file_->followReplaced(st) && !file_->failedCheck()) {
      status_ = st;
      g_last = st;
      return false;
    }
  }
  if (const FileStatus* bad = file_->failedCheck()) {
    status_ = *bad;
    g_last = status_;
    return false;
  }
  if (write && (mode_ == OpenMode::ReadOnly || file_->readOnly())) return fail(FileError::NoAccess);
  // The first write of the run waits for the check of a large file's pages.
  if (write && file_->checkPending() && file_->txSlot < 0) {
    FileStatus st;
    if (!file_->check(false, st)) {
      status_ = st;
      g_last = st;
      return false;
    }
  }
  // Once SQLite has rolled the transaction back, a further statement would run in autocommit and
  // be kept on its own. Everything is refused until the transaction is ended.
  if (detail::transactionBroken(*file_))
    return fail(FileError::Transaction, FileCause::TransactionVoided);
  return true;
}

// Gives -1 for a closed handle, an index out of range or a key of an unrelated record. A key of
// the alias and one of its base are both accepted, since they share positions.
int TableFile::keyIndex(const Key& key) const {
  int i = key.index();
  if (!file_ || i < 0 || static_cast<std::size_t>(i) >= file_->keys().size()) return -1;
  if (key.owner() == def_.record || key.owner() == def_.file().record) return i;
  return -1;
}

std::string TableFile::path() const { return tableFilePath(def_.file().fileName); }

bool TableFile::failedCheck() const { return file_ && file_->failedCheck(); }

bool TableFile::readOnly() const {
  return mode_ == OpenMode::ReadOnly || (file_ && file_->readOnly());
}

// On an open handle this can raise read-only access to read-write; a request for read-only leaves
// the present mode. Otherwise it joins the SqlFile already open on the path or opens one, and the
// handle starts with no position and no order.
bool TableFile::open(OpenMode mode) {
  if (file_) {
    if (mode == OpenMode::ReadWrite && mode_ == OpenMode::ReadOnly) {
      FileStatus st;
      if (file_->txSlot >= 0) return fail(FileError::NoAccess);
      if (!file_->upgrade(st)) {
        status_ = st;
        g_last = st;
        return false;
      }
      mode_ = mode;
    }
    succeed();
    return true;
  }
  const TableDef& base = def_.file();
  if (!def_.record || !base.record) return fail(FileError::Invalid, FileCause::NoRecord);
  // Columns and fields are matched by position, so an alias with another number of fields could
  // not be loaded from its base's file.
  if (def_.record->fields().size() != base.record->fields().size())
    return fail(FileError::Invalid, FileCause::OtherRecord);
  std::string p = path();
  std::error_code ec;
  // An absolute path: SQLite (built to read URIs) never takes it for one.
  std::string id = std::filesystem::absolute(p, ec).lexically_normal().string();
  // The "./" prefix keeps a name that begins like a URI from being read as one when no absolute
  // path could be had.
  if (ec || id.empty() || id[0] != '/') id = "./" + p;
  std::shared_ptr<SqlFile> sf;
  if (auto it = g_files.find(id); it != g_files.end()) sf = it->second.lock();
  FileStatus st;
  // A handle that wants to write may join a file first opened read-only, which must then be
  // upgraded. The other handles keep their own mode_, so ready() still refuses their writes.
  if (sf && mode == OpenMode::ReadWrite && sf->readOnly()) {
    if (sf->txSlot >= 0 || !sf->upgrade(st)) {
      // Inside a transaction upgrade() is not even tried, so no status was filled in and one is
      // made here.
      if (st.ok()) st = make(FileError::NoAccess);
      status_ = st;
      g_last = st;
      return false;
    }
  }
  if (!sf) {
    sf = SqlFile::open(id, base, mode, create_, st);
    if (!sf) {
      status_ = st;
      g_last = st;
      return false;
    }
    // The map holds weak pointers, so a file closes with its last owner and leaves a dead entry.
    // Clearing these at each new open keeps the map from growing.
    for (auto it = g_files.begin(); it != g_files.end();)
      it = it->second.expired() ? g_files.erase(it) : std::next(it);
    g_files[id] = sf;
  } else {
    // The file was opened earlier, perhaps before some of the table's read indexes were added, so
    // it is given the present list.
    sf->adoptReadIndexes(base);
  }
  file_ = std::move(sf);
  mode_ = mode;
  // Position 0 means no current record: put() and remove() without a position fail on it with
  // NoPosition.
  position_ = 0;
  *cursor_ = Cursor{};
  succeed();
  return true;
}

// Lets go of this handle's share only. The file stays open while another handle or the running
// transaction holds it.
void TableFile::close() {
  if (cursor_) *cursor_ = Cursor{};
  file_.reset();
  position_ = 0;
}

// --- Reading -----------------------------------------------------------------

namespace {

// Fixes the layout readRowCells() counts on: rowid in result column 0, the fields from 1, extra
// columns after them.
std::string selectList(const SqlFile& f) { return "rowid, " + f.fieldList(); }

// Reads rowid and the field columns (and `extra` more cells) of the current
// result row.
void readRowCells(sqlite3_stmt* st, std::size_t fields, std::size_t extra, Row& row) {
  row.rowid = sqlite3_column_int64(st, 0);
  row.cells.resize(fields);
  for (std::size_t i = 0; i < fields; ++i)
    detail::readCell(st, static_cast<int>(i + 1), row.cells[i]);
  // With three fields, the first extra cell is result column 4. The cursor uses it for the key
  // column's value, which becomes the anchor.
  row.order.resize(extra);
  for (std::size_t i = 0; i < extra; ++i)
    detail::readCell(st, static_cast<int>(fields + 1 + i), row.order[i]);
}

// A normalised key compares keyText() results, not the field's own text, so the searched value
// must go through the same function as the stored one or it would not match.
Cell fieldKeyCell(const KeyInfo& k, const Column& c, const Field& f) {
  if (k.normalised) {
    Cell out;
    out.type = SQLITE_TEXT;
    out.s = keyText(f.value().toText());
    return out;
  }
  return detail::fieldCell(f, c);
}

}  // namespace

// Pairs each field with the way its column is loaded, so the choice is not repeated for each row.
// The list is rebuilt when the handle points to another file.
const std::vector<detail::Loader>& TableFile::loaders() {
  if (loadersFile_ != file_.get()) {
    loaders_.clear();
    const auto& cols = file_->columns();
    const auto& fields = record().fields();
    for (std::size_t i = 0; i < cols.size() && i < fields.size(); ++i)
      loaders_.push_back(detail::loaderFor(*fields[i], cols[i]));
    loadersFile_ = file_.get();
  }
  return loaders_;
}

void TableFile::loadRow(const Row& row) {
  const auto& ls = loaders();
  for (std::size_t i = 0; i < ls.size() && i < row.cells.size(); ++i)
    detail::load(ls[i], row.cells[i]);
}

// Reads by rowid without the visibility test that key fetches and cursors apply, so a row they
// skip can still be read here. It expects ready() to have been called and leaves position_ to the
// caller.
bool TableFile::readRow(Position pos, Record& into) {
  int rc;
  SqlFile& f = *file_;
  sqlite3_stmt* st = f.statement(
      stmtId(kFetchRow, -1),
      [&] { return "SELECT " + selectList(f) + " FROM " + f.qualified() + " WHERE rowid = ?1"; },
      rc);
  if (!st) return failSql(rc);
  StmtScope scope(st);
  sqlite3_bind_int64(st, 1, pos);
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    Row row;
    readRowCells(st, f.columns().size(), 0, row);
    ++stats_.rowsFetched;
    // The prepared loaders point at the handle's own buffer, so another record has to be loaded
    // field by field.
    if (&into == &record()) {
      loadRow(row);
    } else {
      const auto& cols = f.columns();
      const auto& fields = into.fields();
      for (std::size_t i = 0; i < cols.size() && i < row.cells.size(); ++i)
        detail::loadField(*fields[i], cols[i], row.cells[i]);
    }
    return true;
  }
  if (rc == SQLITE_DONE) return fail(FileError::NotFound);
  return failSql(rc);
}

// When the row isn't found, the buffer and position_ keep what they had.
bool TableFile::fetch(Position pos) {
  if (!ready(false)) return false;
  if (pos <= 0) return fail(FileError::NotFound);
  if (!readRow(pos, record())) return false;
  position_ = pos;
  succeed();
  return true;
}

// Searches for the value the key's field holds in the buffer now, then overwrites the whole buffer
// with the row found. On failure the buffer is left as it was.
bool TableFile::fetch(const Key& key) {
  Row row;
  if (!fetchRow(key, row)) return false;
  loadRow(row);
  position_ = row.rowid;
  succeed();
  return true;
}

// Does the search without touching the buffer or position_. Among duplicates the row with the
// lowest rowid is taken.
bool TableFile::fetchRow(const Key& key, Row& row) {
  if (!ready(false)) return false;
  int k = keyIndex(key);
  if (k < 0) return fail(FileError::Invalid, FileCause::OtherKey);
  SqlFile& f = *file_;
  const KeyInfo& ki = f.keys()[static_cast<std::size_t>(k)];
  const Field& fld = *record().fields()[static_cast<std::size_t>(ki.field)];
  // A key with a blank test leaves blank values out, so a blank search value answers NotFound
  // without a query.
  if (!ki.blankTest.empty() && fld.isBlank()) return fail(FileError::NotFound);
  int rc;
  sqlite3_stmt* st = f.statement(
      stmtId(kFetchKey, k),
      [&] {
        std::string sql =
            "SELECT " + selectList(f) + " FROM " + f.qualified() + " WHERE " + ki.column + " = ?1";
        if (!ki.blankTest.empty()) sql += " AND " + ki.blankTest;
        if (!f.visibleTest().empty()) sql += " AND " + f.visibleTest();
        return sql + " ORDER BY rowid LIMIT 1";
      },
      rc);
  if (!st) return failSql(rc);
  StmtScope scope(st);
  detail::bindCell(st, 1, fieldKeyCell(ki, f.columns()[static_cast<std::size_t>(ki.field)], fld));
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    readRowCells(st, f.columns().size(), 0, row);
    ++stats_.rowsFetched;
    return true;
  }
  if (rc == SQLITE_DONE) return fail(FileError::NotFound);
  return failSql(rc);
}

// Drops the former order and its page. It returns nothing and leaves the status alone: a wrong key
// or a closed handle shows as the failure of the first next() or previous().
void TableFile::setOrder(const Key& key) {
  *cursor_ = Cursor{};
  cursor_->key = keyIndex(key);
  if (cursor_->key < 0) {
    cursor_->anchor = Cursor::Anchor::Error;
    cursor_->error = make(file_ ? FileError::Invalid : FileError::NotOpen);
    return;
  }
  cursor_->anchor = Cursor::Anchor::Start;
}

// Takes the value from the buffer now, so later changes to the buffer do not move the start. The
// start is inclusive both ways: with keys 10, 20 and 30 and a value of 20, next() gives 20 then
// 30, while previous() gives 20 then 10.
void TableFile::setOrderFrom(const Key& key) {
  setOrder(key);
  if (cursor_->anchor == Cursor::Anchor::Error) return;
  const KeyInfo& ki = file_->keys()[static_cast<std::size_t>(cursor_->key)];
  const Field& fld = *record().fields()[static_cast<std::size_t>(ki.field)];
  cursor_->value = fieldKeyCell(ki, file_->columns()[static_cast<std::size_t>(ki.field)], fld);
  cursor_->anchor = Cursor::Anchor::FromValue;
}

void TableFile::setOrderFrom(const Key& key, const Value& value) {
  setOrder(key);
  if (cursor_->anchor == Cursor::Anchor::Error) return;
  const KeyInfo& ki = file_->keys()[static_cast<std::size_t>(cursor_->key)];
  cursor_->value = detail::keyCell(ki, file_->columns()[static_cast<std::size_t>(ki.field)], value);
  cursor_->anchor = Cursor::Anchor::FromValue;
}

// Starts at one given record, which the first read returns in either direction. With duplicates
// this picks the exact row, where setOrderFrom() would begin at the first of them.
void TableFile::setOrderAt(const Key& key, Position pos) {
  setOrder(key);
  if (cursor_->anchor == Cursor::Anchor::Error) return;
  const KeyInfo& ki = file_->keys()[static_cast<std::size_t>(cursor_->key)];
  // The key value of that record, read without touching the buffer.
  int rc;
  SqlFile& f = *file_;
  // Shares kExists with the plain existence query, which uses key -1. Here the key index is 0 or
  // more, so the two texts have different ids.
  sqlite3_stmt* st = f.statement(
      stmtId(kExists, cursor_->key),
      [&] { return "SELECT " + ki.column + " FROM " + f.qualified() + " WHERE rowid = ?1"; }, rc);
  if (!st) {
    failSql(rc);
    cursor_->anchor = Cursor::Anchor::Error;
    cursor_->error = status_;
    return;
  }
  StmtScope scope(st);
  sqlite3_bind_int64(st, 1, pos);
  rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    if (rc == SQLITE_DONE)
      fail(FileError::NotFound);
    else
      failSql(rc);
    // The failure is kept in the cursor as well, because another call may change status_ before
    // the first read.
    cursor_->anchor = Cursor::Anchor::Error;
    cursor_->error = status_;
    return;
  }
  detail::readCell(st, 0, cursor_->value);
  cursor_->rowid = pos;
  cursor_->anchor = Cursor::Anchor::At;
}

void TableFile::setRecordOrder() {
  *cursor_ = Cursor{};
  cursor_->key = -1;
  cursor_->anchor = file_ ? Cursor::Anchor::Start : Cursor::Anchor::Error;
  if (!file_) cursor_->error = make(FileError::NotOpen);
}

void TableFile::setRecordOrderAt(Position pos) {
  setRecordOrder();
  if (cursor_->anchor == Cursor::Anchor::Error) return;
  // In record order rowid plays the part of the key column, so the anchor value is the position
  // itself, as an integer, for the comparison with ?1.
  cursor_->value.type = SQLITE_INTEGER;
  cursor_->value.i = pos;
  cursor_->rowid = pos;
  cursor_->anchor = Cursor::Anchor::At;
}

// Dropping the page loses no place, since reading resumes from the anchor. Sizes below 1 become 1,
// because a limit of 0 would return no rows.
void TableFile::setPageSize(int rows) {
  pageSize_ = rows < 1 ? 1 : rows;
  if (cursor_) cursor_->dropPage();
}

bool TableFile::next() { return readCursor(true); }
bool TableFile::previous() { return readCursor(false); }

// Delivers the next row in a direction, fetching a page when none fits. The page is read from the
// anchor, and the anchor moves only when a row is delivered, so turning round goes back from the
// last row seen: after rows 1 and 2, previous() gives 1.
bool TableFile::readCursor(bool forward) {
  if (!ready(false)) return false;
  Cursor& c = *cursor_;
  switch (c.anchor) {
    case Cursor::Anchor::None:
      return fail(FileError::Invalid, FileCause::NoOrder);
    case Cursor::Anchor::Error:
      status_ = c.error;
      g_last = status_;
      return false;
    default:
      break;
  }
  SqlFile& f = *file_;
  // A page read the other way holds rows on the wrong side of the anchor, and a changed serial
  // means its rows may be out of date.
  if (c.pageValid && (c.forward != forward || c.serial != f.serial())) c.dropPage();
  if (c.pageValid && c.next >= c.count) {
    // A page known to be the last answers again without a query. The anchor is still on the last
    // row delivered, so the opposite direction works from there.
    if (c.endReached) return fail(FileError::EndOfFile);
    c.dropPage();
  }
  if (!c.pageValid) {
    c.forward = forward;
    c.serial = f.serial();
    c.count = c.next = 0;
    const bool byKey = c.key >= 0;
    const KeyInfo* ki = byKey ? &f.keys()[static_cast<std::size_t>(c.key)] : nullptr;
    const std::string kc = byKey ? ki->column : "rowid";
    const std::string opt = byKey && !ki->blankTest.empty() ? ki->blankTest : "";
    const std::size_t nf = f.columns().size();
    const std::size_t extra = byKey ? 1 : 0;
    const char* dir = forward ? "" : " DESC";
    // Builds the page query of one kind. Backward reading turns round both the comparison and the
    // sort; changing one without the other would return rows from the far end.
    auto build = [&](int kind) {
      std::string where, order;
      std::string gt = forward ? " > " : " < ", ge = forward ? " >= " : " <= ";
      switch (kind) {
        case kFirstF:
        case kFirstB:
          where = opt;
          break;
        case kFromF:
        case kFromB:
          where = kc + ge + "?1";
          break;
        case kEqAfterF:
        case kEqAfterB:
          where = kc + " = ?1 AND rowid" + gt + "?2";
          break;
        case kEqAtF:
        case kEqAtB:
          where = kc + " = ?1 AND rowid" + ge + "?2";
          break;
        default:
          where = kc + gt + "?1";
          break;
      }
      // The two First kinds already have the blank test as their whole condition, so it is added
      // to the others only.
      if (kind != kFirstF && kind != kFirstB && !opt.empty()) where += " AND " + opt;
      if (!f.visibleTest().empty()) where += (where.empty() ? "" : " AND ") + f.visibleTest();
      bool eq = kind == kEqAfterF || kind == kEqAfterB || kind == kEqAtF || kind == kEqAtB;
      // With the key fixed by "=", rowid alone gives the order. Otherwise rowid follows the key,
      // which puts duplicates in the order that the anchor's (value, rowid) pair assumes.
      if (eq || !byKey)
        order = std::string("rowid") + dir;
      else
        order = kc + dir + ", rowid" + dir;
      std::string sql = "SELECT " + selectList(f);
      if (byKey) sql += ", " + kc;
      sql += " FROM " + f.qualified();
      if (!where.empty()) sql += " WHERE " + where;
      // A bare "?" takes the number after the highest one used: ?1 with no anchor value, ?2 after
      // one and ?3 after two. That is the index `idx` has reached when the limit is bound.
      sql += " ORDER BY " + order + " LIMIT ?";
      return sql;
    };
    // Runs one page query; appends rows; returns rc and whether it filled.
    auto run = [&](int kind, int nbind, std::size_t limit, bool& full) -> int {
      int rc;
      sqlite3_stmt* st = f.statement(
          stmtId(kind, c.key), [&] { return build(kind); }, rc);
      if (!st) return rc;
      StmtScope scope(st);
      int idx = 1;
      if (nbind >= 1) detail::bindCell(st, idx++, c.value);
      if (nbind >= 2) sqlite3_bind_int64(st, idx++, c.rowid);
      sqlite3_bind_int64(st, idx, static_cast<sqlite3_int64>(limit));
      ++stats_.pages;
      std::size_t got = 0;
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        if (c.rows.size() <= c.count) c.rows.emplace_back();
        Row& r = c.rows[c.count++];
        readRowCells(st, nf, extra, r);
        // Record order selects no key column, so the rowid is put in its place and the anchor can
        // be updated from order[0] in both cases.
        if (!byKey) {
          r.order.resize(1);
          r.order[0].type = SQLITE_INTEGER;
          r.order[0].i = r.rowid;
        }
        ++got;
        ++stats_.rowsFetched;
      }
      // A page exactly filled is not known to be the last, so the end is then found by one more
      // query that returns nothing.
      full = got >= limit;
      return rc == SQLITE_DONE ? SQLITE_OK : rc;
    };
    const std::size_t limit = static_cast<std::size_t>(pageSize_);
    bool full = false;
    int rc = SQLITE_OK;
    switch (c.anchor) {
      case Cursor::Anchor::Start:
        rc = run(forward ? kFirstF : kFirstB, 0, limit, full);
        break;
      case Cursor::Anchor::FromValue:
        rc = run(forward ? kFromF : kFromB, 1, limit, full);
        break;
      case Cursor::Anchor::After:
      case Cursor::Anchor::At: {
        bool at = c.anchor == Cursor::Anchor::At;
        // Rowids are unique, so there are no ties to finish and a single comparison covers both
        // anchors.
        if (!byKey) {
          rc = run(at ? (forward ? kFromF : kFromB) : (forward ? kBeyondF : kBeyondB), 1, limit,
                   full);
          break;
        }
        int eqKind = at ? (forward ? kEqAtF : kEqAtB) : (forward ? kEqAfterF : kEqAfterB);
        // First the remaining duplicates of the anchor's value, then the values beyond it. With a
        // page of 10 and three duplicates left, the second query is limited to 7, and `full` tells
        // whether it returned all 7.
        rc = run(eqKind, 2, limit, full);
        if (rc == SQLITE_OK && !full)
          rc = run(forward ? kBeyondF : kBeyondB, 1, limit - c.count, full);
        break;
      }
      default:
        break;
    }
    // A page partly read is thrown away, but the anchor has not moved, so the same read can be
    // tried again.
    if (rc != SQLITE_OK) {
      c.dropPage();
      return failSql(rc);
    }
    c.pageValid = true;
    c.endReached = !full;
    if (c.count == 0) return fail(FileError::EndOfFile);
  }
  // From here the row counts as delivered: buffer, position_ and anchor move together. From an At
  // or FromValue start the anchor becomes After, or the next page would repeat this row.
  const Row& r = c.rows[c.next++];
  loadRow(r);
  position_ = r.rowid;
  c.value = r.order[0];
  c.rowid = r.rowid;
  c.anchor = Cursor::Anchor::After;
  succeed();
  return true;
}

// --- Writing -----------------------------------------------------------------

namespace {

// Numbers the parameters from 1, fields first and extra columns next, which is the order
// bindRecord() binds them in. n comes back as the last number used.
std::string setList(const SqlFile& f, int& n) {
  std::string s;
  n = 0;
  for (const Column& c : f.columns()) {
    if (n) s += ", ";
    s += c.name + " = " + numbered("?", ++n);
  }
  for (const std::string& c : f.extraColumns()) s += ", " + c + " = " + numbered("?", ++n);
  return s;
}

// IS is used because "=" is not true between two NULLs, so an unchanged NULL would look like a
// change. Extra columns are left out, being derived from the fields.
std::string sameList(const SqlFile& f, int first) {
  std::string s;
  int n = first;
  for (const Column& c : f.columns()) s += " AND " + c.name + " IS " + numbered("?", n++);
  return s;
}

// Binds the record's fields and key texts at 1..; returns the next index.
int bindRecord(sqlite3_stmt* st, const SqlFile& f, const Record& rec) {
  const auto& cols = f.columns();
  const auto& fields = rec.fields();
  int idx = 1;
  for (std::size_t i = 0; i < cols.size(); ++i) detail::bindField(st, idx++, *fields[i], cols[i]);
  // Each extra column holds the key text of one field, and is written along with it so that
  // searches by a normalised key find the row. SQLite copies the text at binding, as k ends with
  // the loop step.
  for (int fi : f.extraFields()) {
    std::string k = keyText(fields[static_cast<std::size_t>(fi)]->value().toText());
    sqlite3_bind_text(st, idx++, k.data(), static_cast<int>(k.size()), SQLITE_TRANSIENT);
  }
  return idx;
}

// Reads one value for each column, so the callers check the size of `expected` beforehand.
int bindExpected(sqlite3_stmt* st, const SqlFile& f, const std::vector<Value>& expected, int idx) {
  const auto& cols = f.columns();
  for (std::size_t i = 0; i < cols.size(); ++i) detail::bindValue(st, idx++, expected[i], cols[i]);
  return idx;
}

}  // namespace

Position TableFile::add() { return addRow(false); }

// A placeholder row carries this station's number in an extra column until settle() sets it to 0.
Position TableFile::addPlaceholder() {
  // Without its lock others would take it for abandoned: a plain record.
  return addRow(file_ && file_->placeholders() && file_->holdPlaceholders());
}

// The first decimal field holding the overflow value, which no file holds.
static const Field* overflowField(const Record& r) {
  for (const Field* f : r.fields())
    if (f->type() == FieldType::Decimal && static_cast<const DecimalField*>(f)->isOverflow())
      return f;
  return nullptr;
}

// Inserts the buffer as a new row and returns its position, or 0 on failure with the status set.
// On success the new row becomes the current record.
Position TableFile::addRow(bool placeholder) {
  if (!ready(true)) return 0;
  if (const Field* f = overflowField(record())) {
    fail(FileError::Invalid, FileCause::TooLarge, f->qualifiedName());
    return 0;
  }
  SqlFile& f = *file_;
  int rc;
  sqlite3_stmt* st = f.statement(
      stmtId(placeholder ? kInsertPlaceholder : kInsert, -1),
      [&] {
        std::string cols = f.fieldList(), vals;
        int n = 0;
        for (std::size_t i = 0; i < f.columns().size(); ++i) {
          vals += n ? ", ?" : "?";
          vals += std::to_string(++n);
        }
        for (const std::string& c : f.extraColumns()) {
          cols += ", " + c;
          vals += ", " + numbered("?", ++n);
        }
        // The station number is written into the SQL text instead of being bound, so the
        // parameters are the same as for a plain insert and bindRecord() serves both.
        if (placeholder) {
          cols += std::string(", ") + detail::kPlaceholderColumn;
          vals += ", " + std::to_string(detail::stationNumber());
        }
        return "INSERT INTO " + f.qualified() + "(" + cols + ") VALUES(" + vals + ")";
      },
      rc);
  if (!st) {
    failSql(rc);
    return 0;
  }
  StmtScope scope(st);
  bindRecord(st, f, record());
  rc = sqlite3_step(st);
  if (rc != SQLITE_DONE) {
    failSql(rc);
    return 0;
  }
  f.touch();
  // The last rowid belongs to a connection, so it is asked of db(), which inside a transaction is
  // the main file's and not this file's own.
  position_ = sqlite3_last_insert_rowid(f.db());
  succeed();
  return position_;
}

// Writes the buffer over the placeholder and makes it an ordinary record. In a file without
// placeholders it acts as a plain put().
bool TableFile::settle(Position pos) { return writeAt(pos, nullptr, true); }

// Lists the placeholders whose station is no longer alive and leaves their removal to the caller.
// An empty list can also mean a failure, which the status tells apart except on the early return
// for a read-only file or one without placeholders.
std::vector<Position> TableFile::abandonedPlaceholders() {
  std::vector<Position> out;
  // None in a file that cannot be written. Those found are to be removed:
  // the file is checked then as before a write (a large file's check is
  // not brought forward to its opening when none is found).
  if (!ready(false) || readOnly() || !file_->placeholders()) return out;
  SqlFile& f = *file_;
  int rc;
  sqlite3_stmt* st = f.statement(
      stmtId(kPlaceholders, -1),
      [&] {
        return std::string("SELECT rowid, ") + detail::kPlaceholderColumn + " FROM " +
               f.qualified() + " WHERE " + detail::kPlaceholderColumn + " <> 0";
      },
      rc);
  if (!st) {
    failSql(rc);
    return out;
  }
  std::vector<std::pair<Position, std::int64_t>> found;
  {
    // The rows are collected and the statement released before the stations are tested and the
    // file is prepared for writing, so no read is left open on it meanwhile.
    StmtScope scope(st);
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
      found.emplace_back(sqlite3_column_int64(st, 0), sqlite3_column_int64(st, 1));
    if (rc != SQLITE_DONE) {
      failSql(rc);
      return {};
    }
  }
  for (const auto& [pos, station] : found)
    if (!f.stationAlive(station)) out.push_back(pos);
  if (!out.empty() && !ready(true)) return {};
  succeed();
  return out;
}

bool TableFile::put() { return put(position_); }
bool TableFile::put(Position pos) { return writeAt(pos, nullptr, false); }
// Writes only if the row's columns still hold `expected`, the values read earlier. Test and write
// are one statement, so another program cannot change the row between them.
bool TableFile::put(Position pos, const std::vector<Value>& expected) {
  return writeAt(pos, &expected, false);
}
bool TableFile::remove() { return remove(position_); }
bool TableFile::remove(Position pos) { return removeAt(pos, nullptr); }
bool TableFile::remove(Position pos, const std::vector<Value>& expected) {
  return removeAt(pos, &expected);
}

// Common path of put() and settle(). It replaces every column of the row from the buffer, so the
// buffer must hold the complete record and not just the fields that changed.
bool TableFile::writeAt(Position pos, const std::vector<Value>* expected, bool settle) {
  if (!ready(true)) return false;
  if (pos <= 0) return fail(FileError::Invalid, FileCause::NoPosition);
  if (const Field* o = overflowField(record()))
    return fail(FileError::Invalid, FileCause::TooLarge, o->qualifiedName());
  SqlFile& f = *file_;
  if (expected && expected->size() != f.columns().size())
    return fail(FileError::Invalid, FileCause::OtherCopy);
  settle = settle && f.placeholders();
  int rc, n = 0;
  sqlite3_stmt* st = f.statement(
      stmtId(expected ? kUpdateIf
             : settle ? kSettle
                      : kUpdate,
             -1),
      [&] {
        // setList() sets n, which the later parts count from. With three fields and one extra
        // column, ?1 to ?4 are set, ?5 is the rowid and ?6 to ?8 are the expected values, in the
        // order they are bound below.
        std::string sql = "UPDATE " + f.qualified() + " SET " + setList(f, n);
        if (settle) sql += std::string(", ") + detail::kPlaceholderColumn + " = 0";
        sql += " WHERE rowid = " + numbered("?", n + 1);
        // Only a placeholder is settled, never a record: under a file
        // another program put in its place the row may be anyone's.
        if (settle) sql += std::string(" AND ") + detail::kPlaceholderColumn + " <> 0";
        if (expected) sql += sameList(f, n + 2);
        return sql;
      },
      rc);
  if (!st) return failSql(rc);
  int changes = 0;
  {
    StmtScope scope(st);
    int idx = bindRecord(st, f, record());
    sqlite3_bind_int64(st, idx++, pos);
    if (expected) bindExpected(st, f, *expected, idx);
    rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return failSql(rc);
    changes = sqlite3_changes(f.db());
  }
  // No row matched, which SQLite does not report as an error. unchanged() with no values tells
  // why: if the row exists its contents differ, so Changed; if not, it has already set NotFound
  // and false is returned.
  if (changes == 0) {
    if (settle) return fail(FileError::NotFound, FileCause::PlaceholderGone);
    return unchanged(pos, {}) ? fail(FileError::Changed) : false;
  }
  f.touch();
  position_ = pos;
  succeed();
  return true;
}

TableFile::FileId TableFile::fileId() const { return file_ ? file_->fileId() : FileId{}; }

// Tells whether the row still carries this station's number. False also covers failures, so the
// status must be read to tell a lost placeholder from an error.
bool TableFile::holdsPlaceholder(Position pos) {
  // Followed as a write is: the placeholder is to be written.
  if (!ready(true)) return false;
  if (pos <= 0) return fail(FileError::Invalid, FileCause::NoPosition);
  SqlFile& f = *file_;
  if (!f.placeholders()) return fail(FileError::Invalid, FileCause::NotAutoNumbered);
  int rc;
  sqlite3_stmt* st = f.statement(
      stmtId(kHolds, -1),
      [&] {
        return "SELECT 1 FROM " + f.qualified() + " WHERE rowid = ?1 AND " +
               detail::kPlaceholderColumn + " = " + std::to_string(detail::stationNumber());
      },
      rc);
  if (!st) return failSql(rc);
  bool held;
  {
    StmtScope scope(st);
    sqlite3_bind_int64(st, 1, pos);
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failSql(rc);
    held = rc == SQLITE_ROW;
  }
  if (!held) return fail(FileError::NotFound, FileCause::PlaceholderGone);
  succeed();
  return true;
}

// Deletes the row but leaves the buffer and position_ as they were, so the deleted record's values
// can still be read from the buffer.
bool TableFile::removeAt(Position pos, const std::vector<Value>* expected) {
  if (!ready(true)) return false;
  if (pos <= 0) return fail(FileError::Invalid, FileCause::NoPosition);
  if (const Field* o = overflowField(record()))
    return fail(FileError::Invalid, FileCause::TooLarge, o->qualifiedName());
  SqlFile& f = *file_;
  if (expected && expected->size() != f.columns().size())
    return fail(FileError::Invalid, FileCause::OtherCopy);
  int rc;
  sqlite3_stmt* st = f.statement(
      stmtId(expected ? kDeleteIf : kDelete, -1),
      [&] {
        std::string sql = "DELETE FROM " + f.qualified() + " WHERE rowid = ?1";
        if (expected) sql += sameList(f, 2);
        return sql;
      },
      rc);
  if (!st) return failSql(rc);
  int changes = 0;
  {
    StmtScope scope(st);
    sqlite3_bind_int64(st, 1, pos);
    if (expected) bindExpected(st, f, *expected, 2);
    rc = sqlite3_step(st);
    if (rc != SQLITE_DONE) return failSql(rc);
    changes = sqlite3_changes(f.db());
  }
  if (changes == 0) return unchanged(pos, {}) ? fail(FileError::Changed) : false;
  f.touch();
  succeed();
  return true;
}

// Compares the stored row with `expected` inside SQLite, without loading it. True means the same;
// false leaves Changed, NotFound or an error in the status. An empty list asks for existence
// alone.
bool TableFile::unchanged(Position pos, const std::vector<Value>& expected) {
  if (!ready(false)) return false;
  SqlFile& f = *file_;
  // With no values this only tells whether the record exists.
  const bool compare = !expected.empty();
  if (compare && expected.size() != f.columns().size())
    return fail(FileError::Invalid, FileCause::OtherCopy);
  int rc;
  sqlite3_stmt* st = f.statement(
      stmtId(compare ? kSameIf : kExists, -1),
      [&] {
        std::string sql = "SELECT 1 FROM " + f.qualified() + " WHERE rowid = ?1";
        if (compare) sql += sameList(f, 2);
        return sql;
      },
      rc);
  if (!st) return failSql(rc);
  bool same;
  {
    StmtScope scope(st);
    sqlite3_bind_int64(st, 1, pos);
    if (compare) bindExpected(st, f, expected, 2);
    rc = sqlite3_step(st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failSql(rc);
    same = rc == SQLITE_ROW;
  }
  if (same) {
    succeed();
    return true;
  }
  if (!compare) return fail(FileError::NotFound);
  // Gone, or different.
  if (unchanged(pos, {})) return fail(FileError::Changed);
  return false;
}

// --- Key helpers -------------------------------------------------------------

bool TableFile::lastValue(const Key& key, Decimal& out) {
  // An empty table is a success with 0. The visibility test is not applied here, so a value held
  // by a row that other reads skip still counts.
  out = Decimal();
  if (!ready(false)) return false;
  int k = keyIndex(key);
  if (k < 0) return fail(FileError::Invalid, FileCause::OtherKey);
  SqlFile& f = *file_;
  const KeyInfo& ki = f.keys()[static_cast<std::size_t>(k)];
  int rc;
  sqlite3_stmt* st = f.statement(
      stmtId(kLastValue, k),
      [&] {
        // A text key orders "9" after "10": its highest number is taken
        // over the values that are all digits.
        if (ki.text)
          return "SELECT max(CAST(" + ki.column + " AS INTEGER)) FROM " + f.qualified() +
                 " WHERE " + ki.column + " <> '' AND " + ki.column + " NOT GLOB '*[^0-9]*'";
        // For other keys the order of the key is the order of the values, so the last row in it
        // holds the highest one.
        std::string sql = "SELECT " + ki.rawColumn + " FROM " + f.qualified();
        if (!ki.blankTest.empty()) sql += " WHERE " + ki.blankTest;
        return sql + " ORDER BY " + ki.column + " DESC, rowid DESC LIMIT 1";
      },
      rc);
  if (!st) return failSql(rc);
  StmtScope scope(st);
  rc = sqlite3_step(st);
  if (rc == SQLITE_ROW) {
    Cell cell;
    detail::readCell(st, 0, cell);
    const Column& col = f.columns()[static_cast<std::size_t>(ki.field)];
    switch (cell.type) {
      case SQLITE_INTEGER:
        // A column of decimal units stores a scaled integer: 1250 with 2 places is 12.50. The CAST
        // of a text key has already given a whole number, which must not be scaled.
        out = col.kind == detail::ColKind::DecUnits && !ki.text
                  ? Decimal::fromUnits(cell.i, col.places)
                  : Decimal(static_cast<long long>(cell.i));
        break;
      case SQLITE_FLOAT:
        out = Decimal::fromReal(cell.d);
        break;
      case SQLITE_TEXT:
        out = Value(cell.s).toDecimal();
        break;
      // max() over no rows still returns one row, holding NULL. It falls here and leaves 0.
      default:
        break;
    }
  } else if (rc != SQLITE_DONE) {
    return failSql(rc);
  }
  succeed();
  return true;
}

// A failure also returns false, so an answer of "not empty" needs the status to be trusted. Rows
// that the visibility test hides do not count.
bool TableFile::isEmpty() {
  if (!ready(false)) return false;
  SqlFile& f = *file_;
  int rc;
  sqlite3_stmt* st = f.statement(
      stmtId(kIsEmpty, -1),
      [&] {
        std::string sql = "SELECT 1 FROM " + f.qualified();
        if (!f.visibleTest().empty()) sql += " WHERE " + f.visibleTest();
        return sql + " LIMIT 1";
      },
      rc);
  if (!st) return failSql(rc);
  StmtScope scope(st);
  rc = sqlite3_step(st);
  if (rc != SQLITE_ROW && rc != SQLITE_DONE) return failSql(rc);
  succeed();
  return rc == SQLITE_DONE;
}

long long TableFile::count() {
  if (!ready(false)) return -1;
  SqlFile& f = *file_;
  int rc;
  sqlite3_stmt* st = f.statement(
      stmtId(kCount, -1),
      [&] {
        std::string sql = "SELECT count(*) FROM " + f.qualified();
        if (!f.visibleTest().empty()) sql += " WHERE " + f.visibleTest();
        return sql;
      },
      rc);
  if (!st) {
    failSql(rc);
    return -1;
  }
  StmtScope scope(st);
  rc = sqlite3_step(st);
  if (rc != SQLITE_ROW) {
    failSql(rc);
    return -1;
  }
  succeed();
  // The column is read before the scope ends at the return, while the statement still stands on
  // its row.
  return sqlite3_column_int64(st, 0);
}

// Recomputes the derived key texts from their fields, then rebuilds the indexes, as one unit: a
// failure outside a transaction leaves the file as it was. The texts come first because the
// indexes may be built on them.
bool TableFile::rebuildKeys() {
  if (!ready(true)) return false;
  SqlFile& f = *file_;
  sqlite3* db = f.db();
  std::vector<std::string> work;
  for (std::size_t i = 0; i < f.extraColumns().size(); ++i) {
    const Column& raw = f.columns()[static_cast<std::size_t>(f.extraFields()[i])];
    work.push_back("UPDATE " + f.qualified() + " SET " + f.extraColumns()[i] + " = vz_keytext(" +
                   raw.name + ")");
  }
  work.push_back("REINDEX " + f.qualified());
  // SQLite does not nest BEGIN, so inside a transaction the work joins it, and undoing a failure
  // is left to whoever began it.
  const bool own = f.txSlot < 0;
  if (own && sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
    return failSql(sqlite3_errcode(db));
  for (const std::string& sql : work) {
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      // The error is taken before the ROLLBACK, which would replace the connection's last error
      // with its own result.
      failSql(rc);
      if (own) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  if (own) {
    int rc = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
      failSql(rc);
      // A COMMIT refused because the file is busy leaves the transaction open, and its lock would
      // stay.
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      return false;
    }
  }
  f.touch();
  succeed();
  return true;
}

// --- Transactions ------------------------------------------------------------

namespace {

FileStatus finish(FileStatus s) {
  g_last = s;
  return s;
}

FileStatus execStatus(sqlite3* db, const std::string& sql) {
  int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  return rc == SQLITE_OK ? FileStatus{} : detail::sqlStatus(rc, db);
}

// Takes the number of files attached, which excludes the main one: 2 detaches "t1" and "t2".
// SQLite refuses to detach inside a transaction, so this comes after COMMIT or ROLLBACK.
void detachAll(sqlite3* db, std::size_t attached) {
  for (std::size_t i = 1; i <= attached; ++i)
    sqlite3_exec(
        db,
        ("DETACH DATABASE " + detail::quoteIdent(numbered("t", static_cast<long long>(i)))).c_str(),
        nullptr, nullptr, nullptr);
}

// The order matters. What was cached for the transaction goes first, because a statement still
// using an attached file can block its DETACH; the slots then turn db() back to each file's own
// connection, and g_tx is cleared last, as the detaching needs it.
void endTransaction() {
  for (auto& f : g_tx.files) {
    f->txCache.clear();
    f->txSlot = -1;
    f->touch();
  }
  detachAll(g_tx.db, g_tx.files.size() - 1);
  g_tx = TxState{};
}

// Named after the depth it opens: the first nested level is depth 2 and uses "vz2".
std::string savepoint(int depth) { return detail::quoteIdent(numbered("vz", depth)); }

// After a transaction's files could not all be locked: the first of them
// that another program still holds, without waiting (the first file when
// the lock is gone meanwhile), so that the failure names its table.
FileStatus lockedAmong(const std::vector<std::shared_ptr<SqlFile>>& files, bool exclusive) {
  const SqlFile* held = files.front().get();
  for (const auto& f : files) {
    sqlite3* db = f->own();
    // A connection already inside a transaction cannot begin another, so it is passed over.
    if (!sqlite3_get_autocommit(db)) continue;
    // Without a handler a held file answers at once. The usual wait is put back after the trial,
    // and a lock that was obtained is given up straight away.
    sqlite3_busy_handler(db, nullptr, nullptr);
    int rc = sqlite3_exec(db, exclusive ? "BEGIN EXCLUSIVE" : "BEGIN IMMEDIATE", nullptr, nullptr,
                          nullptr);
    if (!sqlite3_get_autocommit(db)) sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
    detail::installBusyWait(db, &f->path());
    // Extended result codes keep the basic code in the low byte: 517 & 0xFF is 5, SQLITE_BUSY.
    if ((rc & 0xFF) == SQLITE_BUSY) {
      held = f.get();
      break;
    }
  }
  return detail::lockedStatus(*held);
}

}  // namespace

// Lets the transaction code see a handle's file.
struct TxAccess {
  static const std::shared_ptr<SqlFile>& file(const TableFile& t) { return t.file_; }
  static bool writable(const TableFile& t) { return !t.readOnly(); }
};

// Finds out whether the file could be locked exclusively now, and releases it again, so the answer
// holds for that moment only. It is refused for a file in the running transaction, whose locks
// would get in the way.
FileStatus probeFile(TableFile& file) {
  const auto& f = TxAccess::file(file);
  if (!f) return finish(make(FileError::NotOpen));
  if (!TxAccess::writable(file)) return finish(make(FileError::NoAccess));
  if (f->txSlot >= 0 && g_tx.active) return finish(make(FileError::Transaction));
  FileStatus s = execStatus(f->own(), "BEGIN EXCLUSIVE");
  if (!sqlite3_get_autocommit(f->own()))
    sqlite3_exec(f->own(), "ROLLBACK", nullptr, nullptr, nullptr);
  if (s.code == FileError::Locked) s = detail::lockedStatus(*f);
  return finish(s);
}

// Starts a transaction over the files of open, writable handles, or a savepoint when one is
// running. All files are locked for writing at the start or none is, and a failure undoes the
// attachments made so far.
FileStatus beginTransaction(const std::vector<TableFile*>& files) {
  std::vector<std::shared_ptr<SqlFile>> list;
  for (TableFile* t : files) {
    if (!t || !t->isOpen()) return finish(make(FileError::NotOpen));
    if (!TxAccess::writable(*t)) return finish(make(FileError::NoAccess));
    const auto& f = TxAccess::file(*t);
    bool seen = false;
    // Two handles, such as a table and its alias, may share one file, which must be attached once
    // only.
    for (auto& g : list) seen = seen || g == f;
    if (!seen) list.push_back(f);
  }
  if (list.empty()) return finish(make(FileError::Invalid, FileCause::NoTables));
  // A fixed order by path makes transactions over the same files take their locks in the same
  // sequence, so two of them do not each wait for a file the other holds. The first becomes the
  // main file.
  std::sort(list.begin(), list.end(),
            [](const auto& a, const auto& b) { return a->path() < b->path(); });
  if (g_tx.active) {
    // A file cannot be attached once the transaction has begun, so a nested level may use only
    // files that the outer one named.
    for (auto& f : list)
      if (f->txSlot < 0) return finish(make(FileError::Transaction, FileCause::OtherTransaction));
    if (g_tx.broken) return finish(make(FileError::Transaction, FileCause::TransactionVoided));
    FileStatus s = execStatus(g_tx.db, "SAVEPOINT " + savepoint(g_tx.depth + 1));
    if (!s.ok()) return finish(s);
    // Counted after the savepoint exists, so a failure leaves the depth matching SQLite's own
    // stack.
    ++g_tx.depth;
    return finish({});
  }
  if (list.size() > static_cast<std::size_t>(kMaxTransactionFiles))
    return finish(make(FileError::Transaction, FileCause::TooManyTables));
  // Nothing is written to a damaged file: each is checked before its first
  // write of the run; nor to one another program replaced under its name.
  for (auto& f : list) {
    FileStatus st;
    if (!f->followReplaced(st) && !f->failedCheck()) return finish(st);
    if (f->failedCheck()) return finish(*f->failedCheck());
    if (f->checkPending() && !f->check(false, st)) return finish(st);
  }
  sqlite3* db = list[0]->own();
  // A file found held in this step is tried once, without waiting again.
  const bool held =
      std::any_of(list.begin(), list.end(), [](const auto& f) { return f->heldNow(); });
  if (held)
    sqlite3_busy_handler(db, nullptr, nullptr);
  else
    detail::installBusyWait(db, nullptr);
  // `attached` is the number of files that were attached: when list[2] fails it is 1, and only
  // "t1" is detached. The detaching comes before lockedAmong(), which tries each file on its own
  // connection.
  auto failed = [&](FileStatus s, std::size_t attached) {
    detail::installBusyWait(db, &list[0]->path());
    detachAll(db, attached);
    if (s.code == FileError::Locked) s = lockedAmong(list, false);
    return finish(s);
  };
  for (std::size_t i = 1; i < list.size(); ++i) {
    sqlite3_stmt* st = nullptr;
    std::string sql =
        "ATTACH DATABASE ?1 AS " + detail::quoteIdent(numbered("t", static_cast<long long>(i)));
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      const std::string& p = list[i]->path();
      // The path is bound as a parameter, so quotes in it need no escaping.
      sqlite3_bind_text(st, 1, p.data(), static_cast<int>(p.size()), SQLITE_TRANSIENT);
      rc = sqlite3_step(st);
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    FileStatus s = rc == SQLITE_OK ? FileStatus{} : detail::sqlStatus(rc, db);
    if (st) sqlite3_finalize(st);
    if (!s.ok()) return failed(s, i - 1);
  }
  // IMMEDIATE takes the write lock on the main file and on all the attached ones now, so a
  // conflict shows here and not at some later write.
  FileStatus s = execStatus(db, "BEGIN IMMEDIATE");
  if (!s.ok()) return failed(s, list.size() - 1);
  detail::installBusyWait(db, &list[0]->path());
  g_tx.active = true;
  g_tx.db = db;
  g_tx.depth = 1;
  g_tx.broken = false;
  for (std::size_t i = 0; i < list.size(); ++i) {
    // From here db() gives the shared connection for these files, and their handles work inside
    // the transaction without being told.
    list[i]->txSlot = static_cast<int>(i);
    list[i]->touch();
  }
  g_tx.files = std::move(list);
  return finish({});
}

// At a nested level this merges the savepoint into the level around it; nothing is kept for good
// until depth 1 commits. Whatever the outcome there, the transaction is over afterwards.
FileStatus commitTransaction() {
  if (!g_tx.active) return finish(make(FileError::Transaction, FileCause::NoTransaction));
  if (g_tx.depth > 1) {
    // The depth is not lowered here, so this level still has to be left with
    // rollbackTransaction().
    if (g_tx.broken) return finish(make(FileError::Transaction, FileCause::TransactionVoided));
    FileStatus s = execStatus(g_tx.db, "RELEASE " + savepoint(g_tx.depth));
    --g_tx.depth;
    return finish(s);
  }
  // Autocommit being on means SQLite has already rolled everything back. A COMMIT would have
  // nothing to keep, so the loss is reported instead.
  if (g_tx.broken || sqlite3_get_autocommit(g_tx.db)) {
    endTransaction();
    return finish(make(FileError::Transaction, FileCause::TransactionVoided));
  }
  FileStatus s = execStatus(g_tx.db, "COMMIT");
  // A failed COMMIT can leave the transaction open, and the files could not then be detached.
  if (!s.ok()) sqlite3_exec(g_tx.db, "ROLLBACK", nullptr, nullptr, nullptr);
  // Copied because endTransaction() empties the list, while the search for the locked file must
  // wait until the files are detached.
  std::vector<std::shared_ptr<SqlFile>> files = g_tx.files;
  endTransaction();
  // Committing needs the files free of readers too, so the trial is made with an exclusive lock,
  // where the one at the beginning uses IMMEDIATE.
  if (s.code == FileError::Locked) s = lockedAmong(files, true);
  return finish(s);
}

// Undoes the innermost level. At depth 1 that ends the transaction; deeper, the outer levels go on
// with their own changes intact unless SQLite has voided the whole.
FileStatus rollbackTransaction() {
  if (!g_tx.active) return finish(make(FileError::Transaction, FileCause::NoTransaction));
  if (g_tx.depth > 1) {
    FileStatus s;
    // When SQLite rolled the transaction back, its savepoints went with it and naming one would
    // fail, so only the depth is counted down.
    if (!g_tx.broken) {
      std::string sp = savepoint(g_tx.depth);
      s = execStatus(g_tx.db, "ROLLBACK TO " + sp);
      // ROLLBACK TO undoes the changes but keeps the savepoint, and RELEASE takes it off the
      // stack.
      if (s.ok()) s = execStatus(g_tx.db, "RELEASE " + sp);
    }
    --g_tx.depth;
    // Pages that cursors read ahead may hold the changes just undone.
    for (auto& f : g_tx.files) f->touch();
    return finish(s);
  }
  FileStatus s;
  // After a rollback by SQLite itself there is nothing left to undo, and a ROLLBACK would return
  // an error.
  if (!sqlite3_get_autocommit(g_tx.db)) s = execStatus(g_tx.db, "ROLLBACK");
  endTransaction();
  return finish(s);
}

bool transactionActive() { return g_tx.active; }
// Gives 0 outside a transaction, 1 in the outermost and 2 in the first nested level.
int transactionDepth() { return g_tx.active ? g_tx.depth : 0; }

bool inTransaction(const TableFile& file) {
  const auto& f = TxAccess::file(file);
  return f && f->txSlot >= 0 && g_tx.active;
}

}  // namespace rt
