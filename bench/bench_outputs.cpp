// What produces output, over the large fleet of fleet.h, side by side with
// plain SQLite doing the same work on the same files in the same run:
// - the grouped fuel-load report by vehicle up to its preview, over the
//   whole table of 10,000 loads and over one month of 1,000,000 loads (about
//   8,300), each against plain SQLite reading, joining and sorting the same
//   loads; and the month's time over the whole 10,000's (limit 1.5: an
//   output costs what it prints);
// - the same for the fuel-load worksheet of the filter window's "Excel";
// - the cost summary's build, every date and vehicle, at 1,000,000 records
//   per area, against plain SQLite's sums of the nine areas by vehicle read
//   by a table scan (limit 2); it fails when a sum differs;
// - the whole report of 1,000,000 loads through the program driven by a UI
//   script to its text and PDF files: the program's peak memory (limit 300
//   MiB), its largest resident set read while it runs.
// Times are the thread's CPU time (the program's, for the last one).

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "benchutil.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "dictionary/dictionary.h"
#include "expenses/resumen.h"
#include "fleet.h"
#include "fuel/filtrocargas.h"
#include "fuel/reportecargas.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "runtime/window.h"
#include "shell/globals.h"
#include "shell/session.h"

namespace {

namespace fs = std::filesystem;
using benchutil::app;
constexpr auto now = benchutil::cpuSeconds;

constexpr int kSmall = 10000;
constexpr int kLarge = 1000000;

// The dictionary over a fleet's folder for one benchmark; messages are
// answered, files handed to the desktop are not opened.
class Session {
 public:
  explicit Session(const std::string& folder) {
    app();
    dict::DictionaryKill();
    rt::setWorkingFolder(folder);
    dict::DictionaryInit();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = *rt::dateFromYmd(2025, 1, 15);
    rt::setMessageResponder([](const rt::MessageRequest&) { return rt::ButtonOk; });
    oldOpen_ = pf::setOpenHook([](const std::string&) { return true; });
  }
  ~Session() {
    pf::setOpenHook(oldOpen_);
    rt::setMessageResponder(nullptr);
    dict::DictionaryKill();
    rt::setWorkingFolder("");
  }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;

 private:
  pf::OpenHook oldOpen_;
};

std::string monthFilter() {
  fuel::FiltroCargasCriteria c;
  c.fechas = "Rango";
  c.fechaInicial = fleet::monthStart();
  c.fechaFinal = fleet::monthEnd();
  c.orden = "Unidad";
  return fuel::detailFilter(c);
}

// Plain SQLite reading the loads the report or the sheet reads, joined
// with their vehicle and station, in the report's order (the month
// through the date's index, as SQLite chooses), with the page cache our
// connections keep. The loads read.
long long plainLoads(const std::string& folder, bool month) {
  sqlite3* db = nullptr;
  const std::string dir = folder + "/";
  sqlite3_open_v2((dir + dict::cargas.fileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  const std::string attach = "ATTACH '" + dir + dict::companias.fileName + "' AS com; ATTACH '" +
                             dir + dict::unidades.fileName + "' AS uni;";
  sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
  std::string sql =
      "SELECT c.FECHA, c.UNIDAD, c.ESTACION, c.COMBUSTIBLE, c.CANTIDAD, c.PRECIO_UNITARIO,"
      " c.IMPORTE, c.RENDIMIENTO, s.NOMBRE, u.DESCRIPCION FROM main.cargas c"
      " LEFT JOIN com.companias s ON s.\"CODIGO$key\" = c.\"ESTACION$key\""
      " AND s.\"CODIGO$key\" <> ''"
      " LEFT JOIN uni.unidades u ON u.\"CODIGO$key\" = c.\"UNIDAD$key\""
      " AND u.\"CODIGO$key\" <> ''";
  if (month) sql += " WHERE c.FECHA >= ?1 AND c.FECHA <= ?2";
  sql += " ORDER BY c.\"UNIDAD$key\", c.rowid";
  sqlite3_stmt* st = nullptr;
  sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
  if (month && st) {
    sqlite3_bind_int64(st, 1, fleet::monthStart());
    sqlite3_bind_int64(st, 2, fleet::monthEnd());
  }
  long long rows = 0, sum = 0;
  std::string text;
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    for (int c : {1, 2, 3, 8, 9})
      if (const unsigned char* t = sqlite3_column_text(st, c))
        text.assign(reinterpret_cast<const char*>(t));
    sum += sqlite3_column_int64(st, 6);
    ++rows;
  }
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(text);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return rows;
}

// The report by vehicle up to its preview (then closed): its time, or -1.
double reportToPreview(const std::string& filter, std::string& error) {
  double shown = -1;
  rt::TestDriver d;
  d.setDefaultTimeout(3600000);
  d.wait("PrintPreview").check([&](rt::Window&) { shown = now(); }).press("?Close");
  const double t0 = now();
  if (!d.run([&] { fuel::ReporteCargasUnidad(filter); })) {
    error = d.error();
    return -1;
  }
  return shown < 0 ? -1 : shown - t0;
}

// The filter window's worksheet in the vehicle order (of the month, or of
// every load): the time of "Excel" up to its closing message, or -1.
double sheet(bool month, std::string& error) {
  double t0 = 0, t1 = -1;
  rt::TestDriver d;
  d.setDefaultTimeout(3600000);
  auto& w = d.wait("filtroCargas").set("?LOC:ORDEN", "Unidad");
  if (month)
    w.set("?LOC:FECHAS", "Rango")
        .set("?LOC:FECHAINICIAL", rt::format(rt::Value(fleet::monthStart()), "@d6"))
        .set("?LOC:FECHAFINAL", rt::format(rt::Value(fleet::monthEnd()), "@d6"));
  w.check([&](rt::Window&) { t0 = now(); })
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .check([&](rt::Window&) { t1 = now(); })
      .press("?CANCEL");
  if (!d.run(fuel::filtroCargas)) {
    error = d.error();
    return -1;
  }
  return t1 < 0 ? -1 : t1 - t0;
}

// The whole table of 10,000 and a month of 1,000,000 through `ours`
// (report or sheet), each beside plain SQLite's reading of those loads, in
// each run.
template <typename Ours>
void outputCosts(benchmark::State& state, const char* what, Ours ours) {
  const std::string small = fleet::folder(kSmall), large = fleet::folder(kLarge);
  if (small.empty() || large.empty()) return state.SkipWithError("data");
  benchutil::Pairs whole, month;
  std::vector<double> over;
  long long wholeRows = 0, monthRows = 0;
  for (auto _ : state) {
    std::string error;
    double w, m;
    rt::closeIdleFiles();
    {
      Session s(small);
      w = ours(false, s, error);
    }
    if (w < 0) return state.SkipWithError(("whole table: " + error).c_str());
    rt::closeIdleFiles();
    double t0 = now();
    wholeRows = plainLoads(small, false);
    const double plainWhole = now() - t0;
    rt::closeIdleFiles();
    {
      Session s(large);
      m = ours(true, s, error);
    }
    if (m < 0) return state.SkipWithError(("month: " + error).c_str());
    rt::closeIdleFiles();
    t0 = now();
    monthRows = plainLoads(large, true);
    const double plainMonth = now() - t0;
    whole.add(w, plainWhole);
    month.add(m, plainMonth);
    over.push_back(m / w);
  }
  if (wholeRows != kSmall || monthRows < 8000) return state.SkipWithError("loads read");
  state.counters["month_loads"] = static_cast<double>(monthRows);
  const std::string name = std::string(what) + ", ";
  benchutil::summary().set(name + "every load of 10,000, by vehicle",
                           benchutil::timeFigure(whole, "ms", 0));
  benchutil::summary().set(name + "a month of 1,000,000 loads, by vehicle",
                           benchutil::timeFigure(month, "ms", 0));
  benchutil::Figure f;
  f.ours = benchutil::median(over);
  f.ratio = f.ours;
  f.unit = "x";
  f.limit = 1.5;
  f.runs = over.size();
  state.counters["month/whole"] = f.ours;
  benchutil::summary().set(name + "the month over every load of 10,000", f);
}

void BM_ReportCostsWhatItPrints(benchmark::State& state) {
  outputCosts(state, "report to its preview", [](bool month, Session&, std::string& error) {
    return reportToPreview(month ? monthFilter() : std::string(), error);
  });
}
BENCHMARK(BM_ReportCostsWhatItPrints)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_SheetCostsWhatItWrites(benchmark::State& state) {
  outputCosts(state, "worksheet",
              [](bool month, Session&, std::string& error) { return sheet(month, error); });
}
BENCHMARK(BM_SheetCostsWhatItWrites)->Unit(benchmark::kMillisecond)->Iterations(5);

// The cost summary's build over every date and vehicle, against plain
// SQLite summing each area's amounts by vehicle by a scan of its table.
using Sums = std::map<std::string, long long>;  // by area column and vehicle key

Sums plainSums(const std::string& folder) {
  Sums out;
  for (const fleet::Area& a : fleet::areas()) {
    sqlite3* db = nullptr;
    sqlite3_open_v2((folder + "/" + a.table->fileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    const std::string sql = "SELECT \"" + a.vehicle->name() + "$key\", sum(" + a.amount->name() +
                            ") FROM " + a.table->label + " NOT INDEXED GROUP BY 1";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
      out[a.table->label + " " + reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] =
          sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
    sqlite3_close(db);
  }
  return out;
}

// The summary's rows as the same sums.
Sums summaryRows(const std::string& folder) {
  const char* columns[] = {"REPARACIONES", "COMBUSTIBLES", "ACEITES", "MONTAJES", "INFRACCIONES",
                           "SINIESTROS",   "IMPUESTOS",    "SEGUROS", "DIVERSOS"};
  Sums out;
  sqlite3* db = nullptr;
  sqlite3_open_v2((folder + "/" + dict::gralgastos.fileName).c_str(), &db, SQLITE_OPEN_READONLY,
                  nullptr);
  for (std::size_t i = 0; i < fleet::areas().size(); ++i) {
    const std::string sql = std::string("SELECT \"UNIDAD$key\", ") + columns[i] +
                            " FROM gralgastos WHERE " + columns[i] + " <> 0";
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
      out[fleet::areas()[i].table->label + " " +
          reinterpret_cast<const char*>(sqlite3_column_text(st, 0))] = sqlite3_column_int64(st, 1);
    sqlite3_finalize(st);
  }
  sqlite3_close(db);
  return out;
}

void BM_CostSummaryBuild(benchmark::State& state) {
  const std::string folder = fleet::folder(kLarge);
  if (folder.empty()) return state.SkipWithError("data");
  benchutil::Pairs runs;
  for (auto _ : state) {
    double ours;
    {
      Session s(folder);
      rt::closeIdleFiles();
      const double t0 = now();
      if (expenses::RebuildResumen({}) != cl::LevelBenign)
        return state.SkipWithError("the rebuild failed");
      ours = now() - t0;
    }
    rt::closeIdleFiles();
    const double t0 = now();
    const Sums plain = plainSums(folder);
    runs.add(ours, now() - t0);
    if (summaryRows(folder) != plain) return state.SkipWithError("the sums differ");
  }
  benchutil::Figure f = benchutil::timeFigure(runs, "ms", 2);
  state.counters["ours_ms"] = f.ours;
  state.counters["sqlite_ms"] = f.plain;
  benchutil::summary().set("cost summary's build, 1,000,000 records per area", f);
}
BENCHMARK(BM_CostSummaryBuild)->Unit(benchmark::kMillisecond)->Iterations(3);

// The program on the fleet of 1,000,000 loads, driven by a UI script that
// takes the whole report by vehicle through its preview to a text file and
// to a PDF: its largest resident set (KiB), its processor time, or nothing.
// No HTML file: its 17,912 pages would each list every page (about 21 GB).
const std::pair<const char*, const char*> kOutputs[] = {{"Texto", "report.txt"},
                                                        {"PDF", "report.pdf"}};

struct ProgramRun {
  long maxKiB = 0;
  double seconds = 0;
};

// The largest resident set of a running process's memory (VmHWM), in KiB;
// 0 when it cannot be read.
long highWaterKiB(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
  return 0;
}

std::optional<ProgramRun> wholeReportInTheProgram(const std::string& folder, std::string& error) {
  const std::string work = benchutil::newFolder("vz_bench_program");
  if (work.empty()) return std::nullopt;
  const std::string script = work + "/script.txt";
  // Each call gives the request code (0) before the filter (every load).
  std::ofstream out(script);
  out << "timeout 3600000\n";
  for (const auto& [output, file] : kOutputs)
    out << "call ReporteCargasUnidad 0 \"\"\n"
           "wait PrintPreview 3600000\n"
           "set ?Output "
        << output
        << "\n"
           "press ?Print\n"
           "answer-file "
        << work << "/" << file << "\n";
  out.close();
  // The exec closes the pipe: until then the child's memory is this
  // process's copy.
  int execed[2];
  if (pipe2(execed, O_CLOEXEC) != 0) return std::nullopt;
  const pid_t pid = fork();
  if (pid == 0) {
    close(execed[0]);
    // Its own lock folder: no other copy of the program stops it.
    setenv("XDG_RUNTIME_DIR", work.c_str(), 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    if (chdir(folder.c_str()) != 0) _exit(127);
    execl(VZ_PROGRAM, "vovazozovava", "--ui-script", script.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  close(execed[1]);
  char byte;
  while (pid > 0 && read(execed[0], &byte, 1) < 0 && errno == EINTR) {
  }
  close(execed[0]);
  if (pid < 0) return std::nullopt;
  // The peak of the program's own memory, read while it runs: the child's
  // resident set as wait4 gives it also counts this process's, copied by
  // the fork, and the largest resident set of the memory exec gives it
  // starts afresh.
  int status = 0;
  rusage ru{};
  long peakKiB = 0;
  for (;;) {
    const pid_t done = wait4(pid, &status, WNOHANG, &ru);
    if (done == pid) break;
    if (done < 0) return std::nullopt;
    peakKiB = std::max(peakKiB, highWaterKiB(pid));
    usleep(10000);
  }
  std::error_code ec;
  bool written = true;
  for (const auto& [output, file] : kOutputs)
    written = written && fs::file_size(work + "/" + file, ec) > 0 && !ec;
  fs::remove_all(work, ec);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !written) {
    error = "the program ended with " + std::to_string(status);
    return std::nullopt;
  }
  ProgramRun r;
  r.maxKiB = peakKiB;
  r.seconds = static_cast<double>(ru.ru_utime.tv_sec + ru.ru_stime.tv_sec) +
              static_cast<double>(ru.ru_utime.tv_usec + ru.ru_stime.tv_usec) * 1e-6;
  return r;
}

void BM_WholeReportMemory(benchmark::State& state) {
  const std::string folder = fleet::folder(kLarge);
  if (folder.empty()) return state.SkipWithError("data");
  std::vector<double> peak, cpu;
  for (auto _ : state) {
    std::string error;
    std::optional<ProgramRun> r = wholeReportInTheProgram(folder, error);
    if (!r) return state.SkipWithError(error.c_str());
    peak.push_back(static_cast<double>(r->maxKiB) / 1024);
    cpu.push_back(r->seconds);
  }
  benchutil::Figure f;
  f.ours = benchutil::median(peak);
  f.unit = "MiB";
  f.limit = 300;
  f.ceiling = true;
  f.runs = peak.size();
  state.counters["peak_MiB"] = f.ours;
  state.counters["cpu_s"] = benchutil::median(cpu);
  benchutil::summary().set("whole report of 1,000,000 loads to text and PDF, peak memory", f);
}
BENCHMARK(BM_WholeReportMemory)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace
