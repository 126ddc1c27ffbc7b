// The fuel-load list's browse against plain SQLite on the same files, for
// tables of 10,000 and 100,000 loads: opening the list on its first page,
// paging down and locating a typed folio must take a time that does not grow
// with the table more than plain SQLite's (the larger's ratio to plain
// SQLite within 1.2 times the smaller's); a page down
// within twice the same page read by one plain join, written on the key
// columns the indexes hold; a click on a joined column's heading and a page
// down after it within twice plain SQLite ordering the same join; a find
// with MATCH over the joined list must read 1,000,000 rows a second or
// more. Plain SQLite reads the same files with the
// page cache our connections keep. Every figure is the median of the runs;
// times are the thread's CPU time, so that a busy machine does not count
// other programs' work.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "benchutil.h"
#include "classlib/browse.h"
#include "classlib/locator.h"
#include "classlib/registry.h"
#include "classlib/scrollstep.h"
#include "classlib/windowmanager.h"
#include "datasets.h"
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "runtime/expr.h"
#include "runtime/tablefile.h"

namespace {

namespace fs = std::filesystem;

// The running thread's CPU clock.
struct Clock {
  using time_point = double;
  static double now() { return benchutil::cpuSeconds(); }
};
using dict::CAR;
using dict::COM;
using dict::UNI;

constexpr int kPage = 20;
constexpr int kVehicles = 300;
constexpr int kStations = 40;

double seconds(Clock::time_point t0) { return Clock::now() - t0; }

// --- The data ---------------------------------------------------------------------

benchutil::Datasets& data() {
  static benchutil::Datasets d(
      "vz_bench_browse", {&dict::cargas, &dict::unidades, &dict::companias}, [](int n) {
        return benchutil::addRecords(dict::unidades, kVehicles,
                                     [](int i) {
                                       UNI.ID = i;
                                       UNI.CODIGO = "U" + std::to_string(i);
                                       UNI.DESCRIPCION = "Unidad " + std::to_string(i);
                                     }) &&
               benchutil::addRecords(dict::companias, kStations,
                                     [](int i) {
                                       COM.ID = i;
                                       COM.CODIGO = "G" + std::to_string(i);
                                       COM.NOMBRE = "Gasolinera " + std::to_string(i);
                                       COM.TIPO = "GASOLINERA";
                                     }) &&
               benchutil::addRecords(dict::cargas, n, [](int i) {
                 CAR.FOLIO = i;
                 CAR.FECHA = 77801 + i % 3000;
                 CAR.UNIDAD = "U" + std::to_string(1 + (i * 7919) % kVehicles);
                 CAR.ESTACION = "G" + std::to_string(1 + i % kStations);
                 CAR.COMBUSTIBLE = i % 2 ? "MAGNA" : "DIESEL";
                 CAR.CANTIDAD = rt::Decimal::fromUnits(4000 + i % 1000, 2);
                 CAR.PRECIO_UNITARIO = rt::Decimal::fromUnits(2199, 2);
                 CAR.IMPORTE = rt::Decimal::fromUnits((4000 + i % 1000) * 22, 2);
               });
      });
  return d;
}

// --- The fuel-load list, without a screen ------------------------------------------

rt::WindowDecl listDecl() {
  rt::WindowDecl d;
  d.procedure = "BenchList";
  d.controls = {rt::list("?List").immediate(), rt::entry("?CAR:FOLIO", "", "@n_10")};
  return d;
}

struct List {
  cl::WindowManager w{listDecl()};
  cl::BrowseManager b{cl::access(dict::cargas)};
  cl::LongScrollStep step;
  cl::IncrementalLocator locator;

  explicit List(bool joins = true) {
    b.Init(w, w.control("?List"), &cl::relate(dict::cargas));
    b.pageRows = kPage;
    b.oddBackground = 0xE7F2D5;
    if (joins) {
      b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, CAR.ESTACION);
      b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CAR.UNIDAD);
    }
    b.AddSortOrder(&step, &CAR.KeyFolio);
    locator.Init(w.control("?CAR:FOLIO"), CAR.FOLIO);
    b.AddLocator(&locator);
    b.AddField(CAR.FOLIO, {"Folio", 44, "@n_10", 'R', 2});
    b.AddField(CAR.FECHA, {"Fecha", 47, "@d6", 'R', 2});
    b.AddField(CAR.UNIDAD, {"Código", 46, "@s10", 'L', 2});
    b.AddField(UNI.DESCRIPCION, {"Descripción", 125, "@s30", 'L', 2});
    b.AddField(CAR.ESTACION, {"Código", 44, "@s10", 'L', 2});
    b.AddField(COM.NOMBRE, {"Nombre", 245, "@s60", 'L', 2});
    b.AddField(CAR.COMBUSTIBLE, {"Combustible", 83, "@s20", 'L', 0});
    b.AddField(CAR.CANTIDAD, {"Cantidad", 44, "@n10.2", 'R', 2});
    b.AddField(CAR.PRECIO_UNITARIO, {"Precio unitario", 51, "@n10.2", 'R', 2});
    b.AddField(CAR.IMPORTE, {"Importe", 44, "@n-11.2", 'R', 2});
    b.AddField(UNI.CODIGO);
  }
  int lastFolio() { return static_cast<int>(b.valueOf(b.Records(), CAR.FOLIO).toInt()); }
};

// --- Plain SQLite on the same files --------------------------------------------------

class Plain {
 public:
  Plain() {
    sqlite3_open_v2(data().path("mq000007.tps").c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    // The page cache our connections keep.
    exec("PRAGMA cache_size = -16384");
    exec("ATTACH '" + data().path("mq000064.tps") + "' AS u");
    exec("ATTACH '" + data().path("mq000011.tps") + "' AS g");
    page_ = stmt(std::string(kSelect) +
                 " WHERE c.FOLIO >= ?1 AND c.FOLIO <> 0 ORDER BY c.FOLIO LIMIT " +
                 std::to_string(kPage));
  }
  ~Plain() {
    for (auto& [k, st] : stmts_) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
  }

  // One page of rows with their vehicle and station, from a folio on.
  int page(long long fromFolio) {
    sqlite3_bind_int64(page_, 1, fromFolio);
    int rows = 0;
    while (sqlite3_step(page_) == SQLITE_ROW) {
      read(page_);
      ++rows;
    }
    sqlite3_reset(page_);
    return rows;
  }

  // The loads of the vehicles whose description matches, the vehicles
  // filtered first and their loads read through the key of the vehicle
  // (what a competent query over the joined list does).
  long long vehiclesFirst(const char* like) {
    sqlite3_stmt* st = stmt(
        "SELECT c.rowid, c.FOLIO, c.FECHA, c.UNIDAD, un.DESCRIPCION, c.ESTACION, gs.NOMBRE,"
        " c.COMBUSTIBLE, c.CANTIDAD, c.PRECIO_UNITARIO, c.IMPORTE FROM u.unidades un"
        " CROSS JOIN cargas c ON c.\"UNIDAD$key\" = un.\"CODIGO$key\""
        " LEFT JOIN g.companias gs ON gs.\"CODIGO$key\" = c.\"ESTACION$key\""
        " AND gs.\"CODIGO$key\" <> ''"
        " WHERE un.\"CODIGO$key\" <> '' AND un.DESCRIPCION LIKE ?1");
    sqlite3_bind_text(st, 1, like, -1, SQLITE_STATIC);
    long long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++rows;
    sqlite3_reset(st);
    return rows;
  }

  // A page of the join in the vehicle's description's order (folio for
  // ties), from the start or after a row; SQLite sorts the whole join.
  int sortedPage(bool descending, const std::string* afterDescription, long long afterFolio) {
    const char* dir = descending ? " DESC" : "";
    std::string sql = std::string(kSelect);
    if (afterDescription)
      sql += std::string(" WHERE un.DESCRIPCION ") + (descending ? "<" : ">") +
             " ?1 OR (un.DESCRIPCION = ?1 AND c.FOLIO > ?2)";
    sql +=
        std::string(" ORDER BY un.DESCRIPCION") + dir + ", c.FOLIO LIMIT " + std::to_string(kPage);
    sqlite3_stmt* st = stmt(sql);
    if (afterDescription) {
      sqlite3_bind_text(st, 1, afterDescription->c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(st, 2, afterFolio);
    }
    int rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      read(st);
      ++rows;
    }
    if (rows) {
      lastDescription_ = row_[4];
      lastFolio_ = std::stoll(row_[1]);
    }
    sqlite3_reset(st);
    return rows;
  }
  const std::string& lastDescription() const { return lastDescription_; }
  long long lastFolio() const { return lastFolio_; }

  // The whole table, testing the vehicle's description.
  long long scan(const char* like, bool joins) {
    sqlite3_stmt* st = stmt(joins ? std::string(kSelect) + " WHERE un.DESCRIPCION LIKE ?1"
                                  : "SELECT * FROM cargas c WHERE c.COMBUSTIBLE LIKE ?1");
    sqlite3_bind_text(st, 1, like, -1, SQLITE_STATIC);
    long long rows = 0;
    while (sqlite3_step(st) == SQLITE_ROW) ++rows;
    sqlite3_reset(st);
    return rows;
  }

 private:
  // The joins on the key columns of the vehicle's and the station's code
  // (their keys are optional: their indexes leave out blank codes).
  static constexpr const char* kSelect =
      "SELECT c.rowid, c.FOLIO, c.FECHA, c.UNIDAD, un.DESCRIPCION, c.ESTACION, gs.NOMBRE,"
      " c.COMBUSTIBLE, c.CANTIDAD, c.PRECIO_UNITARIO, c.IMPORTE FROM cargas c"
      " LEFT JOIN u.unidades un ON un.\"CODIGO$key\" = c.\"UNIDAD$key\""
      " AND un.\"CODIGO$key\" <> ''"
      " LEFT JOIN g.companias gs ON gs.\"CODIGO$key\" = c.\"ESTACION$key\""
      " AND gs.\"CODIGO$key\" <> ''";

  void exec(const std::string& sql) { sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  sqlite3_stmt* stmt(const std::string& sql) {
    sqlite3_stmt*& st = stmts_[sql];
    if (!st) sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr);
    return st;
  }
  void read(sqlite3_stmt* st) {
    for (int i = 0; i < 11; ++i) {
      if (sqlite3_column_type(st, i) == SQLITE_TEXT)
        row_[static_cast<std::size_t>(i)].assign(
            reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
            static_cast<std::size_t>(sqlite3_column_bytes(st, i)));
      else
        row_[static_cast<std::size_t>(i)] = std::to_string(sqlite3_column_int64(st, i));
    }
    benchmark::DoNotOptimize(row_);
  }

  sqlite3* db_ = nullptr;
  sqlite3_stmt* page_ = nullptr;
  std::map<std::string, sqlite3_stmt*> stmts_;
  std::vector<std::string> row_ = std::vector<std::string>(11);
  std::string lastDescription_;
  long long lastFolio_ = 0;
};

// --- Reporting ----------------------------------------------------------------------

std::string loadsText(int n) { return n == 10000 ? "10,000 loads" : "100,000 loads"; }

struct Sizes {
  std::map<std::string, std::map<int, double>> ratio;  // median ours / plain per size
};

Sizes& sizes() {
  static Sizes s;
  return s;
}

// Medians of one benchmark's runs; for the larger table also how much more
// its time grew than plain SQLite's doing the same (our ratio to plain
// SQLite at 100,000 over the same at 10,000: the limit is 1.2). Plain
// SQLite's time, measured back to back with ours, moves with the machine's
// load as ours does, which our time alone at two moments does not show.
void report(benchmark::State& state, const char* name, const benchutil::Pairs& runs, double limit) {
  const int n = static_cast<int>(state.range(0));
  benchutil::Figure f = benchutil::timeFigure(runs, "us", limit);
  state.counters["ours_us"] = f.ours;
  state.counters["plain_us"] = f.plain;
  state.counters["ratio"] = f.ratio;
  benchutil::summary().set(std::string("browse ") + name + ", " + loadsText(n), f);
  sizes().ratio[name][n] = f.ratio;
  if (n == 100000 && sizes().ratio[name].count(10000)) {
    const double small = sizes().ratio[name][10000];
    benchutil::Figure g;
    g.ours = small > 0 ? f.ratio / small : 0;
    g.unit = "x";
    g.limit = 1.2;
    g.ratio = g.ours;
    g.runs = runs.runs();
    state.counters["x_10k"] = g.ours;
    benchutil::summary().set(
        std::string("browse ") + name + ", 100,000 over 10,000 loads, beside SQLite", g);
  }
}

// --- Benchmarks -----------------------------------------------------------------------

// Opening the list: the browse built over its view and its first page read.
void BM_BrowseOpenFirstPage(benchmark::State& state) {
  if (!data().use(static_cast<int>(state.range(0)))) return state.SkipWithError("data");
  Plain plain;
  benchutil::Pairs runs;
  for (auto _ : state) {
    auto t0 = Clock::now();
    {
      List l;
      l.b.Reset(true);
      if (l.b.Records() != kPage) return state.SkipWithError("short page");
    }
    const double ours = seconds(t0);
    t0 = Clock::now();
    benchmark::DoNotOptimize(plain.page(1));
    runs.add(ours, seconds(t0));
  }
  report(state, "open", runs, 0);
}
BENCHMARK(BM_BrowseOpenFirstPage)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Paging down from wherever the list is (back to the top at the end),
// against the same page read by one plain join (the limit is 2).
void BM_BrowsePageDown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!data().use(n)) return state.SkipWithError("data");
  Plain plain;
  List l;
  l.b.Reset(true);
  benchutil::Pairs runs;
  long long plainFrom = 1;
  for (auto _ : state) {
    if (l.lastFolio() >= n) {
      state.PauseTiming();
      l.b.ScrollEnd(false);
      state.ResumeTiming();
    }
    auto t0 = Clock::now();
    l.b.ScrollPage(1);
    const double ours = seconds(t0);
    t0 = Clock::now();
    plainFrom = plainFrom + kPage > n ? 1 : plainFrom + kPage;
    benchmark::DoNotOptimize(plain.page(plainFrom));
    runs.add(ours, seconds(t0));
  }
  report(state, "page down", runs, 2);
}
BENCHMARK(BM_BrowsePageDown)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Locating a typed folio (anywhere in the table).
void BM_BrowseLocate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!data().use(n)) return state.SkipWithError("data");
  Plain plain;
  List l;
  l.b.Reset(true);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> folio(1, n);
  benchutil::Pairs runs;
  for (auto _ : state) {
    int f = folio(rng);
    std::string typed = std::to_string(f);
    auto t0 = Clock::now();
    l.b.Locate(typed);
    const double ours = seconds(t0);
    if (l.b.valueOf(l.b.selected(), CAR.FOLIO).toInt() != f)
      return state.SkipWithError("located elsewhere");
    t0 = Clock::now();
    benchmark::DoNotOptimize(plain.page(f));
    runs.add(ours, seconds(t0));
  }
  report(state, "locate", runs, 0);
}
BENCHMARK(BM_BrowseLocate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// A click on the heading of a joined column (the vehicle's description),
// ascending and descending in turn, the first page shown; then a page down
// in that order. Beside plain SQLite ordering the same join, from the start
// and after the last row shown (the limit is 2 for both).
void BM_BrowseHeaderSortJoined(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!data().use(n)) return state.SkipWithError("data");
  Plain plain;
  List l;
  l.b.Reset(true);
  benchutil::Pairs clicks, pages;
  bool descending = false;
  for (auto _ : state) {
    descending = !descending;
    auto t0 = Clock::now();
    l.b.ApplyHeaderSort(descending ? "-UNI:DESCRIPCION" : "UNI:DESCRIPCION");
    const double click = seconds(t0);
    if (l.b.Records() != kPage) return state.SkipWithError("short page");
    t0 = Clock::now();
    if (plain.sortedPage(descending, nullptr, 0) != kPage) return state.SkipWithError("plain");
    const double plainClick = seconds(t0);
    t0 = Clock::now();
    l.b.ScrollPage(1);
    const double page = seconds(t0);
    const std::string after = plain.lastDescription();
    const long long afterFolio = plain.lastFolio();
    t0 = Clock::now();
    if (plain.sortedPage(descending, &after, afterFolio) != kPage)
      return state.SkipWithError("plain page");
    const double plainPage = seconds(t0);
    if (l.b.valueOf(kPage, CAR.FOLIO).toInt() != plain.lastFolio())
      return state.SkipWithError("pages differ");
    clicks.add(click, plainClick);
    pages.add(page, plainPage);
  }
  for (auto [what, runs] : {std::pair{"header sort of a joined column, click", &clicks},
                            {"header sort of a joined column, page down", &pages}}) {
    benchutil::Figure f = benchutil::timeFigure(*runs, "us", 2);
    benchutil::summary().set(std::string("browse ") + what + ", " + loadsText(n), f);
  }
}
BENCHMARK(BM_BrowseHeaderSortJoined)->Arg(100000)->Unit(benchmark::kMillisecond);

// A find that matches nothing: every row of the view is read, its row
// filled and the MATCH evaluated (target with the joins: 1,000,000 rows a
// second or more); beside plain SQLite's join testing each row, and (with
// the joins) plain SQLite filtering the vehicles first, then reading their
// loads.
void findWholeTable(benchmark::State& state, bool joins) {
  const int n = static_cast<int>(state.range(0));
  if (!data().use(n)) return state.SkipWithError("data");
  Plain plain;
  List l(joins);
  l.b.Reset(true);
  rt::ExprResult r = rt::Expression::compile(
      joins ? "MATCH(UNI:Descripcion,'*ninguna*',17)" : "MATCH(CAR:Combustible,'*ninguna*',17)",
      l.b.SearchBindings());
  if (!r) return state.SkipWithError(r.error().message.c_str());
  benchutil::Pairs runs, competent;
  for (auto _ : state) {
    auto t0 = Clock::now();
    long long read = 0;
    l.b.SearchFromTop();
    l.b.SearchReads(r.expression());
    while (l.b.SearchNext() == cl::LevelBenign) {
      ++read;
      if (r.expression().test()) return state.SkipWithError("matched");
    }
    l.b.SearchDone();
    const double ours = seconds(t0);
    if (read != n) return state.SkipWithError("rows missing");
    t0 = Clock::now();
    if (plain.scan("%ninguna%", joins) != 0) return state.SkipWithError("plain matched");
    runs.add(ours / static_cast<double>(n), seconds(t0) / static_cast<double>(n));
    if (joins) {
      t0 = Clock::now();
      if (plain.vehiclesFirst("%ninguna%") != 0) return state.SkipWithError("plain matched");
      competent.add(ours / static_cast<double>(n), seconds(t0) / static_cast<double>(n));
    }
  }
  const char* name = joins ? "find, joins" : "find, loads";
  benchutil::Figure f;
  f.ours = runs.oursMedian() > 0 ? 1 / runs.oursMedian() : 0;
  f.plain = runs.plainMedian() > 0 ? 1 / runs.plainMedian() : 0;
  f.ratio = runs.ratio();
  f.unit = "rows/s";
  f.limit = joins ? 1000000 : 0;
  f.floor = true;
  f.runs = runs.runs();
  state.counters["rows_per_s"] = f.ours;
  state.counters["plain_rows_per_s"] = f.plain;
  benchutil::summary().set(std::string("browse ") + name + ", " + loadsText(n), f);
  if (!joins) return;
  // Beside plain SQLite filtering the vehicles first: the loads' rows it
  // passes over per second of its time.
  benchutil::Figure g = f;
  g.plain = competent.plainMedian() > 0 ? 1 / competent.plainMedian() : 0;
  g.ratio = competent.ratio();
  g.limit = 0;
  g.runs = competent.runs();
  state.counters["vehicles_first_rows_per_s"] = g.plain;
  benchutil::summary().set(
      std::string("browse ") + name + ", " + loadsText(n) + ", SQLite filtering vehicles first", g);
}

// Over the list's view with its two joined tables (vehicle, station)...
void BM_BrowseFindWholeTable(benchmark::State& state) { findWholeTable(state, true); }
BENCHMARK(BM_BrowseFindWholeTable)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
// ... and over the loads alone.
void BM_BrowseFindLoadsOnly(benchmark::State& state) { findWholeTable(state, false); }
BENCHMARK(BM_BrowseFindLoadsOnly)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

}  // namespace
