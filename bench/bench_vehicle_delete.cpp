// Deleting a vehicle with 10,000 fuel loads, 10,000 tyres and 10,000 photos
// through the dictionary's relation manager, against plain SQLite doing the
// same deletes, in the same steps, on a copy of the same files in the same
// run (its conditions on the key columns the indexes hold, with the page
// cache our connections keep): the medians of our time, the plain time and
// their ratio (ours / plain; target 3).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "benchutil.h"
#include "classlib/errors.h"
#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "runtime/tablefile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRows = 10000;  // of each of the three tables, for the deleted vehicle
constexpr int kOther = 100;   // of each, for a vehicle that stays

fs::path makeFolder() {
  std::string t = (fs::temp_directory_path() / "vz_bench_delete_XXXXXX").string();
  std::vector<char> b(t.begin(), t.end());
  b.push_back('\0');
  return mkdtemp(b.data()) ? fs::path(b.data()) : fs::path();
}

// Two vehicles, "A" with kRows of each and "B" with kOther, written through
// the managers.
bool fill() {
  cl::RelationManager& uni = cl::relate(dict::unidades);
  if (uni.Open() != cl::LevelBenign) return false;
  cl::FileManager& car = cl::access(dict::cargas);
  cl::FileManager& lla = cl::access(dict::llantas);
  cl::FileManager& fot = cl::access(dict::fotos);
  cl::FileManager& veh = cl::access(dict::unidades);
  bool ok = true;
  {
    cl::Transaction tx({&veh, &car, &lla, &fot});
    ok = tx.status() == cl::LevelBenign;
    int serie = 0;
    for (const char* code : {"A", "B"}) {
      if (!ok) break;
      dict::UNI.clear();
      dict::UNI.CODIGO = code;
      ok = veh.Insert() == cl::LevelBenign;
      const int id = dict::UNI.ID;
      const int n = code[0] == 'A' ? kRows : kOther;
      for (int i = 0; i < n && ok; ++i) {
        dict::CAR.clear();
        dict::CAR.UNIDAD = code;
        dict::CAR.FECHA = 77801 + i % 1500;
        dict::CAR.CANTIDAD = rt::Decimal::fromUnits(5025, 2);
        ok = car.Insert() == cl::LevelBenign;
        dict::LLA.clear();
        dict::LLA.UNIDAD = code;
        dict::LLA.SERIE = ++serie;
        ok = ok && lla.Insert() == cl::LevelBenign;
        dict::FOT.clear();
        dict::FOT.UNIDAD = id;
        dict::FOT.DESCRIPCION = "foto";
        ok = ok && fot.Insert() == cl::LevelBenign;
      }
    }
    ok = ok && tx.Commit() == cl::LevelBenign;
  }
  // Every other table the delete reaches, so that its file exists.
  for (const rt::RelationDef& r : dict::allRelations())
    if (r.parent == &dict::unidades || r.parent == &dict::polizas)
      ok = ok && cl::access(*r.child).ensureOpen() == cl::LevelBenign;
  uni.Close();
  return ok;
}

// The delete through the managers, as the vehicle list does it.
double ours() {
  cl::RelationManager& uni = cl::relate(dict::unidades);
  if (uni.Open() != cl::LevelBenign) return -1;
  dict::UNI.CODIGO = "A";
  if (cl::access(dict::unidades).TryFetch(dict::UNI.KeyCodigo) != cl::LevelBenign) return -1;
  auto t0 = Clock::now();
  int rc = uni.Delete(false);
  double t = std::chrono::duration<double>(Clock::now() - t0).count();
  uni.Close();
  return rc == cl::LevelBenign ? t : -1;
}

std::string file(const fs::path& dir, const rt::TableDef& t) { return (dir / t.fileName).string(); }

bool run(sqlite3* db, const std::string& sql) {
  return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

long long count(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* st = nullptr;
  long long n = -1;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK &&
      sqlite3_step(st) == SQLITE_ROW)
    n = sqlite3_column_int64(st, 0);
  sqlite3_finalize(st);
  return n;
}

// The same deletes in plain SQL, in the same two steps (one transaction
// holds at most eleven files): every child of A but its fuel loads, then
// the fuel loads and A.
double plain(const fs::path& dir) {
  struct Child {
    const rt::TableDef* table;
    const char* where;
  };
  const Child first[] = {
      {&dict::pagoImpuestos, "\"UNIDAD$key\" = 'A'"},
      {&dict::pagoSeguros, "\"UNIDAD$key\" = 'A'"},
      {&dict::accesorios, "UNIDAD = 1"},
      {&dict::calendarioPolizas,
       "NUMERO IN (SELECT NUMERO FROM main.polizas WHERE \"UNIDAD$key\" = 'A')"},
      {&dict::coberturas,
       "POLIZA IN (SELECT NUMERO FROM main.polizas WHERE \"UNIDAD$key\" = 'A')"
       " OR \"UNIDAD$key\" = 'A'"},
      {&dict::polizas, "\"UNIDAD$key\" = 'A'"},
      {&dict::fotos, "UNIDAD = 1"},
      {&dict::camunidad, "UNIDAD = 1"},
      {&dict::doctos, "UNIDAD = 1"},
      {&dict::llanUnid, "UNIDAD = 1"},
      {&dict::llantas, "\"UNIDAD$key\" = 'A' AND \"UNIDAD$key\" <> ''"},
  };
  auto t0 = Clock::now();
  sqlite3* db = nullptr;
  bool ok = sqlite3_open(file(dir, dict::unidades).c_str(), &db) == SQLITE_OK &&
            run(db, "PRAGMA cache_size=-16384");
  // Step one: the eleven files of the children, the policies' the main one.
  sqlite3* one = nullptr;
  ok = ok && sqlite3_open(file(dir, dict::polizas).c_str(), &one) == SQLITE_OK &&
       run(one, "PRAGMA cache_size=-16384");
  std::string sql = "BEGIN IMMEDIATE;";
  int n = 0;
  for (const Child& c : first) {
    std::string schema = "s" + std::to_string(++n);
    if (c.table != &dict::polizas)
      ok = ok && run(one, "ATTACH DATABASE '" + file(dir, *c.table) + "' AS " + schema +
                              "; PRAGMA " + schema + ".cache_size=-16384");
    else
      schema = "main";
    sql += "DELETE FROM " + schema + "." + c.table->label + " WHERE " + c.where + ";";
  }
  ok = ok && run(one, sql + "COMMIT;");
  sqlite3_close(one);
  // Step two: the fuel loads and the vehicle.
  ok = ok &&
       run(db,
           "ATTACH DATABASE '" + file(dir, dict::cargas) + "' AS c; PRAGMA c.cache_size=-16384") &&
       run(db,
           "BEGIN IMMEDIATE; DELETE FROM c.cargas WHERE \"UNIDAD$key\" = 'A';"
           " DELETE FROM unidades WHERE \"CODIGO$key\" = 'A' AND \"CODIGO$key\" <> ''; COMMIT;");
  double t = std::chrono::duration<double>(Clock::now() - t0).count();
  ok = ok && count(db, "SELECT count(*) FROM unidades") == 1 &&
       count(db, "SELECT count(*) FROM c.cargas") == kOther;
  sqlite3_close(db);
  return ok ? t : -1;
}

void BM_DictionaryVehicleDelete3x10k(benchmark::State& state) {
  benchutil::Pairs runs;
  for (auto _ : state) {
    fs::path ourDir = makeFolder(), plainDir = makeFolder();
    rt::setWorkingFolder(ourDir.string());
    dict::DictionaryInit();
    bool ok = fill();
    dict::DictionaryKill();
    for (const auto& e : fs::directory_iterator(ourDir))
      fs::copy_file(e.path(), plainDir / e.path().filename());
    double p = ok ? plain(plainDir) : -1;
    dict::DictionaryInit();
    double o = ok ? ours() : -1;
    long long left = -1;
    if (o >= 0) {
      cl::FileManager& fot = cl::access(dict::fotos);
      if (fot.Open() == cl::LevelBenign && fot.ensureOpen() == cl::LevelBenign)
        left = fot.handle()->count();
      fot.Close();
    }
    dict::DictionaryKill();
    rt::setWorkingFolder("");
    std::error_code ec;
    fs::remove_all(ourDir, ec);
    fs::remove_all(plainDir, ec);
    if (!ok || p < 0 || o < 0 || left != kOther) {
      state.SkipWithError("fill or delete failed");
      return;
    }
    state.SetIterationTime(o);
    runs.add(o, p);
  }
  benchutil::Figure f = benchutil::timeFigure(runs, "ms", 3);
  state.counters["ours_ms"] = f.ours;
  state.counters["plain_ms"] = f.plain;
  state.counters["ratio"] = f.ratio;
  state.counters["limit"] = 3;
  benchutil::summary().set("vehicle delete with 3 x 10,000 children", f);
}
BENCHMARK(BM_DictionaryVehicleDelete3x10k)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

}  // namespace
