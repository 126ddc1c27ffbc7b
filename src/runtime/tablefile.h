#pragma once
// Table files: one SQLite database per table file name in the working
// folder, one SQL table in it (named by the base table's label) with one
// column per field and one index per key.
//
// Storage. Integers, dates (day numbers) and times are INTEGER; reals REAL;
// DECIMAL(d,p) with d <= 18 is INTEGER units of 10^-p (exact, and ordered
// numerically), wider decimals TEXT; texts and memos TEXT without trailing
// blanks; blobs BLOB. Every column is NOT NULL with a blank default, so the
// files stay readable and writable by the sqlite3 shell: no custom collation
// or function is named in the schema. A case-insensitive key over a text
// field is kept in a companion column "<FIELD>$key" holding the upper-cased
// text (the locale's case pairs, trailing blanks dropped), which the driver
// maintains on every write and indexes with the plain binary order; its byte
// order is exactly compareKeyText(). An optional key is a partial index
// that leaves out blank (text) or zero (number) values: such records are
// neither found nor read through that key, and take no part in its
// uniqueness. Equal key values come in record order (rowid).
//
// Handles. A TableFile serves one TableDef (its record buffer, its own
// cursor). An alias reads and writes its base table's file; all handles on
// one file share one connection and its prepared statements. Positions are
// rowids (0 = none).
//
// Reads never keep an SQLite statement open beyond the page they fetch:
// sequential reads are keyset-paged on (key column, rowid), so deleting or
// changing the current record while iterating is safe and the iteration goes
// on after it.
//
// Errors are values: every operation returns a plain result and leaves its
// status (code, the condition and what it names: the offended key, the
// table another program holds, ...; filestatus.h) on the handle and in
// lastFileStatus(). The user reads it in the class library's words.
//
// Transactions. beginTransaction() attaches the files to the first file's
// connection (rollback journal, so the commit of all of them is atomic, also
// across a crash) and takes their write locks at once, waiting at most
// lockWait(). Until commit or rollback every operation on those files, from
// any handle, goes through that transaction. At most kMaxTransactionFiles
// distinct files take part. A begin while a transaction is active nests (a
// savepoint) when it names only files already in it; naming another file is
// refused (FileError::Transaction).
//
// Placeholders: a table with an auto-numbered key has a column
// "$placeholder" holding 0 for a record and, for a placeholder, the number
// of the program that added it, which holds a lock on a byte of the file
// far beyond its end (numbered by it) for as long as it runs. Reads in key
// order, by key and through views leave out other programs' placeholders.
//
// Optimistic change detection: put() and remove() take the values read
// before (Record::snapshot()) and refuse with FileError::Changed, writing
// nothing, when the stored record no longer equals them.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/decimal.h"
#include "runtime/field.h"
#include "runtime/filesettings.h"
#include "runtime/filestatus.h"
#include "runtime/table.h"
#include "runtime/text.h"
#include "runtime/value.h"

namespace rt {

// The status of the last operation of any handle or transaction.
const FileStatus& lastFileStatus();

// The folder of the table files; empty (the default) is the current folder.
void setWorkingFolder(std::string folder);
const std::string& workingFolder();
// The path of a table file name in the working folder.
std::string tableFilePath(std::string_view fileName);
// SQLite opens no file whose whole path passes 512 bytes: the longest path
// of a folder whose table files it can open, also the file a table is
// built in and its journal.
inline constexpr std::size_t kFolderPathLimit =
    512 - sizeof("/mq000000.tps.nuevo-4194304-9999-journal") + 1;
// The working folder's whole path (absolute) when it passes that limit;
// otherwise empty.
std::string folderPathPastLimit();

inline constexpr int kMaxTransactionFiles = 11;

// Rolls back every transaction of the working folder that a crash left
// unfinished, in every file with a journal (also after the folder was
// moved), so that the folder is whole before another program reads it. A
// file another program is at work on is left to it. Returns the files read.
int rollBackInterruptedTransactions();

// Asks for a read index (TableDef::indexes) over the key's column then the
// field's, in the file of the table (an alias's key and field name its
// base's): made when the file next opens for writing, then used by the views
// whose range is on that key and whose filter bounds that field. A field
// that is the key's own adds none.
void addReadIndex(TableDef& table, const Key& key, const Field& field);

using Position = std::int64_t;

// Counters that tests and benchmarks read.
struct FileStats {
  long long rowsFetched = 0;  // rows stepped out of SQLite
  long long pages = 0;        // page queries of sequential reads
};

namespace detail {
class SqlFile;
struct Cursor;
struct Loader;
struct Row;
}  // namespace detail

class TableFile {
 public:
  // The def's record is the buffer; the def (and its base) must outlive
  // the handle.
  explicit TableFile(TableDef& def);
  ~TableFile();
  TableFile(const TableFile&) = delete;
  TableFile& operator=(const TableFile&) = delete;

  TableDef& def() const { return def_; }
  Record& record() const { return *def_.record; }

  // --- Opening -------------------------------------------------------------
  // Create the file, with its keys, when it is missing (CREATE).
  void setCreate(bool on) { create_ = on; }
  bool create() const { return create_; }
  // Opens (creating when missing and allowed). Errors: NoFile, CannotCreate,
  // NoAccess (write access refused: try again ReadOnly), Damaged, Locked.
  // Opening an open handle again is a no-op that succeeds.
  bool open(OpenMode mode = OpenMode::ReadWrite);
  void close();
  bool isOpen() const { return file_ != nullptr; }
  bool readOnly() const;
  std::string path() const;

  const FileStatus& status() const { return status_; }
  FileError error() const { return status_.code; }
  // The check of the file's pages found it damaged (see kCheckedAtOpen):
  // every operation fails with Damaged, and no key is rebuilt in it.
  bool failedCheck() const;

  // --- Direct reads (fill the buffer and set position()) -------------------
  // GET: the first record, in record order, whose key equals the buffer's
  // key field. A blank or zero value of an optional key finds nothing.
  bool fetch(const Key& key);
  // REGET: the record at a position.
  bool fetch(Position pos);
  // The record in the buffer: the last read, added or written.
  Position position() const { return position_; }

  // --- Sequential reads ----------------------------------------------------
  // In key order: next() from the first record, previous() from the last.
  void setOrder(const Key& key);
  // In key order from the buffer's key field (or the value): next() from the
  // first record whose key is >= the value, previous() from the last <= it.
  void setOrderFrom(const Key& key);
  void setOrderFrom(const Key& key, const Value& value);
  // In key order from the record at pos: next() and previous() both read
  // that record first, then go on in their direction.
  void setOrderAt(const Key& key, Position pos);
  // Record order (rowid): from the first / last, or from the record at pos
  // (inclusive, as setOrderAt).
  void setRecordOrder();
  void setRecordOrderAt(Position pos);
  // Read the next / previous record of the order into the buffer; false at
  // the end (EndOfFile) or on an error. The direction may change at any
  // time: previous() after next() reads the record before the current one.
  bool next();
  bool previous();
  // Rows fetched by one page query (default 128).
  void setPageSize(int rows);
  int pageSize() const { return pageSize_; }

  // --- Writes --------------------------------------------------------------
  // ADD: the buffer as a new record; returns its position (0 on failure:
  // DuplicateKey, NoAccess, Locked, ...).
  Position add();
  // Placeholders (tables with an auto-numbered key): a record added to hold
  // a new record's number while it is entered, this program's until it is
  // settled (written over and made a record) or removed. Other programs
  // never read another's placeholder; one whose program has ended is
  // abandoned.
  Position addPlaceholder();
  // Settles only a placeholder: NotFound when the row at pos is a record
  // (another program replaced the file since the placeholder was added).
  bool settle(Position pos);
  // The file the handle reads now (device and inode; {0, 0} when not open
  // or not known): another once another program replaced it.
  using FileId = std::pair<std::uint64_t, std::uint64_t>;
  FileId fileId() const;
  // Whether the row at pos is still this program's placeholder, in the
  // file the path names now (a replaced file is opened again first, as for
  // a write); false with NotFound when it is not.
  bool holdsPlaceholder(Position pos);
  // This file's placeholders whose programs have ended, to be removed
  // (none in a file that cannot be written).
  std::vector<Position> abandonedPlaceholders();
  // PUT: the buffer over the record at position() / pos.
  bool put();
  bool put(Position pos);
  // The same, only while the stored record equals `expected` (values of
  // every field as Record::snapshot() gives them); otherwise Changed, or
  // NotFound when the record is gone, and nothing is written.
  bool put(Position pos, const std::vector<Value>& expected);
  // DELETE at position() / pos; the buffer is left as it is.
  bool remove();
  bool remove(Position pos);
  bool remove(Position pos, const std::vector<Value>& expected);
  // Whether the stored record at pos still equals `expected`: true; false
  // with Changed or NotFound (or another error). With no values: whether
  // the record exists.
  bool unchanged(Position pos, const std::vector<Value>& expected);

  // --- Key helpers ---------------------------------------------------------
  // The highest value of the key, as a number; 0 when the key holds no
  // record. For a text key, the highest of its values that are all digits
  // (in key order "9" would come after "10"). False on an error. For
  // numbering new records (last + 1).
  bool lastValue(const Key& key, Decimal& out);
  // Whether the file holds no record (false also on an error: see status).
  bool isEmpty();
  // Records in the file; -1 on an error.
  long long count();
  // Recomputes the case-insensitive key columns and rebuilds every index.
  bool rebuildKeys();

  const FileStats& stats() const { return stats_; }

 private:
  friend class View;
  friend struct TxAccess;
  bool ready(bool write);
  bool fail(FileError code, FileCause why = FileCause::None, std::string name = {});
  bool failSql(int rc);
  void succeed();
  int keyIndex(const Key& key) const;
  bool readCursor(bool forward);
  bool readRow(Position pos, Record& into);
  // GET without the buffer: the record's cells, or NotFound.
  bool fetchRow(const Key& key, detail::Row& row);
  // The loaders of the buffer's fields from the open file's columns.
  const std::vector<detail::Loader>& loaders();
  void loadRow(const detail::Row& row);
  bool writeAt(Position pos, const std::vector<Value>* expected, bool settle);
  Position addRow(bool placeholder);
  bool removeAt(Position pos, const std::vector<Value>* expected);

  TableDef& def_;
  std::shared_ptr<detail::SqlFile> file_;
  bool create_ = true;
  OpenMode mode_ = OpenMode::ReadWrite;
  FileStatus status_;
  Position position_ = 0;
  int pageSize_ = 128;
  std::unique_ptr<detail::Cursor> cursor_;
  std::vector<detail::Loader> loaders_;
  const detail::SqlFile* loadersFile_ = nullptr;
  FileStats stats_;
};

// Starts one all-or-nothing transaction over the files of the handles (an
// alias counts as its base's file; every handle must be open for writing).
// The files are locked in the order of their paths, whatever the order
// given, so that two programs never wait for each other's files.
// Errors: Locked (another program holds a file past lockWait()), NoAccess,
// NotOpen, Transaction (more than kMaxTransactionFiles files; a nested begin
// naming a file outside the active transaction).
FileStatus beginTransaction(const std::vector<TableFile*>& files);
// Ends the innermost begin. A commit that fails rolls the whole transaction
// back and reports why (Locked when readers of another program kept it out).
FileStatus commitTransaction();
FileStatus rollbackTransaction();
bool transactionActive();
// Nesting depth: 0 none, 1 the outer transaction, 2 and up savepoints.
int transactionDepth();
// Whether the handle's file takes part in the active transaction.
bool inTransaction(const TableFile& file);

// Whether the file could be written now: takes its exclusive lock and lets
// it go at once, waiting at most lockWait() for other programs to leave it.
// Errors: Locked (another program reads or writes it past the wait),
// NotOpen, NoAccess, Transaction (the file is in the active transaction).
FileStatus probeFile(TableFile& file);

}  // namespace rt
