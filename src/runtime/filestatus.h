#pragma once
// What an operation on a table file reports (its code, and for a failure
// the condition and what it names) and how a file is opened: shared by the
// table-file handle, views and the parts of the driver below them
// (src/runtime/sqlitefile.h). The words the user reads are made above
// (cl::fileStatusText(), src/classlib/errors.h).

#include <cstdint>
#include <memory>
#include <string>

namespace rt {

enum class FileError {
  None = 0,
  NotFound,      // no record with that key value or at that position
  EndOfFile,     // a sequential read passed the last record of its order
  DuplicateKey,  // would duplicate a unique key; FileStatus::key names it
  Changed,       // the stored record no longer equals the copy read before
  Locked,        // another program held the file past the lock wait
  NoAccess,      // the file cannot be written (read-only, write refused)
  NoFile,        // the file is missing and was not to be created
  CannotCreate,  // the missing file could not be created in its folder
  Damaged,       // not a table file, or damaged
  NotOpen,       // the handle (or a file of a transaction) is not open
  Transaction,   // none active, too many files, a nested begin with new files
  Invalid,       // a key of another table, a position of 0, ...
  Failed         // any other failure of the driver
};

// What the driver said of a failed call (SQLite's result codes, taken once
// in the connection's part).
enum class DriverCondition : std::uint8_t {
  None,            // it said nothing (a call that did not fail)
  FolderReadOnly,  // the folder cannot be written
  FileMoved,       // another program moved or deleted the file
  NoMemory,
  QueryFailed,  // a query the driver refused
  DriverFault,  // the driver's own fault, or its misuse
  Permission,   // the system refused access
  Interrupted,  // the operation was stopped
  Held,         // another program holds the file
  ReadOnly,     // the file or its folder is read-only
  DiskError,    // reading or writing the disk failed
  Damaged,      // a damaged page
  DiskFull,
  CannotOpen,
  LayoutChanged,  // another program changed the file's structure
  TooBig,         // a record too large
  RuleRefused,    // a rule of the file refused the record
  Mismatch,       // a value that does not fit its column
  NoLargeFiles,   // the system takes no files that large
  NotATable,      // the file is no database
  Unknown
};

// The condition behind a failure, beyond its code: what the words above
// say, with the members of FileStatus each names.
enum class FileCause : std::uint8_t {
  None,    // the code alone (a duplicate key names `key`)
  Driver,  // the driver's condition (`driver`)
  Held,    // another program holds the file of `table`
  // A trigger or view `name` of the file's own: one would have run (its
  // statement refused), or the file holds it (the program declares none).
  RefusedCode,
  Trigger,
  View,
  Link,             // `name` is a link to `target` (empty: not read)
  NoFolder,         // the folder of a file to be made is missing
  Folder,           // the path names a folder
  DamagedPages,     // the check of the pages of `table`'s file found damage
  NoTable,          // the file holds no table `name`
  OtherLayout,      // opened to be read, the file lacks the table's columns
  NewerFormat,      // a file of a newer format (`number`) than kFormatVersion
  Interrupted,      // a crash's transaction could not be made whole (`because`)
  UnknownJournal,   // a journal of a name that is none of a table file's
  System,           // the system's error (`number`, errno)
  Inner,            // `because` says why (a table file that could not be made)
  Replaced,         // another program replaced the file `name` in use (`because`)
  ChangedAgain,     // the file changed again while it was opened anew
  PlaceholderGone,  // the number it held is no longer in the file
  // Refused by the handles and transactions:
  TransactionVoided,  // SQLite rolled the transaction back
  NoRecord,           // a table without its record buffer
  OtherRecord,        // an alias's record that is not its base's
  OtherKey,           // a key of another table
  NoOrder,            // a sequential read without an order
  TooLarge,           // the value of field `name` does not fit it
  NoPosition,         // no current record
  OtherCopy,          // the copy read before is of another record
  NotAutoNumbered,    // a table without an auto-numbered key
  NoTables,           // a transaction over no table
  OtherTransaction,   // another transaction is active
  TooManyTables,      // more than kMaxTransactionFiles files
  NoTransaction,      // none active
  // A view's settings:
  BadFilter,    // the evaluator's `detail`, at character `number` (from 1)
  BadOrder,     // an order item `name` that is no field of the primary
  SumUnformed,  // an order by a sum of fields that cannot be added
  SumEmpty,     // an order by a sum of no fields
  OrderField,   // an order by a field of another table
  OrderKey,     // an order by a key of another table
  RangeKey,     // a range on a key of another table
  ViewKey       // a key of another table
};

struct FileStatus {
  FileStatus() = default;
  explicit FileStatus(FileError c, FileCause why = FileCause::None) : code(c), cause(why) {}

  FileError code = FileError::None;
  FileCause cause = FileCause::None;
  DriverCondition driver = DriverCondition::None;  // Driver
  long long number = 0;  // NewerFormat: the file's format; System: errno; BadFilter: where
  std::string name;      // a file, a trigger or view, a field, an order's item
  std::string target;    // Link: where it points
  std::string detail;    // BadFilter: the evaluator's message
  std::string key;       // DuplicateKey: the key's registered name ("UNI:KeyCodigo")
  std::string table;     // Locked: the table whose file another program holds
  std::shared_ptr<const FileStatus> because;  // Interrupted, Inner, Replaced
  bool ok() const { return code == FileError::None; }
};

enum class OpenMode { ReadWrite, ReadOnly };

}  // namespace rt
