// The work-order query by vehicle over 100,000 orders (100 vehicles, four
// years) with a one-month filter, against plain SQLite summing the same rows
// on the same files: BM_WorkOrderQueryByVehicleOpen stops its clock once the
// window shows the first vehicle's orders and their total, with every file
// closed on both sides (argument 0) or the files kept open and SQLite's
// connection warm (1); it reports the medians of ours, SQLite's reading
// the rows the window shows with their SUM, and their ratio: the opening is
// mostly building and painting the window, so our time is held to what a
// user waits for without noticing (100 ms); it fails when the total differs
// from the SUM. The totals alone are held to twice the SUM. And the report
// of 10,000 orders by vehicle written to PDF (the limit is 1 s). Query
// times are the thread's CPU time, the report's the wall clock.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <QApplication>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "benchutil.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/dictionary.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/desktop.h"
#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "runtime/window.h"
#include "shell/filterwindow.h"
#include "shell/globals.h"
#include "shell/session.h"
#include "workorders/consultaot.h"
#include "workorders/filtroot.h"
#include "workorders/reportesot.h"

namespace {

namespace fs = std::filesystem;
using benchutil::app;
using benchutil::code;
using Clock = std::chrono::steady_clock;
constexpr auto now = benchutil::cpuSeconds;
using dict::OTP;
using dict::UNI;

constexpr int kVehicles = 100;
constexpr int kDays = 1461;  // 2020 to 2023

// The queried month: March 2022.
rt::DayNumber firstDay() { return *rt::dateFromYmd(2022, 3, 1); }
rt::DayNumber lastDay() { return *rt::dateFromYmd(2022, 3, 31); }

// A working folder with `orders` orders over the vehicles, built once per
// size; each benchmark opens it with a Session.
class Fleet {
 public:
  explicit Fleet(int orders) {
    app();
    std::string t = (fs::temp_directory_path() / "vz_bench_ot_XXXXXX").string();
    std::vector<char> b(t.begin(), t.end());
    b.push_back('\0');
    if (!mkdtemp(b.data())) return;
    dir_ = b.data();
    begin();
    const rt::DayNumber first = *rt::dateFromYmd(2020, 1, 1);
    ok_ = fill(dict::unidades, kVehicles,
               [](int i) {
                 UNI.ID = i;
                 UNI.CODIGO = code("U", i);
                 UNI.DESCRIPCION = "Unidad " + std::to_string(i);
                 UNI.MEDICION = "KILOMETROS";
               }) &&
          fill(dict::otparent, orders, [first, orders](int i) {
            const int spare = 5000 + (i * 37) % 90000;  // 50.00 to 949.99
            const int labour = 20000 + i % 30000;
            OTP.ID = i;
            OTP.FOLIO = i;
            OTP.EXPEDICION = first + static_cast<int>((i - 1LL) * kDays / orders);
            OTP.UNIDAD = code("U", 1 + (i * 19) % kVehicles);
            OTP.ESTATUS = i % 4 ? "CERRADA" : "ABIERTA";
            OTP.DESCRIPCION = "Orden " + std::to_string(i);
            OTP.TOTALREFACCIONES = rt::Decimal::fromUnits(spare, 2);
            OTP.TOTALMANOOBRA = rt::Decimal::fromUnits(labour, 2);
            OTP.SUBTOTAL = rt::Decimal::fromUnits(spare + labour, 2);
            OTP.TASAIMPUESTOS = rt::Decimal(16);
            OTP.IMPUESTOS = rt::Decimal::fromUnits((spare + labour) * 16 / 100, 2);
            OTP.TOTAL = rt::Decimal::fromUnits((spare + labour) + (spare + labour) * 16 / 100, 2);
          });
    end();
  }
  ~Fleet() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  bool ok() const { return ok_; }
  std::string path(const std::string& file) const { return (dir_ / file).string(); }
  const std::string& message() const { return message_; }

  // The dictionary over this folder; a message would wait for a user: it is
  // kept and answered instead.
  void begin() {
    dict::DictionaryKill();
    rt::setWorkingFolder(dir_.string());
    dict::DictionaryInit();
    shell::ResetSession();
    shell::IsAdministrator = 1;
    shell::GLO.EMPRESA = "Transportes del Norte";
    shell::GLO.FECHA = *rt::dateFromYmd(2024, 3, 15);
    message_.clear();
    rt::setMessageResponder([this](const rt::MessageRequest& r) {
      message_ = r.text;
      return rt::ButtonOk;
    });
  }
  void end() {
    rt::setMessageResponder(nullptr);
    dict::DictionaryKill();
    rt::setWorkingFolder("");
  }

 private:
  template <typename Fn>
  static bool fill(rt::TableDef& table, int n, Fn set) {
    cl::FileManager& fm = cl::access(table);
    if (fm.Open() != cl::LevelBenign || fm.UseFile() != cl::LevelBenign) return false;
    rt::TableFile* f = fm.handle();
    bool ok = f && rt::beginTransaction({f}).ok();
    for (int i = 1; ok && i <= n; ++i) {
      table.record->clear();
      set(i);
      ok = f->add() != 0;
    }
    if (ok)
      ok = rt::commitTransaction().ok();
    else if (rt::transactionActive())
      rt::rollbackTransaction();
    fm.Close();
    return ok;
  }

  fs::path dir_;
  bool ok_ = false;
  std::string message_;
};

Fleet& queryFleet() {
  static Fleet f(100000);
  return f;
}

Fleet& reportFleet() {
  static Fleet f(10000);
  return f;
}

// One benchmark's use of a folder.
struct Session {
  explicit Session(Fleet& f) : fleet(f) { f.begin(); }
  ~Session() { fleet.end(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Fleet& fleet;
};

// The filter window's filter for the month.
std::string monthFilter() {
  workorders::FiltroOTCriteria c;
  c.fechas = shell::kRango;
  c.fecha1 = firstDay();
  c.fecha2 = lastDay();
  c.orden = "Unidad";
  return workorders::workOrderFilter(c);
}

// The sum of one vehicle's order totals in the month, and how many.
struct Sum {
  rt::Decimal total;
  long long rows = 0;
};

// Plain SQLite over the orders' file: opened afresh for a measure with the
// files closed, or kept open, its page cache and statements warm.
class Plain {
 public:
  Plain() {
    sqlite3_open_v2(queryFleet().path(dict::otparent.fileName).c_str(), &db_, SQLITE_OPEN_READONLY,
                    nullptr);
    // The page cache our connections keep.
    sqlite3_exec(db_, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, ("ATTACH '" + queryFleet().path(dict::unidades.fileName) + "' AS u").c_str(),
                 nullptr, nullptr, nullptr);
  }
  ~Plain() {
    sqlite3_finalize(st_);
    sqlite3_finalize(upper_);
    sqlite3_finalize(lower_);
    sqlite3_close_v2(db_);
  }

  // What the window shows: the first `upper` vehicles, the first `lower`
  // orders of the vehicle in the month (every column of each), and their
  // sum.
  bool shown(const std::string& vehicle, std::size_t upper, std::size_t lower, Sum& s,
             double& seconds) {
    const double t0 = now();
    // Each statement prepared on first use, in the measure, as ours are.
    if (!benchutil::vehicleAndMonth(db_, upper_, lower_,
                                    "SELECT * FROM otparent WHERE \"UNIDAD$key\" = ?1"
                                    " AND EXPEDICION >= ?2 AND EXPEDICION <= ?3"
                                    " ORDER BY EXPEDICION LIMIT ?4",
                                    vehicle, upper, lower, firstDay(), lastDay()))
      return false;
    seconds += now() - t0;
    return sum(vehicle, s, seconds);
  }
  Plain(const Plain&) = delete;
  Plain& operator=(const Plain&) = delete;

  bool sum(const std::string& vehicle, Sum& s, double& seconds) {
    const double t0 = now();
    if (!benchutil::preparedOnce(db_, st_,
                                 "SELECT total(TOTAL), count(*) FROM otparent"
                                 " WHERE \"UNIDAD$key\" = ?1 AND EXPEDICION >= ?2"
                                 " AND EXPEDICION <= ?3"))
      return false;
    sqlite3_bind_text(st_, 1, vehicle.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st_, 2, firstDay());
    sqlite3_bind_int64(st_, 3, lastDay());
    const bool ok = sqlite3_step(st_) == SQLITE_ROW;
    if (ok) {
      // Decimals are stored as integer units of 10^-2.
      s.total = rt::Decimal::fromUnits(static_cast<long long>(sqlite3_column_double(st_, 0)), 2);
      s.rows = sqlite3_column_int64(st_, 1);
    }
    sqlite3_reset(st_);
    seconds += now() - t0;
    return ok;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
  sqlite3_stmt* upper_ = nullptr;
  sqlite3_stmt* lower_ = nullptr;
};

// Medians of ours, plain SQLite's and their ratio, in the summary with the
// limit 2 on the ratio, or with `ceiling` 100 ms on our time.
void report(benchmark::State& state, const std::string& name, const benchutil::Pairs& runs,
            const Sum& s, bool ceiling = false) {
  benchutil::Figure f = benchutil::timeFigure(runs, ceiling ? "ms" : "us", ceiling ? 100 : 2);
  f.ceiling = ceiling;
  state.counters["rows"] = static_cast<double>(s.rows);
  state.counters["ours_us"] = f.ours;
  state.counters["sqlite_us"] = f.plain;
  state.counters["ours/sqlite"] = f.ratio;
  benchutil::summary().set(name, f);
}

void BM_WorkOrderQueryByVehicleOpen(benchmark::State& state) {
  if (!queryFleet().ok()) return state.SkipWithError("data");
  Session session(queryFleet());
  const std::string detail = monthFilter();
  const std::string vehicle = code("U", 1);
  const bool kept = state.range(0) == 1;
  state.SetLabel(kept ? "files kept open" : "files closed");
  benchutil::Pairs runs;
  Sum expected;
  Plain open;
  for (auto _ : state) {
    if (!kept) rt::closeIdleFiles();
    std::string total, upper;
    std::size_t lower = 0, uppers = 0;
    double shown = 0;
    rt::TestDriver d;
    d.setDefaultTimeout(600000);
    d.wait("consultaOTUnidad")
        .check([&](rt::Window& w) {
          shown = now();
          total = w.screenText(w.control("?LOC:TOTAL"));
          const auto& u = w.listRows(w.control("?LISTUNIDADES"));
          if (!u.empty() && !u.front().empty()) upper = u.front().front().text;
          uppers = u.size();
          lower = w.listRows(w.control("?BROWSE:OT")).size();
        })
        .press("?Close");
    const double t0 = now();
    const bool ok = d.run([&] { workorders::consultaOTUnidad(detail, ""); });
    if (!ok) return state.SkipWithError(d.error().c_str());
    if (!queryFleet().message().empty()) return state.SkipWithError(queryFleet().message().c_str());
    const double ours = shown - t0;
    if (!kept) rt::closeIdleFiles();
    double theirs = 0;
    if (!(kept ? open.shown(vehicle, uppers, lower, expected, theirs)
               : Plain().shown(vehicle, uppers, lower, expected, theirs)))
      return state.SkipWithError("plain SQLite");
    runs.add(ours, theirs);
    if (upper != vehicle) return state.SkipWithError(("first vehicle " + upper).c_str());
    if (lower == 0 || expected.rows == 0) return state.SkipWithError("no orders in the month");
    if (total != rt::format(rt::Value(expected.total), "@n-14.2"))
      return state.SkipWithError(("total " + total + ", SUM " + expected.total.toString()).c_str());
  }
  report(state,
         std::string("work-order query by vehicle, opening, 100,000 orders, ") +
             (kept ? "files kept open" : "files closed"),
         runs, expected, true);
}
BENCHMARK(BM_WorkOrderQueryByVehicleOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The lower list's totals as the list takes them again after its form
// returns: its view (order, range on the vehicle, the month's filter) open
// over open files, summed as the list sums (in SQL when the view can, else
// row by row), against plain SQLite's SUM on its open connection. The first
// totals, on files just opened, are part of the opening above.
void BM_WorkOrderQueryTotalsWalk(benchmark::State& state) {
  if (!queryFleet().ok()) return state.SkipWithError("data");
  Session session(queryFleet());
  cl::FileManager& otp = cl::access(dict::otparent);
  const std::string vehicle = code("U", 1);
  benchutil::Pairs runs;
  Sum expected;
  if (cl::relate(dict::otparent).Open() != cl::LevelBenign || otp.UseFile() != cl::LevelBenign)
    return state.SkipWithError("open");
  {
    cl::ViewManager v(otp);
    v.AddSortOrder(&OTP.KeyUnidad);
    v.AddRangeValue(OTP.KeyUnidad, rt::Value(vehicle));
    v.SetFilter(monthFilter());
    if (v.Open() != cl::LevelBenign || !v.view()) return state.SkipWithError("view");
    rt::View& rv = *v.view();
    rv.setPageSize(256);  // as the totals walk reads
    Plain plain;
    for (auto _ : state) {
      const double t0 = now();
      rt::Decimal total;
      long long rows = 0;
      std::vector<rt::Decimal> sums(1);
      if (v.Restart() == cl::LevelBenign && rv.sum({&OTP.TOTAL}, sums)) {
        total = sums[0];
        rows = -1;
      } else {
        for (v.Restart(); v.Next() == cl::LevelBenign; ++rows) total = total + OTP.TOTAL;
      }
      const double ours = now() - t0;
      double theirs = 0;
      if (!plain.sum(vehicle, expected, theirs)) return state.SkipWithError("plain SQLite");
      runs.add(ours, theirs);
      if ((rows >= 0 && rows != expected.rows) || total.toString() != expected.total.toString())
        return state.SkipWithError("total differs from the SUM");
    }
  }
  cl::relate(dict::otparent).Close();
  rt::closeIdleFiles();
  report(state, "work-order query by vehicle, totals again, 100,000 orders", runs, expected);
}
BENCHMARK(BM_WorkOrderQueryTotalsWalk)->Unit(benchmark::kMicrosecond);

double seconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double>(to - from).count();
}

// The report of every order by vehicle through its preview to PDF: the
// whole run and the part after the save dialog (the PDF writer).
void BM_WorkOrderReportByVehicleToPdf(benchmark::State& state) {
  if (!reportFleet().ok()) return state.SkipWithError("data");
  Session session(reportFleet());
  const std::string file = reportFleet().path("ordenes.pdf");
  Clock::time_point dialogAt;
  pf::FileDialogResponder old = pf::setFileDialogResponder([&](const pf::FileDialogRequest&) {
    dialogAt = Clock::now();
    return std::optional<std::string>(file);
  });
  std::vector<double> total, pdf;
  for (auto _ : state) {
    rt::TestDriver d;
    d.setDefaultTimeout(600000);
    d.wait("PrintPreview").set("?Output", "PDF").press("?Print");
    const auto t0 = Clock::now();
    const bool ok = d.run([] { workorders::reporteOTunidad(""); });
    const auto t1 = Clock::now();
    if (!ok || cl::ResponseCode != cl::RequestCompleted) {
      state.SkipWithError(d.error().c_str());
      break;
    }
    if (!reportFleet().message().empty()) {
      state.SkipWithError(reportFleet().message().c_str());
      break;
    }
    total.push_back(seconds(t0, t1) * 1000);
    pdf.push_back(seconds(dialogAt, t1) * 1000);
  }
  pf::setFileDialogResponder(old);
  if (total.empty()) return;
  benchutil::Figure f;
  f.ours = benchutil::median(total);
  f.unit = "ms";
  f.limit = 1000;
  f.ceiling = true;
  f.runs = total.size();
  state.counters["orders"] = 10000;
  state.counters["report_ms"] = f.ours;
  state.counters["pdf_ms"] = benchutil::median(pdf);
  std::error_code ec;
  state.counters["pdf_bytes"] = static_cast<double>(fs::file_size(file, ec));
  benchutil::summary().set("work-order report of 10,000 orders to PDF (wall clock)", f);
}
BENCHMARK(BM_WorkOrderReportByVehicleToPdf)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
