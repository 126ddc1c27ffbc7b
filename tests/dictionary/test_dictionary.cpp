// The whole dictionary: totals, unique names, and relations that join what
// they say they join.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "classlib/errors.h"
#include "classlib/registry.h"
#include "dictionary/dictionary.h"
#include "dictionary/history.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "runtime/text.h"
#include "testutil/files.h"

namespace {

using dict::allRelations;
using dict::allTables;

// Compares addresses, not labels: a second definition with the same label would not count as part
// of the dictionary.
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
      // Only base tables are counted, since an alias repeats its base's keys and would count them
      // twice. The flag adds 0 or 1.
      for (const rt::Key* k : t->record->keys()) autoKeys += k->autoNumber();
    }
  }
  EXPECT_EQ(allTables().size(), 136u);
  EXPECT_EQ(bases, 81);
  EXPECT_EQ(aliases, 55);
  // 136 tables share 81 files, one for each base: the 55 aliases bring no file of their own. A
  // table added to the dictionary changes these totals, so update them together.
  EXPECT_EQ(files.size(), 81u);
  EXPECT_EQ(autoKeys, 84);

  int deleteCascades = 0, updateCascades = 0;
  // A set, because one alias may be the parent in several relations and must count once.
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
    // Compared in capitals because findTable ignores case: two labels differing only in case could
    // not be told apart.
    EXPECT_TRUE(labels.insert(rt::toUpper(t->label)).second) << t->label;
    EXPECT_TRUE(prefixes.insert(rt::toUpper(t->record->prefix())).second) << t->record->prefix();
    // Aliases are left out, as they have their base's file name by design.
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
    // Two tables with one record would overwrite each other's current row.
    EXPECT_TRUE(records.insert(t->record).second) << t->label;
    if (!t->isAlias()) continue;
    EXPECT_TRUE(contains(t->base)) << t->label;
    EXPECT_FALSE(t->base->isAlias()) << t->label;
    EXPECT_EQ(t->fileName, t->base->fileName) << t->label;
    // Only the numbers of fields and keys are compared here, not their names or types.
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
      // The key's field must lie in the same record as the key. An alias key tied to its base's
      // field would take its search value from the wrong buffer.
      EXPECT_EQ(k->component().owner(), t->record) << k->registeredName();
      EXPECT_TRUE(names.insert(rt::toUpper(k->registeredName())).second) << k->registeredName();
      primaries += k->primary();
    }
    EXPECT_LE(primaries, 1) << t->label;
  }
}

TEST(Dictionary, RelationsJoinTheirTables) {
  for (const rt::RelationDef& r : allRelations()) {
    // Asserted before the labels are read, so that a null or foreign pointer stops the test here.
    ASSERT_TRUE(contains(r.parent));
    ASSERT_TRUE(contains(r.child));
    SCOPED_TRACE(r.parent->label + " > " + r.child->label);
    ASSERT_NE(r.childKey, nullptr);
    EXPECT_EQ(r.childKey->owner(), r.child->record);
    // The one relation declared without a link. Every other must have exactly one, so a new
    // relation without links fails here.
    bool unlinked = r.parent == dict::findTable("TipoAutos") && r.child == &dict::unidades;
    EXPECT_EQ(r.links.size(), unlinked ? 0u : 1u);
    for (const rt::RelationLink& l : r.links) {
      EXPECT_EQ(l.parent->owner(), r.parent->record);
      EXPECT_EQ(l.child->owner(), r.child->record);
      // The children are found through the child key from the link value.
      EXPECT_EQ(&r.childKey->component(), l.child);
    }
    // No other rule may appear, so a relation using another one has to change this test as well.
    EXPECT_TRUE(r.updateRule == rt::RelationRule::None ||
                r.updateRule == rt::RelationRule::Cascade);
    EXPECT_TRUE(r.deleteRule == rt::RelationRule::None ||
                r.deleteRule == rt::RelationRule::Cascade);
  }
}

TEST(Dictionary, FindTableByLabel) {
  EXPECT_EQ(dict::findTable("unidades"), &dict::unidades);
  // Lookup ignores case, and an unknown or empty label gives null rather than an error.
  EXPECT_EQ(dict::findTable("UNIDADES"), &dict::unidades);
  EXPECT_EQ(dict::findTable("cargas"), &dict::cargas);
  ASSERT_NE(dict::findTable("default"), nullptr);
  EXPECT_EQ(dict::findTable("default")->record->prefix(), "DEF");
  EXPECT_EQ(dict::findTable("Unidades2")->base, &dict::unidades);
  EXPECT_EQ(dict::findTable("nada"), nullptr);
  EXPECT_EQ(dict::findTable(""), nullptr);
}

// The managers of the whole dictionary over a working folder of its own.
class DictionaryManagers : public ::testing::Test {
 protected:
  // The folder and both hooks are in place before the managers are created, so files and errors
  // from then on stay within the test. The hooks capture this, which is why TearDown must restore
  // the old ones.
  void SetUp() override {
    dir_ = testutil::newFolder("vz_dictionary");
    rt::setWorkingFolder(dir_);
    oldEnd_ = cl::errors().setEndHook([this](int id) { ended_.push_back(id); });
    // Answers every message with OK and keeps its caption, so that no test waits for a user.
    oldResponder_ = rt::setMessageResponder([this](const rt::MessageRequest& r) {
      shown_.push_back(r.caption);
      return rt::ButtonOk;
    });
    dict::DictionaryInit();
  }
  void TearDown() override {
    // The managers go first, while the hooks and the folder they may use still stand. The folder
    // is deleted last, once it is no longer the working folder.
    dict::DictionaryKill();
    rt::setMessageResponder(oldResponder_);
    cl::errors().setEndHook(oldEnd_);
    rt::setWorkingFolder("");
    std::filesystem::remove_all(dir_);
  }

  bool folderEmpty() const { return std::filesystem::is_empty(dir_); }

  // Rows of a table read in the order of one of its keys.
  int count(rt::TableDef& t, rt::Key& key) {
    cl::FileManager& fm = cl::access(t);
    // The -1 sets a table that cannot be opened apart from an empty one, which gives 0.
    if (fm.Open() != cl::LevelBenign) return -1;
    fm.SetOrder(key);
    int n = 0;
    while (fm.TryNext() == cl::LevelBenign) ++n;
    fm.Close();
    return n;
  }

  std::string dir_;
  std::vector<int> ended_;
  std::vector<std::string> shown_;
  cl::ErrorManager::EndHook oldEnd_;
  rt::MessageResponder oldResponder_;
};

TEST_F(DictionaryManagers, InitCreatesEveryManagerAndOpensNothing) {
  for (rt::TableDef* t : allTables()) {
    SCOPED_TRACE(t->label);
    cl::FileManager* fm = cl::findAccess(t);
    cl::RelationManager* rm = cl::findRelate(t);
    ASSERT_NE(fm, nullptr);
    ASSERT_NE(rm, nullptr);
    // The search by label and the search by address must reach the same manager.
    EXPECT_EQ(cl::findAccess(t->label), fm);
    EXPECT_FALSE(fm->initialised());
    EXPECT_FALSE(rm->relationsDone());
    if (t->isAlias()) {
      // Manager links mirror the table links: the manager of an alias points to the manager of its
      // base.
      EXPECT_EQ(fm->aliasedFile(), cl::findAccess(t->base));
      EXPECT_EQ(rm->aliasOf(), cl::findRelate(t->base));
    } else {
      EXPECT_EQ(fm->aliasedFile(), nullptr);
    }
  }
  // Creating the managers must not create table files; these come only when a table is opened.
  EXPECT_TRUE(folderEmpty());

  cl::FileManager* before = cl::findAccess(&dict::unidades);
  dict::DictionaryInit();  // a second call keeps the managers
  EXPECT_EQ(cl::findAccess(&dict::unidades), before);

  dict::DictionaryKill();
  EXPECT_EQ(cl::findAccess(&dict::unidades), nullptr);
  EXPECT_EQ(cl::findAccess("choferes"), nullptr);
  // Init must work again after Kill. TearDown then has managers to remove, as in the other tests.
  dict::DictionaryInit();
  EXPECT_NE(cl::findAccess(&dict::unidades), nullptr);
  EXPECT_TRUE(ended_.empty());
}

// A table's list holds its relations in registration order, then serves as
// a lookup for each relation in which it is the child.
TEST_F(DictionaryManagers, RelationListsAreBuiltOnFirstNeed) {
  for (rt::TableDef* t : {&dict::unidades, &dict::choferes, &dict::copilotos, &dict::hviajes}) {
    SCOPED_TRACE(t->label);
    cl::RelationManager& rm = cl::relate(*t);
    std::vector<const rt::TableDef*> expectParents, expectLookups, parents, lookups;
    // The expected lists are taken from the registered relations themselves, so they follow
    // changes to the dictionary. A table that is both parent and child of one relation would
    // appear in both lists.
    for (const rt::RelationDef& r : allRelations()) {
      if (r.parent == t) expectParents.push_back(r.child);
      if (r.child == t) expectLookups.push_back(r.parent);
    }
    // Each entry's file is the manager of the table at the other end: the child if this table is
    // the parent, otherwise the parent.
    for (const cl::RelationManager::Entry& e : rm.relations()) {
      if (e.parentSide) {
        parents.push_back(e.def.child);
        EXPECT_EQ(e.file, cl::findAccess(e.def.child));
      } else {
        lookups.push_back(e.def.parent);
        EXPECT_EQ(e.file, cl::findAccess(e.def.parent));
      }
    }
    // Calling relations() is what builds the list; right after Init this flag is still false.
    EXPECT_TRUE(rm.relationsDone());
    EXPECT_EQ(parents, expectParents);
    EXPECT_EQ(lookups, expectLookups);
  }
  // 24 relations with unidades as the parent and 3 with it as the child.
  EXPECT_EQ(cl::relate(dict::unidades).relations().size(), 24u + 3u);
}

// A vehicle through the dictionary: its initial value, its number shared
// with the aliases, its unique case-insensitive code, and what deleting it
// takes along.
TEST_F(DictionaryManagers, VehicleLifecycle) {
  cl::RelationManager& uni = cl::relate(dict::unidades);
  cl::FileManager& fm = cl::access(dict::unidades);
  ASSERT_EQ(uni.Open(), cl::LevelBenign);
  ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
  EXPECT_EQ(dict::UNI.MEDICION.get(), "KILOMETROS");
  EXPECT_EQ(dict::UNI.ID.get(), 1);
  dict::UNI.CODIGO = "A1";
  ASSERT_EQ(fm.Insert(), cl::LevelBenign);

  cl::FileManager& fm2 = cl::access(dict::Unidades2);
  ASSERT_EQ(fm2.Open(), cl::LevelBenign);
  ASSERT_EQ(fm2.PrimeRecord(), cl::LevelBenign);
  EXPECT_EQ(dict::UNI2.MEDICION.get(), "KILOMETROS");
  // The alias continues the numbering of its base: A1 took 1, so the next is 2. Separate counters
  // would give 1 again and clash on the shared file.
  EXPECT_EQ(dict::UNI2.ID.get(), 2);
  dict::UNI2.CODIGO = "a1";  // the same code in other letters
  EXPECT_NE(fm2.TryInsert(), cl::LevelBenign);
  // Only the code changes after the refusal. The primed record is kept and can be inserted without
  // a new PrimeRecord.
  dict::UNI2.CODIGO = "B2";
  EXPECT_EQ(fm2.TryInsert(), cl::LevelBenign);
  fm2.Close();

  // An accessory (joined by number, cascade) and a repair (joined by code,
  // no rule) of vehicle 1.
  cl::FileManager& acc = cl::access(dict::accesorios);
  ASSERT_EQ(acc.Open(), cl::LevelBenign);
  ASSERT_EQ(acc.PrimeRecord(), cl::LevelBenign);
  // The number 1 is the ID that A1 received above, whereas the repair below is joined by the code.
  dict::ACC.UNIDAD = 1;
  ASSERT_EQ(acc.Insert(), cl::LevelBenign);
  acc.Close();
  cl::FileManager& rep = cl::access(dict::reparaciones);
  ASSERT_EQ(rep.Open(), cl::LevelBenign);
  ASSERT_EQ(rep.PrimeRecord(), cl::LevelBenign);
  dict::REP.UNIDAD = "A1";
  ASSERT_EQ(rep.Insert(), cl::LevelBenign);
  rep.Close();

  // Loads vehicle 1 through its code key, so that Delete works on a row actually read from the
  // file.
  dict::UNI.CODIGO = "A1";
  ASSERT_EQ(fm.TryFetch(dict::UNI.KeyCodigo), cl::LevelBenign);
  EXPECT_EQ(uni.Delete(false), cl::LevelBenign);
  uni.Close();

  // B2 remains. The accessory went with A1 through the cascade, while the repair stays although
  // its vehicle is gone, because that relation has no delete rule.
  EXPECT_EQ(count(dict::unidades, dict::UNI.KeyId), 1);
  EXPECT_EQ(count(dict::accesorios, dict::ACC.KeyId), 0);
  EXPECT_EQ(count(dict::reparaciones, dict::REP.KeyUnidad), 1);
  EXPECT_TRUE(ended_.empty());
}

}  // namespace
