// The fuel-load query by vehicle over 100,000 and 1,000,000 loads (100
// vehicles, four years, stations and fuels), with a one-month detail filter,
// against plain SQLite summing the same rows on the same files, with the same
// page cache and indexes. BM_FuelQueryByVehicleOpen opens the window and
// stops the clock once it shows the first vehicle's loads and their totals
// (then closes it): most of that is building and painting the window, so
// it is held to what a user waits for without noticing (100 ms), beside
// plain SQLite reading the rows it shows and their SUM.
// BM_FuelQueryTotalsWalk times the lower list's totals alone (its view,
// range and filter, summed as the list sums) against the SUM. Each reports
// the medians of ours, plain SQLite's and their ratio, and fails when the
// totals differ from the SUM. Times are the thread's CPU time, so that a
// busy machine does not count other programs' work.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>
#include <time.h>

#include <QApplication>
#include <clocale>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "benchutil.h"
#include "classlib/procframe.h"
#include "classlib/registry.h"
#include "classlib/viewmanager.h"
#include "dictionary/codelists.h"
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/vehicles.h"
#include "fuel/consultacargas.h"
#include "fuel/filtrocargas.h"
#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/message.h"
#include "runtime/picture.h"
#include "runtime/tablefile.h"
#include "runtime/testdriver.h"
#include "runtime/view.h"
#include "runtime/window.h"
#include "shell/filterwindow.h"
#include "shell/session.h"

namespace {

namespace fs = std::filesystem;
using benchutil::app;
using benchutil::code;
constexpr auto now = benchutil::cpuSeconds;
using dict::CAR;
using dict::COM;
using dict::UNI;

constexpr int kVehicles = 100;
constexpr int kStations = 25;
constexpr int kDays = 1461;  // 2020 to 2023
const char* const kFuels[] = {"DIESEL", "MAGNA", "PREMIUM"};

// The queried month: March 2022.
rt::DayNumber firstDay() { return *rt::dateFromYmd(2022, 3, 1); }
rt::DayNumber lastDay() { return *rt::dateFromYmd(2022, 3, 31); }

// A working folder with n loads, their vehicles, stations and fuels, built
// once for the whole run; each benchmark opens it with a Session.
class Fleet {
 public:
  explicit Fleet(int loads) : loads_(loads) {
    app();
    std::string t = (fs::temp_directory_path() / "vz_bench_fuel_XXXXXX").string();
    std::vector<char> b(t.begin(), t.end());
    b.push_back('\0');
    if (!mkdtemp(b.data())) return;
    dir_ = b.data();
    // The index over vehicle and date the query by vehicle asks for, in
    // the file from the start: both sides read it.
    rt::addReadIndex(dict::cargas, CAR.KeyUnidad, CAR.FECHA);
    begin();
    rt::DayNumber first = *rt::dateFromYmd(2020, 1, 1);
    ok_ = fill(dict::unidades, kVehicles,
               [](int i) {
                 UNI.ID = i;
                 UNI.CODIGO = code("U", i);
                 UNI.DESCRIPCION = "Unidad " + std::to_string(i);
                 UNI.MEDICION = "KILOMETROS";
               }) &&
          fill(dict::companias, kStations,
               [](int i) {
                 COM.ID = i;
                 COM.CODIGO = code("G", i);
                 COM.NOMBRE = "Estación de servicio " + std::to_string(i);
                 COM.TIPO = "GASOLINERA";
               }) &&
          fill(dict::TipoCombustible, 3,
               [](int i) {
                 dict::TIP2.TIPO = rt::Decimal(1550);
                 dict::TIP2.CONCEPTO = kFuels[i - 1];
               }) &&
          fill(dict::cargas, loads, [first, loads](int i) {
            const int units = 3000 + (i * 37) % 9000;  // 30.00 to 119.99
            const int price = 2150 + i % 300;          // 21.50 to 24.49
            CAR.FOLIO = i;
            CAR.FECHA = first + static_cast<int>((i - 1LL) * kDays / loads);  // in date order
            CAR.UNIDAD = code("U", 1 + (i * 19) % kVehicles);
            CAR.ESTACION = code("G", 1 + i % kStations);
            CAR.COMBUSTIBLE = kFuels[i % 3];
            CAR.CANTIDAD = rt::Decimal::fromUnits(units, 2);
            CAR.PRECIO_UNITARIO = rt::Decimal::fromUnits(price, 2);
            CAR.IMPORTE = rt::Decimal::fromUnits(units * price / 100, 2);
            CAR.RENDIMIENTO = rt::Decimal::fromUnits(700 + i % 200, 2);
          });
    end();
  }
  ~Fleet() {
    std::error_code ec;
    if (!dir_.empty()) fs::remove_all(dir_, ec);
  }

  bool ok() const { return ok_; }
  int loads() const { return loads_; }
  std::string path(const std::string& file) const { return (dir_ / file).string(); }
  const std::string& message() const { return message_; }

  // The dictionary over this folder (whatever an earlier benchmark left);
  // a message would wait for a user: it is kept and answered instead.
  void begin() {
    dict::DictionaryKill();
    rt::setWorkingFolder(dir_.string());
    dict::DictionaryInit();
    shell::ResetSession();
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

  int loads_;
  fs::path dir_;
  bool ok_ = false;
  std::string message_;
};

// The folder of n loads, built on first use.
Fleet& fleet(int loads) {
  static std::map<int, std::unique_ptr<Fleet>> fleets;
  std::unique_ptr<Fleet>& f = fleets[loads];
  if (!f) f = std::make_unique<Fleet>(loads);
  return *f;
}

// One benchmark's use of a folder.
struct Session {
  explicit Session(Fleet& f) : fleet(f) { fleet.begin(); }
  ~Session() { fleet.end(); }
  Session(const Session&) = delete;
  Session& operator=(const Session&) = delete;
  Fleet& fleet;
};

std::string loadsText(int n) { return n == 100000 ? "100,000 loads" : "1,000,000 loads"; }

// The detail filter of the filter window for the month.
std::string monthFilter() {
  fuel::FiltroCargasCriteria c;
  c.fechas = shell::kRango;
  c.fechaInicial = firstDay();
  c.fechaFinal = lastDay();
  c.orden = "Unidad";
  return fuel::detailFilter(c);
}

// The sums of quantity and amount of one vehicle's loads in the month, and
// how many there are.
struct Sums {
  rt::Decimal quantity, amount;
  long long rows = 0;
};

// Plain SQLite over the loads' file, with the page cache our connections
// keep: opened afresh for a measure with the files closed (its pages then
// come from the system's cache, not SQLite's), or kept open, its page cache
// warm and its statement prepared, for one with the files kept open. The
// SUM is written on the key column of the vehicle's code and the date, so
// that SQLite takes the best index the file holds for them.
class Plain {
 public:
  explicit Plain(const Fleet& f) {
    sqlite3_open_v2(f.path(dict::cargas.fileName).c_str(), &db_, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_exec(db_, "PRAGMA cache_size = -16384", nullptr, nullptr, nullptr);
    sqlite3_exec(db_, ("ATTACH '" + f.path(dict::unidades.fileName) + "' AS u").c_str(), nullptr,
                 nullptr, nullptr);
  }
  ~Plain() {
    sqlite3_finalize(st_);
    sqlite3_finalize(upper_);
    sqlite3_finalize(lower_);
    sqlite3_close_v2(db_);
  }

  // What the window shows: the first `upper` vehicles, the first `lower`
  // loads of the vehicle in the month (every column of each), and their
  // sums.
  bool shown(const std::string& vehicle, std::size_t upper, std::size_t lower, Sums& s) {
    if (!benchutil::vehicleAndMonth(db_, upper_, lower_,
                                    "SELECT * FROM cargas WHERE \"UNIDAD$key\" = ?1"
                                    " AND FECHA >= ?2 AND FECHA <= ?3 ORDER BY FECHA LIMIT ?4",
                                    vehicle, upper, lower, firstDay(), lastDay()))
      return false;
    return sum(vehicle, s);
  }
  Plain(const Plain&) = delete;
  Plain& operator=(const Plain&) = delete;

  // The sums (the statement prepared on first use).
  bool sum(const std::string& vehicle, Sums& s) {
    if (!benchutil::preparedOnce(db_, st_,
                                 "SELECT sum(CANTIDAD), sum(IMPORTE), count(*) FROM cargas"
                                 " WHERE \"UNIDAD$key\" = ?1 AND FECHA >= ?2 AND FECHA <= ?3"))
      return false;
    sqlite3_bind_text(st_, 1, vehicle.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_int64(st_, 2, firstDay());
    sqlite3_bind_int64(st_, 3, lastDay());
    const bool ok = sqlite3_step(st_) == SQLITE_ROW;
    if (ok) {
      // Decimals are stored as integer units of 10^-2.
      s.quantity = rt::Decimal::fromUnits(sqlite3_column_int64(st_, 0), 2);
      s.amount = rt::Decimal::fromUnits(sqlite3_column_int64(st_, 1), 2);
      s.rows = sqlite3_column_int64(st_, 2);
    }
    sqlite3_reset(st_);
    return ok;
  }

 private:
  sqlite3* db_ = nullptr;
  sqlite3_stmt* st_ = nullptr;
  sqlite3_stmt* upper_ = nullptr;
  sqlite3_stmt* lower_ = nullptr;
};

// Medians of ours, plain and their ratio; `limit` bounds the ratio, or
// with `ceiling` our time in ms.
void report(benchmark::State& state, const std::string& name, const benchutil::Pairs& runs,
            const Sums& s, double limit, bool ceiling = false) {
  benchutil::Figure f = benchutil::timeFigure(runs, ceiling ? "ms" : "us", limit);
  f.ceiling = ceiling;
  state.counters["rows"] = static_cast<double>(s.rows);
  state.counters["ours_us"] = f.ours;
  state.counters["sqlite_us"] = f.plain;
  state.counters["ours/sqlite"] = f.ratio;
  benchutil::summary().set(name, f);
}

// Opening the query: the window up with the first vehicle's loads of the
// month in the lower list and their totals shown. Arguments: the loads, and
// 0: every file closed before each opening, on both sides (the first
// opening of the query; plain SQLite's opening of its file counted); 1: the
// files of the last opening kept idle and plain SQLite's connection kept
// open (the next openings).
void BM_FuelQueryByVehicleOpen(benchmark::State& state) {
  Fleet& fl = fleet(static_cast<int>(state.range(0)));
  if (!fl.ok()) return state.SkipWithError("data");
  Session session(fl);
  const std::string detail = monthFilter();
  const std::string vehicle = code("U", 1);
  const bool kept = state.range(1) == 1;
  state.SetLabel(kept ? "files kept open" : "files closed");
  benchutil::Pairs runs;
  Sums expected;
  Plain open(fl);
  for (auto _ : state) {
    if (!kept) rt::closeIdleFiles();
    std::string quantity, amount, upper;
    std::size_t lower = 0, uppers = 0;
    double shown = 0;
    rt::TestDriver d;
    d.setDefaultTimeout(600000);
    d.wait("consultaCargasUnidad")
        .check([&](rt::Window& w) {
          shown = now();
          quantity = w.screenText(w.control("?LOC:TOTAL1"));
          amount = w.screenText(w.control("?LOC:TOTAL2"));
          const auto& u = w.listRows(w.control("?Upper"));
          if (!u.empty() && !u.front().empty()) upper = u.front().front().text;
          uppers = u.size();
          lower = w.listRows(w.control("?Lower")).size();
        })
        .press("?Close");
    const double t0 = now();
    const bool ok = d.run([&] { fuel::consultaCargasUnidad(detail, ""); });
    if (!ok) return state.SkipWithError(d.error().c_str());
    if (!fl.message().empty()) return state.SkipWithError(fl.message().c_str());
    const double ours = shown - t0;
    if (!kept) rt::closeIdleFiles();
    const double t1 = now();
    bool summed;
    if (kept) {
      summed = open.shown(vehicle, uppers, lower, expected);
    } else {
      Plain fresh(fl);
      summed = fresh.shown(vehicle, uppers, lower, expected);
    }
    runs.add(ours, now() - t1);
    if (!summed) return state.SkipWithError("plain SQLite");
    if (upper != vehicle) return state.SkipWithError(("first vehicle " + upper).c_str());
    if (lower == 0 || expected.rows == 0) return state.SkipWithError("no loads in the month");
    if (quantity != rt::format(rt::Value(expected.quantity), "@n-14.2") ||
        amount != rt::format(rt::Value(expected.amount), "@n-14.2"))
      return state.SkipWithError(("totals " + quantity + " / " + amount + ", SUM " +
                                  expected.quantity.toString() + " / " + expected.amount.toString())
                                     .c_str());
  }
  report(state,
         "fuel query by vehicle, opening, " + loadsText(fl.loads()) +
             (kept ? ", files kept open" : ", files closed"),
         runs, expected, 100, true);
}
BENCHMARK(BM_FuelQueryByVehicleOpen)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Args({1000000, 0})
    ->Args({1000000, 1})
    ->Unit(benchmark::kMillisecond);

// The totals alone: the lower list's view (its order, range and both
// filters) over files just opened (none kept from before, on either side),
// summed as the window does (the files' opening not counted on either side).
void BM_FuelQueryTotalsWalk(benchmark::State& state) {
  Fleet& fl = fleet(static_cast<int>(state.range(0)));
  if (!fl.ok()) return state.SkipWithError("data");
  Session session(fl);
  cl::FileManager& car = cl::access(dict::cargas);
  const std::string vehicle = code("U", 1);
  benchutil::Pairs runs;
  Sums expected;
  for (auto _ : state) {
    rt::closeIdleFiles();
    // Opened (the files opened on first use) outside the measure.
    if (cl::relate(dict::cargas).Open() != cl::LevelBenign ||
        cl::relate(dict::companias).Open() != cl::LevelBenign || car.UseFile() != cl::LevelBenign ||
        cl::access(dict::companias).UseFile() != cl::LevelBenign)
      return state.SkipWithError("open");
    const double t0 = now();
    rt::Decimal quantity, amount;
    long long rows = 0;
    {
      cl::ViewManager v(car);
      v.AddJoin(cl::access(dict::companias), COM.KeyCodigo, CAR.ESTACION);
      v.AddSortOrder(&CAR.KeyUnidad);
      v.AddRangeValue(CAR.KeyUnidad, rt::Value(vehicle));
      v.SetFilter(monthFilter());
      v.SetFilter("CAR:Unidad <> ''", "2");
      if (v.Open() != cl::LevelBenign || !v.view()) return state.SkipWithError("view");
      rt::View& rv = *v.view();
      rv.setPageSize(256);  // as the totals walk reads
      // As the list sums: in SQL when the view can, else row by row.
      std::vector<rt::Decimal> sums(2);
      if (v.Restart() == cl::LevelBenign && rv.sum({&CAR.CANTIDAD, &CAR.IMPORTE}, sums)) {
        quantity = sums[0];
        amount = sums[1];
        rows = -1;
      } else {
        for (v.Restart(); v.Next() == cl::LevelBenign; ++rows) {
          quantity = quantity + CAR.CANTIDAD;
          amount = amount + CAR.IMPORTE;
        }
      }
    }
    const double ours = now() - t0;
    cl::relate(dict::companias).Close();
    cl::relate(dict::cargas).Close();
    rt::closeIdleFiles();
    Plain plain(fl);
    const double t1 = now();
    const bool summed = plain.sum(vehicle, expected);
    runs.add(ours, now() - t1);
    if (!summed) return state.SkipWithError("plain SQLite");
    if ((rows >= 0 && rows != expected.rows) ||
        quantity.toString() != expected.quantity.toString() ||
        amount.toString() != expected.amount.toString())
      return state.SkipWithError("totals differ from the SUM");
  }
  report(state, "fuel query by vehicle, totals, " + loadsText(fl.loads()), runs, expected,
         fl.loads() == 1000000 ? 1.5 : 0);
}
BENCHMARK(BM_FuelQueryTotalsWalk)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

}  // namespace
