#pragma once
// The relation manager of a table: its relations to other tables, the
// opening of related tables, and deletes and changes with the relations'
// rules inside one transaction.

#include <functional>
#include <vector>

#include "classlib/filemanager.h"
#include "runtime/table.h"
#include "runtime/value.h"

namespace cl {

class RelationManager {
 public:
  struct Entry {
    FileManager* file = nullptr;  // FILE: the related table
    rt::RelationDef def;          // FIELDS (links), HISKEY (child key), rules
    bool isParentSide = true;     // false: a lookup registered by the child
    rt::RelationRule updateMode() const { return isParentSide ? def.updateRule : rt::RelationRule::None; }
    rt::RelationRule deleteMode() const { return isParentSide ? def.deleteRule : rt::RelationRule::None; }
  };

  explicit RelationManager(FileManager& file);
  RelationManager(const RelationManager&) = delete;
  RelationManager& operator=(const RelationManager&) = delete;
  virtual ~RelationManager();

  FileManager& file() const { return file_; }
  // For an alias, the base table's relation manager.
  RelationManager* aliasOf() const { return alias_; }

  // USELOGOUT (transactions) and LOGOUTTIMEOUT (seconds the start waits).
  bool useLogout = true;
  int logoutTimeout = 2;

  // Init runs the file manager's Init, sets the logout settings and, for an
  // alias, points at the base's relation manager. Kill runs the file
  // manager's Kill and releases the list.
  virtual void Init();
  virtual void Kill();

  // Registration. AddRelations is called once, on first need; by default it
  // runs the hook set with setAddRelations (the dictionary's data).
  virtual void AddRelations();
  void setAddRelations(std::function<void(RelationManager&)> hook);
  void AddRelation(const rt::RelationDef& def);              // parent side
  void AddRelationLink(rt::Field& parent, rt::Field& child);  // to the last added
  void AddLookupRelation(const rt::RelationDef& def);        // child side
  void EnsureRelations();
  bool relationsDone() const { return deferredDone_; }
  const std::vector<Entry>& relations();

  // Opens the table and (at once when forcing, else counted for a lazy
  // open) the tables reachable through relations and lookups.
  int Open();
  int Close();
  void SetForcingOpen(bool on = true) { forcingOpen_ = on; }
  void SetQuickScan(bool on, bool propagate = false);

  // Keeps the buffer's link values, so that Update finds children by the
  // values they had before the edit.
  void SaveLinkValues();

  // Deletes the record read last with the delete rules (message 11 first
  // when ask; 33 restrict; 36 to retry after a failure).
  int Delete(bool ask = true);
  // Writes the changed buffer with the update rules (messages 8, 24, 34).
  int Update();
  // Deletes the placeholder of an abandoned new record with its cascades.
  int CancelAutoNumber();

 private:
  friend class DeletePlan;
  struct Saved {
    rt::Field* field;
    rt::Value value;
  };
  int deleteOnce();
  int updateOnce(bool report);
  int openRelated(bool open);

  FileManager& file_;
  RelationManager* alias_ = nullptr;
  std::vector<Entry> list_;
  std::function<void(RelationManager&)> addHook_;
  bool deferredDone_ = false;
  bool forcingOpen_ = false;
  int openCount_ = 0;
  std::vector<Saved> savedLinks_;
  bool killed_ = false;
};

}  // namespace cl
