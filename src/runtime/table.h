#pragma once
// Declarations of tables and relations: what the dictionary states once and
// the driver and managers act on.

#include <functional>
#include <string>
#include <vector>

#include "runtime/field.h"

namespace rt {

// An index beyond the keys, for reads whose range fixes the key's field and
// whose filter bounds `field` (a vehicle's loads of a month): over the key's
// column, then the field's. It changes no record and no order.
struct ReadIndex {
  const Key* key = nullptr;
  const Field* field = nullptr;
};

struct TableDef {
  std::string label;         // "unidades": the name messages use
  std::string fileName;      // "mq000064.tps": a bare name in the working folder
  Record* record = nullptr;  // the table's buffer (fields and keys)
  TableDef* base = nullptr;  // for an alias, the table whose file it shares
  // Initial values of a new record (may be empty).
  std::function<void(Record&)> primeFields;
  // Of the file's own table (an alias uses its base's).
  std::vector<ReadIndex> indexes;

  bool isAlias() const { return base != nullptr; }
  const TableDef& file() const { return base ? *base : *this; }
};

enum class RelationRule { None = 0, Clear = 1, Restrict = 2, Cascade = 3 };

struct RelationLink {
  Field* parent = nullptr;
  Field* child = nullptr;
};

// One-to-many: the parent's children are found through the child's key.
struct RelationDef {
  TableDef* parent = nullptr;
  TableDef* child = nullptr;
  Key* childKey = nullptr;
  std::vector<RelationLink> links;
  RelationRule updateRule = RelationRule::None;
  RelationRule deleteRule = RelationRule::None;
  // Set when several parents may hold one link value (a key of the parent
  // on its link field, duplicates allowed): the children belong to the
  // value, and a delete reaches them only with the last parent holding it.
  Key* sharedBy = nullptr;
};

}  // namespace rt
