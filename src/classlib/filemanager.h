#pragma once
// The file manager of a table: opens (and creates) its file, reads it by key
// and in key order, numbers new records and writes them. Results are levels
// (classlib/errors.h): 0 success, 3 fatal, 4 refused by the user, 5 not
// found / end / failure already reported.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/field.h"
#include "runtime/table.h"
#include "runtime/value.h"

namespace cl {

class ErrorManager;
class RelationManager;
struct FileState;

class FileManager {
 public:
  using Position = std::int64_t;  // a record's position (0: none)
  using Snapshot = std::vector<rt::Value>;

  explicit FileManager(rt::TableDef& table);
  FileManager(const FileManager&) = delete;
  FileManager& operator=(const FileManager&) = delete;
  virtual ~FileManager();

  rt::TableDef& table() const { return table_; }
  rt::Record& record() const { return *table_.record; }
  // FILENAMEVALUE: the label every message names the table by.
  const std::string& label() const { return table_.label; }
  // ALIASEDFILE: for an alias, the base table's manager; nullptr otherwise.
  FileManager* aliasedFile() const { return aliased_; }
  void setAliasedFile(FileManager* base) { aliased_ = base; }
  // The manager that owns the file: the base's for an alias, else this.
  FileManager& fileOwner() { return aliased_ ? *aliased_ : *this; }
  ErrorManager& errors() const { return *errors_; }
  void setErrors(ErrorManager& e) { errors_ = &e; }

  // Set-up by the dictionary: use count 0, lazy open, not initialised as a
  // file yet. Kill closes the file and deregisters.
  virtual void Init();
  virtual void Kill();
  bool initialised() const { return initialised_; }  // keys registered
  bool killed() const { return killed_; }

  // First use: registers the keys (once) and, when a procedure has opened
  // the table, opens the file physically (creating it when missing).
  int UseFile();
  // Counts a procedure's use; the file is opened on the first access.
  int Open();
  int Close();
  int useCount() const { return useCount_; }
  bool physicallyOpen() const;
  // The options sent when the file is opened: CREATE and LOCKRECOVER.
  bool create = true;
  int lockRecover = 10;
  // Opened read-only after write access was refused (message 2).
  bool readOnly() const;

  // Key registration (done by UseFile from the record's keys).
  const std::vector<rt::Key*>& keys() const { return keys_; }
  bool hasAutoInc() const;

  // Reads the record whose key field equals the buffer's value.
  int TryFetch(rt::Key& key);      // 0 found; non-zero, quietly, otherwise
  int Fetch(rt::Key& key);         // reports a failure (message 1)
  int FetchOrClear(rt::Key& key);  // not found: buffer cleared, level 5
  // By position (a record read before).
  int TryReget(Position pos);
  Position position() const { return position_; }

  // Sequential reads. The order is a key (from its first value, or from the
  // buffer's value of the key field) or record order (the default).
  void SetOrder(rt::Key& key);
  void SetOrderFrom(rt::Key& key);
  void SetRecordOrder();
  rt::Key* order() const { return order_; }
  int Next();  // 0 read; 5 end; 3 after a reported read error
  int Previous();
  int TryNext();  // the same without messages
  int TryPrevious();

  // New records.
  int PrimeRecord(bool keepBuffer = false);
  virtual void PrimeFields();  // the table's initial values
  int PrimeAutoNumber();
  // Whether the buffer holds a placeholder added by PrimeAutoNumber.
  bool hasPlaceholder() const { return placeholder_ != 0; }
  int Insert();     // messages 15 (duplicate) and 4
  int TryInsert();  // quiet
  // Writes the changed buffer over the record read last, after checking
  // that nobody changed it meanwhile (message 7; the record is read again).
  int Update();
  int TryUpdate();
  // Deletes the record read last, without relation rules (message 13).
  int Delete();
  int TryDelete();
  // Deletes the placeholder of an abandoned new record (no cascades).
  int CancelAutoNumber();

  Snapshot SaveBuffer() const;
  void RestoreBuffer(const Snapshot& s);
  bool EqualBuffer(const Snapshot& s) const;

  // Driver's text and code of the last failure.
  const std::string& lastErrorText() const { return errorText_; }
  int lastError() const { return error_; }

  // QUICKSCAN: a hint for long sequential reads.
  void setQuickScan(bool on) { quickScan_ = on; }
  bool quickScan() const { return quickScan_; }

 private:
  friend class RelationManager;
  friend struct FileState;
  int openPhysically();
  int ensureAccess();
  int fetchQuiet(rt::Key& key);
  int readSequential(bool forward, bool report);
  int insertQuiet(bool report);
  int updateChecked(int changedMessage, bool report);
  int deleteQuiet(bool report);
  int autoNumber(bool report);
  void rememberRead(Position pos);
  void fail(int code, std::string text);
  FileState& state();

  rt::TableDef& table_;
  FileManager* aliased_ = nullptr;
  ErrorManager* errors_;
  std::vector<rt::Key*> keys_;
  bool initialised_ = false;
  bool killed_ = false;
  bool inUse_ = false;
  int useCount_ = 0;
  bool quickScan_ = false;
  rt::Key* order_ = nullptr;
  bool orderFromBuffer_ = false;
  Position position_ = 0;  // record read last
  Snapshot asRead_;        // its values as read
  Position placeholder_ = 0;
  int error_ = 0;
  std::string errorText_;
  std::unique_ptr<FileState> state_;
};

}  // namespace cl
