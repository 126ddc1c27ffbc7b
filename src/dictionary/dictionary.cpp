/*
 * Gathers the tables and relations of the individual areas into two lists on first use and serves
 * them, and a search by label, from that one copy.
 */
#include "dictionary/dictionary.h"

#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/history.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/text.h"

namespace dict {

namespace {

struct Contents {
  std::vector<rt::TableDef*> tables;
  std::vector<rt::RelationDef> relations;
};

const Contents& contents() {
  // Built once, on the first call; the references handed out stay valid because the lists are not
  // changed afterwards.
  static const Contents c = [] {
    Contents c;
    // The order of these calls is the order of allTables, and so the order in which DictionaryInit
    // creates the managers.
    declareVehicles(c.tables, c.relations);
    declareShellTables(c.tables, c.relations);
    declareHistory(c.tables, c.relations);
    declareCatalogues(c.tables, c.relations);
    declarePeople(c.tables, c.relations);
    declareCodeLists(c.tables, c.relations);
    declareWorkOrders(c.tables, c.relations);
    declareOperations(c.tables, c.relations);
    declarePurchasing(c.tables, c.relations);
    return c;
  }();
  return c;
}

}  // namespace

const std::vector<rt::TableDef*>& allTables() { return contents().tables; }

const std::vector<rt::RelationDef>& allRelations() { return contents().relations; }

rt::TableDef* findTable(std::string_view label) {
  for (rt::TableDef* t : allTables())
    if (rt::equalsIgnoreCase(t->label, label)) return t;
  return nullptr;
}

}  // namespace dict
