// The whole dictionary: totals, unique names, and relations that join what
// they say they join.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/vehicles.h"
#include "runtime/text.h"

namespace {

using dict::allRelations;
using dict::allTables;

bool contains(const rt::TableDef* t) {
  for (const rt::TableDef* x : allTables())
    if (x == t) return true;
  return false;
}

TEST(Dictionary, Totals) {
  int bases = 0, aliases = 0, autoKeys = 0;
  std::set<std::string> files;
  for (const rt::TableDef* t : allTables()) {
    ASSERT_NE(t->record, nullptr) << t->label;
    files.insert(t->fileName);
    if (t->isAlias()) {
      ++aliases;
    } else {
      ++bases;
      for (const rt::Key* k : t->record->keys()) autoKeys += k->autoNumber();
    }
  }
  EXPECT_EQ(allTables().size(), 136u);
  EXPECT_EQ(bases, 81);
  EXPECT_EQ(aliases, 55);
  EXPECT_EQ(files.size(), 81u);
  EXPECT_EQ(autoKeys, 84);

  int deleteCascades = 0, updateCascades = 0;
  std::set<const rt::TableDef*> aliasParents;
  for (const rt::RelationDef& r : allRelations()) {
    deleteCascades += r.deleteRule == rt::RelationRule::Cascade;
    updateCascades += r.updateRule == rt::RelationRule::Cascade;
    if (r.parent->isAlias()) aliasParents.insert(r.parent);
  }
  EXPECT_EQ(allRelations().size(), 125u);
  EXPECT_EQ(deleteCascades, 40);
  EXPECT_EQ(updateCascades, 1);
  EXPECT_EQ(aliasParents.size(), 25u);
}

TEST(Dictionary, NamesAreUnique) {
  std::set<std::string> labels, prefixes, baseFiles;
  for (const rt::TableDef* t : allTables()) {
    EXPECT_TRUE(labels.insert(rt::toUpper(t->label)).second) << t->label;
    EXPECT_TRUE(prefixes.insert(rt::toUpper(t->record->prefix())).second) << t->record->prefix();
    if (!t->isAlias()) {
      EXPECT_TRUE(baseFiles.insert(t->fileName).second) << t->fileName;
    }
  }
}

// An alias shares the file of a base table of the dictionary, and its record
// is its own.
TEST(Dictionary, AliasesNameABaseTable) {
  std::set<const rt::Record*> records;
  for (const rt::TableDef* t : allTables()) {
    EXPECT_TRUE(records.insert(t->record).second) << t->label;
    if (!t->isAlias()) continue;
    EXPECT_TRUE(contains(t->base)) << t->label;
    EXPECT_FALSE(t->base->isAlias()) << t->label;
    EXPECT_EQ(t->fileName, t->base->fileName) << t->label;
    EXPECT_EQ(t->record->fields().size(), t->base->record->fields().size()) << t->label;
    EXPECT_EQ(t->record->keys().size(), t->base->record->keys().size()) << t->label;
  }
}

TEST(Dictionary, KeysAreCaseInsensitiveWithAtMostOnePrimary) {
  for (const rt::TableDef* t : allTables()) {
    int primaries = 0;
    std::set<std::string> names;
    for (const rt::Key* k : t->record->keys()) {
      EXPECT_TRUE(k->noCase()) << k->registeredName();
      EXPECT_EQ(k->owner(), t->record) << k->registeredName();
      EXPECT_EQ(k->component().owner(), t->record) << k->registeredName();
      EXPECT_TRUE(names.insert(rt::toUpper(k->registeredName())).second) << k->registeredName();
      primaries += k->primary();
    }
    EXPECT_LE(primaries, 1) << t->label;
  }
}

TEST(Dictionary, RelationsJoinTheirTables) {
  for (const rt::RelationDef& r : allRelations()) {
    ASSERT_TRUE(contains(r.parent));
    ASSERT_TRUE(contains(r.child));
    SCOPED_TRACE(r.parent->label + " > " + r.child->label);
    ASSERT_NE(r.childKey, nullptr);
    EXPECT_EQ(r.childKey->owner(), r.child->record);
    bool unlinked = r.parent == dict::findTable("TipoAutos") && r.child == &dict::unidades;
    EXPECT_EQ(r.links.size(), unlinked ? 0u : 1u);
    for (const rt::RelationLink& l : r.links) {
      EXPECT_EQ(l.parent->owner(), r.parent->record);
      EXPECT_EQ(l.child->owner(), r.child->record);
      // The children are found through the child key from the link value.
      EXPECT_EQ(&r.childKey->component(), l.child);
    }
    EXPECT_TRUE(r.updateRule == rt::RelationRule::None ||
                r.updateRule == rt::RelationRule::Cascade);
    EXPECT_TRUE(r.deleteRule == rt::RelationRule::None ||
                r.deleteRule == rt::RelationRule::Cascade);
  }
}

TEST(Dictionary, FindTableByLabel) {
  EXPECT_EQ(dict::findTable("unidades"), &dict::unidades);
  EXPECT_EQ(dict::findTable("UNIDADES"), &dict::unidades);
  EXPECT_EQ(dict::findTable("cargas"), &dict::cargas);
  ASSERT_NE(dict::findTable("default"), nullptr);
  EXPECT_EQ(dict::findTable("default")->record->prefix(), "DEF");
  EXPECT_EQ(dict::findTable("Unidades2")->base, &dict::unidades);
  EXPECT_EQ(dict::findTable("nada"), nullptr);
  EXPECT_EQ(dict::findTable(""), nullptr);
}

}  // namespace
