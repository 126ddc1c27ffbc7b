// A drop box over the spare parts (10,000 and 100,000 of them), on a window
// on screen, against plain SQLite reading the same rows of the same file:
// opening the box (every row's code and position read, the stored value's
// row selected and drawn) within 100 ms and twice plain SQLite reading the
// codes and positions in key order; taking a typed code (found, selected,
// its record loaded and the rows around it drawn) within twice plain
// SQLite reading those rows from the code on; for both, the larger table's
// ratio within 1.2 times the smaller's. The memory the box holds for its
// rows at 100,000 parts stays within 8 MiB (the table file is about 15).
// Times are the thread's CPU time, medians of the runs.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "benchutil.h"
#include "classlib/filedrop.h"
#include "classlib/registry.h"
#include "classlib/windowmanager.h"
#include "datasets.h"
#include "dictionary/catalogues.h"
#include "dictionary/dictionary.h"
#include "dictionary/purchasing.h"
#include "runtime/tablefile.h"

namespace {

namespace fs = std::filesystem;
using dict::ENS;
using dict::REF;

// The rows the box reads around a row it draws.
constexpr int kShown = 32;

double now() { return benchutil::cpuSeconds(); }

std::string partCode(int i) {
  char b[16];
  std::snprintf(b, sizeof b, "R%06d", i);
  return b;
}

// --- The data ------------------------------------------------------------------

benchutil::Datasets& data() {
  static benchutil::Datasets d("vz_bench_drop", {&dict::refacciones}, [](int n) {
    return benchutil::addRecords(dict::refacciones, n, [](int i) {
      REF.ID = i;
      REF.CODIGO = partCode(i);
      REF.DESCRIPCION = "Refacción número " + std::to_string(i);
      REF.UNIDAD_DE_MEDIDA = "PIEZA";
    });
  });
  return d;
}

// --- The box, on a window on screen -----------------------------------------------

rt::WindowDecl boxDecl() {
  rt::WindowDecl d;
  d.procedure = "BenchDrop";
  d.controls = {rt::dropCombo("?ENS:REFACCION", "Código:", "@s16", ENS.REFACCION)};
  return d;
}

struct Box {
  cl::WindowManager w{boxDecl()};
  cl::FileDropCombo box;

  Box() {
    benchutil::app();
    box.unmatched = cl::FileDropCombo::Unmatched::Clear;
    box.stripe = cl::kStripe;
    box.Init(w, w.control("?ENS:REFACCION"), ENS.REFACCION, cl::access(dict::refacciones));
    box.AddSortOrder(REF.KeyCodigo);
    box.AddField(REF.CODIGO, "Código", "@s16", 68);
    box.AddField(REF.DESCRIPCION, "Descripción", "@s40", 160);
    box.AddUpdateField(REF.CODIGO, ENS.REFACCION);
    w.window().open();
  }
  int control() { return w.control("?ENS:REFACCION"); }
  // The code the box shows as chosen.
  std::string shown() { return w.window().screenText(control()); }
};

// --- Plain SQLite on the same file ---------------------------------------------------

class Plain {
 public:
  Plain() {
    sqlite3_open_v2(data().path("mq000054.tps").c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db_, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  }
  ~Plain() {
    sqlite3_finalize(codes_);
    sqlite3_finalize(from_);
    sqlite3_close_v2(db_);
  }

  // Every code with its row id, in key order (what the box keeps of each
  // row), and the rows shown from a code on.
  bool open(const std::string& code) {
    if (!benchutil::preparedOnce(db_, codes_,
                                 "SELECT rowid, CODIGO FROM refacciones"
                                 " WHERE \"CODIGO$key\" <> '' ORDER BY \"CODIGO$key\""))
      return false;
    benchutil::readAll(codes_);
    return shownFrom(code);
  }
  // The rows the box shows from a code on.
  bool shownFrom(const std::string& code) {
    if (!benchutil::preparedOnce(db_, from_,
                                 "SELECT rowid, * FROM refacciones WHERE \"CODIGO$key\" >= ?1"
                                 " AND \"CODIGO$key\" <> '' ORDER BY \"CODIGO$key\" LIMIT ?2"))
      return false;
    sqlite3_bind_text(from_, 1, code.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int(from_, 2, kShown);
    benchutil::readAll(from_);
    return true;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* codes_ = nullptr;
  sqlite3_stmt* from_ = nullptr;
};

// --- Reporting --------------------------------------------------------------------------

std::string partsText(int n) { return n == 10000 ? "10,000 parts" : "100,000 parts"; }

std::map<std::string, std::map<int, double>>& ratios() {
  static std::map<std::string, std::map<int, double>> r;
  return r;
}

// The figure, and for the larger table how much more its ratio grew than
// plain SQLite's (limit 1.2).
void report(benchmark::State& state, const char* name, const benchutil::Pairs& runs,
            const char* unit, double limit) {
  const int n = static_cast<int>(state.range(0));
  benchutil::Figure f = benchutil::timeFigure(runs, unit, limit);
  state.counters["ours"] = f.ours;
  state.counters["plain"] = f.plain;
  state.counters["ratio"] = f.ratio;
  benchutil::summary().set(std::string("drop box ") + name + ", " + partsText(n), f);
  ratios()[name][n] = f.ratio;
  if (n == 100000 && ratios()[name].count(10000)) {
    const double small = ratios()[name][10000];
    benchutil::Figure g;
    g.ours = g.ratio = small > 0 ? f.ratio / small : 0;
    g.unit = "x";
    g.limit = 1.2;
    g.runs = runs.runs();
    benchutil::summary().set(
        std::string("drop box ") + name + ", 100,000 over 10,000 parts, beside SQLite", g);
  }
}

// --- Benchmarks -----------------------------------------------------------------------

// Opening: the box filled with a stored code in the middle of the table,
// which it selects and draws.
void BM_DropOpen(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!data().use(n)) return state.SkipWithError("data");
  Plain plain;
  Box b;
  const std::string code = partCode(n / 2);
  benchutil::Pairs runs;
  for (auto _ : state) {
    ENS.REFACCION = code;
    double t0 = now();
    b.box.ResetQueue();
    const double ours = now() - t0;
    if (b.box.Records() != n || b.w.window().selectedRow(b.control()) != n / 2)
      return state.SkipWithError("not selected");
    t0 = now();
    if (!plain.open(code)) return state.SkipWithError("plain");
    runs.add(ours, now() - t0);
  }
  report(state, "open", runs, "ms", 2);
  if (n == 100000) {
    benchutil::Figure c = benchutil::timeFigure(runs, "ms", 100);
    c.ratio = 0;
    c.ceiling = true;
    benchutil::summary().set("drop box open, 100,000 parts, on screen", c);
    // What the box keeps of its rows (the list it drew included).
    {
      Box kept;
      const std::size_t before = mallinfo2().uordblks;
      kept.box.ResetQueue();
      benchutil::Figure m;
      m.ours = static_cast<double>(mallinfo2().uordblks - before) / (1 << 20);
      m.unit = "MiB";
      m.limit = 8;
      m.ceiling = true;
      m.runs = 1;
      benchutil::summary().set("drop box memory held, 100,000 parts", m);
    }
  }
}
BENCHMARK(BM_DropOpen)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// A typed code anywhere in the table: the box finds its row, selects and
// draws it and loads its record, as when the code is typed and the box left.
void BM_DropTypedCode(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  if (!data().use(n)) return state.SkipWithError("data");
  Plain plain;
  Box b;
  ENS.REFACCION.clear();
  b.box.ResetQueue();
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> pick(1, n);
  const rt::Event accepted{rt::EventAccepted, b.control(), 0};
  benchutil::Pairs runs;
  for (auto _ : state) {
    const std::string code = partCode(pick(rng));
    ENS.REFACCION = code;
    double t0 = now();
    b.box.TakeEvent(accepted);
    const double ours = now() - t0;
    if (b.shown() != code || REF.CODIGO.get() != code) return state.SkipWithError("not taken");
    t0 = now();
    if (!plain.shownFrom(code)) return state.SkipWithError("plain");
    runs.add(ours, now() - t0);
  }
  report(state, "typed code", runs, "us", 2);
}
BENCHMARK(BM_DropTypedCode)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
