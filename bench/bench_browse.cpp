// The fuel-load list and the fuel queries over the large fleet of fleet.h
// (1,000 vehicles, 50 stations) at 10,000, 100,000 and 1,000,000 loads,
// each action beside SQLite's best plan for the same answer on the same
// files, indexes and page cache: the joins driven from the side an index
// can order or filter, as SQLite's planner takes them with those indexes.
//
// The list's actions: opening it on its first page, a page down, a page up
// from the end, a typed folio located, a find that matches nothing and a
// find of one vehicle among the thousand (over the vehicle's description, a
// joined column, and over the list's own columns), a click on the heading
// of the list's own date and of the vehicle's description (ascending, then
// descending) with a page down after each; the openings of the queries by
// vehicle and by station on one month; and the heap the list holds after
// all of them (SQLite's page cache left out).
//
// Limits: at 1,000,000 loads every action takes under 100 ms, and the
// finds, the heading clicks and the pages after them at most twice SQLite's
// time; a page down keeps its limit of twice at every size, the memory held
// 1 MiB; every figure at
// 1,000,000 over the one at 10,000 grows at most 1.2 times as much as
// SQLite's does (our ratio to SQLite at 1,000,000 over the same at 10,000).
// Times are the thread's CPU time, medians of the runs.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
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
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fleet.h"
#include "fuel/consultacargas.h"
#include "fuel/filtrocargas.h"
#include "runtime/expr.h"
#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "runtime/window.h"
#include "shell/filterwindow.h"
#include "shell/session.h"

namespace {

using dict::CAR;
using dict::COM;
using dict::UNI;
constexpr auto now = benchutil::cpuSeconds;

constexpr int kPage = 20;
constexpr int kSmall = 10000;
constexpr int kLarge = 1000000;

std::string loadsText(int n) {
  return n == 10000 ? "10,000 loads" : n == 100000 ? "100,000 loads" : "1,000,000 loads";
}

// --- The data ---------------------------------------------------------------------

// The fleet of n loads as the working folder, its tables open; false when
// it cannot be made or opened.
bool useFleet(int n) {
  static std::map<int, std::string> folders;
  std::string& dir = folders[n];
  if (dir.empty()) dir = fleet::folder(n);
  if (dir.empty()) return false;
  benchutil::app();
  if (rt::workingFolder() != dir) {
    dict::DictionaryKill();
    rt::setWorkingFolder(dir);
    dict::DictionaryInit();
  }
  for (rt::TableDef* t : {&dict::cargas, &dict::unidades, &dict::companias})
    if (cl::access(*t).Open() != cl::LevelBenign || cl::access(*t).ensureOpen() != cl::LevelBenign)
      return false;
  return true;
}

std::string pathOf(const rt::TableDef& t) { return rt::tableFilePath(t.fileName); }

// --- The fuel-load list, without a screen ------------------------------------------

rt::WindowDecl listDecl() {
  rt::WindowDecl d;
  d.procedure = "BenchList";
  d.controls = {rt::list("?List").immediate(), rt::entry("?CAR:FOLIO", "", "@n_10")};
  return d;
}

// The list as BrowseCargasGasolina declares it.
struct List {
  cl::WindowManager w{listDecl()};
  cl::BrowseManager b{cl::access(dict::cargas)};
  cl::LongScrollStep step;
  cl::IncrementalLocator locator;

  List() {
    b.Init(w, w.control("?List"), &cl::relate(dict::cargas));
    b.pageRows = kPage;
    b.oddBackground = 0xE7F2D5;
    b.AddJoin(cl::access(dict::companias), COM.KeyCodigo, CAR.ESTACION);
    b.AddJoin(cl::access(dict::unidades), UNI.KeyCodigo, CAR.UNIDAD);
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
  long long folio(int row) { return b.valueOf(row, CAR.FOLIO).toInt(); }
  long long lastFolio() { return folio(b.Records()); }
  long long selectedFolio() { return folio(b.selected()); }

  // The find window's search: the expression compiled against the list, the
  // first row it accepts from the top or after the selected row, shown.
  bool find(const std::string& expression, bool fromSelected) {
    rt::ExprResult r = rt::Expression::compile(expression, b.SearchBindings());
    if (!r) return false;
    return b.Search(r.expression(), fromSelected) == cl::LevelBenign;
  }
};

// --- SQLite's best plans on the same files -------------------------------------------

class Plain {
 public:
  Plain() {
    sqlite3_open_v2(pathOf(dict::cargas).c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    // The page cache our connections keep.
    exec("PRAGMA cache_size = -16384");
    exec("ATTACH '" + pathOf(dict::unidades) + "' AS u");
    exec("ATTACH '" + pathOf(dict::companias) + "' AS g");
  }
  ~Plain() {
    for (auto& [k, st] : stmts_) sqlite3_finalize(st);
    sqlite3_close_v2(db_);
  }
  Plain(const Plain&) = delete;
  Plain& operator=(const Plain&) = delete;

  // One page of rows with their vehicle and station, from a folio on, or
  // the page before a folio (backwards).
  int page(long long fromFolio) {
    return rows(stmt(std::string(kSelect) +
                     " WHERE c.FOLIO >= ?1 AND c.FOLIO <> 0 ORDER BY c.FOLIO LIMIT " + pageText()),
                fromFolio);
  }
  int pageBefore(long long beforeFolio) {
    return rows(
        stmt(std::string(kSelect) +
             " WHERE c.FOLIO < ?1 AND c.FOLIO <> 0 ORDER BY c.FOLIO DESC LIMIT " + pageText()),
        beforeFolio);
  }

  // The first load past a folio whose vehicle's description is like the
  // pattern, in folio order: the vehicles filtered first, their loads read
  // through the key of the vehicle; then its page. 0 when none.
  long long findByVehicle(const char* like, long long afterFolio) {
    sqlite3_stmt* st = stmt(
        "SELECT c.FOLIO FROM u.unidades un CROSS JOIN cargas c"
        " ON c.\"UNIDAD$key\" = un.\"CODIGO$key\""
        " WHERE un.\"CODIGO$key\" <> '' AND un.DESCRIPCION LIKE ?1 AND c.FOLIO > ?2"
        " ORDER BY c.FOLIO LIMIT 1");
    sqlite3_bind_text(st, 1, like, -1, SQLITE_STATIC);
    return found(st, afterFolio);
  }

  // The same over a column of the loads' (its key text, which an index
  // holds): the faster of reading the loads in folio order and testing each
  // and of testing the index's entries first, then their loads' folios.
  long long findOwn(const char* column, const std::string& index, const char* like,
                    long long afterFolio, double& took) {
    const std::string col = std::string("\"") + column + "$key\"";
    double t0 = now();
    sqlite3_stmt* ordered = stmt("SELECT FOLIO FROM cargas WHERE " + col +
                                 " LIKE ?1 AND FOLIO > ?2 AND FOLIO <> 0 ORDER BY FOLIO LIMIT 1");
    sqlite3_bind_text(ordered, 1, like, -1, SQLITE_STATIC);
    const long long a = found(ordered, afterFolio);
    const double first = now() - t0;
    t0 = now();
    sqlite3_stmt* indexed =
        stmt("SELECT FOLIO FROM cargas WHERE rowid IN (SELECT rowid FROM cargas INDEXED BY " +
             index + " WHERE " + col + " LIKE ?1 AND " + col +
             " <> '') AND FOLIO > ?2 AND FOLIO <> 0 ORDER BY FOLIO LIMIT 1");
    sqlite3_bind_text(indexed, 1, like, -1, SQLITE_STATIC);
    const long long b = found(indexed, afterFolio);
    took = std::min(first, now() - t0);
    return a == b ? a : -1;
  }
  // The index of a key over a column of the loads' (its key text).
  std::string indexOf(const char* column) {
    sqlite3_stmt* st = stmt(std::string("SELECT name FROM sqlite_master WHERE type = 'index' AND "
                                        "sql LIKE '%(\"") +
                            column + "$key\")%'");
    std::string name;
    if (sqlite3_step(st) == SQLITE_ROW)
      name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    sqlite3_reset(st);
    return "\"" + name + "\"";
  }

  // A page in the order of the loads' date or of the vehicle's description
  // (folio for ties), from the start or after the row read last. The date
  // is read through its index, each date's loads put in folio order; the
  // description's order through the vehicles' index, each vehicle's loads
  // through theirs.
  int sortedPage(bool joined, bool descending, bool after) {
    const char* dir = descending ? " DESC" : "";
    const std::string key = joined ? "un.\"DESCRIPCION$key\"" : "c.FECHA";
    std::string sql = joined ? kByVehicle : std::string(kSelect) + " WHERE 1";
    if (after)
      sql += " AND " + key + (descending ? " <= ?1" : " >= ?1") + " AND (" + key +
             (descending ? " < ?1" : " > ?1") + " OR c.FOLIO > ?2)";
    sql += " ORDER BY " + key + dir + ", c.FOLIO LIMIT " + pageText();
    sqlite3_stmt* st = stmt(sql);
    if (after) {
      bindKept(st, 1, lastKey_);
      sqlite3_bind_int64(st, 2, lastFolio_);
    }
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      read(st);
      ++n;
      lastFolio_ = sqlite3_column_int64(st, 1);
      lastKey_ = Kept(st, 11);
    }
    sqlite3_reset(st);
    return n;
  }
  long long lastFolio() const { return lastFolio_; }

  sqlite3* db() const { return db_; }

 private:
  // The joins on the key columns of the vehicle's and the station's code
  // (their keys are optional: their indexes leave out blank codes).
  static constexpr const char* kSelect =
      "SELECT c.rowid, c.FOLIO, c.FECHA, c.UNIDAD, un.DESCRIPCION, c.ESTACION, gs.NOMBRE,"
      " c.COMBUSTIBLE, c.CANTIDAD, c.PRECIO_UNITARIO, c.IMPORTE, c.FECHA FROM cargas c"
      " LEFT JOIN u.unidades un ON un.\"CODIGO$key\" = c.\"UNIDAD$key\""
      " AND un.\"CODIGO$key\" <> ''"
      " LEFT JOIN g.companias gs ON gs.\"CODIGO$key\" = c.\"ESTACION$key\""
      " AND gs.\"CODIGO$key\" <> ''";
  // Every load has its vehicle: the vehicles first.
  static constexpr const char* kByVehicle =
      "SELECT c.rowid, c.FOLIO, c.FECHA, c.UNIDAD, un.DESCRIPCION, c.ESTACION, gs.NOMBRE,"
      " c.COMBUSTIBLE, c.CANTIDAD, c.PRECIO_UNITARIO, c.IMPORTE, un.\"DESCRIPCION$key\""
      " FROM u.unidades un CROSS JOIN cargas c ON c.\"UNIDAD$key\" = un.\"CODIGO$key\""
      " LEFT JOIN g.companias gs ON gs.\"CODIGO$key\" = c.\"ESTACION$key\""
      " AND gs.\"CODIGO$key\" <> '' WHERE un.\"CODIGO$key\" <> ''";

  // A value of a column kept for binding.
  struct Kept {
    Kept() = default;
    Kept(sqlite3_stmt* st, int col) : type(sqlite3_column_type(st, col)) {
      if (type == SQLITE_TEXT)
        text.assign(reinterpret_cast<const char*>(sqlite3_column_text(st, col)),
                    static_cast<std::size_t>(sqlite3_column_bytes(st, col)));
      else
        i = sqlite3_column_int64(st, col);
    }
    int type = SQLITE_NULL;
    std::string text;
    long long i = 0;
  };
  static void bindKept(sqlite3_stmt* st, int n, const Kept& k) {
    if (k.type == SQLITE_TEXT)
      sqlite3_bind_text(st, n, k.text.c_str(), static_cast<int>(k.text.size()), SQLITE_TRANSIENT);
    else
      sqlite3_bind_int64(st, n, k.i);
  }

  std::string pageText() const { return std::to_string(kPage); }
  int rows(sqlite3_stmt* st, long long folio) {
    sqlite3_bind_int64(st, 1, folio);
    int n = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
      read(st);
      ++n;
    }
    sqlite3_reset(st);
    return n;
  }
  // The folio found and the page from it; 0 when none.
  long long found(sqlite3_stmt* st, long long afterFolio) {
    sqlite3_bind_int64(st, 2, afterFolio);
    long long folio = 0;
    if (sqlite3_step(st) == SQLITE_ROW) folio = sqlite3_column_int64(st, 0);
    sqlite3_reset(st);
    if (folio) page(folio);
    return folio;
  }
  void exec(const std::string& sql) { sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr); }
  sqlite3_stmt* stmt(const std::string& sql) {
    sqlite3_stmt*& st = stmts_[sql];
    if (!st && sqlite3_prepare_v2(db_, sql.c_str(), -1, &st, nullptr) != SQLITE_OK)
      std::fprintf(stderr, "plain SQLite: %s\n", sqlite3_errmsg(db_));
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
  std::map<std::string, sqlite3_stmt*> stmts_;
  std::vector<std::string> row_ = std::vector<std::string>(11);
  Kept lastKey_;
  long long lastFolio_ = 0;
};

// --- Reporting ----------------------------------------------------------------------

std::map<std::string, std::map<int, double>>& ratios() {
  static std::map<std::string, std::map<int, double>> r;
  return r;
}

// Medians of one action's runs: our time beside SQLite's, the ratio within
// `limit` (0: none; with `large`, at 1,000,000 loads only); at 1,000,000
// loads our time within 100 ms, and the growth from 10,000 beside SQLite's
// within 1.2.
void report(const std::string& name, int n, const benchutil::Pairs& runs, double limit,
            bool large = false) {
  benchutil::Figure f = benchutil::timeFigure(runs, "us", large && n != kLarge ? 0 : limit);
  if (n == kLarge) f.most = 100000;
  benchutil::summary().set("browse " + name + ", " + loadsText(n), f);
  ratios()[name][n] = f.ratio;
  if (n == kLarge && ratios()[name].count(kSmall)) {
    const double small = ratios()[name][kSmall];
    benchutil::Figure g;
    g.ours = small > 0 ? f.ratio / small : 0;
    g.ratio = g.ours;
    g.unit = "x";
    g.limit = 1.2;
    g.runs = runs.runs();
    benchutil::summary().set("browse " + name + ", 1,000,000 over 10,000 loads, beside SQLite", g);
  }
}

#define BROWSE_SIZES ->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond)

// --- The list's actions ----------------------------------------------------------------

// Opening the list: the browse built over its view and its first page read.
void BM_BrowseOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!useFleet(n)) return state.SkipWithError("data");
  Plain plain;
  benchutil::Pairs runs;
  for (auto _ : state) {
    double t0 = now();
    {
      List l;
      l.b.Reset(true);
      if (l.b.Records() != kPage) return state.SkipWithError("short page");
    }
    const double ours = now() - t0;
    t0 = now();
    if (plain.page(1) != kPage) return state.SkipWithError("plain");
    runs.add(ours, now() - t0);
  }
  report("open", n, runs, 0);
}
BENCHMARK(BM_BrowseOpen) BROWSE_SIZES;

// Paging down from wherever the list is (back to the top at the end).
void BM_BrowsePageDown(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!useFleet(n)) return state.SkipWithError("data");
  Plain plain;
  List l;
  l.b.Reset(true);
  benchutil::Pairs runs;
  for (auto _ : state) {
    if (l.lastFolio() + kPage > n) l.b.ScrollEnd(false);
    const long long from = l.lastFolio() + 1;
    double t0 = now();
    l.b.ScrollPage(1);
    const double ours = now() - t0;
    t0 = now();
    if (plain.page(from) != kPage) return state.SkipWithError("plain");
    runs.add(ours, now() - t0);
    if (l.folio(1) != from) return state.SkipWithError("paged elsewhere");
  }
  report("page down", n, runs, 2);
}
BENCHMARK(BM_BrowsePageDown) BROWSE_SIZES;

// Paging up from the end (back to the end near the top).
void BM_BrowsePageUpAtTheEnd(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!useFleet(n)) return state.SkipWithError("data");
  Plain plain;
  List l;
  l.b.Reset(true);
  l.b.ScrollEnd(true);
  benchutil::Pairs runs;
  for (auto _ : state) {
    if (l.folio(1) <= kPage) l.b.ScrollEnd(true);
    const long long before = l.folio(1);
    double t0 = now();
    l.b.ScrollPage(-1);
    const double ours = now() - t0;
    t0 = now();
    if (plain.pageBefore(before) != kPage) return state.SkipWithError("plain");
    runs.add(ours, now() - t0);
    if (l.lastFolio() != before - 1) return state.SkipWithError("paged elsewhere");
  }
  report("page up at the end", n, runs, 0);
}
BENCHMARK(BM_BrowsePageUpAtTheEnd) BROWSE_SIZES;

// Locating a typed folio (anywhere in the table).
void BM_BrowseLocate(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!useFleet(n)) return state.SkipWithError("data");
  Plain plain;
  List l;
  l.b.Reset(true);
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> folio(1, n);
  benchutil::Pairs runs;
  for (auto _ : state) {
    const int f = folio(rng);
    const std::string typed = std::to_string(f);
    double t0 = now();
    l.b.Locate(typed);
    const double ours = now() - t0;
    if (l.selectedFolio() != f) return state.SkipWithError("located elsewhere");
    t0 = now();
    benchmark::DoNotOptimize(plain.page(f));
    runs.add(ours, now() - t0);
  }
  report("locate", n, runs, 0);
}
BENCHMARK(BM_BrowseLocate) BROWSE_SIZES;

// A find through the find window's expression (a text typed without
// wildcards is looked for anywhere in the column), from the top, and
// again after the row it found (F3), beside SQLite's best plan for the
// same row.
enum class Find { NothingJoined, NothingOwn, VehicleJoined, VehicleOwn };

void find(benchmark::State& state, Find what) {
  const int n = static_cast<int>(state.range(0));
  if (!useFleet(n)) return state.SkipWithError("data");
  Plain plain;
  List l;
  l.b.Reset(true);
  const char* expression = nullptr;
  const char* like = nullptr;
  const char* name = nullptr;
  switch (what) {
    case Find::NothingJoined:
      expression = "MATCH(UNI:Descripcion,'*ninguna*',17)";
      like = "%ninguna%";
      name = "find matching nothing, vehicle's description";
      break;
    case Find::NothingOwn:
      expression = "MATCH(CAR:Combustible,'*ninguna*',17)";
      like = "%NINGUNA%";
      name = "find matching nothing, load's fuel";
      break;
    case Find::VehicleJoined:
      expression = "MATCH(UNI:Descripcion,'*número 500*',17)";
      like = "%número 500%";
      name = "find of one vehicle in 1,000, vehicle's description";
      break;
    case Find::VehicleOwn:
      expression = "MATCH(CAR:Unidad,'*u0500*',17)";
      like = "%U0500%";
      name = "find of one vehicle in 1,000, load's vehicle";
      break;
  }
  const bool nothing = what == Find::NothingJoined || what == Find::NothingOwn;
  const bool own = what == Find::NothingOwn || what == Find::VehicleOwn;
  const std::string index = plain.indexOf(what == Find::NothingOwn ? "COMBUSTIBLE" : "UNIDAD");
  benchutil::Pairs top, next;
  for (auto _ : state) {
    l.b.ScrollEnd(false);
    // From the top...
    double t0 = now();
    const bool hit = l.find(expression, false);
    double ours = now() - t0;
    if (hit == nothing) return state.SkipWithError(hit ? "matched" : "not found");
    const long long got = hit ? l.selectedFolio() : 0;
    double took = 0;
    t0 = now();
    const long long want = own ? plain.findOwn(what == Find::NothingOwn ? "COMBUSTIBLE" : "UNIDAD",
                                               index, like, 0, took)
                               : plain.findByVehicle(like, 0);
    if (!own) took = now() - t0;
    if (got != want) return state.SkipWithError("another row than SQLite's");
    top.add(ours, took);
    if (nothing) continue;
    // ... and after the row found.
    t0 = now();
    if (!l.find(expression, true)) return state.SkipWithError("no next");
    ours = now() - t0;
    const long long second = l.selectedFolio();
    t0 = now();
    const long long want2 =
        own ? plain.findOwn("UNIDAD", index, like, got, took) : plain.findByVehicle(like, got);
    if (!own) took = now() - t0;
    if (second != want2) return state.SkipWithError("another next row than SQLite's");
    next.add(ours, took);
  }
  report(std::string(name) + ", from the top", n, top, 2, true);
  if (!nothing) report(std::string(name) + ", the next one", n, next, 2, true);
}

// SQLite's plans over a load's column take up to 0.1 s a run at the largest
// size: the finds run longer, for medians of enough runs.
void BM_BrowseFindNothingJoined(benchmark::State& state) { find(state, Find::NothingJoined); }
BENCHMARK(BM_BrowseFindNothingJoined) BROWSE_SIZES->MinTime(3);
void BM_BrowseFindNothingOwn(benchmark::State& state) { find(state, Find::NothingOwn); }
BENCHMARK(BM_BrowseFindNothingOwn) BROWSE_SIZES->MinTime(3);
void BM_BrowseFindVehicleJoined(benchmark::State& state) { find(state, Find::VehicleJoined); }
BENCHMARK(BM_BrowseFindVehicleJoined) BROWSE_SIZES->MinTime(3);
void BM_BrowseFindVehicleOwn(benchmark::State& state) { find(state, Find::VehicleOwn); }
BENCHMARK(BM_BrowseFindVehicleOwn) BROWSE_SIZES->MinTime(3);

// A click on a heading, ascending then descending, the first page shown;
// then a page down in that order.
void headerSort(benchmark::State& state, bool joined) {
  const int n = static_cast<int>(state.range(0));
  if (!useFleet(n)) return state.SkipWithError("data");
  Plain plain;
  List l;
  l.b.Reset(true);
  const char* field = joined ? "UNI:DESCRIPCION" : "CAR:FECHA";
  benchutil::Pairs clicks[2], pages[2];
  for (auto _ : state) {
    for (int descending = 0; descending < 2; ++descending) {
      double t0 = now();
      l.b.ApplyHeaderSort(std::string(descending ? "-" : "") + field);
      const double click = now() - t0;
      if (l.b.Records() != kPage) return state.SkipWithError("short page");
      t0 = now();
      if (plain.sortedPage(joined, descending, false) != kPage) return state.SkipWithError("plain");
      const double plainClick = now() - t0;
      if (l.lastFolio() != plain.lastFolio()) return state.SkipWithError("first pages differ");
      t0 = now();
      l.b.ScrollPage(1);
      const double page = now() - t0;
      t0 = now();
      if (plain.sortedPage(joined, descending, true) != kPage)
        return state.SkipWithError("plain page");
      const double plainPage = now() - t0;
      if (l.lastFolio() != plain.lastFolio()) return state.SkipWithError("pages differ");
      clicks[descending].add(click, plainClick);
      pages[descending].add(page, plainPage);
    }
  }
  const std::string what = joined ? "click on the vehicle's description" : "click on the date";
  for (int d = 0; d < 2; ++d) {
    const std::string way = d ? ", descending" : ", ascending";
    report(what + way, n, clicks[d], 2, true);
    report(what + way + ", page down", n, pages[d], 2, true);
  }
}

void BM_BrowseHeaderSortOwn(benchmark::State& state) { headerSort(state, false); }
BENCHMARK(BM_BrowseHeaderSortOwn) BROWSE_SIZES;
void BM_BrowseHeaderSortJoined(benchmark::State& state) { headerSort(state, true); }
BENCHMARK(BM_BrowseHeaderSortJoined) BROWSE_SIZES;

// The heap the list holds (not SQLite's page cache) once it has done all of
// the above, at each size.
void BM_BrowseMemory(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!useFleet(n)) return state.SkipWithError("data");
  double held = 0;
  for (auto _ : state) {
    auto heap = [] {
      return static_cast<double>(mallinfo2().uordblks) - static_cast<double>(sqlite3_memory_used());
    };
    const double before = heap();
    List l;
    l.b.Reset(true);
    l.b.ScrollPage(1);
    l.b.ScrollEnd(true);
    l.b.ScrollPage(-1);
    l.b.Locate(std::to_string(n / 2));
    l.find("MATCH(UNI:Descripcion,'*ninguna*',17)", false);
    l.find("MATCH(CAR:Combustible,'*ninguna*',17)", false);
    l.find("MATCH(UNI:Descripcion,'*número 500*',17)", false);
    l.find("MATCH(CAR:Unidad,'*u0500*',17)", true);
    for (const char* h : {"CAR:FECHA", "-CAR:FECHA", "UNI:DESCRIPCION", "-UNI:DESCRIPCION"}) {
      l.b.ApplyHeaderSort(h);
      l.b.ScrollPage(1);
    }
    held = std::max(held, heap() - before);
  }
  benchutil::Figure f;
  f.ours = held / 1024;
  f.unit = "KiB";
  f.most = 1024;
  f.runs = static_cast<std::size_t>(state.iterations());
  benchutil::summary().set("browse memory held, " + loadsText(n), f);
}
BENCHMARK(BM_BrowseMemory)->Arg(10000)->Arg(100000)->Arg(1000000)->Iterations(3);

// --- The queries by vehicle and by station -------------------------------------------------

// The month's detail filter of the filter window.
std::string monthFilter(const char* order) {
  fuel::FiltroCargasCriteria c;
  c.fechas = shell::kRango;
  c.fechaInicial = fleet::monthStart();
  c.fechaFinal = fleet::monthEnd();
  c.orden = order;
  return fuel::detailFilter(c);
}

// Opening the query: the window up with the first vehicle's (station's)
// loads of the month in the lower list and their totals shown; beside
// SQLite reading the rows the window shows and their sums.
void queryOpening(benchmark::State& state, bool byStation) {
  const int n = static_cast<int>(state.range(0));
  if (!useFleet(n)) return state.SkipWithError("data");
  // The window opens its files (kept idle between its openings), as from
  // the menu.
  dict::DictionaryKill();
  dict::DictionaryInit();
  shell::ResetSession();
  std::string message;
  rt::setMessageResponder([&](const rt::MessageRequest& r) {
    message = r.text;
    return rt::ButtonOk;
  });
  const std::string detail = monthFilter(byStation ? "Estación" : "Unidad");
  const std::string first = byStation ? fleet::station(1) : fleet::vehicle(1);
  Plain plain;
  sqlite3_stmt *upperSt = nullptr, *lowerSt = nullptr, *sumSt = nullptr;
  const std::string column = byStation ? "\"ESTACION$key\"" : "\"UNIDAD$key\"";
  const std::string upperSql =
      byStation ? "SELECT * FROM g.companias WHERE \"CODIGO$key\" <> '' AND TIPO = 'GASOLINERA'"
                  " ORDER BY \"CODIGO$key\" LIMIT ?1"
                : "SELECT * FROM u.unidades WHERE \"CODIGO$key\" <> '' ORDER BY \"CODIGO$key\""
                  " LIMIT ?1";
  const std::string lowerSql = "SELECT * FROM cargas WHERE " + column +
                               " = ?1 AND FECHA >= ?2 AND FECHA <= ?3 ORDER BY FECHA LIMIT ?4";
  const std::string sumSql = "SELECT sum(CANTIDAD), sum(IMPORTE) FROM cargas WHERE " + column +
                             " = ?1 AND FECHA >= ?2 AND FECHA <= ?3";
  benchutil::Pairs runs;
  for (auto _ : state) {
    std::string upper;
    std::size_t uppers = 0, lower = 0;
    double shown = 0;
    rt::TestDriver d;
    d.setDefaultTimeout(600000);
    d.wait(byStation ? "consultaCargasEstacion" : "consultaCargasUnidad")
        .check([&](rt::Window& w) {
          shown = now();
          const auto& u = w.listRows(w.control("?Upper"));
          if (!u.empty() && !u.front().empty()) upper = u.front().front().text;
          uppers = u.size();
          lower = w.listRows(w.control("?Lower")).size();
        })
        .press("?Close");
    const double t0 = now();
    const bool ok = d.run([&] {
      byStation ? fuel::consultaCargasEstacion(detail, "") : fuel::consultaCargasUnidad(detail, "");
    });
    if (!ok) return state.SkipWithError(d.error().c_str());
    if (!message.empty()) return state.SkipWithError(message.c_str());
    const double ours = shown - t0;
    const double t1 = now();
    if (!benchutil::preparedOnce(plain.db(), upperSt, upperSql.c_str()) ||
        !benchutil::preparedOnce(plain.db(), lowerSt, lowerSql.c_str()) ||
        !benchutil::preparedOnce(plain.db(), sumSt, sumSql.c_str()))
      return state.SkipWithError("plain SQLite");
    sqlite3_bind_int64(upperSt, 1, static_cast<sqlite3_int64>(uppers));
    benchutil::readAll(upperSt);
    for (sqlite3_stmt* st : {lowerSt, sumSt}) {
      sqlite3_bind_text(st, 1, first.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_int64(st, 2, fleet::monthStart());
      sqlite3_bind_int64(st, 3, fleet::monthEnd());
    }
    sqlite3_bind_int64(lowerSt, 4, static_cast<sqlite3_int64>(lower));
    benchutil::readAll(lowerSt);
    benchutil::readAll(sumSt);
    runs.add(ours, now() - t1);
    if (upper != first) return state.SkipWithError(("first row " + upper).c_str());
    if (lower == 0) return state.SkipWithError("no loads in the month");
  }
  for (sqlite3_stmt* st : {upperSt, lowerSt, sumSt}) sqlite3_finalize(st);
  rt::setMessageResponder(nullptr);
  benchutil::Figure f = benchutil::timeFigure(runs, "us", 0);
  f.most = 100000;
  const std::string name = byStation ? "query by station, opening" : "query by vehicle, opening";
  benchutil::summary().set("browse " + name + ", " + loadsText(n), f);
  ratios()[name][n] = f.ratio;
  if (n == kLarge && ratios()[name].count(kSmall)) {
    benchutil::Figure g;
    g.ours = ratios()[name][kSmall] > 0 ? f.ratio / ratios()[name][kSmall] : 0;
    g.ratio = g.ours;
    g.unit = "x";
    g.limit = 1.2;
    g.runs = runs.runs();
    benchutil::summary().set("browse " + name + ", 1,000,000 over 10,000 loads, beside SQLite", g);
  }
}

void BM_BrowseQueryByVehicleOpen(benchmark::State& state) { queryOpening(state, false); }
BENCHMARK(BM_BrowseQueryByVehicleOpen)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);
void BM_BrowseQueryByStationOpen(benchmark::State& state) { queryOpening(state, true); }
BENCHMARK(BM_BrowseQueryByStationOpen)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMillisecond);

}  // namespace
