#pragma once
// The file manager of a table: opens (and creates) its file, reads it by key
// and in key order, numbers new records and writes them. Results are levels
// (classlib/errors.h): 0 success, 3 fatal, 4 refused by the user, 5 not
// found / end / failure already reported.

#include <memory>
#include <string>
#include <vector>

#include "runtime/field.h"
#include "runtime/table.h"
#include "runtime/tablefile.h"
#include "runtime/value.h"

namespace cl {

class ErrorManager;
class RelationManager;

class FileManager {
 public:
  using Position = rt::Position;  // a record's position (0: none)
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
  // file yet (an alias finds its base's manager in the registry). Kill
  // closes the file; a killed manager refuses every use.
  virtual void Init();
  virtual void Kill();
  bool initialised() const { return initialised_; }  // keys registered
  bool killed() const { return killed_; }

  // First use: registers the keys (once) and, when a procedure has opened
  // the table, opens the file physically (creating it when missing). A
  // table used before it was opened ends the program (message 42).
  int UseFile();
  // Counts a procedure's use; the file is opened on the first access.
  int Open();
  int Close();
  int useCount() const { return useCount_; }
  bool physicallyOpen() const;
  // Closes the file whatever the count (shut-down).
  void closeFile();
  // CREATE and LOCKRECOVER, set on first use.
  bool create = true;
  int lockRecover = 10;
  // False: an access that meets another program's lock fails quietly
  // (status Locked) and the caller says so; true: message 31.
  bool reportLocks = true;
  // Opened read-only after write access was refused (message 2).
  bool readOnly() const;

  // The registered keys, in declared order (set on first use).
  const std::vector<rt::Key*>& keys() const { return keys_; }
  bool hasAutoInc() const;

  // Reads the record whose key field equals the buffer's value.
  // 0 found; non-zero otherwise, quietly unless another program holds the
  // file (message 31; so for every quiet read).
  int TryFetch(rt::Key& key);
  int Fetch(rt::Key& key);         // reports a failure (message 1)
  int FetchOrClear(rt::Key& key);  // not found: buffer cleared, level 5
  // By position (a record read before); quiet.
  int TryReget(Position pos);
  // The record read, added or written last.
  Position position() const { return position_; }

  // Sequential reads in an order: a key from its first value, a key from
  // the buffer's value of its field, or record order (the default).
  void SetOrder(rt::Key& key);
  void SetOrderFrom(rt::Key& key);
  void SetRecordOrder();
  rt::Key* order() const { return order_; }
  int Next();  // 0 read; 5 end; 3 after a reported read error
  int Previous();
  int TryNext();  // the same without messages
  int TryPrevious();

  // New records: clear (unless keepBuffer), initial values, numbers.
  int PrimeRecord(bool keepBuffer = false);
  virtual void PrimeFields();  // the table's initial values
  // Gives every auto-numbered key its number (last + 1) and adds the
  // record at once as a placeholder (3 retries, then message 35).
  int PrimeAutoNumber();
  // Whether the buffer's record is a placeholder added by PrimeAutoNumber.
  bool hasPlaceholder() const { return placeholder_ != 0; }
  Position placeholder() const { return placeholder_; }
  // Another program may have put another file under the table's name while
  // the new record was entered: its placeholder is then not in the file
  // the name gives now, whose row at that position may be anyone's record.
  // The placeholder is taken again there from the buffer (one removed from
  // the file it was added to is not: Held, and its settling fails), with the same
  // numbers where no record of that file holds them, else with new ones:
  // Taken, or Renumbered when other tables' rows link to the record by a
  // number that changed (a document's lines stay with the old one). Failed:
  // the file could not be read or written (status set, nothing said).
  enum class Placeholder { Held, Taken, Renumbered, Failed };
  Placeholder FollowPlaceholder();
  // Says that the record took other numbers in a file another program put
  // in place of the table's; LevelNotify.
  int reportRenumbered();
  int Insert();     // over the placeholder; messages 15 (duplicate) and 4
  int TryInsert();  // quiet
  // Writes the changed buffer over the record read last, after checking
  // that nobody changed it meanwhile (message 7: the record is read again).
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

  // The driver's status of the last failure.
  const rt::FileStatus& lastStatus() const { return status_; }
  // %ErrorText of the last failure.
  std::string errorText() const;

  // QUICKSCAN: a hint for long sequential reads (larger pages).
  void setQuickScan(bool on);
  bool quickScan() const { return quickScan_; }

  // The driver's handle (opened on first access; nullptr before Init).
  rt::TableFile* handle() { return file_.get(); }
  // Opens the file now if it is not open yet; used by transactions.
  int ensureOpen();

 private:
  friend class RelationManager;
  friend class Transaction;
  friend class Cascade;
  friend class ViewManager;
  enum class OrderMode { Record, Key, KeyFrom };

  int openPhysically();
  void reportNoWriting();
  void removeAbandoned();
  int access();
  void applyOrder();
  int readSequential(bool forward, bool report);
  int insertImpl(bool report);
  int updateImpl(bool report, int changedMessage);
  int deleteImpl(bool report);
  int numberAndAdd(bool report);
  bool giveNumbers();
  bool giveNumber(rt::Key& key);
  // Whether other tables' rows link to the records by the key's field.
  bool linked(const rt::Key& key);
  bool numberTaken() const;
  bool recoverDamaged();
  void remember();
  void noteFailure();
  int report(int id, std::string_view message = {});
  int quietFailure();

  rt::TableDef& table_;
  FileManager* aliased_ = nullptr;
  ErrorManager* errors_;
  std::unique_ptr<rt::TableFile> file_;
  std::vector<rt::Key*> keys_;
  bool initialised_ = false;
  bool killed_ = false;
  bool inUse_ = false;
  int useCount_ = 0;
  bool quickScan_ = false;
  rt::Key* order_ = nullptr;
  OrderMode orderMode_ = OrderMode::Record;
  rt::Value orderFrom_;
  bool orderPending_ = true;
  Position position_ = 0;  // record read last
  Snapshot asRead_;        // its values as read
  Position placeholder_ = 0;
  rt::TableFile::FileId placeholderFile_;  // the file it was added to
  rt::FileStatus status_;
  bool removing_ = false;  // its abandoned placeholders are being removed
};

}  // namespace cl
