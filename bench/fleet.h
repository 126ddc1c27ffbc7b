#pragma once
// The data folder of a large fleet, for the benchmarks and for the program
// driven by a UI script: 1,000 vehicles, 50 stations, and `rows` records in
// each of the nine cost areas (fuel loads with every field), their dates
// spread in order over ten years (2015 to 2024), their vehicles and amounts
// spread over the fleet. Made once through the table files, under
// $VZ_BENCH_DATA when it is set (scripts/bench.sh keeps it in the build
// folder) or else the temporary folder, and taken again while its stamp
// says it was finished.

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "classlib/registry.h"
#include "dictionary/dictionary.h"
#include "dictionary/operations.h"
#include "dictionary/people.h"
#include "dictionary/purchasing.h"
#include "dictionary/vehicles.h"
#include "dictionary/workorders.h"
#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/tablefile.h"

namespace fleet {

namespace fs = std::filesystem;

constexpr int kVehicles = 1000;
constexpr int kStations = 50;
constexpr int kVersion = 1;  // of what the folder holds

inline rt::DayNumber firstDay() { return *rt::dateFromYmd(2015, 1, 1); }
inline rt::DayNumber lastDay() { return *rt::dateFromYmd(2024, 12, 31); }
// The month the benchmarks read: March 2020.
inline rt::DayNumber monthStart() { return *rt::dateFromYmd(2020, 3, 1); }
inline rt::DayNumber monthEnd() { return *rt::dateFromYmd(2020, 3, 31); }

// "U0001" ... "U1000"; "G001" ... "G050".
inline std::string vehicle(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "U%04d", n);
  return b;
}
inline std::string station(int n) {
  char b[16];
  std::snprintf(b, sizeof b, "G%03d", n);
  return b;
}

// One cost area: its table, the date, the vehicle and the amount the cost
// summary adds.
struct Area {
  rt::TableDef* table;
  rt::DateField* date;
  rt::TextField* vehicle;
  rt::DecimalField* amount;
};

inline const std::vector<Area>& areas() {
  using namespace dict;
  static const std::vector<Area> a = {
      {&reparaciones, &REP.FECHA, &REP.UNIDAD, &REP.TOTAL},
      {&cargas, &CAR.FECHA, &CAR.UNIDAD, &CAR.IMPORTE},
      {&aceites, &ACE.FECHA, &ACE.UNIDAD, &ACE.IMPORTE},
      {&montajes, &MON.FECHA, &MON.UNIDAD, &MON.MANOOBRA},
      {&infracciones, &INF.FECHA, &INF.UNIDAD, &INF.IMPORTE},
      {&siniestros, &SIN.FECHA, &SIN.UNIDAD, &SIN.MONTODANOS},
      {&pagoImpuestos, &PIM.FECHA, &PIM.UNIDAD, &PIM.IMPORTE},
      {&pagoSeguros, &PSE.FECHA, &PSE.UNIDAD, &PSE.IMPORTE},
      {&gasdiv, &GDI.FECHA, &GDI.UNIDAD, &GDI.IMPORTE},
  };
  return a;
}

namespace detail {

// Writes n records in one transaction; `set` fills record i (from 1).
inline bool fill(rt::TableDef& table, int n, const std::function<void(int)>& set) {
  cl::FileManager& fm = cl::access(table);
  if (fm.Open() != cl::LevelBenign || fm.UseFile() != cl::LevelBenign) return false;
  rt::TableFile* f = fm.handle();
  bool ok = f && rt::beginTransaction({f}).ok();
  // The primary key's field takes the record's number.
  rt::Field* id = nullptr;
  for (rt::Key* k : table.record->keys())
    if (k->primary()) id = &k->component();
  for (int i = 1; ok && i <= n; ++i) {
    table.record->clear();
    if (id) id->assign(rt::Value(static_cast<long long>(i)));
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

inline bool make(const fs::path& dir, int rows) {
  dict::DictionaryKill();
  rt::setWorkingFolder(dir.string());
  dict::DictionaryInit();
  const rt::DayNumber first = firstDay();
  const long long days = lastDay() - first + 1;
  auto dateOf = [&](int i) {
    return first + static_cast<rt::DayNumber>((i - 1LL) * days / rows);  // in date order
  };
  const char* const fuels[] = {"DIESEL", "MAGNA", "PREMIUM"};
  bool ok = fill(dict::unidades, kVehicles,
                 [](int i) {
                   dict::UNI.CODIGO = vehicle(i);
                   dict::UNI.DESCRIPCION = "Unidad número " + std::to_string(i);
                   dict::UNI.MEDICION = "KILOMETROS";
                 }) &&
            fill(dict::companias, kStations, [](int i) {
              dict::COM.CODIGO = station(i);
              dict::COM.NOMBRE = "Estación de servicio " + std::to_string(i);
              dict::COM.TIPO = "GASOLINERA";
            });
  for (std::size_t a = 0; ok && a < areas().size(); ++a) {
    const Area& area = areas()[a];
    ok = fill(*area.table, rows, [&](int i) {
      *area.date = dateOf(i);
      *area.vehicle =
          vehicle(1 + static_cast<int>((i * 7919LL + static_cast<long long>(a) * 13) % kVehicles));
      *area.amount =
          rt::Decimal::fromUnits(1000 + (i * 37LL + static_cast<long long>(a)) % 900000, 2);
      if (area.table != &dict::cargas) return;
      using dict::CAR;
      const int units = 3000 + (i * 37) % 9000;  // 30.00 to 119.99
      const int price = 2150 + i % 300;          // 21.50 to 24.49
      CAR.ESTACION = station(1 + i % kStations);
      CAR.COMBUSTIBLE = fuels[i % 3];
      CAR.CANTIDAD = rt::Decimal::fromUnits(units, 2);
      CAR.PRECIO_UNITARIO = rt::Decimal::fromUnits(price, 2);
      CAR.IMPORTE = rt::Decimal::fromUnits(static_cast<long long>(units) * price / 100, 2);
      CAR.RENDIMIENTO = rt::Decimal::fromUnits(700 + i % 200, 2);
      CAR.KILOMETRAJE_ACTUAL = rt::Decimal(10000LL + i);
      CAR.TANQUELLENO.assign(rt::Value(static_cast<long long>(i % 2)));
    });
  }
  dict::DictionaryKill();
  rt::setWorkingFolder("");
  return ok;
}

}  // namespace detail

// The folder of `rows` records per area, made when it is not there yet;
// "" when it cannot be made.
inline std::string folder(int rows) {
  std::error_code ec;
  const char* base = std::getenv("VZ_BENCH_DATA");
  const fs::path root =
      base && *base ? fs::path(base) : fs::temp_directory_path(ec) / "vz_bench_data";
  const fs::path dir = root / ("fleet-" + std::to_string(rows));
  const std::string stamp =
      "version " + std::to_string(kVersion) + ", " + std::to_string(rows) + " rows\n";
  {
    std::ifstream in(dir / "fleet.stamp");
    std::string line;
    if (in && std::getline(in, line) && line + "\n" == stamp) return dir.string();
  }
  std::fprintf(stderr, "Making the data of %d rows per area in %s ...\n", rows,
               dir.string().c_str());
  fs::remove_all(dir, ec);
  fs::create_directories(dir, ec);
  if (ec || !detail::make(dir, rows)) return {};
  rt::closeIdleFiles();
  std::ofstream(dir / "fleet.stamp") << stamp;
  return dir.string();
}

}  // namespace fleet
