#pragma once
// The relation manager of a table: its relations to other tables, the
// opening of related tables, and deletes and changes with the relations'
// rules inside one transaction.

#include <functional>
#include <vector>

#include "classlib/errors.h"
#include "classlib/filemanager.h"
#include "runtime/table.h"
#include "runtime/value.h"

namespace cl {

class RelationManager {
 public:
  struct Entry {
    FileManager* file = nullptr;  // FILE: the related table
    rt::RelationDef def;          // FIELDS (links), HISKEY (child key), rules
    bool parentSide = true;       // false: a lookup registered by the child
    rt::RelationRule updateMode() const {
      return parentSide ? def.updateRule : rt::RelationRule::None;
    }
    rt::RelationRule deleteMode() const {
      return parentSide ? def.deleteRule : rt::RelationRule::None;
    }
  };

  explicit RelationManager(FileManager& file);
  RelationManager(const RelationManager&) = delete;
  RelationManager& operator=(const RelationManager&) = delete;
  virtual ~RelationManager();

  FileManager& file() const { return file_; }
  // For an alias, the base table's relation manager.
  RelationManager* aliasOf() const { return alias_; }

  // USELOGOUT (changes with rules run in a transaction) and LOGOUTTIMEOUT
  // (seconds the transaction's start waits at most).
  bool useLogout = true;
  int logoutTimeout = 2;

  // Init runs the file manager's Init, sets the logout settings and, for an
  // alias, points at the base's relation manager. Kill runs the file
  // manager's Kill and releases the list.
  virtual void Init();
  virtual void Kill();

  // Registration. Relations may be added at any time; the list is built on
  // first need (EnsureRelations), when AddRelations runs once: by default it
  // runs the hook set with setAddRelations.
  virtual void AddRelations();
  void setAddRelations(std::function<void(RelationManager&)> hook);
  void AddRelation(const rt::RelationDef& def);               // parent side
  void AddRelationLink(rt::Field& parent, rt::Field& child);  // to the last added
  void AddLookupRelation(const rt::RelationDef& def);         // child side
  void EnsureRelations();
  bool relationsDone() const { return deferredDone_; }
  const std::vector<Entry>& relations();

  // Opens the table and the tables reachable through its relations and
  // lookups (counted; opened physically on first use, or at once after
  // SetForcingOpen). Close undoes the last Open.
  int Open();
  int Close();
  void SetForcingOpen(bool on = true) { forcingOpen_ = on; }
  // QUICKSCAN on the table and, with propagate, on its related tables.
  void SetQuickScan(bool on, bool propagate = false);

  // Keeps the buffer's link values, so that Update finds the children by
  // the values they had before the edit (default: the record as read).
  void SaveLinkValues();

  // Deletes the record read last with the delete rules: message 11 first
  // when ask; 24 when the transaction cannot start; 33 restrict; after a
  // failure everything is rolled back and 36 asks whether to try again.
  int Delete(bool ask = true);
  // Writes the changed buffer with the update rules: 8 when another station
  // changed the record (it is read again), 24, 34 restrict (the old link
  // values are put back), 28 a child's write.
  int Update();
  // Deletes the placeholder of an abandoned new record with its cascades
  // (in the file the table's name gives now: FileManager::FollowPlaceholder).
  int CancelAutoNumber();
  // The child's buffer takes the link values of this table's buffer, for
  // each relation to the child's table.
  void LinkChild(FileManager& child);
  // The same, quietly, for the placeholder at pos of a program that ended.
  int RemoveAbandoned(FileManager::Position pos);

 private:
  friend class Cascade;
  std::vector<Entry*> ruleRelations(bool forDelete);
  int deleteAt(FileManager::Position pos, bool retry);
  void resolve(Entry& e);

  FileManager& file_;
  RelationManager* alias_ = nullptr;
  std::vector<Entry> list_;
  std::function<void(RelationManager&)> addHook_;
  bool deferredDone_ = false;
  bool forcingOpen_ = false;
  std::vector<std::vector<FileManager*>> opened_;
  FileManager::Snapshot savedLinks_;
  bool linksSaved_ = false;
};

// One all-or-nothing change over several tables (a document and its
// postings): begins over the managers' files (opened first), waiting at
// most LOGOUTTIMEOUT; rolls back unless committed. Undone (rolled back, or
// a commit that failed), it gives each manager back what it knew of its
// file when the change began: a placeholder settled meanwhile is again the
// placeholder to settle, and the records read are those stored.
class Transaction {
 public:
  explicit Transaction(const std::vector<FileManager*>& files, int timeoutSeconds = 2);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // 0 when it began; otherwise message 24 was shown.
  int status() const { return status_; }
  bool active() const { return active_; }
  // 0, or (rolled back) the level after message 24.
  int Commit();
  void Rollback();

 private:
  void restore();

  std::vector<FileManager*> files_;
  struct Known {
    FileManager* file;
    FileManager::Position position, placeholder;
    rt::TableFile::FileId placeholderFile;
    FileManager::Snapshot asRead;
  };
  std::vector<Known> known_;
  int status_ = 0;
  bool active_ = false;
};

// A posting that writes a stored value worked out from what a form read (an
// odometer, a stock, a balance, a count) first reads the record again inside
// its Transaction and compares each value with what the form read: when
// another station changed it meanwhile nothing may be written.
//
//   cl::Transaction tx({&car, &uni});
//   if (tx.status() != cl::LevelBenign) return failed();
//   UNI.CODIGO = CAR.UNIDAD.get();
//   switch (cl::RecheckStored(uni, UNI.KeyCodigo,
//                             {{UNI.KILOMETRAJE, CAR.KILOMETRAJE_ANTERIOR.get()}})) {
//     case cl::Recheck::Unchanged:  // the buffer holds the stored record
//       UNI.KILOMETRAJE = CAR.KILOMETRAJE_ACTUAL.get();
//       if (uni.Update() != cl::LevelBenign) return failed();
//       break;
//     case cl::Recheck::Missing:    // quiet: the caller says what its form says
//       ...
//     default:                      // message 7 (or 8) or the read's error shown
//       return failed();            // the Transaction rolls back
//   }
struct ReadValue {
  rt::Field& field;  // a field of the posted record
  rt::Value value;   // what the form read from it
};

enum class Recheck {
  Unchanged,  // read again; every value still holds; the buffer holds the record
  Changed,    // another station changed (or deleted) it: `message` was shown
  Missing,    // no record holds the key's value (quiet)
  Failed      // the read failed (reported: 31 for a lock, 1 otherwise), or no transaction
};

// Reads again the first record of fm whose `key` field holds the buffer's
// value (the form's read), or the record at `pos`, inside the active
// transaction over fm's file. After Changed the buffer holds the stored
// record, so that the form can show it.
Recheck RecheckStored(FileManager& fm, rt::Key& key, const std::vector<ReadValue>& asRead,
                      int message = msg::ChangedByOther);
Recheck RecheckStored(FileManager& fm, FileManager::Position pos,
                      const std::vector<ReadValue>& asRead, int message = msg::ChangedByOther);

// Run before each step of a delete that reaches more files than one
// transaction holds (tests put another station's write there).
std::function<void()>& betweenDeleteSteps();

}  // namespace cl
