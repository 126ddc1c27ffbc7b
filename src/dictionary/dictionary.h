#pragma once
// The whole dictionary: every table and relation in the dictionary's fixed
// order, and the start-up and shut-down of the tables' managers.

#include <string_view>
#include <vector>

#include "runtime/table.h"

namespace dict {

// All 136 tables (bases and aliases), in the dictionary's order.
const std::vector<rt::TableDef*>& allTables();
// All relations, each parent's in its registration order.
const std::vector<rt::RelationDef>& allRelations();
// By label, case-insensitively; nullptr when no table has it.
rt::TableDef* findTable(std::string_view label);

// Creates the file and relation managers of every table and runs their Init
// (no file is opened and no key registered yet). A second call does nothing
// until DictionaryKill.
void DictionaryInit();
// Closes every file and kills and releases every manager.
void DictionaryKill();

// The dictionary for the life of a scope: Init on construction, Kill on
// destruction.
class DictionaryScope {
 public:
  DictionaryScope() { DictionaryInit(); }
  ~DictionaryScope() { DictionaryKill(); }
  DictionaryScope(const DictionaryScope&) = delete;
  DictionaryScope& operator=(const DictionaryScope&) = delete;
};

}  // namespace dict
