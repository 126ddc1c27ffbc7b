// The file and relation managers against plain SQLite doing the same work in
// the same run, on files of our schema (key columns and indexes) with the
// page cache our connections keep: the medians of our time, the plain time
// and their ratio (ours / plain).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "benchutil.h"
#include "classlib/errors.h"
#include "classlib/filemanager.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "runtime/field.h"
#include "runtime/table.h"
#include "runtime/tablefile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Load leaves its number for the file manager to assign, while Family sets its own IDs under the
// same flags.
constexpr unsigned kAuto = rt::Key::Primary | rt::Key::Opt | rt::Key::NoCase | rt::Key::AutoNumber;
// Many records may share a value under this key. On a text field such as Load's UNIDAD, ignoring
// case goes with a second column, "UNIDAD$key", which plainLoads has to fill itself.
constexpr unsigned kDup = rt::Key::Dup | rt::Key::NoCase;

// Both sides loop to this count, so their times stay comparable. The figure's name spells out
// 100,000 and has to change with it.
constexpr int kLoads = 100000;
// Children per parent in each child table. With two parents a table holds 20,000 rows, so deleting
// parent 1 takes 10,000 from each of the three and leaves parent 2's rows in place.
constexpr int kChildren = 10000;

// A fuel load.
struct Load : rt::Record {
  Load() : Record("CAR") {}
  rt::LongField FOLIO{this, "FOLIO"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};
  rt::LongField KILOMETRAJE{this, "KILOMETRAJE"};
  // Two decimals, stored as whole hundredths: 50.25 is 5025 in the file, which is the number
  // plainLoads binds.
  rt::DecimalField LITROS{this, "LITROS", 9, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::LongField CHOFER{this, "CHOFER"};
  rt::StringField TICKET{this, "TICKET", 20};
  // The keys take references to the fields above, so they stay declared after them.
  rt::Key KeyFolio{this, "KeyFolio", FOLIO, kAuto};
  rt::Key KeyUnidad{this, "KeyUnidad", UNIDAD, kDup};
  rt::Key KeyFecha{this, "KeyFecha", FECHA, kDup};
};

struct Parent : rt::Record {
  Parent() : Record("UNI") {}
  rt::LongField ID{this, "ID"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::Key KeyId{this, "KeyId", ID, kAuto};
};

// The prefix is a parameter because Family holds three of these records at once, one for each
// child table.
struct Child : rt::Record {
  explicit Child(const char* prefix) : Record(prefix) {}
  rt::LongField ID{this, "ID"};
  // The ID of the parent the row belongs to. The relation links it to Parent's ID, and KeyUnidad
  // indexes it so that one parent's children can be found without reading the whole table.
  rt::LongField UNIDAD{this, "UNIDAD"};
  rt::DateField FECHA{this, "FECHA"};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::StringField TEXTO{this, "TEXTO", 30};
  rt::Key KeyId{this, "KeyId", ID, kAuto};
  rt::Key KeyUnidad{this, "KeyUnidad", UNIDAD, kDup};
};

// The definition keeps a bare pointer to the record, so the record must outlive it. The label also
// becomes the table's name in SQL: plainLoads inserts into "cargas" after running the schema made
// from this definition.
rt::TableDef tableDef(const char* label, const char* file, rt::Record* rec) {
  rt::TableDef d;
  d.label = label;
  d.fileName = file;
  d.record = rec;
  return d;
}

// A temporary directory that is the runtime's working folder for as long as the object lives.
// Declare it before the records and tables that use it, so that it is destroyed after them.
class Folder {
 public:
  Folder() {
    std::string t = (fs::temp_directory_path() / "vz_bench_mgr_XXXXXX").string();
    // mkdtemp writes the final name over the X's, so it needs a writable buffer ending in a null
    // character.
    std::vector<char> b(t.begin(), t.end());
    b.push_back('\0');
    if (mkdtemp(b.data())) dir_ = b.data();
    rt::setWorkingFolder(dir_.string());
  }
  ~Folder() {
    rt::setWorkingFolder("");
    std::error_code ec;
    // The error_code form reports a failed removal instead of throwing out of the destructor.
    fs::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  fs::path dir_;
};

// The caller closes the connection. A negative cache_size counts KiB, so -16384 gives a cache of
// 16 MiB.
sqlite3* plainOpen(const std::string& path) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=-16384", nullptr, nullptr,
               nullptr);
  return db;
}

// The schema our driver gives a table: read from an empty file of ours in
// the working folder.
std::string ourSchema(rt::TableDef& def) {
  {
    // The inner block ends the TableFile before the idle files are closed, so that our driver has
    // let go of the file by the time its schema is read and the file is deleted.
    rt::TableFile f(def);
    if (!f.open()) return std::string();
  }
  rt::closeIdleFiles();
  const std::string path = rt::tableFilePath(def.fileName);
  std::string sql = benchutil::schemaOf(path);
  std::error_code ec;
  // Removed so that the measured run, which uses the same file name, starts without a file.
  fs::remove(path, ec);
  return sql;
}

// The runs hold seconds, as the timing functions return them, and the figure is asked for in ms.
// The limit is for the ratio of ours to plain.
void report(benchmark::State& state, const char* name, const benchutil::Pairs& runs, double limit) {
  benchutil::Figure f = benchutil::timeFigure(runs, "ms", limit);
  state.counters["ours_ms"] = f.ours;
  state.counters["plain_ms"] = f.plain;
  state.counters["ratio"] = f.ratio;
  state.counters["limit"] = limit;
  benchutil::summary().set(name, f);
}

// --- Adding loads ------------------------------------------------------------

std::string codeOf(int i) {
  std::string s = "U";
  // 7919 and 300 share no factor, so any 300 consecutive loads use each of the 300 codes once, in
  // scattered order: 1 gives U119, 2 gives U238, 3 gives U57. The product still fits an int at
  // 100,000 loads, but would overflow past 271,181.
  s += std::to_string((i * 7919) % 300);
  return s;
}

std::string ticketOf(int i) {
  std::string s = "T-";
  s += std::to_string(i);
  return s;
}

// Returns seconds from BEGIN to the end of COMMIT, preparing the statement included; creating the
// tables and indexes is left out. The values must match those in ourLoads, or the two sides no
// longer do the same work.
double plainLoads(sqlite3* db, const std::string& schema) {
  sqlite3_exec(db, schema.c_str(), nullptr, nullptr, nullptr);
  auto t0 = Clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO cargas(FOLIO, UNIDAD, FECHA, HORA, KILOMETRAJE, LITROS, PRECIO,"
                     " IMPORTE, CHOFER, TICKET, \"UNIDAD$key\") VALUES(?1,?2,?3,?4,?5,?6,?7,?8,"
                     "?9,?10,?11)",
                     -1, &st, nullptr);
  for (int i = 1; i <= kLoads; ++i) {
    std::string unidad = codeOf(i);
    std::string ticket = ticketOf(i);
    std::string key = unidad;
    // Builds the key column's uppercase form. These codes are uppercase already, so the loop adds
    // its cost but changes nothing. The cast to unsigned char is there because toupper is
    // undefined for negative values.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    sqlite3_bind_int64(st, 1, i);
    sqlite3_bind_text(st, 2, unidad.data(), static_cast<int>(unidad.size()), SQLITE_TRANSIENT);
    // Spreads the loads over 1,500 consecutive day numbers out of order, so that the date index is
    // not simply appended to: load 1 gets 77832, load 49 gets 77820.
    sqlite3_bind_int64(st, 3, 77801 + (i * 31) % 1500);
    sqlite3_bind_int64(st, 4, 360001);
    sqlite3_bind_int64(st, 5, 1000 + i);
    // Hundredths, as our driver stores decimals: 50.25 litres at 21.99 come to 1105.00, bound as
    // 110500.
    sqlite3_bind_int64(st, 6, 5025);
    sqlite3_bind_int64(st, 7, 2199);
    sqlite3_bind_int64(st, 8, 110500);
    sqlite3_bind_int64(st, 9, i % 40);
    sqlite3_bind_text(st, 10, ticket.data(), static_cast<int>(ticket.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 11, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    // A statement that has been stepped must be reset before new values can be bound to it.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Each load numbered by the file manager (last + 1) and inserted.
double ourLoads(cl::FileManager& fm, Load& car) {
  // The clock starts before the transaction and stops after its commit, the same span as in
  // plainLoads. A negative result means failure, which the benchmark checks before it records a
  // run.
  auto t0 = Clock::now();
  cl::Transaction tx({&fm});
  if (tx.status() != cl::LevelBenign) return -1;
  for (int i = 1; i <= kLoads; ++i) {
    // Empties the fields of the previous load, its FOLIO included, so that Insert has a new number
    // to assign.
    car.clear();
    car.UNIDAD = codeOf(i);
    car.FECHA = 77801 + (i * 31) % 1500;
    car.HORA = 360001;
    car.KILOMETRAJE = 1000 + i;
    car.LITROS = rt::Decimal::fromUnits(5025, 2);
    car.PRECIO = rt::Decimal::fromUnits(2199, 2);
    car.IMPORTE = rt::Decimal::fromUnits(110500, 2);
    car.CHOFER = i % 40;
    car.TICKET = ticketOf(i);
    if (fm.Insert() != cl::LevelBenign) return -1;
  }
  if (tx.Commit() != cl::LevelBenign) return -1;
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Adding 100,000 fuel loads in one transaction (target: within 3x).
void BM_ManagersInsertLoads100k(benchmark::State& state) {
  benchutil::Pairs runs;
  for (auto _ : state) {
    Folder dir;
    Load car;
    rt::TableDef cargas = tableDef("cargas", "mq000030.tps", &car);
    sqlite3* db = plainOpen(dir.path("plain.db"));
    // The schema is read while the arguments are evaluated, before plainLoads starts its clock. It
    // needs the working folder already set by dir.
    double plain = plainLoads(db, ourSchema(cargas));
    sqlite3_close_v2(db);
    cl::FileManager& fm = cl::addTable(cargas);
    cl::relate(cargas).Init();
    fm.Open();
    double ours = ourLoads(fm, car);
    // Called before the failure check so that both ways out pass through it, and while car and
    // cargas, which the managers refer to, still exist.
    cl::killAll();
    if (ours < 0) {
      state.SkipWithError("insert failed");
      return;
    }
    // The benchmark library is given our time alone; the plain time reaches the output through the
    // counters.
    state.SetIterationTime(ours);
    runs.add(ours, plain);
  }
  report(state, "managers: insert 100,000 loads", runs, 3);
}
BENCHMARK(BM_ManagersInsertLoads100k)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

// --- Deleting a parent with its children ---------------------------------------

const char* kChildTables[] = {"hijos1", "hijos2", "hijos3"};

// The same layout as ours: one file per table, the children's files
// attached to the parent's connection so that one commit covers them all.
sqlite3* plainFamilyOpen(const Folder& dir) {
  sqlite3* db = plainOpen(dir.path("pu.db"));
  for (int i = 0; i < 3; ++i) {
    std::string n = std::to_string(i + 1);
    // The cache size belongs to each attached database, so it is set again for s1, s2 and s3
    // rather than inherited from the main file.
    std::string sql = "ATTACH DATABASE '" + dir.path("p" + n + ".db") + "' AS s" + n +
                      "; PRAGMA s" + n + ".journal_mode=DELETE; PRAGMA s" + n +
                      ".cache_size=-16384;";
    sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  }
  return db;
}

void plainFill(sqlite3* db) {
  // The index skips rows whose ID is 0, so the uniqueness rule applies to numbered rows only.
  std::string sql =
      "CREATE TABLE unidades(ID INTEGER NOT NULL DEFAULT 0, CODIGO TEXT NOT NULL DEFAULT '');"
      "CREATE UNIQUE INDEX KeyId ON unidades(ID) WHERE ID <> 0;";
  for (int i = 0; i < 3; ++i) {
    std::string s = "s" + std::to_string(i + 1) + ".";
    std::string n = kChildTables[i];
    // In CREATE INDEX the database name goes before the index, and the table after ON must stand
    // without one.
    sql += "CREATE TABLE " + s + n +
           "(ID INTEGER NOT NULL DEFAULT 0, UNIDAD INTEGER NOT NULL DEFAULT 0,"
           " FECHA INTEGER NOT NULL DEFAULT 0, IMPORTE INTEGER NOT NULL DEFAULT 0,"
           " TEXTO TEXT NOT NULL DEFAULT '');"
           "CREATE UNIQUE INDEX " +
           s + "KeyId ON " + n + "(ID) WHERE ID <> 0; CREATE INDEX " + s + "KeyUnidad ON " + n +
           "(UNIDAD);";
  }
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_exec(db, "BEGIN; INSERT INTO unidades VALUES(1, 'A'), (2, 'B');", nullptr, nullptr,
               nullptr);
  for (int t = 0; t < 3; ++t) {
    sqlite3_stmt* st = nullptr;
    std::string ins = "INSERT INTO s" + std::to_string(t + 1) + "." + kChildTables[t] +
                      " VALUES(?1, ?2, 77801, 1000, 'linea')";
    sqlite3_prepare_v2(db, ins.c_str(), -1, &st, nullptr);
    for (int i = 1; i <= 2 * kChildren; ++i) {
      sqlite3_bind_int64(st, 1, i);
      // Rows 1 to 10,000 go to parent 1 and 10,001 to 20,000 to parent 2, the same split as in
      // Family::build.
      sqlite3_bind_int64(st, 2, i <= kChildren ? 1 : 2);
      sqlite3_step(st);
      sqlite3_reset(st);
    }
    sqlite3_finalize(st);
  }
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
}

// Deletes the children and then the parent in one transaction over the attached files, and returns
// the seconds taken, commit included.
double plainDelete(sqlite3* db) {
  auto t0 = Clock::now();
  std::string sql = "BEGIN IMMEDIATE;";
  for (int t = 0; t < 3; ++t)
    sql += "DELETE FROM s" + std::to_string(t + 1) + "." + kChildTables[t] + " WHERE UNIDAD = 1;";
  sql += "DELETE FROM unidades WHERE ID = 1; COMMIT;";
  sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Returns -1 when the query fails, which cannot be mistaken for a count of 0.
long long plainCount(sqlite3* db, const char* sql) {
  sqlite3_stmt* st = nullptr;
  long long n = -1;
  if (sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

// Owns the records and table definitions that the registry refers to once build has run, so
// cl::killAll must be called before a Family goes out of scope, also when build returns false.
struct Family {
  Parent uni;
  Child c1{"H1"}, c2{"H2"}, c3{"H3"};
  rt::TableDef unidades = tableDef("unidades", "u.tps", &uni);
  rt::TableDef hijos[3] = {tableDef(kChildTables[0], "h1.tps", &c1),
                           tableDef(kChildTables[1], "h2.tps", &c2),
                           tableDef(kChildTables[2], "h3.tps", &c3)};
  Child* recs[3] = {&c1, &c2, &c3};

  bool build() {
    cl::addTable(unidades);
    for (auto& h : hijos) cl::addTable(h);
    cl::initAll();
    for (int i = 0; i < 3; ++i) {
      rt::RelationDef d;
      d.parent = &unidades;
      d.child = &hijos[i];
      d.childKey = &recs[i]->KeyUnidad;
      d.links = {{&uni.ID, &recs[i]->UNIDAD}};
      // This rule is what makes deleting the parent through its relation manager remove the
      // children too.
      d.deleteRule = rt::RelationRule::Cascade;
      cl::addRelation(d);
    }
    if (cl::relate(unidades).Open() != cl::LevelBenign) return false;
    std::vector<cl::FileManager*> all{&cl::access(unidades)};
    for (auto& h : hijos) all.push_back(&cl::access(h));
    // One transaction over the four files covers all 60,002 inserts, so filling does not commit
    // row by row.
    cl::Transaction tx(all);
    if (tx.status() != cl::LevelBenign) return false;
    cl::FileManager& pm = cl::access(unidades);
    for (int p = 1; p <= 2; ++p) {
      uni.clear();
      // Set by hand although the key can number itself, because the children below refer to
      // parents 1 and 2.
      uni.ID = p;
      if (pm.Insert() != cl::LevelBenign) return false;
    }
    for (int i = 0; i < 3; ++i) {
      cl::FileManager& fm = cl::access(hijos[i]);
      Child& c = *recs[i];
      for (int n = 1; n <= 2 * kChildren; ++n) {
        c.clear();
        c.ID = n;
        c.UNIDAD = n <= kChildren ? 1 : 2;
        c.FECHA = 77801;
        // Ten whole units, stored as 1000 hundredths, the value plainFill inserts.
        c.IMPORTE = rt::Decimal(10);
        c.TEXTO = "linea";
        if (fm.Insert() != cl::LevelBenign) return false;
      }
    }
    return tx.Commit() == cl::LevelBenign;
  }
};

// Deleting a parent with 10,000 children in each of three child tables, all
// cascaded in one transaction over the four files (target: within 3x).
void BM_ManagersCascadeDelete3x10k(benchmark::State& state) {
  benchutil::Pairs runs;
  for (auto _ : state) {
    Folder dir;
    sqlite3* db = plainFamilyOpen(dir);
    plainFill(db);
    double plain = plainDelete(db);
    long long left =
        plainCount(db,
                   "SELECT (SELECT count(*) FROM s1.hijos1) + "
                   "(SELECT count(*) FROM s3.hijos3) + (SELECT count(*) FROM unidades)");
    sqlite3_close_v2(db);
    if (left != 2 * kChildren + 1) {
      state.SkipWithError("plain delete failed");
      return;
    }
    Family f;
    if (!f.build()) {
      cl::killAll();
      state.SkipWithError("fill failed");
      return;
    }
    // build leaves the record buffer on its last parent, so parent 1 is fetched by key first,
    // outside the timed part. Delete then works on the record in the buffer.
    f.uni.ID = 1;
    cl::FileManager& pm = cl::access(f.unidades);
    if (pm.TryFetch(f.uni.KeyId) != cl::LevelBenign) {
      cl::killAll();
      state.SkipWithError("parent not found");
      return;
    }
    auto t0 = Clock::now();
    int rc = cl::relate(f.unidades).Delete(false);
    double ours = std::chrono::duration<double>(Clock::now() - t0).count();
    // Runs once the clock has stopped, and before rc is tested, so a failed delete is cleaned up
    // as well.
    cl::killAll();
    if (rc != cl::LevelBenign) {
      state.SkipWithError("delete failed");
      return;
    }
    state.SetIterationTime(ours);
    runs.add(ours, plain);
  }
  report(state, "managers: cascade delete of 3 x 10,000 children", runs, 3);
}
// Manual time keeps filling the files and the plain run out of the reported time. Each iteration
// rebuilds both sets of files, since the delete uses them up.
BENCHMARK(BM_ManagersCascadeDelete3x10k)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
