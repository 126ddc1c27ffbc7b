// The storage layer over the dictionary's own tables: files created on first
// use, numbering, duplicate keys, what deleting a vehicle takes along (also
// under another program's lock, killed half-way and beside a second program
// writing the same files), code-list renumbering, and bad files and folders.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "classlib/errors.h"
#include "classlib/managers_fixture.h"
#include "classlib/registry.h"
#include "dictionary/catalogues.h"
#include "dictionary/codelists.h"
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/shelltables.h"
#include "dictionary/vehicles.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "testutil/crashvfs.h"
#include "testutil/files.h"
#include "testutil/sqlfile.h"

namespace {

namespace fs = std::filesystem;

using Counts = std::map<std::string, long long>;

// The tables whose rows go with a deleted vehicle, and those whose rows stay.
const std::set<std::string> kCascaded = {"pagoImpuestos", "pagoSeguros", "accesorios", "polizas",
                                         "fotos",         "coberturas",  "camunidad",  "doctos",
                                         "llanUnid",      "llantas",     "cargas"};
const std::set<std::string> kKept = {
    "calviajes", "gralgastos", "reparaciones", "gasdiv",       "aceites", "otparent", "prorep",
    "montajes",  "siniestros", "bitacora",     "infracciones", "viajes",  "servicios"};
// Of a policy's rows, those that go with it.
const std::set<std::string> kPolicyCascaded = {"calendarioPolizas", "coberturas"};
// Rows of each table added per vehicle (and per policy of a vehicle); one
// where the table holds one row per vehicle.
constexpr int kEach = 2;

std::string literal(const rt::Value& v) {
  if (!v.isText()) return std::to_string(v.toInt());
  std::string out = "'";
  for (char c : v.text()) out += c == '\'' ? std::string("''") : std::string(1, c);
  return out + "'";
}

// SQLite statements run by a connection of their own: another program.
long long query(const std::string& path, const std::string& sql) {
  return testutil::queryNumber(path, sql, true);
}

std::string integrity(const std::string& path, const char* check = "PRAGMA integrity_check") {
  sqlite3* db = nullptr;
  std::string out;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, check, -1, &st, nullptr) == SQLITE_OK)
      while (sqlite3_step(st) == SQLITE_ROW)
        out += reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    else
      out = sqlite3_errmsg(db);
    sqlite3_finalize(st);
  } else {
    out = "cannot open";
  }
  sqlite3_close(db);
  return out;
}

bool exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(path.c_str(), &db) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

class Storage : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = testutil::newFolder("vz_storage");
    ASSERT_FALSE(dir_.empty());
    rt::setWorkingFolder(dir_);
    rt::setLockWait(300);
    oldEnd_ = cl::errors().setEndHook([this](int id) { ended_.push_back(id); });
    dict::DictionaryInit();
  }
  void TearDown() override {
    dict::DictionaryKill();
    cl::errors().setEndHook(oldEnd_);
    rt::setLockWait(2000);
    rt::setWorkingFolder("");
    fs::remove_all(dir_);
  }

  std::string path(const std::string& name) const { return dir_ + "/" + name; }
  std::string path(const rt::TableDef& t) const { return path(t.file().fileName); }

  std::set<std::string> files() const {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.insert(e.path().filename().string());
    return out;
  }

  long long rows(const rt::TableDef& t, const std::string& where = "1") const {
    return query(path(t), "SELECT count(*) FROM \"" + t.file().label + "\" WHERE " + where);
  }
  long long linked(const rt::TableDef& t, const rt::Field& f, const rt::Value& v) const {
    return rows(t, "\"" + f.name() + "\" = " + literal(v));
  }

  // A new row through the table's file manager: primed, filled, every
  // other unique key given a value of its own, inserted.
  void add(rt::TableDef& t, const std::function<void()>& fill = {}) {
    static long distinct = 0;
    cl::FileManager& fm = cl::access(t);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign) << t.label;
    if (fill) fill();
    for (rt::Key* k : t.record->keys()) {
      rt::Field& f = k->component();
      if (!k->unique() || k->optional() || k->autoNumber() || !f.isBlank()) continue;
      ++distinct;
      f.assign(f.isText() ? rt::Value("K" + std::to_string(distinct)) : rt::Value(distinct));
    }
    ASSERT_EQ(fm.Insert(), cl::LevelBenign) << t.label;
    fm.Close();
  }

  // A vehicle with kEach rows in every table joined to it, kEach policies
  // of its own and kEach coverages and calendar rows of each policy.
  struct Vehicle {
    long id = 0;
    std::string code;
    std::vector<std::string> policies;
  };
  Vehicle vehicle(const std::string& code) {
    Vehicle v;
    v.code = code;
    add(dict::unidades, [&] { dict::UNI.CODIGO = code; });
    v.id = dict::UNI.ID;
    for (const rt::RelationDef& r : dict::allRelations()) {
      if (r.parent != &dict::unidades) continue;
      rt::Value link = r.links.at(0).parent == &dict::UNI.ID ? rt::Value(v.id) : rt::Value(code);
      for (int n = 0; n < (r.childKey->unique() ? 1 : kEach); ++n) {
        std::string policy = "POL-" + code + "-" + std::to_string(n);
        add(*r.child, [&] {
          r.links[0].child->assign(link);
          if (r.child == &dict::polizas) dict::POL.NUMERO = policy;
        });
        if (r.child == &dict::polizas) v.policies.push_back(policy);
      }
    }
    for (const std::string& policy : v.policies)
      for (const rt::RelationDef& r : dict::allRelations())
        if (r.parent == &dict::polizas)
          for (int n = 0; n < kEach; ++n) add(*r.child, [&] { r.links[0].child->assign(policy); });
    return v;
  }

  // Rows joined to the vehicle, by table ("<table>@poliza": through its
  // policies).
  Counts counts(const Vehicle& v) const {
    Counts out;
    out["unidades"] = linked(dict::unidades, dict::UNI.ID, v.id);
    for (const rt::RelationDef& r : dict::allRelations()) {
      if (r.parent == &dict::unidades) {
        rt::Value link = r.links[0].parent == &dict::UNI.ID ? rt::Value(v.id) : rt::Value(v.code);
        out[r.child->label] += linked(*r.child, *r.links[0].child, link);
      }
      if (r.parent == &dict::polizas)
        for (const std::string& p : v.policies)
          out[r.child->label + "@poliza"] += linked(*r.child, *r.links[0].child, p);
    }
    return out;
  }

  // What is left of a vehicle of those counts once it is deleted.
  static Counts deleted(Counts c) {
    for (auto& [table, n] : c) {
      auto at = table.find('@');
      bool gone = at == std::string::npos ? !kKept.count(table)
                                          : kPolicyCascaded.count(table.substr(0, at)) > 0;
      if (gone) n = 0;
    }
    return c;
  }

  // Rows of every table whose file exists.
  Counts census() const {
    Counts out;
    for (const rt::TableDef* t : dict::allTables())
      if (!t->isAlias() && fs::exists(path(*t))) out[t->label] = rows(*t);
    return out;
  }

  bool readVehicle(const std::string& code) {
    dict::UNI.CODIGO = code;
    return cl::access(dict::unidades).TryFetch(dict::UNI.KeyCodigo) == cl::LevelBenign;
  }

  std::string dir_;
  std::vector<int> ended_;
  cl::ErrorManager::EndHook oldEnd_;
  mt::Responder answers;
};

// --- Files ---------------------------------------------------------------------

// Each table's file appears on the table's first access and not before; an
// alias's first access makes its base's file.
TEST_F(Storage, EachFileIsCreatedOnItsTablesFirstAccessOnly) {
  ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);  // opens its related tables
  EXPECT_TRUE(files().empty());
  add(dict::unidades, [] { dict::UNI.CODIGO = "U1"; });
  EXPECT_EQ(files(), std::set<std::string>{"mq000064.tps"});

  std::set<std::string> expect = files();
  for (rt::TableDef* t : dict::allTables()) {
    SCOPED_TRACE(t->label);
    cl::FileManager& fm = cl::access(*t);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    EXPECT_EQ(files(), expect);  // counted, not opened
    ASSERT_EQ(fm.TryNext(), t->file().label == "unidades" ? cl::LevelBenign : cl::LevelNotify);
    expect.insert(t->file().fileName);
    EXPECT_EQ(files(), expect);
    EXPECT_EQ(rows(*t, "0"), 0);  // a table file of its own name
    fm.Close();
  }
  EXPECT_EQ(expect.size(), 81u);
  cl::relate(dict::unidades).Close();
  EXPECT_TRUE(answers.shown.empty());
  EXPECT_TRUE(ended_.empty());
}

// --- Numbers and keys ------------------------------------------------------------

// Both numbered keys of a part count from 1 and take the highest plus one,
// each on its own, also after the highest record was deleted.
TEST_F(Storage, SparePartsNumberBothKeysFromTheirHighestValue) {
  struct Step {
    const char* action;  // "new", "new code N" (the code typed over), "delete ID"
    int id, codigo;      // expected numbers of a new record
  };
  const Step steps[] = {{"new", 1, 1},         {"new", 2, 2},  {"new", 3, 3},
                        {"delete 3", 0, 0},    {"new", 3, 3},  {"delete 2", 0, 0},
                        {"new code 10", 4, 4}, {"new", 5, 11}, {"delete 5", 0, 0},
                        {"new", 5, 11}};
  cl::FileManager& fm = cl::access(dict::partes);
  ASSERT_EQ(fm.Open(), cl::LevelBenign);
  for (const Step& s : steps) {
    std::string a = s.action;
    SCOPED_TRACE(a);
    if (a.rfind("new", 0) == 0) {
      ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
      EXPECT_EQ(dict::PTS.ID.get(), s.id);
      EXPECT_EQ(dict::PTS.CODIGO.get(), s.codigo);
      if (a.size() > 3) dict::PTS.CODIGO = std::stoi(a.substr(9));
      ASSERT_EQ(fm.Insert(), cl::LevelBenign);
    } else {
      dict::PTS.ID = std::stoi(a.substr(7));
      ASSERT_EQ(fm.TryFetch(dict::PTS.keyId), cl::LevelBenign);
      ASSERT_EQ(fm.Delete(), cl::LevelBenign);
    }
  }
  fm.Close();
  EXPECT_EQ(rows(dict::partes), 4);
  EXPECT_EQ(rows(dict::partes, "ID = 5 AND CODIGO = 11"), 1);
  EXPECT_TRUE(answers.shown.empty());
}

TEST_F(Storage, VehicleCodesDifferingInCaseAreDuplicatesAndBlankCodesAreNot) {
  cl::FileManager& fm = cl::access(dict::unidades);
  ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
  add(dict::unidades, [] { dict::UNI.CODIGO = "abc"; });
  ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
  dict::UNI.CODIGO = "ABC";
  EXPECT_EQ(fm.Insert(), cl::LevelNotify);
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_EQ(answers.shown[0].caption, "Error Clave Duplicada");
  EXPECT_EQ(answers.shown[0].text,
            "Agregar este registro crea una clave duplicada para la clave: UNI:KeyCodigo");
  ASSERT_EQ(cl::relate(dict::unidades).CancelAutoNumber(), cl::LevelBenign);

  add(dict::unidades);
  add(dict::unidades);
  EXPECT_EQ(rows(dict::unidades), 3);
  EXPECT_EQ(rows(dict::unidades, "CODIGO = ''"), 2);
  dict::UNI.clear();
  EXPECT_NE(fm.TryFetch(dict::UNI.KeyCodigo), cl::LevelBenign);
  cl::relate(dict::unidades).Close();
  EXPECT_EQ(answers.shown.size(), 1u);
}

// --- Deleting a vehicle ------------------------------------------------------------

TEST_F(Storage, DeletingAVehicleTakesItsCascadedRowsAndNothingElse) {
  ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
  Vehicle a = vehicle("A1"), b = vehicle("B2");
  Counts fullA = counts(a), fullB = counts(b);
  // Every table joined to a vehicle holds rows of both.
  std::set<std::string> joined;
  for (const auto& [table, n] : fullA) {
    EXPECT_GT(n, 0) << table;
    if (table != "unidades" && table.find('@') == std::string::npos) joined.insert(table);
  }
  std::set<std::string> both = kCascaded;
  both.insert(kKept.begin(), kKept.end());
  EXPECT_EQ(joined, both);
  Counts before = census();

  ASSERT_TRUE(readVehicle("A1"));
  EXPECT_EQ(cl::relate(dict::unidades).Delete(false), cl::LevelBenign);
  EXPECT_EQ(counts(a), deleted(fullA));
  EXPECT_EQ(counts(b), fullB);
  // Nothing else went: every table lost exactly the rows of A.
  Counts after = census();
  for (auto& [table, n] : before) {
    long long gone = (kCascaded.count(table) ? fullA[table] : 0) +
                     (kPolicyCascaded.count(table) ? fullA[table + "@poliza"] : 0) +
                     (table == "unidades" ? 1 : 0);
    EXPECT_EQ(after[table], n - gone) << table;
  }
  cl::relate(dict::unidades).Close();
  EXPECT_TRUE(answers.shown.empty());
}

// Another program reading any one of the files the delete writes: the delete
// fails with message 36 and every row is still there; once it is gone the
// delete goes through.
TEST_F(Storage, ADeleteThatCannotWriteOneFileDeletesNothing) {
  // The reader holds its file until the delete has failed: waiting longer
  // for it changes nothing.
  rt::setLockWait(20);
  ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
  Vehicle a = vehicle("A1");
  vehicle("B2");
  Counts fullA = counts(a);
  Counts before = census();
  std::set<std::string> held = kCascaded;
  held.insert("calendarioPolizas");
  for (const std::string& label : held) {
    SCOPED_TRACE(label);
    answers.shown.clear();
    answers.answers = {rt::ButtonNo};
    ASSERT_TRUE(readVehicle("A1"));
    {
      rt::TableDef& t = *dict::findTable(label);
      mt::Reader reader(path(t), t.label);
      ASSERT_TRUE(reader.ok());
      EXPECT_EQ(cl::relate(dict::unidades).Delete(false), cl::LevelNotify);
    }
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].caption, "Error en Borrar Registro");
    EXPECT_EQ(census(), before);
  }
  ASSERT_TRUE(readVehicle("A1"));
  EXPECT_EQ(cl::relate(dict::unidades).Delete(false), cl::LevelBenign);
  EXPECT_EQ(counts(a), deleted(fullA));
  cl::relate(dict::unidades).Close();
}

// The program killed at every point where the delete writes a file: the
// files it finds on its next start are sound and hold either the vehicle
// with all its rows or a vehicle whose delete, repeated, completes.
TEST_F(Storage, AVehicleDeleteKilledAnywhereCanBeCompleted) {
  crash::install(0);
  ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
  Vehicle a = vehicle("A1"), b = vehicle("B2");
  const Counts fullA = counts(a), fullB = counts(b), gone = deleted(fullA);
  dict::DictionaryKill();
  const std::string pristine = dir_ + ".orig";
  fs::create_directory(pristine);
  for (const std::string& name : files()) fs::copy_file(path(name), pristine + "/" + name);
  auto journal = [](const std::string& name) { return name.find('-') != std::string::npos; };

  // The delete in a process of its own, killed before point n (0: never);
  // the points it passed come back through a pipe.
  auto run = [&](long n, int& status) {
    for (const std::string& name : files()) fs::remove(path(name));
    for (const auto& e : fs::directory_iterator(pristine))
      fs::copy_file(e.path(), path(e.path().filename().string()));
    return crash::runKilledAt(
        n,
        [&] {
          dict::DictionaryInit();
          int rc = cl::relate(dict::unidades).Open();
          if (rc == cl::LevelBenign) rc = readVehicle("A1") ? 0 : 99;
          if (rc == cl::LevelBenign) rc = cl::relate(dict::unidades).Delete(false);
          return rc;
        },
        status);
  };
  // The points where a change commits (a journal deleted: the master's
  // commits the files of a step together, each file's ends its part) and
  // the one after each, and points spread over the rest (journal and file
  // writes, syncs).
  int status = 0;
  const std::string points = run(0, status);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_GT(points.size(), 50u);
  std::set<long> at;
  const std::size_t stride = points.size() / 24;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const long n = static_cast<long>(i) + 1;
    if (points[i] == 'd') at.insert({n, n + 1});
    if (i % stride == stride / 2) at.insert(n);
  }

  int kills = 0;
  for (long n : at) {
    if (HasFailure()) break;
    SCOPED_TRACE("killed at point " + std::to_string(n) + " of " + std::to_string(points.size()));
    run(n, status);
    const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    ASSERT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << status;

    for (const std::string& name : files()) {
      if (journal(name)) continue;
      EXPECT_EQ(integrity(path(name)), "ok") << name;
    }
    Counts nowA = counts(a);
    EXPECT_EQ(counts(b), fullB);
    for (const auto& [table, c] : nowA)
      EXPECT_TRUE(c == fullA.at(table) || c == gone.at(table)) << table << ": " << c;
    if (nowA["unidades"] == 0) {
      EXPECT_EQ(nowA, gone);
    } else {
      dict::DictionaryInit();
      ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
      ASSERT_TRUE(readVehicle("A1"));
      EXPECT_EQ(cl::relate(dict::unidades).Delete(false), cl::LevelBenign);
      dict::DictionaryKill();
      EXPECT_EQ(counts(a), gone);
      EXPECT_EQ(counts(b), fullB);
    }
    // No journal is left to roll back (a master journal that no file names
    // may stay, as SQLite leaves it).
    for (const std::string& name : files())
      EXPECT_EQ(name.find("-journal"), std::string::npos) << name;
    kills += killed;
  }
  EXPECT_GT(kills, 10);
  EXPECT_TRUE(answers.shown.empty());
  fs::remove_all(pristine);
  crash::uninstall();
  dict::DictionaryInit();
}

// Abandoning a new vehicle takes its own rows only: not those of a vehicle
// whose code is in its buffer unsaved, nor rows that name no vehicle.
TEST_F(Storage, AbandoningANewVehicleWithABlankCodeTouchesNoOtherVehicle) {
  ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
  Vehicle b = vehicle("B2");
  Vehicle blank = vehicle("");  // a stored vehicle without a code, with rows by its number
  // Rows that name no vehicle, in tables joined by the code.
  add(dict::cargas);
  add(dict::polizas);
  add(dict::coberturas);
  Counts before = census();
  Counts fullB = counts(b);

  cl::FileManager& fm = cl::access(dict::unidades);
  ASSERT_EQ(fm.PrimeRecord(), cl::LevelBenign);
  const long id = dict::UNI.ID;
  EXPECT_GT(id, blank.id);
  add(dict::accesorios, [id] { dict::ACC.UNIDAD = id; });
  add(dict::fotos, [id] { dict::FOT.UNIDAD = id; });
  dict::UNI.ID = id;
  ASSERT_EQ(fm.TryFetch(dict::UNI.KeyId), cl::LevelBenign);  // the placeholder
  dict::UNI.CODIGO = "B2";                                   // typed, never stored
  EXPECT_EQ(cl::relate(dict::unidades).CancelAutoNumber(), cl::LevelBenign);
  EXPECT_EQ(census(), before);
  EXPECT_EQ(counts(b), fullB);

  // Deleting the stored vehicle without a code takes only its rows by number.
  dict::UNI.ID = blank.id;
  ASSERT_EQ(fm.TryFetch(dict::UNI.KeyId), cl::LevelBenign);
  EXPECT_EQ(cl::relate(dict::unidades).Delete(false), cl::LevelBenign);
  EXPECT_EQ(counts(b), fullB);
  EXPECT_EQ(rows(dict::cargas, "UNIDAD = ''"), 1 + kEach);
  EXPECT_EQ(rows(dict::coberturas, "UNIDAD = ''"), 1 + kEach + 2 * kEach * kEach);
  EXPECT_EQ(rows(dict::accesorios, "UNIDAD = " + std::to_string(blank.id)), 0);
  cl::relate(dict::unidades).Close();
  EXPECT_TRUE(answers.shown.empty());
}

// --- Code lists ------------------------------------------------------------------

TEST_F(Storage, ANewListNumberMovesEveryEntryOfTheList) {
  constexpr int kEntries = 300;  // more than one page of a read
  ASSERT_EQ(cl::relate(dict::mtablas).Open(), cl::LevelBenign);
  {
    cl::Transaction fill({&cl::access(dict::mtablas), &cl::access(dict::chtablas)});
    ASSERT_EQ(fill.status(), cl::LevelBenign);
    for (int tipo : {1549, 1550, 1551}) {
      add(dict::mtablas, [tipo] { dict::MTA.TIPO = rt::Decimal(tipo); });
      for (int i = 0; i < (tipo == 1550 ? kEntries : 3); ++i)
        add(dict::chtablas, [tipo, i] {
          dict::CHT.TIPO = rt::Decimal(tipo);
          dict::CHT.CONCEPTO = "ENTRADA " + std::to_string(i);
        });
    }
    ASSERT_EQ(fill.Commit(), cl::LevelBenign);
  }
  dict::MTA.TIPO = rt::Decimal(1550);
  ASSERT_EQ(cl::access(dict::mtablas).TryFetch(dict::MTA.KeyTipo), cl::LevelBenign);
  dict::MTA.TIPO = rt::Decimal(1560);
  EXPECT_EQ(cl::relate(dict::mtablas).Update(), cl::LevelBenign);
  EXPECT_EQ(rows(dict::chtablas, "TIPO = 1550"), 0);
  EXPECT_EQ(rows(dict::chtablas, "TIPO = 1560"), kEntries);
  EXPECT_EQ(rows(dict::chtablas, "TIPO IN (1549, 1551)"), 6);
  EXPECT_EQ(rows(dict::mtablas, "TIPO = 1560"), 1);
  EXPECT_EQ(rows(dict::mtablas, "TIPO = 1550"), 0);
  cl::relate(dict::mtablas).Close();
  EXPECT_TRUE(answers.shown.empty());
}

// --- A second program -------------------------------------------------------------

// What one program did: the vehicles it added and deleted, the fuel loads
// it added, the odometer steps it wrote, the placeholders it could not
// remove and the messages it was shown.
struct Tally {
  std::vector<std::string> added, deleted;
  std::map<std::string, int> loads;  // by vehicle
  long steps = 0, strays = 0;
  std::vector<std::string> captions;

  std::string text() const {
    std::string out;
    for (const auto& c : added) out += "A " + c + "\n";
    for (const auto& c : deleted) out += "D " + c + "\n";
    for (const auto& [c, n] : loads) out += "L " + c + " " + std::to_string(n) + "\n";
    out += "S " + std::to_string(steps) + "\nX " + std::to_string(strays) + "\n";
    for (const auto& c : captions) out += "M " + c + "\n";
    return out;
  }
  void read(const std::string& text) {
    std::size_t at = 0;
    while (at < text.size()) {
      std::size_t end = text.find('\n', at);
      std::string line = text.substr(at, end - at);
      at = end == std::string::npos ? text.size() : end + 1;
      if (line.size() < 2) continue;
      std::string rest = line.substr(2);
      switch (line[0]) {
        case 'A':
          added.push_back(rest);
          break;
        case 'D':
          deleted.push_back(rest);
          break;
        case 'L':
          loads[rest.substr(0, rest.find(' '))] += std::stoi(rest.substr(rest.find(' ') + 1));
          break;
        case 'S':
          steps += std::stol(rest);
          break;
        case 'X':
          strays += std::stol(rest);
          break;
        case 'M':
          captions.push_back(rest);
          break;
      }
    }
  }
};

// For a bounded time: adds vehicles, a fuel load to each, steps the shared
// vehicle's odometer (reading it and writing it back, as a form does) and
// deletes every third vehicle it added, with its loads.
Tally writeForAWhile(const std::string& prefix, std::chrono::milliseconds howLong) {
  Tally t;
  cl::RelationManager& rm = cl::relate(dict::unidades);
  cl::FileManager& uni = cl::access(dict::unidades);
  cl::FileManager& car = cl::access(dict::cargas);
  if (rm.Open() != cl::LevelBenign) return t;
  // At least a dozen rounds however slow the machine, within a bound.
  const auto start = std::chrono::steady_clock::now();
  const auto end = start + howLong, last = start + 10 * howLong;
  for (int i = 1;; ++i) {
    const auto now = std::chrono::steady_clock::now();
    if (now >= last || (now >= end && i > 12)) break;
    const std::string code = prefix + std::to_string(i);
    if (uni.PrimeRecord() == cl::LevelBenign) {
      dict::UNI.CODIGO = code;
      if (uni.Insert() == cl::LevelBenign)
        t.added.push_back(code);
      else if (rm.CancelAutoNumber() != cl::LevelBenign)
        ++t.strays;
    }
    if (car.PrimeRecord() == cl::LevelBenign) {
      dict::CAR.UNIDAD = code;
      if (car.Insert() == cl::LevelBenign)
        ++t.loads[code];
      else if (cl::relate(dict::cargas).CancelAutoNumber() != cl::LevelBenign)
        ++t.strays;
    }
    for (int tries = 0; tries < 20; ++tries) {
      dict::UNI.CODIGO = "S";
      if (uni.TryFetch(dict::UNI.KeyCodigo) != cl::LevelBenign) continue;
      dict::UNI.KILOMETRAJE = dict::UNI.KILOMETRAJE.get() + rt::Decimal(1);
      if (uni.Update() == cl::LevelBenign) {
        ++t.steps;
        break;
      }
    }
    if (i % 3 == 0) {
      const std::string old = prefix + std::to_string(i - 1);
      dict::UNI.CODIGO = old;
      if (uni.TryFetch(dict::UNI.KeyCodigo) == cl::LevelBenign &&
          rm.Delete(false) == cl::LevelBenign)
        t.deleted.push_back(old);
    }
  }
  rm.Close();
  return t;
}

// Both programs add, change and delete rows of the same files at once:
// every file stays sound, every write that was reported done is there,
// none that failed is, no step of the odometer is lost, and what went wrong
// meanwhile were the managers' notices, never an end.
TEST_F(Storage, ASecondProgramWritingTheSameFilesLosesNothing) {
  using namespace std::chrono_literals;
  rt::setLockWait(2000);
  answers.fallback = rt::ButtonYes;  // try again
  crash::install(0);                 // no syncs: more turns of both programs
  ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
  add(dict::unidades, [] { dict::UNI.CODIGO = "S"; });
  vehicle("V");  // every file of a vehicle's delete exists
  const Counts before = census();
  cl::relate(dict::unidades).Close();
  dict::DictionaryKill();

  int out[2];
  ASSERT_EQ(pipe(out), 0);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(out[0]);
    answers.shown.clear();
    dict::DictionaryInit();
    Tally t = writeForAWhile("H", 1500ms);
    for (const auto& m : answers.shown) t.captions.push_back(m.caption);
    if (!ended_.empty()) t.captions.push_back("end");
    std::string text = t.text();
    bool ok = write(out[1], text.data(), text.size()) == static_cast<ssize_t>(text.size());
    _exit(ok ? 0 : 1);
  }
  close(out[1]);
  dict::DictionaryInit();
  Tally total = writeForAWhile("P", 1500ms);
  for (const auto& m : answers.shown) total.captions.push_back(m.caption);
  std::string text;
  char buf[4096];
  for (ssize_t k; (k = read(out[0], buf, sizeof buf)) > 0;)
    text.append(buf, static_cast<std::size_t>(k));
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  total.read(text);
  dict::DictionaryKill();

  for (const std::string& name : files()) EXPECT_EQ(integrity(path(name)), "ok") << name;
  std::set<std::string> live;
  for (const auto& c : total.added) live.insert(c);
  for (const auto& c : total.deleted) live.erase(c);
  EXPECT_GT(live.size(), 10u);
  EXPECT_EQ(rows(dict::unidades),
            before.at("unidades") + static_cast<long long>(live.size()) + total.strays);
  for (const auto& c : live) EXPECT_EQ(rows(dict::unidades, "CODIGO = " + literal(c)), 1) << c;
  for (const auto& c : total.deleted)
    EXPECT_EQ(rows(dict::unidades, "CODIGO = " + literal(c)), 0) << c;
  long long loads = 0;
  for (const auto& [c, n] : total.loads) {
    bool kept = !std::count(total.deleted.begin(), total.deleted.end(), c);
    EXPECT_EQ(rows(dict::cargas, "UNIDAD = " + literal(c)), kept ? n : 0) << c;
    loads += kept ? n : 0;
  }
  EXPECT_EQ(rows(dict::cargas), before.at("cargas") + loads);
  EXPECT_EQ(rows(dict::unidades, "CODIGO = 'S' AND KILOMETRAJE = " + std::to_string(total.steps)),
            1)
      << total.steps;
  // The rows of the vehicle no one deleted are all there.
  for (const auto& [table, n] : before) {
    if (table == "unidades" || table == "cargas") continue;
    EXPECT_EQ(rows(*dict::findTable(table)), n) << table;
  }
  const std::set<std::string> notices = {"Registro no fue Actualizado", "Error en Agregar",
                                         "Error AutoNumeración",        "Error en Borrar Registro",
                                         "Transacción Cancelada",       "Registro NO leido",
                                         "Registro no fue Borrado"};
  for (const auto& c : total.captions) EXPECT_TRUE(notices.count(c)) << c;
  EXPECT_TRUE(ended_.empty());
  crash::uninstall();
  dict::DictionaryInit();
}

// --- Bad files and folders ---------------------------------------------------------

// The bytes of every file of the working folder.
std::map<std::string, std::string> contents(const std::string& dir) {
  std::map<std::string, std::string> out;
  for (const auto& e : fs::directory_iterator(dir))
    out[e.path().filename().string()] = readAll(e.path().string());
  return out;
}

// A vehicle file that is not a table file (emptied, another program's
// database) or is damaged (a data or key page: found by the check of its
// pages when it opens): the first access ends the program with message 26
// naming the table, and no file is changed or made.
TEST_F(Storage, ABadTableFileEndsTheProgramAndTouchesNoFile) {
  ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
  for (int i = 0; i < 60; ++i)
    add(dict::unidades, [i] {
      dict::UNI.CODIGO = "U" + std::to_string(i);
      dict::UNI.DESCRIPCION = std::string(30, 'x');
    });
  add(dict::cargas);
  dict::DictionaryKill();
  const std::string good = readAll(path("mq000064.tps"));
  ASSERT_GT(good.size(), 3 * 4096u);
  auto scramble = [](std::string f, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to && i < f.size(); ++i) f[i] = static_cast<char>(i * 7 + 1);
    return f;
  };
  // The page of the code key's index.
  const long long codeKey =
      query(path("mq000064.tps"), "SELECT rootpage FROM sqlite_master WHERE name = 'KeyCodigo'");
  ASSERT_GT(codeKey, 1);
  const std::size_t page = 4096, key = static_cast<std::size_t>(codeKey - 1) * page;
  struct Case {
    const char* what;
    std::function<std::string(const std::string&)> damage;
    std::vector<int> messages;
  };
  // Another program's database, without the vehicles' table.
  ASSERT_TRUE(exec(path("otra.db"), "CREATE TABLE otra(x); INSERT INTO otra VALUES(1)"));
  const std::string foreign = readAll(path("otra.db"));
  fs::remove(path("otra.db"));
  // Read by number first, then in code order.
  const Case cases[] = {
      {"text", [](const std::string&) { return std::string("esto no es una tabla\n"); }, {26}},
      {"empty", [](const std::string&) { return std::string(); }, {26}},
      {"another database", [&](const std::string&) { return foreign; }, {26}},
      {"header", [&](const std::string& f) { return scramble(f, 16, 100); }, {26}},
      {"schema page", [&](const std::string& f) { return scramble(f, 100, page); }, {26}},
      {"cut short", [](const std::string& f) { return f.substr(0, f.size() / 2); }, {26}},
      {"data page", [&](const std::string& f) { return scramble(f, page, 2 * page); }, {26}},
      {"code key page",
       [&](const std::string& f) { return scramble(f, key + 8, key + page); },
       {26}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    { std::ofstream(path("mq000064.tps"), std::ios::binary | std::ios::trunc) << c.damage(good); }
    const auto before = contents(dir_);
    answers.shown.clear();
    ended_.clear();
    dict::DictionaryInit();
    ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
    cl::FileManager& fm = cl::access(dict::unidades);
    dict::UNI.ID = 1;
    if (fm.TryFetch(dict::UNI.KeyId) == cl::LevelBenign) {
      fm.SetOrder(dict::UNI.KeyCodigo);
      int read = 0;
      while (fm.Next() == cl::LevelBenign) ++read;
      EXPECT_LT(read, 60);
    }
    std::vector<int> shown;
    for (const auto& m : answers.shown)
      for (const cl::MessageDef& d : cl::ErrorManager::table())
        if (m.caption == d.title && m.text.find("unidades") != std::string::npos)
          shown.push_back(d.id);
    EXPECT_EQ(shown, c.messages);
    EXPECT_EQ(ended_, std::vector<int>{c.messages.back()});
    if (c.messages.back() == 26) {
      ASSERT_EQ(answers.shown.size(), 1u);
      EXPECT_EQ(answers.shown[0].text.rfind("Archivo (unidades) no pudo ser abierto.  Error: ", 0),
                0u);
    }
    dict::DictionaryKill();
    EXPECT_EQ(contents(dir_), before);
  }
  dict::DictionaryInit();
}

// Bytes overwritten inside pages of the vehicles' file, which holds a
// placeholder its program left: the check of its pages finds the damage
// when it first opens (or, for a file past the size checked then, before
// its first write); message 26 names it and nothing is written to it, the
// clean-up of the placeholder included.
TEST_F(Storage, DamageInsidePagesIsFoundBeforeAnythingIsWritten) {
  for (int i = 0; i < 200; ++i)
    add(dict::unidades, [i] {
      dict::UNI.CODIGO = "U" + std::to_string(i);
      dict::UNI.DESCRIPCION = std::string(30, 'x');
    });
  dict::DictionaryKill();
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    dict::DictionaryInit();
    cl::FileManager& fm = cl::access(dict::unidades);
    _exit(fm.Open() == cl::LevelBenign && fm.PrimeRecord() == cl::LevelBenign ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  ASSERT_EQ(rows(dict::unidades, "\"$placeholder\" <> 0"), 1);
  const std::string good = readAll(path("mq000064.tps"));
  // 64 bytes at a few places past the schema page, as another program's
  // fault would leave them; the first such damage SQLite's own check sees.
  std::string bad;
  std::mt19937 random(31);
  for (int attempt = 0; attempt < 50 && bad.empty(); ++attempt) {
    std::string f = good;
    for (int n = 0; n < 4; ++n) {
      const std::size_t at = 4096 + random() % (f.size() - 4096 - 64);
      for (std::size_t i = at; i < at + 64; ++i) f[i] = static_cast<char>(random());
    }
    { std::ofstream(path("probe.tps"), std::ios::binary | std::ios::trunc) << f; }
    if (integrity(path("probe.tps"), "PRAGMA quick_check") != "ok") bad = f;
    fs::remove(path("probe.tps"));
  }
  ASSERT_FALSE(bad.empty());
  for (bool atOpen : {true, false}) {
    SCOPED_TRACE(atOpen ? "checked when it opens" : "checked before the first write");
    { std::ofstream(path("mq000064.tps"), std::ios::binary | std::ios::trunc) << bad; }
    const auto before = contents(dir_);
    rt::setOpenCheckLimit(atOpen ? rt::kCheckedAtOpen : 0);
    answers.shown.clear();
    ended_.clear();
    dict::DictionaryInit();
    cl::FileManager& fm = cl::access(dict::unidades);
    ASSERT_EQ(fm.Open(), cl::LevelBenign);
    if (atOpen) {
      dict::UNI.ID = 1;
      EXPECT_NE(fm.TryFetch(dict::UNI.KeyId), cl::LevelBenign);
    } else {
      ASSERT_NE(fm.PrimeRecord(), cl::LevelBenign);
    }
    fm.Close();
    dict::DictionaryKill();
    rt::setOpenCheckLimit(rt::kCheckedAtOpen);
    EXPECT_EQ(ended_, std::vector<int>{26});
    ASSERT_FALSE(answers.shown.empty());
    EXPECT_EQ(
        answers.shown.back().text.rfind("Archivo (unidades) no pudo ser abierto.  Error: ", 0), 0u)
        << answers.shown.back().text;
    EXPECT_EQ(contents(dir_), before);
  }
  dict::DictionaryInit();
}

// Table files carry the version of their format: a new file this one's, a
// file of a newer program is refused with a message that says so, and is
// left as it is.
TEST_F(Storage, AFileOfANewerProgramIsRefusedAndLeftAlone) {
  add(dict::cargas);
  EXPECT_EQ(query(path(dict::cargas), "PRAGMA user_version"), rt::kFormatVersion);
  dict::DictionaryKill();
  ASSERT_TRUE(
      exec(path(dict::cargas), "PRAGMA user_version = " + std::to_string(rt::kFormatVersion + 1)));
  const auto before = contents(dir_);
  dict::DictionaryInit();
  cl::FileManager& fm = cl::access(dict::cargas);
  ASSERT_EQ(fm.Open(), cl::LevelBenign);
  EXPECT_NE(fm.PrimeRecord(), cl::LevelBenign);
  fm.Close();
  EXPECT_EQ(ended_, std::vector<int>{26});
  ASSERT_EQ(answers.shown.size(), 1u);
  EXPECT_NE(answers.shown[0].text.find("Archivo (cargas) no pudo ser abierto.  Error: Tabla de una "
                                       "versión más nueva del programa (formato 2; esta versión "
                                       "usa el 1)"),
            std::string::npos)
      << answers.shown[0].text;
  dict::DictionaryKill();
  EXPECT_EQ(contents(dir_), before);
  ended_.clear();
  dict::DictionaryInit();
}

// A data folder where nothing may be written: one message names the folder,
// and every table still opens for reading.
TEST_F(Storage, AReadOnlyFolderIsSaidOnce) {
  const std::vector<rt::TableDef*> tables = {&dict::usuarios, &dict::default_, &dict::Lineas,
                                             &dict::colorsis, &dict::permisos, &dict::cargas};
  for (rt::TableDef* t : tables) add(*t);
  dict::DictionaryKill();
  rt::closeIdleFiles();
  // The folder and its files as a user who may only read them (root may
  // write anywhere: the reading runs as nobody).
  for (const auto& e : fs::directory_iterator(dir_)) fs::permissions(e.path(), fs::perms(0444));
  fs::permissions(dir_, fs::perms(0555));
  for (fs::path p = fs::path(dir_).parent_path(); p != p.root_path(); p = p.parent_path())
    if ((fs::status(p).permissions() & fs::perms::others_exec) == fs::perms::none)
      fs::permissions(p, fs::perms::others_exec, fs::perm_options::add);
  int out[2];
  ASSERT_EQ(pipe(out), 0);
  const pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    close(out[0]);
    if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(90);
    answers.shown.clear();
    dict::DictionaryInit();
    int opened = 0;
    for (rt::TableDef* t : tables) {
      cl::FileManager& fm = cl::access(*t);
      fm.Open();
      fm.SetRecordOrder();
      opened += fm.TryNext() == cl::LevelBenign && fm.readOnly();
      fm.Close();
    }
    std::string said = std::to_string(opened) + "\n";
    for (const auto& m : answers.shown) said += m.caption + ": " + m.text + "\n";
    _exit(write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size()) ? 0 : 91);
  }
  close(out[1]);
  std::string said;
  char buf[4096];
  for (ssize_t k; (k = read(out[0], buf, sizeof buf)) > 0;)
    said.append(buf, static_cast<std::size_t>(k));
  close(out[0]);
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  fs::permissions(dir_, fs::perms(0700));
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  const std::string folder = fs::path(dir_).lexically_normal().string();
  EXPECT_EQ(said, "6\nAcceso Denegado: No pudo obtener acceso de escritura en la carpeta " +
                      folder + ": sus tablas solo podrán leerse.\n");
  dict::DictionaryInit();
}

// An abandoned document takes along the lines that were being entered in
// it: their own placeholders, which no read of another program sees. Three
// documents with numbered lines (a numbered table whose numbered rows go
// with it), spread over the dictionary: every one takes the same way.
TEST_F(Storage, AnAbandonedDocumentTakesItsLinesBeingEnteredAlong) {
  auto numbered = [](const rt::TableDef& t) {
    for (const rt::Key* k : t.record->keys())
      if (k->autoNumber()) return true;
    return false;
  };
  std::vector<const rt::RelationDef*> documents;
  for (const rt::RelationDef& r : dict::allRelations())
    if (r.deleteRule == rt::RelationRule::Cascade && !r.parent->isAlias() && !r.child->isAlias() &&
        numbered(*r.parent) && numbered(*r.child))
      documents.push_back(&r);
  ASSERT_GE(documents.size(), 10u);
  documents = {documents.front(), documents[documents.size() / 2], documents.back()};
  const std::string placeholder = "\"$placeholder\" <> 0";
  dict::DictionaryKill();
  for (const rt::RelationDef* r : documents) {
    SCOPED_TRACE(r->parent->label + " / " + r->child->label);
    // A program that ended with the document and a line open.
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      dict::DictionaryInit();
      cl::FileManager& doc = cl::access(*r->parent);
      cl::FileManager& line = cl::access(*r->child);
      int rc = doc.Open() | line.Open();
      if (rc == cl::LevelBenign) rc = doc.PrimeRecord();
      line.record().clear();
      for (const rt::RelationLink& l : r->links) l.child->assign(l.parent->value());
      if (rc == cl::LevelBenign) rc = line.PrimeRecord(true);
      _exit(rc);
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    ASSERT_EQ(rows(*r->child, placeholder), 1);
    // The next program opens the document's file.
    dict::DictionaryInit();
    cl::FileManager& doc = cl::access(*r->parent);
    ASSERT_EQ(doc.Open(), cl::LevelBenign);
    doc.SetRecordOrder();
    doc.TryNext();
    doc.Close();
    dict::DictionaryKill();
    EXPECT_EQ(rows(*r->parent, placeholder), 0);
    EXPECT_EQ(rows(*r->child, placeholder), 0);
  }
  EXPECT_TRUE(answers.shown.empty());
  dict::DictionaryInit();
}

// The same, run as the program runs: the end hook closes the files and ends
// the process with a failure status, nothing else.
TEST_F(Storage, TheEndAfterMessage26IsAnOrderlyExit) {
  { std::ofstream(path("mq000064.tps")) << "esto no es una tabla\n"; }
  add(dict::cargas);
  dict::DictionaryKill();
  const auto before = contents(dir_);
  pid_t pid = fork();
  ASSERT_GE(pid, 0);
  if (pid == 0) {
    cl::errors().setEndHook(nullptr);  // the program's own end
    dict::DictionaryInit();
    cl::relate(dict::unidades).Open();
    dict::UNI.ID = 1;
    cl::access(dict::unidades).TryFetch(dict::UNI.KeyId);
    _exit(0);  // not reached
  }
  int status = 0;
  ASSERT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status)) << status;
  EXPECT_EQ(WEXITSTATUS(status), EXIT_FAILURE);
  EXPECT_EQ(contents(dir_), before);
  dict::DictionaryInit();
}

// A working folder in which no file can be made (as root too): message 12
// naming the table ends the program, and nothing is made anywhere.
TEST_F(Storage, AFolderWhereNoFileCanBeMadeEndsTheProgramWith12) {
  { std::ofstream(path("plain")) << "un archivo\n"; }
  for (const char* folder : {"plain", "plain/sub"}) {
    SCOPED_TRACE(folder);
    dict::DictionaryKill();
    rt::setWorkingFolder(path(folder));
    answers.shown.clear();
    ended_.clear();
    dict::DictionaryInit();
    ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
    dict::UNI.ID = 1;
    EXPECT_NE(cl::access(dict::unidades).TryFetch(dict::UNI.KeyId), cl::LevelBenign);
    EXPECT_EQ(ended_, std::vector<int>{12});
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].caption, "Error en creación de Tabla");
    const std::string& text = answers.shown[0].text;
    EXPECT_EQ(text.rfind("Error: (", 0), 0u) << text;
    EXPECT_NE(text.find(") creando unidades.  Press OK to end this application"), std::string::npos)
        << text;
    EXPECT_EQ(files(), std::set<std::string>{"plain"});
    EXPECT_EQ(readAll(path("plain")), "un archivo\n");
  }
  dict::DictionaryKill();
  rt::setWorkingFolder(dir_);
  dict::DictionaryInit();
}

// Another program changed or deleted the vehicle since it was read: the
// write is refused with message 7 (file manager) or 8 (relation manager),
// and what the other program stored stays.
TEST_F(Storage, ARecordChangedByAnotherProgramIsNotOverwritten) {
  struct Case {
    const char* other;  // what the other program does
    bool relation;      // written through the relation manager
    const char* caption;
  };
  const Case cases[] = {
      {"UPDATE unidades SET KILOMETRAJE = 777 WHERE CODIGO = 'A1'", false,
       "Registro no fue Actualizado"},
      {"UPDATE unidades SET KILOMETRAJE = 777 WHERE CODIGO = 'A1'", true,
       "Registro no Actualizado"},
      {"DELETE FROM unidades WHERE CODIGO = 'A1'", false, "Registro no fue Actualizado"},
      {"DELETE FROM unidades WHERE CODIGO = 'A1'", true, "Registro no Actualizado"},
  };
  ASSERT_EQ(cl::relate(dict::unidades).Open(), cl::LevelBenign);
  cl::FileManager& fm = cl::access(dict::unidades);
  ASSERT_EQ(fm.TryNext(), cl::LevelNotify);  // the file, empty
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.other) + (c.relation ? " / relation manager" : " / file manager"));
    ASSERT_TRUE(exec(path(dict::unidades), "DELETE FROM unidades"));
    add(dict::unidades, [] {
      dict::UNI.CODIGO = "A1";
      dict::UNI.KILOMETRAJE = rt::Decimal(100);
    });
    ASSERT_TRUE(readVehicle("A1"));
    ASSERT_TRUE(exec(path(dict::unidades), c.other));
    answers.shown.clear();
    dict::UNI.KILOMETRAJE = rt::Decimal(150);
    dict::UNI.DESCRIPCION = "mia";
    EXPECT_EQ(c.relation ? cl::relate(dict::unidades).Update() : fm.Update(), cl::LevelNotify);
    ASSERT_EQ(answers.shown.size(), 1u);
    EXPECT_EQ(answers.shown[0].caption, c.caption);
    const bool deleted = std::string(c.other).rfind("DELETE", 0) == 0;
    EXPECT_EQ(rows(dict::unidades, "CODIGO = 'A1'"), deleted ? 0 : 1);
    EXPECT_EQ(rows(dict::unidades, "DESCRIPCION = 'mia' OR KILOMETRAJE = 150"), 0);
    if (!deleted) {
      EXPECT_EQ(dict::UNI.KILOMETRAJE.get(), rt::Decimal(777));  // shown now
    }
  }
  cl::relate(dict::unidades).Close();
}

}  // namespace
