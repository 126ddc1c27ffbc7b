#pragma once
// What the benchmarks share: the application object for their windows, the
// running thread's CPU clock, the codes of their generated records, and the
// summary of their figures: each the median of its runs, ours beside plain
// SQLite's, printed once all benchmarks have run.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace benchutil {

// The one QApplication, on the offscreen platform unless one is chosen;
// the offscreen platform's complaints about raising windows are dropped.
inline QApplication& app() {
  static int argc = 1;
  static char name[] = "vz_bench";
  static char* argv[] = {name, nullptr};
  if (!std::getenv("QT_QPA_PLATFORM")) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  static QApplication* a = [] {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& text) {
      if (text.startsWith("This plugin does not support")) return;
      std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
    });
    return new QApplication(argc, argv);
  }();
  std::setlocale(LC_NUMERIC, "C");
  return *a;
}

// The running thread's CPU time, in seconds.
inline double cpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

// A plain SQLite statement prepared on its first use, as ours are: false
// when it cannot be.
inline bool preparedOnce(sqlite3* db, sqlite3_stmt*& st, const char* sql) {
  return st || sqlite3_prepare_v2(db, sql, -1, &st, nullptr) == SQLITE_OK;
}

// Every column of every row of `st`, read as text; `st` reset after.
inline void readAll(sqlite3_stmt* st) {
  std::size_t bytes = 0;
  while (sqlite3_step(st) == SQLITE_ROW)
    for (int i = 0; i < sqlite3_column_count(st); ++i) {
      if (const unsigned char* t = sqlite3_column_text(st, i)) bytes += t[0];
      bytes += static_cast<std::size_t>(sqlite3_column_bytes(st, i));
    }
  benchmark::DoNotOptimize(bytes);
  sqlite3_reset(st);
}

// What a vehicle-over-month window shows, in plain SQLite: the first
// `upper` vehicles of the attached "u.unidades", then the first `lower`
// rows of `lowerSql` (bound: vehicle, first day, last day, limit). Each
// statement is prepared on first use; false when one cannot be.
inline bool vehicleAndMonth(sqlite3* db, sqlite3_stmt*& upperSt, sqlite3_stmt*& lowerSt,
                            const char* lowerSql, const std::string& vehicle, std::size_t upper,
                            std::size_t lower, sqlite3_int64 firstDay, sqlite3_int64 lastDay) {
  if (!preparedOnce(db, upperSt,
                    "SELECT * FROM u.unidades WHERE \"CODIGO$key\" <> ''"
                    " ORDER BY \"CODIGO$key\" LIMIT ?1"))
    return false;
  if (!preparedOnce(db, lowerSt, lowerSql)) return false;
  sqlite3_bind_int64(upperSt, 1, static_cast<sqlite3_int64>(upper));
  readAll(upperSt);
  sqlite3_bind_text(lowerSt, 1, vehicle.c_str(), -1, SQLITE_TRANSIENT);
  sqlite3_bind_int64(lowerSt, 2, firstDay);
  sqlite3_bind_int64(lowerSt, 3, lastDay);
  sqlite3_bind_int64(lowerSt, 4, static_cast<sqlite3_int64>(lower));
  readAll(lowerSt);
  return true;
}

// prefix followed by n in three digits at least ("U001").
inline std::string code(const char* prefix, int n) {
  char b[16];
  std::snprintf(b, sizeof b, "%s%03d", prefix, n);
  return b;
}

// A new, empty folder under the temporary folder named after `prefix`; ""
// when it cannot be made.
inline std::string newFolder(const std::string& prefix) {
  std::string path = (std::filesystem::temp_directory_path() / (prefix + "_XXXXXX")).string();
  return mkdtemp(path.data()) ? path : std::string();
}

// The statements that make the tables and indexes of a file, for plain
// SQLite to write a file of the same schema.
inline std::string schemaOf(const std::string& path) {
  std::string sql;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT sql FROM sqlite_master WHERE sql IS NOT NULL ORDER BY rowid", -1,
                       &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
      sql += std::string(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))) + ";";
    sqlite3_finalize(st);
  }
  sqlite3_close_v2(db);
  return sql;
}

// The median of the samples; 0 when there is none.
inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  const std::size_t mid = v.size() / 2;
  std::nth_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid), v.end());
  const double upper = v[mid];
  if (v.size() % 2) return upper;
  return (*std::max_element(v.begin(), v.begin() + static_cast<std::ptrdiff_t>(mid)) + upper) / 2;
}

// Our time and plain SQLite's for the same work, measured back to back in
// each run.
struct Pairs {
  std::vector<double> ours, plain;
  void add(double o, double p) {
    ours.push_back(o);
    plain.push_back(p);
  }
  std::size_t runs() const { return ours.size(); }
  double oursMedian() const { return median(ours); }
  double plainMedian() const { return median(plain); }
  // The median of the runs' ours / plain.
  double ratio() const {
    std::vector<double> r;
    for (std::size_t i = 0; i < ours.size() && i < plain.size(); ++i)
      if (plain[i] > 0) r.push_back(ours[i] / plain[i]);
    return median(r);
  }
};

// One line of the summary. `limit` bounds the ratio from above, or with
// `floor` our figure from below, or with `ceiling` our figure from above;
// 0: no limit. `most` bounds our figure from above besides (in its unit;
// 0: no bound).
struct Figure {
  double ours = 0, plain = 0, ratio = 0;
  const char* unit = "";
  double limit = 0;
  bool floor = false;
  bool ceiling = false;
  double most = 0;
  std::size_t runs = 0;
};

class Summary {
 public:
  // The last call for a name holds (Google Benchmark runs a benchmark a few
  // times to find its iteration count; the last run is the measured one).
  void set(const std::string& name, const Figure& f) {
    if (!figures_.count(name)) order_.push_back(name);
    figures_[name] = f;
  }
  ~Summary() {
    if (order_.empty()) return;
    std::printf("\nMedians over each benchmark's runs (times are the thread's CPU time)\n");
    int width = 52;
    for (const std::string& name : order_) width = std::max(width, static_cast<int>(name.size()));
    std::printf("%-*s %15s %14s %8s %22s %5s\n", width, "figure", "ours", "plain SQLite", "ratio",
                "limit", "runs");
    for (const std::string& name : order_) {
      const Figure& f = figures_[name];
      char limit[64] = "";
      bool ok = true;
      if (f.limit > 0 && f.floor) {
        std::snprintf(limit, sizeof limit, ">= %.0f", f.limit);
        ok = f.ours >= f.limit;
      } else if (f.limit > 0 && f.ceiling) {
        std::snprintf(limit, sizeof limit, "<= %.0f %s", f.limit, f.unit);
        ok = f.ours <= f.limit;
      } else if (f.limit > 0) {
        std::snprintf(limit, sizeof limit, "<= %.2f", f.limit);
        ok = f.ratio <= f.limit;
      }
      if (f.most > 0) {
        const std::size_t at = std::strlen(limit);
        std::snprintf(limit + at, sizeof limit - at, "%s<= %.0f %s", at ? ", " : "", f.most,
                      f.unit);
        ok = ok && f.ours <= f.most;
      }
      char plain[32] = "-", ratio[16] = "-";
      if (f.plain > 0) std::snprintf(plain, sizeof plain, "%.1f %s", f.plain, f.unit);
      if (f.ratio > 0) std::snprintf(ratio, sizeof ratio, "%.2f", f.ratio);
      std::printf("%-*s %11.1f %-3s %14s %8s %22s %5zu%s\n", width, name.c_str(), f.ours, f.unit,
                  plain, ratio, limit, f.runs, ok ? "" : "  OVER THE LIMIT");
    }
    std::fflush(stdout);
  }

 private:
  std::vector<std::string> order_;
  std::map<std::string, Figure> figures_;
};

inline Summary& summary() {
  static Summary s;
  return s;
}

// A figure of times in seconds, shown in `unit` ("us" or "ms"), its ratio
// limited by `limit`.
inline Figure timeFigure(const Pairs& p, const char* unit, double limit) {
  const double scale = std::strcmp(unit, "ms") == 0 ? 1e3 : 1e6;
  Figure f;
  f.ours = p.oursMedian() * scale;
  f.plain = p.plainMedian() * scale;
  f.ratio = p.ratio();
  f.unit = unit;
  f.limit = limit;
  f.runs = p.runs();
  return f;
}

}  // namespace benchutil
