// A grouped fuel-load report (loads by vehicle, with their station and
// vehicle joined) over 10,000 loads written to PDF, against plain SQLite
// reading the same rows in the same order (on the key columns the indexes
// hold, with the page cache our connections keep). Counters, each the median
// of the runs: the report's time up to the save dialog (the pass, the layout
// and the preview), the PDF writer's time, the plain read's time, and the
// report's time over the plain read's; and one pass over the report's view
// alone.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <string>
#include <vector>

#include "benchutil.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/reportecargas.h"
#include "runtime/datetime.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "shell/globals.h"

namespace {

namespace fs = std::filesystem;
using benchutil::app;
using Clock = std::chrono::steady_clock;

constexpr int kLoads = 10000;
constexpr int kVehicles = 60;
constexpr int kStations = 12;

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// A working folder with the loads, their vehicles and stations.
class Loads {
 public:
  Loads() {
    app();
    // mkdtemp writes the folder's name over the six X's in place, so it gets a writable copy with
    // its own closing null.
    std::string t = (fs::temp_directory_path() / "vz_bench_reports_XXXXXX").string();
    std::vector<char> b(t.begin(), t.end());
    b.push_back('\0');
    if (mkdtemp(b.data())) dir_ = b.data();
    rt::setWorkingFolder(dir_.string());
    dict::DictionaryInit();
    shell::GLO.EMPRESA = "Transportes Núñez";
    shell::GLO.FECHA = *rt::dateFromYmd(2024, 3, 15);
    fill(dict::unidades, kVehicles, [](int i) {
      dict::UNI.ID = i;
      dict::UNI.CODIGO = code("U", i);
      dict::UNI.DESCRIPCION = "Unidad número " + std::to_string(i);
    });
    fill(dict::companias, kStations, [](int i) {
      dict::COM.ID = i;
      dict::COM.CODIGO = code("G", i);
      dict::COM.NOMBRE = "Estación de servicio " + std::to_string(i);
      dict::COM.TIPO = "GASOLINERA";
    });
    rt::DayNumber first = *rt::dateFromYmd(2023, 1, 1);
    fill(dict::cargas, kLoads, [first](int i) {
      dict::CAR.FOLIO = i;
      // The dates cycle through 400 days, from 1 January 2023 to 4 February 2024, all before the
      // date set in GLO.
      dict::CAR.FECHA = first + i % 400;
      // 7919 leaves 59 when divided by 60, so the loads walk the vehicles downwards: load 1 goes
      // to vehicle 60, load 2 to 59, load 60 to 1. Neighbouring loads never share a vehicle, so
      // the report's order is not the order of insertion. Each vehicle gets 166 or 167 loads.
      dict::CAR.UNIDAD = code("U", 1 + (i * 7919) % kVehicles);
      dict::CAR.ESTACION = code("G", 1 + i % kStations);
      dict::CAR.COMBUSTIBLE = i % 3 ? "MAGNA" : "DIESEL";
      dict::CAR.CANTIDAD = rt::Decimal::fromUnits(2000 + i % 5000, 2);
      dict::CAR.PRECIO_UNITARIO = rt::Decimal::fromUnits(2248, 2);
      // Whole hundredths, cut rather than rounded: load 1 has 20.01 at 22.48, and 2001 * 2248 /
      // 100 gives 44982, that is 449.82. The largest product, 6999 * 2248, still fits an int.
      dict::CAR.IMPORTE = rt::Decimal::fromUnits((2000 + i % 5000) * 2248 / 100, 2);
      dict::CAR.RENDIMIENTO = rt::Decimal::fromUnits(725, 2);
    });
    // A message would wait for a user: it is kept and answered instead.
    rt::setMessageResponder([this](const rt::MessageRequest& r) {
      // Only the latest text is kept; the benchmark looks at it after each run and stops if there
      // is one.
      message_ = r.text;
      return rt::ButtonOk;
    });
    pf::setFileDialogResponder([this](const pf::FileDialogRequest&) {
      // This moment splits a run in two: what comes before is the report's time, what comes after
      // the PDF writer's. Each run overwrites it.
      dialogAt_ = Clock::now();
      return std::optional<std::string>((dir_ / "report.pdf").string());
    });
  }
  ~Loads() {
    // Both responders hold a pointer to this object, so they go before it does. The dictionary is
    // shut down before its folder is deleted.
    pf::setFileDialogResponder(nullptr);
    rt::setMessageResponder(nullptr);
    dict::DictionaryKill();
    rt::setWorkingFolder("");
    // With an error code the removal does not throw out of the destructor.
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  std::string path(const std::string& file) const { return (dir_ / file).string(); }
  Clock::time_point dialogAt() const { return dialogAt_; }
  const std::string& message() const { return message_; }

 private:
  static std::string code(const char* prefix, int n) { return benchutil::code(prefix, n); }

  template <typename Fn>
  static void fill(rt::TableDef& table, int n, Fn set) {
    cl::FileManager& fm = cl::access(table);
    fm.Open();
    fm.UseFile();
    rt::TableFile* f = fm.handle();
    // One transaction around all the rows, so that filling the table costs one commit and not one
    // per row.
    rt::beginTransaction({f});
    for (int i = 1; i <= n; ++i) {
      // The table has one record that `set` fills through the dictionary's globals; clearing it
      // first keeps a field that `set` leaves alone from carrying over the previous row's value.
      table.record->clear();
      set(i);
      f->add();
    }
    rt::commitTransaction();
    fm.Close();
  }

  fs::path dir_;
  Clock::time_point dialogAt_;
  std::string message_;
};

// The same rows in the same order, with the station's name and the
// vehicle's description, straight from SQLite.
double plainRead(const Loads& l, long long& rows) {
  // The clock also covers opening, attaching and closing the files, not just the reading.
  auto t0 = Clock::now();
  sqlite3* db = nullptr;
  sqlite3_open_v2(l.path(dict::cargas.fileName).c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_exec(db, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
  // Each table lives in a file of its own, so the join needs the other two attached under their
  // own names.
  std::string attach = "ATTACH '" + l.path(dict::companias.fileName) + "' AS com; ATTACH '" +
                       l.path(dict::unidades.fileName) + "' AS uni;";
  sqlite3_exec(db, attach.c_str(), nullptr, nullptr, nullptr);
  sqlite3_stmt* st = nullptr;
  // The left joins keep a load whose station or vehicle is not found, and the tests against ''
  // stop an empty code from matching a record with an empty key. The rowid settles the order among
  // loads of one vehicle.
  sqlite3_prepare_v2(db,
                     "SELECT c.FECHA, c.UNIDAD, c.ESTACION, c.COMBUSTIBLE, c.CANTIDAD,"
                     " c.PRECIO_UNITARIO, c.IMPORTE, c.RENDIMIENTO, s.NOMBRE, u.DESCRIPCION"
                     " FROM main.cargas c"
                     " LEFT JOIN com.companias s ON s.\"CODIGO$key\" = c.\"ESTACION$key\""
                     " AND s.\"CODIGO$key\" <> ''"
                     " LEFT JOIN uni.unidades u ON u.\"CODIGO$key\" = c.\"UNIDAD$key\""
                     " AND u.\"CODIGO$key\" <> ''"
                     " ORDER BY c.\"UNIDAD$key\", c.rowid",
                     -1, &st, nullptr);
  rows = 0;
  long long sum = 0;
  std::string text;
  while (st && sqlite3_step(st) == SQLITE_ROW) {
    // The text columns are fetched and copied, and the amount in column 6 is added up, so the
    // plain read also pays for taking the values out of SQLite.
    for (int c : {1, 2, 3, 8, 9})
      if (const unsigned char* t = sqlite3_column_text(st, c))
        text.assign(reinterpret_cast<const char*>(t));
    sum += sqlite3_column_int64(st, 6);
    ++rows;
  }
  // Keeps the compiler from dropping the sum and the copies, whose results nothing else uses.
  benchmark::DoNotOptimize(sum);
  benchmark::DoNotOptimize(text);
  sqlite3_finalize(st);
  sqlite3_close(db);
  return seconds(t0, Clock::now());
}

// One pass over the report's view (the report makes two: it counts the
// loads first).
double viewPass(long long& rows) {
  cl::FileManager& car = cl::access(dict::cargas);
  // The tables are opened before the clock starts and closed after it stops, so the figure is the
  // pass alone.
  cl::relate(dict::cargas).Open();
  auto t0 = Clock::now();
  cl::ViewManager v(car);
  // The same two joins and the same vehicle order as the SQL in plainRead.
  v.AddJoin(cl::access(dict::companias), dict::COM.KeyCodigo, dict::CAR.ESTACION);
  v.AddJoin(cl::access(dict::unidades), dict::UNI.KeyCodigo, dict::CAR.UNIDAD);
  v.AddSortOrder(&dict::CAR.KeyUnidad);
  cl::relate(dict::cargas).SetQuickScan(true, true);
  rows = 0;
  // Any level other than benign ends the loop, be it the end of the view or an error.
  for (v.Restart(); v.Next() == cl::LevelBenign;) ++rows;
  // Quick scan is set on the shared relation, so it is switched off again before the next report
  // uses it.
  cl::relate(dict::cargas).SetQuickScan(false, true);
  v.Close();
  double s = seconds(t0, Clock::now());
  cl::relate(dict::cargas).Close();
  return s;
}

void BM_FuelReportByVehicleToPdf(benchmark::State& state) {
  // Built once, outside the loop, so the runs share the same files. The loop also holds the plain
  // read and the view pass, so the figures to read are the counters and not the library's own
  // time.
  Loads loads;
  std::vector<double> report, pdf, plain, view, ratio;
  long long rows = 0, viewRows = 0;
  for (auto _ : state) {
    rt::TestDriver d;
    d.setDefaultTimeout(600000);
    // These steps are only queued here; they are played once `run` starts the report and its
    // preview opens.
    d.wait("PrintPreview").set("?Output", "PDF").press("?Print");
    auto t0 = Clock::now();
    bool ok = d.run([] { fuel::ReporteCargasUnidad(""); });
    auto t1 = Clock::now();
    if (!ok || cl::ResponseCode != cl::RequestCompleted) {
      state.SkipWithError(d.error().c_str());
      break;
    }
    report.push_back(seconds(t0, loads.dialogAt()));
    // Runs from the dialog's answer until the report procedure has returned, so closing the
    // preview counts here too.
    pdf.push_back(seconds(loads.dialogAt(), t1));
    plain.push_back(plainRead(loads, rows));
    view.push_back(viewPass(viewRows));
    // The ratio is taken within each run and its median later, which need not equal the ratio of
    // the medians: reports of 100, 200 and 400 over reads of 50, 50 and 200 give 2, 4 and 2,
    // median 2, while the medians give 200 / 50 = 4.
    ratio.push_back(report.back() / plain.back());
    if (!loads.message().empty()) {
      state.SkipWithError(loads.message().c_str());
      break;
    }
  }
  // When the first run fails there is nothing to take a median of.
  if (report.empty()) return;
  using benchutil::median;
  state.counters["rows"] = static_cast<double>(rows);
  state.counters["report_ms"] = median(report) * 1000;
  state.counters["pdf_ms"] = median(pdf) * 1000;
  state.counters["sqlite_ms"] = median(plain) * 1000;
  state.counters["view_ms"] = median(view) * 1000;
  state.counters["report/sqlite"] = median(ratio);
  // Every run saves to the same path, so this is the last run's file; it must be read before
  // `loads` goes and deletes the folder.
  state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(loads.path("report.pdf")));
  benchutil::Figure f;
  f.ours = median(report) * 1000;
  f.plain = median(plain) * 1000;
  f.ratio = median(ratio);
  f.unit = "ms";
  f.runs = report.size();
  benchutil::summary().set("report of 10,000 loads by vehicle, up to the save dialog", f);
  // The PDF writer has no plain SQLite counterpart, so this figure carries no ratio.
  benchutil::Figure p;
  p.ours = median(pdf) * 1000;
  p.unit = "ms";
  p.runs = pdf.size();
  benchutil::summary().set("report of 10,000 loads by vehicle, PDF writer", p);
}
// The count is fixed, so the medians are over three runs rather than a number the library picks.
BENCHMARK(BM_FuelReportByVehicleToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
