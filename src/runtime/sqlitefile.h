#pragma once
// Internals of the table-file driver shared by TableFile and View: one open
// SQLite file with its schema, its connection and its prepared statements.
// Not for use outside src/runtime.
//
// Its parts: the file's opening, its statements, its reopening
// (sqlitefile.cpp); the schema (sqliteschema.cpp); the idle connections
// (idlefiles.cpp); the placeholder locks (stationlocks.cpp); the check of
// its pages (pagecheck.cpp); the journals of interrupted transactions
// (superjournal.cpp). Below them: cells and loaders (sqlitecells.h), the
// connection (sqliteconnection.h), which file a path names
// (fileidentity.h).

#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/fileidentity.h"
#include "runtime/filestatus.h"
#include "runtime/sqlitecells.h"
#include "runtime/sqliteconnection.h"
#include "runtime/table.h"

namespace rt::detail {

// A read index of the table (TableDef::indexes).
struct IndexInfo {
  std::string name;      // quoted
  int key = -1;          // the key whose column comes first
  int field = -1;        // the field of the second column
  std::string sql;       // CREATE INDEX ...
  bool present = false;  // the file holds it
};

struct SchemaWork;

class SqlFile {
 public:
  ~SqlFile();

  // Opens (and when allowed creates) the file at path for the table's
  // layout. nullptr with the status set on failure. When the last holder
  // lets go, the connection is kept idle (see closeIdleFiles()) and a later
  // open of the same file with the same layout takes it back.
  static std::shared_ptr<SqlFile> open(const std::string& path, const TableDef& base, OpenMode mode,
                                       bool create, FileStatus& status);

  const std::string& path() const { return path_; }
  bool readOnly() const { return readOnly_; }
  const std::vector<Column>& columns() const { return columns_; }
  const std::vector<KeyInfo>& keys() const { return keys_; }
  // The read index over key k's column then the field's, when the file
  // holds it; nullptr otherwise.
  const IndexInfo* readIndex(int key, int field) const;
  // Takes the read indexes the table asks for since the file opened (made
  // now when it can), outside a transaction.
  void adoptReadIndexes(const TableDef& base);
  const std::string& tableName() const { return table_; }  // quoted, unqualified

  // The connection and schema operations go through now: the file's own, or
  // the active transaction's.
  sqlite3* db() const;
  std::string schema() const;
  // "schema"."table"
  std::string qualified() const;
  StmtCache& cache();

  // A cached statement; build() gives its SQL the first time. nullptr on a
  // prepare error (rc set).
  sqlite3_stmt* statement(int id, const std::function<std::string()>& build, int& rc);
  sqlite3_stmt* statement(const std::string& sql, int& rc);

  // The "$key" columns and the field each one holds the key text of.
  const std::vector<std::string>& extraColumns() const { return extraColumns_; }
  const std::vector<int>& extraFields() const { return extraFields_; }
  // The table's name, unquoted (as SQLite's messages show it).
  const std::string& bareTable() const { return bareTable_; }

  // Comma-separated field columns, for SELECT lists.
  const std::string& fieldList() const { return fieldList_; }

  // Placeholders (a table with an auto-numbered key): the column, and the
  // condition that leaves out other programs' placeholders (empty without).
  bool placeholders() const { return placeholders_; }
  const std::string& visibleTest() const { return visibleTest_; }
  // This program's lock on the file that tells others it holds its
  // placeholders; whether the program that numbers `station` holds its one.
  bool holdPlaceholders();
  bool stationAlive(std::int64_t station);

  // Bumped by every write through this process; cursors refetch their page.
  // One counter serves every connection, so that a file opened again never
  // repeats a serial a cursor of the one before still holds.
  std::uint64_t serial() const { return serial_; }
  void touch() { serial_ = nextSerial(); }

  // Transaction slot: -1 none, 0 the transaction's main file, n >= 1
  // attached as "t<n>".
  int txSlot = -1;
  StmtCache txCache;

  sqlite3* own() const { return own_; }
  // Reopens the connection for writing (a read-only file opened again for
  // writing). False with status on failure.
  bool upgrade(FileStatus& status);
  // When another program put another file under the path (a backup
  // restored, a copy renamed over it), the connection is opened again on
  // it, unless a transaction or a read of it is under way. False with the
  // status when that fails: held by another program (tried again later),
  // or anything else, which leaves the file refused as a damaged one, the
  // status saying the program must be started again.
  bool followReplaced(FileStatus& status);
  // The same for every open file (each time a window waits for the user).
  static void followReplacedFiles();

  // Whether another program was found holding the file in this step of the
  // user's (by path: a connection opened again in the step knows it).
  bool heldNow() const { return detail::heldNow(path_); }
  void markHeld() const { detail::markHeld(path_); }

  // A file found damaged is really closed when its last holder lets go.
  void markDamaged() { damaged_ = true; }

  // The check of the file's pages (PRAGMA quick_check), once per run of the
  // program for each file: when it opens if it is small, otherwise before
  // the first write (atOpen false). False with the status set when the
  // check found damage (Damaged) or could not run (Locked). A file found
  // damaged is used no more.
  bool check(bool atOpen, FileStatus& status);
  bool checkPending() const { return checkPending_; }
  // The check found damage: the status it gave.
  const FileStatus* failedCheck() const { return failedCheck_ ? &checkStatus_ : nullptr; }
  // The file the connection reads: its device and inode ({0, 0} unknown).
  std::pair<std::uint64_t, std::uint64_t> fileId() const {
    return poolable_ ? std::pair{opened_.dev, opened_.ino}
                     : std::pair<std::uint64_t, std::uint64_t>{};
  }

 private:
  SqlFile() = default;
  static void release(SqlFile* f);
  static std::shared_ptr<SqlFile> held(SqlFile* f);
  static SqlFile* takeIdle(const SqlFile& want, OpenMode mode);
  bool sameLayout(const SqlFile& o) const;
  bool build(FileStatus& status);
  bool repointMovedJournals(FileStatus& status) const;
  bool planSchema(SchemaWork& out, FileStatus& status) const;
  bool prepareSchema(bool created, FileStatus& status);
  std::vector<IndexInfo> readIndexesOf(const TableDef& base) const;
  bool prepareReadIndexes(const std::map<std::string, std::string>& indexes);
  std::string createTableSql() const;
  std::string createIndexSql(const KeyInfo& k) const;

  std::string path_;
  sqlite3* own_ = nullptr;
  bool readOnly_ = false;
  std::string table_;
  std::string fieldList_;
  std::vector<Column> columns_;
  std::vector<KeyInfo> keys_;
  std::vector<IndexInfo> readIndexes_;
  std::vector<std::string> extraColumns_;  // quoted "$key" columns
  std::vector<int> extraFields_;
  std::string bareTable_;
  bool placeholders_ = false;
  std::string visibleTest_;
  StmtCache ownCache_;
  static std::uint64_t nextSerial() {
    static std::uint64_t last = 0;
    return ++last;
  }
  std::uint64_t serial_ = nextSerial();
  const TableDef* base_ = nullptr;
  bool damaged_ = false;
  bool checkPending_ = false;
  bool failedCheck_ = false;
  FileStatus checkStatus_;
  int pid_ = 0;            // the process that opened it
  bool poolable_ = false;  // the file the connection opened is known (opened_)
  FileStamp opened_;       // the path's file when the connection opened it
  FileStamp idle_;         // the same when the connection went idle
};

// The placeholder column, and this program's number in it (never 0).
inline constexpr const char* kPlaceholderColumn = "\"$placeholder\"";
std::int64_t stationNumber();

// Forgets what the checks of pages found (the files may be replaced now).
void forgetChecks();

// Rolls back the transactions a crash left in the table files of a folder;
// the files read.
int rollBackInterrupted(const std::string& folder);

// The status of a failed SQLite call on f: a lock names f's table and marks f held
// for the rest of the user's step.
FileStatus sqlStatus(int rc, const SqlFile& f);
FileStatus lockedStatus(const SqlFile& f);
// Set by the transaction code: whether the file's active transaction was
// rolled back under it (SQLite rolls back on some errors).
bool transactionBroken(const SqlFile& f);
void noteFailure(const SqlFile& f);

}  // namespace rt::detail
