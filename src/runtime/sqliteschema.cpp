// The schema of a table file: the SQL of its table and indexes, a missing
// file made whole under a name of its own, and what an open file lacks of
// the table's layout (columns, keys, read indexes) added to it.

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <map>
#include <set>
#include <system_error>

#include "runtime/filesettings.h"
#include "runtime/sqliteconnection.h"
#include "runtime/sqlitefile.h"
#include "runtime/text.h"

namespace rt::detail {

static const char* sqlType(ColKind k) {
  switch (k) {
    case ColKind::Int:
    case ColKind::DecUnits:
      return "INTEGER NOT NULL DEFAULT 0";
    case ColKind::Real:
      return "REAL NOT NULL DEFAULT 0";
    case ColKind::DecText:
      return "TEXT NOT NULL DEFAULT '0'";
    case ColKind::Text:
      return "TEXT NOT NULL DEFAULT ''";
    case ColKind::Blob:
      return "BLOB NOT NULL DEFAULT x''";
  }
  return "";
}

std::string SqlFile::createTableSql() const {
  std::string sql = "CREATE TABLE " + table_ + "(";
  for (std::size_t i = 0; i < columns_.size(); ++i) {
    if (i) sql += ", ";
    sql += columns_[i].name + " " + sqlType(columns_[i].kind);
  }
  for (const std::string& c : extraColumns_) sql += ", " + c + " TEXT NOT NULL DEFAULT ''";
  if (placeholders_) sql += std::string(", ") + kPlaceholderColumn + " INTEGER NOT NULL DEFAULT 0";
  sql += ")";
  return sql;
}

// The few placeholders are found without reading the table.
static std::string placeholderIndexSql(const std::string& table) {
  return std::string("CREATE INDEX \"$placeholders\" ON ") + table + "(" + kPlaceholderColumn +
         ") WHERE " + kPlaceholderColumn + " <> 0";
}

const IndexInfo* SqlFile::readIndex(int key, int field) const {
  for (const IndexInfo& x : readIndexes_)
    if (x.key == key && x.field == field) return x.present ? &x : nullptr;
  return nullptr;
}

std::string SqlFile::createIndexSql(const KeyInfo& k) const {
  std::string sql = k.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ";
  sql += k.indexName + " ON " + table_ + "(" + k.column + ")";
  if (!k.blankTest.empty()) sql += " WHERE " + k.blankTest;
  return sql;
}

bool SqlFile::build(FileStatus& status) {
  namespace fs = std::filesystem;
  std::error_code ec;
  static unsigned made = 0;
  const std::string temp =
      path_ + ".nuevo-" + std::to_string(::getpid()) + "-" + std::to_string(++made);
  auto cannot = [&](FileStatus why) {
    status = std::move(why);
    fs::remove(temp, ec);
    return false;
  };
  int rc = SQLITE_OK;
  own_ = connect(temp, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
  if (!own_) return cannot(driverStatus(FileError::CannotCreate, rc));
  exec(own_, "PRAGMA journal_mode=DELETE");
  FileStatus made_;
  const bool ok = prepareSchema(true, made_);
  ownCache_.clear();
  sqlite3_close_v2(own_);
  own_ = nullptr;
  if (!ok) {
    FileStatus why(FileError::CannotCreate, FileCause::Inner);
    why.because = std::make_shared<const FileStatus>(std::move(made_));
    return cannot(std::move(why));
  }
  if (::link(temp.c_str(), path_.c_str()) != 0 && errno != EEXIST) {
    // A file system without hard links.
    if (::renameat2(AT_FDCWD, temp.c_str(), AT_FDCWD, path_.c_str(), RENAME_NOREPLACE) != 0 &&
        errno != EEXIST) {
      FileStatus why(FileError::CannotCreate, FileCause::System);
      why.number = errno;
      return cannot(std::move(why));
    }
  }
  fs::remove(temp, ec);
  return true;
}

// What an open file lacks of the table's layout: the statements that add it.
struct SchemaWork {
  int version = 0;  // the file's format version
  bool haveTable = false;
  bool columnsMissing = false;  // the file cannot be used without them
  std::vector<std::string> sql;
  std::map<std::string, std::string> indexes;  // lower-cased name -> sql
  FileStatus undeclared;                       // a trigger or view found: the refusal
};

bool SqlFile::planSchema(SchemaWork& out, FileStatus& status) const {
  sqlite3* db = own_;
  out = SchemaWork{};
  // Reading the schema tells a database from anything else.
  std::map<std::string, std::string>& indexes = out.indexes;
  {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master", -1, &st,
                                nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        std::string type = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        auto txt = [&](int i) {
          auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, i));
          return std::string(p ? p : "");
        };
        if (type == "table" && equalsIgnoreCase(txt(1), bareTable_)) out.haveTable = true;
        if ((type == "trigger" || type == "view") && out.undeclared.ok()) {
          out.undeclared = FileStatus(FileError::Damaged,
                                      type == "trigger" ? FileCause::Trigger : FileCause::View);
          out.undeclared.name = txt(1);
        }
        if (type == "index" && equalsIgnoreCase(txt(2), bareTable_))
          indexes[toLower(txt(1))] = txt(3);
      }
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (st) sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
      status = sqlStatus(rc, *this);
      return false;
    }
  }
  {
    sqlite3_stmt* st = nullptr;
    int rc = sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &st, nullptr);
    if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
      out.version = sqlite3_column_int(st, 0);
      rc = SQLITE_OK;
    }
    if (st) sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
      status = sqlStatus(rc, *this);
      return false;
    }
  }
  // Columns missing from an existing table (a table file of an older layout).
  std::vector<std::pair<std::string, std::string>> addColumns;  // name, type
  std::vector<const KeyInfo*> refill;
  if (out.haveTable) {
    std::set<std::string> have;
    sqlite3_stmt* st = nullptr;
    std::string sql = "PRAGMA table_info(" + table_ + ")";
    int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    if (rc == SQLITE_OK) {
      while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        have.insert(toLower(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))));
      if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    if (st) sqlite3_finalize(st);
    if (rc != SQLITE_OK) {
      status = sqlStatus(rc, *this);
      return false;
    }
    auto unquoted = [](const std::string& q) {
      std::string s = q.substr(1, q.size() - 2);
      std::string out;
      for (std::size_t i = 0; i < s.size(); ++i) {
        out += s[i];
        if (s[i] == '"') ++i;
      }
      return out;
    };
    for (const Column& c : columns_)
      if (!have.count(toLower(unquoted(c.name)))) addColumns.emplace_back(c.name, sqlType(c.kind));
    if (placeholders_ && !have.count(toLower(unquoted(kPlaceholderColumn))))
      addColumns.emplace_back(kPlaceholderColumn, "INTEGER NOT NULL DEFAULT 0");
    for (const std::string& c : extraColumns_)
      if (!have.count(toLower(unquoted(c)))) {
        addColumns.emplace_back(c, "TEXT NOT NULL DEFAULT ''");
        for (const KeyInfo& k : keys_)
          if (k.column == c) {
            refill.push_back(&k);
            break;
          }
      }
  }
  out.columnsMissing = !out.haveTable || !addColumns.empty();
  if (!out.haveTable) out.sql.push_back(createTableSql());
  // A layout this program writes carries its format's version.
  if (out.columnsMissing && out.version < kFormatVersion)
    out.sql.push_back("PRAGMA user_version = " + std::to_string(kFormatVersion));
  for (auto& [name, type] : addColumns)
    out.sql.push_back("ALTER TABLE " + table_ + " ADD COLUMN " + name + " " + type);
  for (const KeyInfo* k : refill)
    out.sql.push_back("UPDATE " + table_ + " SET " + k->column + " = vz_keytext(" + k->rawColumn +
                      ")");
  for (const KeyInfo& k : keys_) {
    std::string want = createIndexSql(k);
    std::string name = k.indexName.substr(1, k.indexName.size() - 2);
    auto it = indexes.find(toLower(name));
    if (it != indexes.end() && it->second == want) continue;
    if (it != indexes.end()) out.sql.push_back("DROP INDEX " + k.indexName);
    out.sql.push_back(want);
  }
  if (placeholders_) {
    const std::string want = placeholderIndexSql(table_);
    auto it = indexes.find("$placeholders");
    if (it == indexes.end() || it->second != want) {
      if (it != indexes.end()) out.sql.push_back("DROP INDEX \"$placeholders\"");
      out.sql.push_back(want);
    }
  }
  return true;
}

bool SqlFile::prepareSchema(bool created, FileStatus& status) {
  sqlite3* db = own_;
  SchemaWork work;
  if (!planSchema(work, status)) return false;
  if (!work.undeclared.ok()) {
    status = work.undeclared;
    return false;
  }
  // Only a file made empty now takes the table: an existing file without
  // it (emptied, or another program's database) is not a table file.
  if (!work.haveTable && !created) {
    status = FileStatus(FileError::Damaged, FileCause::NoTable);
    status.name = bareTable_;
    return false;
  }
  if (work.version > kFormatVersion) {
    status = FileStatus(FileError::Failed, FileCause::NewerFormat);
    status.number = work.version;
    return false;
  }
  if (work.sql.empty()) return prepareReadIndexes(work.indexes);
  if (readOnly_) {
    // Reads still work without a missing index; not without the table.
    if (!work.columnsMissing) return prepareReadIndexes(work.indexes);
    status = FileStatus(FileError::Damaged, FileCause::OtherLayout);
    return false;
  }
  if (checkPending_ && !check(false, status)) return false;
  // Another program may be changing the layout too: planned again under
  // the write lock. Opening never waits for it when only indexes are
  // missing: they are made at a later open.
  if (!work.columnsMissing) sqlite3_busy_handler(db, nullptr, nullptr);
  int rc = exec(db, "BEGIN IMMEDIATE");
  if (!work.columnsMissing) installBusyWait(db, &path_);
  if (rc != SQLITE_OK) {
    if (!work.columnsMissing && (rc & 0xFF) == SQLITE_BUSY) return prepareReadIndexes(work.indexes);
    status = sqlStatus(rc, *this);
    return false;
  }
  FileStatus s;
  if (!planSchema(work, s)) {
    exec(db, "ROLLBACK");
    status = s;
    return false;
  }
  for (const std::string& sql : work.sql)
    if ((rc = exec(db, sql)) != SQLITE_OK) break;
  if (rc == SQLITE_OK) rc = exec(db, "COMMIT");
  if (rc != SQLITE_OK) {
    s = sqlStatus(rc, *this);
    exec(db, "ROLLBACK");
    status = s;
    return false;
  }
  return prepareReadIndexes(work.indexes);
}

std::vector<IndexInfo> SqlFile::readIndexesOf(const TableDef& base) const {
  std::vector<IndexInfo> out;
  const Record& rec = *base.record;
  for (const ReadIndex& r : base.indexes) {
    if (!r.key || !r.field || r.key->owner() != &rec || r.field->owner() != &rec) continue;
    IndexInfo x;
    x.key = r.key->index();
    x.field = r.field->index();
    const KeyInfo& k = keys_.at(static_cast<std::size_t>(x.key));
    x.name = quoteIdent(k.indexName.substr(1, k.indexName.size() - 2) + "+" + r.field->name());
    x.sql = "CREATE INDEX " + x.name + " ON " + table_ + "(" + k.column + ", " +
            columns_.at(static_cast<std::size_t>(x.field)).name + ")";
    if (!k.blankTest.empty()) x.sql += " WHERE " + k.blankTest;
    out.push_back(std::move(x));
  }
  return out;
}

void SqlFile::adoptReadIndexes(const TableDef& base) {
  std::vector<IndexInfo> want = readIndexesOf(base);
  auto sameSql = [](const IndexInfo& a, const IndexInfo& b) { return a.sql == b.sql; };
  if (std::equal(want.begin(), want.end(), readIndexes_.begin(), readIndexes_.end(), sameSql) ||
      txSlot >= 0)
    return;
  readIndexes_ = std::move(want);
  SchemaWork work;
  FileStatus ignored;
  if (planSchema(work, ignored)) prepareReadIndexes(work.indexes);
}

// Makes the read indexes the file lacks, in a transaction of their own and
// without waiting for the write lock: reads do without one that could not
// be made (a file opened for reading, another program writing it). Always
// true.
bool SqlFile::prepareReadIndexes(const std::map<std::string, std::string>& indexes) {
  std::vector<IndexInfo*> missing;
  for (IndexInfo& x : readIndexes_) {
    auto it = indexes.find(toLower(x.name.substr(1, x.name.size() - 2)));
    x.present = it != indexes.end() && it->second == x.sql;
    if (!x.present) missing.push_back(&x);
  }
  if (missing.empty() || readOnly_) return true;
  FileStatus unchecked;
  if (checkPending_ && !check(false, unchecked)) return true;
  sqlite3_busy_handler(own_, nullptr, nullptr);
  int rc = exec(own_, "BEGIN IMMEDIATE");
  installBusyWait(own_, &path_);
  if (rc != SQLITE_OK) return true;
  for (IndexInfo* x : missing) {
    rc = exec(own_, "DROP INDEX IF EXISTS " + x->name);
    if (rc == SQLITE_OK) rc = exec(own_, x->sql);
    if (rc != SQLITE_OK) break;
  }
  if (rc == SQLITE_OK) rc = exec(own_, "COMMIT");
  if (rc != SQLITE_OK) {
    exec(own_, "ROLLBACK");
    return true;
  }
  for (IndexInfo* x : missing) x->present = true;
  return true;
}

}  // namespace rt::detail
