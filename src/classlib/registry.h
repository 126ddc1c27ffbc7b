#pragma once
// The managers of every table, created by the dictionary and found by table
// or label.

#include <string_view>

#include "classlib/filemanager.h"
#include "classlib/relationmanager.h"
#include "runtime/table.h"

namespace cl {

// Creates the file and relation managers of a table (not initialised yet);
// a table added twice keeps its first managers. Tables are added bases first
// or in any order: an alias finds its base's managers when Init runs.
FileManager& addTable(rt::TableDef& table);
// Registers a relation at both ends: the parent's rules and the child's
// lookup.
void addRelation(const rt::RelationDef& def);
// Runs every table's relation manager Init (which runs its file manager's).
void initAll();
// Closes every file and kills and releases every manager.
void killAll();
// Closes every physically open table file (shut-down, fatal messages).
void closeAllFiles();

// The managers of a table; the table must have been added.
FileManager& access(rt::TableDef& table);
RelationManager& relate(rt::TableDef& table);
// nullptr when no table of that label (case-insensitive) or definition.
FileManager* findAccess(const rt::TableDef* table);
FileManager* findAccess(std::string_view label);
RelationManager* findRelate(const rt::TableDef* table);
RelationManager* findRelate(std::string_view label);

}  // namespace cl
