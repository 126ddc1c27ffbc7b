/*
 * Keeps one list that pairs a table with its file manager and relation manager, and finds either
 * by table definition or by label. Tables and relations are added first, initAll then starts the
 * managers, and killAll closes the files, stops the managers and empties the list.
 */
#include "classlib/registry.h"

#include <memory>
#include <vector>

#include "runtime/tablefile.h"
#include "runtime/text.h"

namespace cl {

namespace {

struct Managers {
  rt::TableDef* table;
  std::unique_ptr<FileManager> file;
  std::unique_ptr<RelationManager> relate;
};

std::vector<Managers>& all() {
  static std::vector<Managers> list;
  return list;
}

Managers* find(const rt::TableDef* t) {
  for (Managers& m : all())
    if (m.table == t) return &m;
  return nullptr;
}

Managers* find(std::string_view label) {
  // Where two tables share a label, the one added first is found.
  for (Managers& m : all())
    if (rt::equalsIgnoreCase(m.table->label, label)) return &m;
  return nullptr;
}

}  // namespace

FileManager& addTable(rt::TableDef& table) {
  if (Managers* m = find(&table)) return *m->file;
  auto fm = std::make_unique<FileManager>(table);
  auto rm = std::make_unique<RelationManager>(*fm);
  // The managers sit behind unique_ptr, so references to them survive when the vector grows;
  // pointers to its entries may not.
  all().push_back({&table, std::move(fm), std::move(rm)});
  return *all().back().file;
}

void addRelation(const rt::RelationDef& def) {
  // relate creates missing managers, so a relation may be added before its tables; either end may
  // be null.
  if (def.parent) relate(*def.parent).AddRelation(def);
  if (def.child) relate(*def.child).AddLookupRelation(def);
}

void initAll() {
  for (Managers& m : all()) m.relate->Init();
}

void killAll() {
  closeAllFiles();
  // Aliases first: they point at their bases.
  for (Managers& m : all())
    if (m.table->isAlias()) m.relate->Kill();
  for (Managers& m : all())
    if (!m.table->isAlias()) m.relate->Kill();
  // Destroys the managers, so references obtained from access or relate are invalid from here on.
  all().clear();
}

void closeAllFiles() {
  // The rollback comes first, while the files have not yet been closed by the loop below.
  if (rt::transactionActive()) rt::rollbackTransaction();
  for (Managers& m : all()) m.file->closeFile();
}

FileManager& access(rt::TableDef& table) {
  Managers* m = find(&table);
  if (!m) return addTable(table);
  return *m->file;
}

RelationManager& relate(rt::TableDef& table) {
  Managers* m = find(&table);
  if (!m) {
    addTable(table);
    m = find(&table);
  }
  return *m->relate;
}

FileManager* findAccess(const rt::TableDef* table) {
  Managers* m = find(table);
  return m ? m->file.get() : nullptr;
}

FileManager* findAccess(std::string_view label) {
  Managers* m = find(label);
  return m ? m->file.get() : nullptr;
}

RelationManager* findRelate(const rt::TableDef* table) {
  Managers* m = find(table);
  return m ? m->relate.get() : nullptr;
}

RelationManager* findRelate(std::string_view label) {
  Managers* m = find(label);
  return m ? m->relate.get() : nullptr;
}

}  // namespace cl
