#pragma once
// What an operation on a table file reports (its code and status) and how a
// file is opened: shared by the table-file handle, views and the parts of
// the driver below them (src/runtime/sqlitefile.h).

#include <string>
#include <utility>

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

// Short text of a code ("Registro no encontrado", ...).
const char* fileErrorName(FileError e);

struct FileStatus {
  FileStatus() = default;
  FileStatus(FileError c, std::string t, std::string k = {})
      : code(c), text(std::move(t)), key(std::move(k)) {}

  FileError code = FileError::None;
  std::string text;   // the driver's error text (%ErrorText)
  std::string key;    // DuplicateKey: the key's registered name ("UNI:KeyCodigo")
  std::string table;  // Locked: the table whose file another program holds
  bool ok() const { return code == FileError::None; }
};

enum class OpenMode { ReadWrite, ReadOnly };

}  // namespace rt
