/*
 * Creates the managers of the listed tables and gives each a callback that picks out its own
 * relations later, then runs their Init; a flag turns repeated starts and stops into no-ops.
 */
#include "classlib/errors.h"
#include "classlib/registry.h"
#include "dictionary/dictionary.h"
#include "runtime/tablefile.h"

namespace dict {

namespace {

bool initialised = false;

// A table's relations and lookups, registered on first need.
void addRelationsOf(const rt::TableDef* table, cl::RelationManager& rm) {
  for (const rt::RelationDef& def : allRelations()) {
    // Tables are compared by address, so an alias gets its own relations, not its base's.
    if (def.parent == table) rm.AddRelation(def);
    if (def.child == table) rm.AddLookupRelation(def);
  }
}

}  // namespace

void DictionaryInit() {
  if (initialised) return;
  initialised = true;
  for (rt::TableDef* t : allTables()) {
    cl::FileManager& fm = cl::addTable(*t);
    fm.setErrors(cl::errors());
    cl::relate(*t).setAddRelations([t](cl::RelationManager& rm) { addRelationsOf(t, rm); });
  }
  cl::initAll();
}

void DictionaryKill() {
  if (!initialised) return;
  initialised = false;
  cl::killAll();
  rt::closeIdleFiles();
}

}  // namespace dict
