/*
 * Opens one table file as a SQLite connection, hands out its cached prepared statements, and swaps
 * the connection when the file must become writable or another file has taken its path. Opening
 * first derives columns, keys and SQL fragments from the table definition, because an idle
 * connection is matched against them; only without a match is the path stamped, built if allowed,
 * connected, checked and its schema prepared. Statements belong to the connection that prepared
 * them, so each swap empties the file's own cache first. The old connection is kept until its
 * successor has passed its tests.
 */
#include "runtime/sqlitefile.h"

#include <unistd.h>

#include <filesystem>
#include <set>
#include <system_error>

#include "runtime/sqliteconnection.h"

namespace rt::detail {

SqlFile::~SqlFile() {
  // Statements go before the connection: sqlite3_close_v2 leaves a connection open behind the
  // scenes until its last statement is finalised.
  txCache.clear();
  ownCache_.clear();
  if (own_) sqlite3_close_v2(own_);
}

std::string SqlFile::schema() const {
  // Slots -1 and 0 both give main; an attached file in slot 2 gives t2.
  if (txSlot < 1) return "main";
  std::string s(1, 't');
  s += std::to_string(txSlot);
  return s;
}

std::string SqlFile::qualified() const { return quoteIdent(schema()) + "." + table_; }

StmtCache& SqlFile::cache() { return txSlot >= 1 ? txCache : ownCache_; }

// A hit never calls build(), so an id must stand for the same SQL as long as the cache lives. The
// cache keeps ownership: callers reset the statement but do not finalise it.
sqlite3_stmt* SqlFile::statement(int id, const std::function<std::string()>& build, int& rc) {
  StmtCache& c = cache();
  auto it = c.byId.find(id);
  if (it != c.byId.end()) {
    rc = SQLITE_OK;
    return it->second;
  }
  sqlite3_stmt* st = nullptr;
  std::string sql = build();
  rc = sqlite3_prepare_v3(db(), sql.c_str(), static_cast<int>(sql.size()),
                          SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) {
    if (st) sqlite3_finalize(st);
    return nullptr;
  }
  c.byId.emplace(id, st);
  return st;
}

sqlite3_stmt* SqlFile::statement(const std::string& sql, int& rc) {
  StmtCache& c = cache();
  auto it = c.bySql.find(sql);
  if (it != c.bySql.end()) {
    rc = SQLITE_OK;
    return it->second;
  }
  sqlite3_stmt* st = nullptr;
  rc = sqlite3_prepare_v3(db(), sql.c_str(), static_cast<int>(sql.size()),
                          SQLITE_PREPARE_PERSISTENT, &st, nullptr);
  if (rc != SQLITE_OK) {
    if (st) sqlite3_finalize(st);
    return nullptr;
  }
  // Views build few distinct texts; keep the cache from growing without end.
  if (c.bySql.size() > 256) {
    // Reached with 257 texts held. The new statement survives because it is not in the map yet,
    // but those handed out earlier by text are finalised, so none may be kept across a call that
    // can add a text.
    for (auto& [s, old] : c.bySql) sqlite3_finalize(old);
    c.bySql.clear();
  }
  c.bySql.emplace(sql, st);
  return st;
}

FileStatus lockedStatus(const SqlFile& f) {
  // The mark is by path, so the busy handler gives up at once on this file instead of waiting its
  // full time again.
  f.markHeld();
  FileStatus s(FileError::Locked, FileCause::Held);
  s.table = f.bareTable();
  return s;
}

FileStatus sqlStatus(int rc, const SqlFile& f) {
  FileStatus s = sqlStatus(rc, f.db());
  return s.code == FileError::Locked ? lockedStatus(f) : s;
}

std::shared_ptr<SqlFile> SqlFile::open(const std::string& path, const TableDef& base, OpenMode mode,
                                       bool create, FileStatus& status) {
  std::unique_ptr<SqlFile> f(new SqlFile());
  f->path_ = path;
  f->pid_ = ::getpid();
  f->base_ = &base;
  f->bareTable_ = base.label.empty() ? "records" : base.label;
  f->table_ = quoteIdent(f->bareTable_);
  const Record& rec = *base.record;
  for (const Field* fd : rec.fields()) {
    Column c{quoteIdent(fd->name()), columnKind(*fd), fd->type(), fd->places()};
    if (!f->fieldList_.empty()) f->fieldList_ += ", ";
    f->fieldList_ += c.name;
    f->columns_.push_back(std::move(c));
  }
  std::set<int> normalisedFields;
  for (const Key* k : rec.keys()) {
    KeyInfo ki;
    ki.field = k->component().index();
    // columns_ was filled in the order of the record's fields, so a field's index finds its
    // column.
    const Column& col = f->columns_.at(static_cast<std::size_t>(ki.field));
    ki.rawColumn = col.name;
    ki.text = col.kind == ColKind::Text;
    ki.normalised = ki.text && k->noCase();
    ki.unique = k->unique();
    std::string bare = k->name();
    // A prefix up to the first colon is dropped: a key named A:B gets the index name B.
    if (auto colon = bare.find(':'); colon != std::string::npos) bare = bare.substr(colon + 1);
    ki.indexName = quoteIdent(bare);
    if (ki.normalised) {
      ki.bareColumn = k->component().name() + "$key";
      ki.column = quoteIdent(ki.bareColumn);
      // Two case-insensitive keys on one field share a single key-text column; the second insert
      // fails and adds nothing.
      if (normalisedFields.insert(ki.field).second) {
        f->extraColumns_.push_back(ki.column);
        f->extraFields_.push_back(ki.field);
      }
    } else {
      ki.bareColumn = k->component().name();
      ki.column = col.name;
    }
    if (k->optional())
      ki.blankTest = ki.column + (ki.text || col.kind == ColKind::DecText ? " <> ''" : " <> 0");
    f->keys_.push_back(std::move(ki));
    if (k->autoNumber()) f->placeholders_ = true;
  }
  if (f->placeholders_)
    f->visibleTest_ =
        std::string(kPlaceholderColumn) + " IN (0, " + std::to_string(stationNumber()) + ")";

  f->readIndexes_ = f->readIndexesOf(base);

  // Comes before the idle lookup and before anything is created, so a refused link gets neither a
  // connection nor a new file.
  if (refuseLink(path, status)) return nullptr;
  if (SqlFile* idle = takeIdle(*f, mode)) return held(idle);

  std::error_code ec;
  namespace fs = std::filesystem;
  FileStamp before;
  if (!stampOf(path, before)) {
    if (!create || mode == OpenMode::ReadOnly) {
      status = FileStatus(FileError::NoFile);
      return nullptr;
    }
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty() && !fs::is_directory(parent, ec)) {
      status = FileStatus(FileError::CannotCreate, FileCause::NoFolder);
      return nullptr;
    }
    if (!f->build(status)) return nullptr;
    // Stamped again because the comparison after connecting needs the identity of the file just
    // built.
    if (!stampOf(path, before)) {
      status = FileStatus(FileError::CannotCreate);
      return nullptr;
    }
  }
  if (fs::is_directory(path, ec)) {
    status = FileStatus(FileError::Damaged, FileCause::Folder);
    return nullptr;
  }

  if (!f->repointMovedJournals(status)) return nullptr;
  int flags = mode == OpenMode::ReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  int rc = SQLITE_OK;
  f->own_ = connect(path, flags, rc);
  // The handler keeps the address of path_, which stays put because the object lives on the heap
  // and is not copied.
  if (f->own_) installBusyWait(f->own_, &f->path_);
  if (!f->own_) {
    status = sqlStatus(rc, nullptr);
    if (rc == SQLITE_CANTOPEN)
      status.code = mode == OpenMode::ReadWrite ? FileError::NoAccess : FileError::Failed;
    return nullptr;
  }
  // SQLite falls back to reading when the system refuses writing.
  if (mode == OpenMode::ReadWrite && sqlite3_db_readonly(f->own_, "main") == 1) {
    status = FileStatus(FileError::NoAccess);
    return nullptr;
  }
  // The file the connection holds: the path named it before and after.
  f->poolable_ = stampOf(path, f->opened_) && sameFile(before, f->opened_);
  f->readOnly_ = mode == OpenMode::ReadOnly;
  // Pages are checked before the schema is touched; on failure the statements must go before the
  // connection closes.
  if (!f->check(true, status) || !f->prepareSchema(false, status)) {
    f->ownCache_.clear();
    sqlite3_close_v2(f->own_);
    f->own_ = nullptr;
    return nullptr;
  }
  // Rollback journal: a transaction over several files commits atomically.
  if (!f->readOnly_) exec(f->own_, "PRAGMA journal_mode=DELETE");
  keepPages(f->own_);
  return held(f.release());
}

bool SqlFile::upgrade(FileStatus& status) {
  if (!readOnly_) return true;
  int rc = SQLITE_OK;
  sqlite3* db = connect(path_, SQLITE_OPEN_READWRITE, rc);
  if (db) installBusyWait(db, &path_);
  if (!db || sqlite3_db_readonly(db, "main") == 1) {
    if (db) sqlite3_close_v2(db);
    status = FileStatus(FileError::NoAccess);
    return false;
  }
  sqlite3* old = own_;
  // Statements obtained earlier from the file's own cache are invalid from here on, even when the
  // upgrade fails and the old connection returns.
  ownCache_.clear();
  own_ = db;
  readOnly_ = false;
  FileStatus s;
  if (!prepareSchema(false, s)) {
    ownCache_.clear();
    sqlite3_close_v2(own_);
    own_ = old;
    readOnly_ = true;
    status = s;
    return false;
  }
  sqlite3_close_v2(old);
  keepPages(own_);
  return true;
}

bool SqlFile::followReplaced(FileStatus& status) {
  // True also means that nothing can be followed now. After a failed check it is returned as well,
  // and failedCheck() then carries the refusal.
  if (!own_ || !poolable_ || failedCheck_ || txSlot >= 0 || !sqlite3_get_autocommit(own_))
    return true;
  FileStamp now;
  FileStatus why;
  const bool link = refuseLink(path_, why);
  // A path that names nothing is left alone, and the connection goes on with the file it has. A
  // link counts as a replacement and is never opened.
  if (!link && (!stampOf(path_, now) || sameFile(now, opened_))) return true;
  // Nothing may stay read from the file the connection holds.
  for (sqlite3_stmt* st = sqlite3_next_stmt(own_, nullptr); st; st = sqlite3_next_stmt(own_, st))
    if (sqlite3_stmt_busy(st)) return true;
  sqlite3* db = nullptr;
  if (!link) {
    int rc = SQLITE_OK;
    db = connect(path_, readOnly_ ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE, rc);
    if (!db) why = sqlStatus(rc, nullptr);
  }
  sqlite3* old = own_;
  const FileStamp opened = opened_;
  if (db) {
    installBusyWait(db, &path_);
    ownCache_.clear();
    own_ = db;
    checkPending_ = false;
    // Catches yet another file put under the path between the first stamp and the connect. It
    // overwrites opened_, hence the copy taken above for the way back.
    if (!stampOf(path_, opened_) || !sameFile(now, opened_)) {
      why = FileStatus(FileError::Failed, FileCause::ChangedAgain);
    } else if (check(true, why) && prepareSchema(false, why)) {
      sqlite3_close_v2(old);
      if (!readOnly_) exec(own_, "PRAGMA journal_mode=DELETE");
      keepPages(own_);
      // A new serial makes cursors refetch pages they read from the replaced file.
      touch();
      return true;
    }
    ownCache_.clear();
    sqlite3_close_v2(own_);
    own_ = old;
    opened_ = opened;
  }
  if (why.code == FileError::Locked) {
    // Tried again at the next step.
    status = why;
    // failedCheck_ stays unset and the old connection is back, so a later call starts over.
    return false;
  }
  // What the connection holds is another file than the path's: no write
  // would ever reach the table, nor a read show it.
  failedCheck_ = damaged_ = true;
  checkStatus_ = FileStatus(FileError::Damaged, FileCause::Replaced);
  checkStatus_.name = std::filesystem::path(path_).filename().string();
  // The reason is kept beneath the Replaced status, so the message can still tell why the new file
  // was not accepted.
  checkStatus_.because = std::make_shared<const FileStatus>(std::move(why));
  checkStatus_.table = bareTable_;
  status = checkStatus_;
  return false;
}

}  // namespace rt::detail
