// The table-file driver against plain SQLite doing the same work in the
// same run: plain SQLite reads our file, and writes a file of our schema
// (its key columns and indexes), with the page cache our connections keep.
// Each benchmark reports the medians of our time, the plain time and their
// ratio (ours / plain).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "benchutil.h"
#include "classlib/errors.h"
#include "runtime/field.h"
#include "runtime/table.h"
#include "runtime/tablefile.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Both writers add exactly this many rows, the scan checks its counts against it, and the fetch
// draws its folios from 1 to this number, so the three uses have to change together.
constexpr int kRows = 100000;
constexpr int kFetches = 10000;

// A fuel load.
struct Load : rt::Record {
  Load() : Record("CAR") {}
  rt::LongField FOLIO{this, "FOLIO"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DateField FECHA{this, "FECHA"};
  rt::TimeField HORA{this, "HORA"};
  rt::LongField KILOMETRAJE{this, "KILOMETRAJE"};
  rt::DecimalField LITROS{this, "LITROS", 9, 2};
  rt::DecimalField PRECIO{this, "PRECIO", 9, 2};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::LongField CHOFER{this, "CHOFER"};
  rt::StringField TICKET{this, "TICKET", 20};
  rt::Key KeyFolio{this, "KeyFolio", FOLIO,
                   rt::Key::Primary | rt::Key::Opt | rt::Key::NoCase | rt::Key::AutoNumber};
  rt::Key KeyUnidad{this, "KeyUnidad", UNIDAD, rt::Key::Dup | rt::Key::NoCase};
  rt::Key KeyFecha{this, "KeyFecha", FECHA, rt::Key::Dup | rt::Key::NoCase};
};

// What the plain program keeps of a row.
struct PlainRow {
  // Decimals stay as the integer units SQLite stores, with two implied places: a litros of 5025 is
  // 50.25.
  long long folio, fecha, hora, km, litros, precio, importe, chofer;
  std::string unidad, ticket;
};

struct Values {
  int folio;
  std::string unidad;
  int fecha;
};

// prefix followed by n.
std::string code(const char* prefix, int n) {
  std::string s(prefix);
  s += std::to_string(n);
  return s;
}

// Both sides call this for the same i, so they write the same rows. For i = 1 it gives folio 1,
// unit U119 (7919 % 300) and date 77832. 7919 shares no factor with 300, so any 300 consecutive
// rows use each unit code once, scattered rather than in key order. At 100,000 the product is
// 791,900,000, which still fits an int.
Values valuesOf(int i) { return {i, code("U", (i * 7919) % 300), 77801 + (i * 31) % 1500}; }

// A temporary working folder for the lifetime of the object. Folders may nest, as when ourSchema()
// runs inside a benchmark that has its own, because each one puts back the folder it found.
class Folder {
 public:
  Folder() {
    std::string t = (fs::temp_directory_path() / "vz_bench_XXXXXX").string();
    // mkdtemp replaces the X's in place, so it needs a writable, null-terminated buffer.
    std::vector<char> b(t.begin(), t.end());
    b.push_back('\0');
    if (mkdtemp(b.data())) dir_ = b.data();
    rt::setWorkingFolder(dir_.string());
  }
  ~Folder() {
    // Idle files are closed before the folder that holds them is deleted.
    rt::closeIdleFiles();
    rt::setWorkingFolder(before_);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  // Initialized before the constructor body changes the working folder, so it holds the previous
  // one.
  std::string before_ = rt::workingFolder();
  fs::path dir_;
};

// --- Plain SQLite ---------------------------------------------------------

// The schema our driver gives the table: read from an empty file of ours.
std::string ourSchema();

sqlite3* plainOpen(const std::string& path,
                   int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE) {
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, flags, nullptr);
  // A negative cache_size counts KiB, so this is 16 MiB whatever the page size.
  sqlite3_exec(db, "PRAGMA journal_mode=DELETE; PRAGMA cache_size=-16384", nullptr, nullptr,
               nullptr);
  return db;
}

// The loads, each unit code also in its key column (upper-cased).
double plainInsert(sqlite3* db) {
  // Runs before the clock starts, so neither creating the tables nor the first call's building of
  // the schema counts in the time.
  sqlite3_exec(db, ourSchema().c_str(), nullptr, nullptr, nullptr);
  auto t0 = Clock::now();
  sqlite3_exec(db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db,
                     "INSERT INTO cargas(FOLIO, UNIDAD, FECHA, HORA, KILOMETRAJE, LITROS, PRECIO,"
                     " IMPORTE, CHOFER, TICKET, \"UNIDAD$key\") VALUES(?1,?2,?3,?4,?5,?6,?7,?8,?9,"
                     "?10,?11)",
                     -1, &st, nullptr);
  for (int i = 1; i <= kRows; ++i) {
    Values v = valuesOf(i);
    std::string ticket = code("T-", i);
    std::string key = v.unidad;
    // toupper takes an unsigned char value; a negative char passed directly would be undefined
    // behaviour.
    for (char& c : key) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    sqlite3_bind_int64(st, 1, v.folio);
    // SQLITE_TRANSIENT makes SQLite copy the text. The strings die at the end of each pass, while
    // bindings outlive sqlite3_reset.
    sqlite3_bind_text(st, 2, v.unidad.data(), static_cast<int>(v.unidad.size()), SQLITE_TRANSIENT);
    sqlite3_bind_int64(st, 3, v.fecha);
    sqlite3_bind_int64(st, 4, 360001);
    sqlite3_bind_int64(st, 5, 1000 + i);
    // The units of 50.25; oursInsert stores the same amounts through Decimal::fromUnits.
    sqlite3_bind_int64(st, 6, 5025);
    sqlite3_bind_int64(st, 7, 2199);
    sqlite3_bind_int64(st, 8, 110500);
    sqlite3_bind_int64(st, 9, i % 40);
    sqlite3_bind_text(st, 10, ticket.data(), static_cast<int>(ticket.size()), SQLITE_TRANSIENT);
    sqlite3_bind_text(st, 11, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// Reads columns by position, so it depends on the column order in kPlainColumns. The text is
// copied because SQLite's pointers last only until the statement is stepped, reset or finalized.
void plainRead(sqlite3_stmt* st, PlainRow& r) {
  r.folio = sqlite3_column_int64(st, 0);
  r.unidad.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 1)),
                  static_cast<std::size_t>(sqlite3_column_bytes(st, 1)));
  r.fecha = sqlite3_column_int64(st, 2);
  r.hora = sqlite3_column_int64(st, 3);
  r.km = sqlite3_column_int64(st, 4);
  r.litros = sqlite3_column_int64(st, 5);
  r.precio = sqlite3_column_int64(st, 6);
  r.importe = sqlite3_column_int64(st, 7);
  r.chofer = sqlite3_column_int64(st, 8);
  r.ticket.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, 9)),
                  static_cast<std::size_t>(sqlite3_column_bytes(st, 9)));
}

const char* kPlainColumns =
    "SELECT FOLIO, UNIDAD, FECHA, HORA, KILOMETRAJE, LITROS, PRECIO, IMPORTE, CHOFER, TICKET"
    " FROM cargas";

double plainScan(sqlite3* db, long long& rows) {
  auto t0 = Clock::now();
  sqlite3_stmt* st = nullptr;
  // About 333 rows share each unit code, and rowid settles their order. SQLite's index entries end
  // in the rowid, so an index on the key column can give this order without a sort.
  sqlite3_prepare_v2(db, (std::string(kPlainColumns) + " ORDER BY \"UNIDAD$key\", rowid").c_str(),
                     -1, &st, nullptr);
  PlainRow r;
  rows = 0;
  while (sqlite3_step(st) == SQLITE_ROW) {
    plainRead(st, r);
    benchmark::DoNotOptimize(r);
    ++rows;
  }
  sqlite3_finalize(st);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double plainFetch(sqlite3* db, const std::vector<int>& folios, long long& found) {
  auto t0 = Clock::now();
  sqlite3_stmt* st = nullptr;
  // SQLite uses a partial index only when the query's WHERE implies the index's own condition. A
  // bound ?1 does not prove that FOLIO is nonzero, so the second term says it outright.
  sqlite3_prepare_v2(db, (std::string(kPlainColumns) + " WHERE FOLIO = ?1 AND FOLIO <> 0").c_str(),
                     -1, &st, nullptr);
  PlainRow r;
  found = 0;
  for (int f : folios) {
    sqlite3_bind_int64(st, 1, f);
    if (sqlite3_step(st) == SQLITE_ROW) {
      plainRead(st, r);
      benchmark::DoNotOptimize(r);
      ++found;
    }
    // The statement is prepared once and must be reset before the next folio can be bound.
    sqlite3_reset(st);
  }
  sqlite3_finalize(st);
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// --- The driver -------------------------------------------------------------

struct Ours {
  // Declared first because def keeps a pointer to it and file is built from def; members are
  // initialized in declaration order. A copied Ours would have a def still pointing at the first
  // object's record.
  Load car;
  rt::TableDef def;
  rt::TableFile file;
  // The file is created in the current working folder, so a Folder has to exist before the table
  // is opened. Filled opens the default name again through plain SQLite.
  explicit Ours(const char* fileName = "mq000010.tps") : def(makeDef(fileName)), file(def) {}
  rt::TableDef makeDef(const char* fileName) {
    rt::TableDef d;
    d.label = "cargas";
    d.fileName = fileName;
    d.record = &car;
    return d;
  }
};

std::string ourSchema() {
  // Built once per process, on the first call, and reused by later iterations.
  static const std::string schema = [] {
    Folder dir;
    {
      Ours o("schema.tps");
      if (!o.file.open()) return std::string();
    }
    // The inner block has already destroyed the table object; this closes the file it left idle
    // before schemaOf reads it.
    rt::closeIdleFiles();
    return benchutil::schemaOf(dir.path("schema.tps"));
  }();
  return schema;
}

// Returns the seconds taken, or -1 when beginning, adding or committing fails; callers test for a
// negative value. The commit is inside the measured time, as it is in plainInsert.
double oursInsert(Ours& o) {
  auto t0 = Clock::now();
  if (!rt::beginTransaction({&o.file}).ok()) return -1;
  for (int i = 1; i <= kRows; ++i) {
    Values v = valuesOf(i);
    o.car.FOLIO = v.folio;
    o.car.UNIDAD = v.unidad;
    o.car.FECHA = v.fecha;
    o.car.HORA = 360001;
    o.car.KILOMETRAJE = 1000 + i;
    o.car.LITROS = rt::Decimal::fromUnits(5025, 2);
    o.car.PRECIO = rt::Decimal::fromUnits(2199, 2);
    o.car.IMPORTE = rt::Decimal::fromUnits(110500, 2);
    o.car.CHOFER = i % 40;
    o.car.TICKET = code("T-", i);
    if (o.file.add() == 0) return -1;
  }
  if (!rt::commitTransaction().ok()) return -1;
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double oursScan(Ours& o, long long& rows) {
  auto t0 = Clock::now();
  // Set again on each pass, since the passes share one Ours and every one must count all the rows
  // from the start.
  o.file.setOrder(o.car.KeyUnidad);
  rows = 0;
  while (o.file.next()) {
    benchmark::DoNotOptimize(o.car.KILOMETRAJE.get());
    ++rows;
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

double oursFetch(Ours& o, const std::vector<int>& folios, long long& found) {
  auto t0 = Clock::now();
  found = 0;
  for (int f : folios) {
    // The key value goes in through the record's own field, and fetch looks it up from there.
    o.car.FOLIO = f;
    if (o.file.fetch(o.car.KeyFolio)) ++found;
  }
  return std::chrono::duration<double>(Clock::now() - t0).count();
}

// The runs hold seconds, while the figures are reported in milliseconds. The limit goes into both
// the counters and the summary, so each result carries its own target.
void report(benchmark::State& state, const char* name, const benchutil::Pairs& runs, double limit) {
  benchutil::Figure f = benchutil::timeFigure(runs, "ms", limit);
  state.counters["ours_ms"] = f.ours;
  state.counters["plain_ms"] = f.plain;
  state.counters["ratio"] = f.ratio;
  state.counters["limit"] = limit;
  benchutil::summary().set(name, f);
}

// Adding 100,000 loads in one transaction (target: within 3x).
void BM_TableFileAdd100k(benchmark::State& state) {
  benchutil::Pairs runs;
  for (auto _ : state) {
    // A new folder for each iteration, so both sides always add to an empty table. It is declared
    // before Ours and therefore outlives it.
    Folder dir;
    sqlite3* db = plainOpen(dir.path("plain.db"));
    double plain = plainInsert(db);
    sqlite3_close_v2(db);
    Ours o;
    if (!o.file.open()) {
      state.SkipWithError("open failed");
      return;
    }
    double ours = oursInsert(o);
    if (ours < 0) {
      state.SkipWithError(cl::fileStatusText(rt::lastFileStatus()).c_str());
      return;
    }
    // Only our time goes to the library, which is why the benchmark uses manual time: the loop
    // body also runs the plain side and the set-up.
    state.SetIterationTime(ours);
    runs.add(ours, plain);
  }
  report(state, "table file: add 100,000 rows", runs, 3);
}
BENCHMARK(BM_TableFileAdd100k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// Our file of 100,000 loads, and plain SQLite's connection to it.
struct Filled {
  // Must come before o: its constructor sets the working folder in which o creates its file, and
  // it is destroyed last.
  Folder dir;
  Ours o;
  sqlite3* db = nullptr;
  bool ok = false;
  Filled() {
    ok = o.file.open() && oursInsert(o) >= 0;
    // Opened only after the rows are committed, so the plain side reads the very file our driver
    // wrote.
    if (ok) db = plainOpen(dir.path("mq000010.tps"), SQLITE_OPEN_READONLY);
  }
  // Runs before the members are destroyed, so the connection is closed before the folder is
  // removed. After a failed set-up db is null, which sqlite3_close_v2 accepts as a no-op.
  ~Filled() { sqlite3_close_v2(db); }
};

// Reading them all in key order (target: within 2x).
void BM_TableFileKeyOrderScan100k(benchmark::State& state) {
  Filled f;
  if (!f.ok) return state.SkipWithError("set-up failed");
  benchutil::Pairs runs;
  for (auto _ : state) {
    long long a = 0, b = 0;
    double plain = plainScan(f.db, a);
    double ours = oursScan(f.o, b);
    if (a != kRows || b != kRows) return state.SkipWithError("row count differs");
    state.SetIterationTime(ours);
    runs.add(ours, plain);
  }
  report(state, "table file: read 100,000 rows in key order", runs, 2);
}
BENCHMARK(BM_TableFileKeyOrderScan100k)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);

// Fetching 10,000 loads by key (target: within 2x).
void BM_TableFileFetch10k(benchmark::State& state) {
  Filled f;
  if (!f.ok) return state.SkipWithError("set-up failed");
  // A fixed seed gives the same folios on every run, and both sides fetch the same list.
  std::mt19937 rng(42);
  std::vector<int> folios(kFetches);
  // The remainder is 0 to 99,999, so adding 1 gives folios that all exist; some may repeat.
  for (int& n : folios) n = static_cast<int>(rng() % kRows) + 1;
  benchutil::Pairs runs;
  for (auto _ : state) {
    long long a = 0, b = 0;
    double plain = plainFetch(f.db, folios, a);
    double ours = oursFetch(f.o, folios, b);
    if (a != b) return state.SkipWithError("results differ");
    state.SetIterationTime(ours);
    runs.add(ours, plain);
  }
  report(state, "table file: fetch 10,000 rows by key", runs, 2);
}
BENCHMARK(BM_TableFileFetch10k)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(11);

}  // namespace
