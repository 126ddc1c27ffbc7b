// The cost summary: its filter texts, the rebuild of gralgastos (the nine
// sums per vehicle of a period), and the window's query with its totals,
// its report and its worksheet.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "classlib/registry.h"
#include "classlib/relationmanager.h"
#include "classlib/viewmanager.h"
#include "dictionary/operations.h"
#include "dictionary/purchasing.h"
#include "dictionary/workorders.h"
#include "expenses/consultaresumen.h"
#include "expenses/resumen.h"
#include "expenses_fixture.h"
#include "runtime/message.h"
#include "testutil/selected.h"
#include "testutil/sheet.h"
#include "testutil/sqlfile.h"

namespace {

using expenses::ResumenCriteria;
using expensestest::after;
using expensestest::day;
using expensestest::dec;

// One cost area as the fixture writes its records, with the prefix of its
// filter and the summary's field it adds into.
struct Area {
  rt::TableDef* table;
  rt::DateField* date;
  rt::TextField* vehicle;
  rt::DecimalField* amount;
  const char* column;  // in gralgastos
  const char* prefix;
  rt::DecimalField* sum;
};

const std::vector<Area>& areas() {
  using namespace dict;
  static const std::vector<Area> a = {
      {&reparaciones, &REP.FECHA, &REP.UNIDAD, &REP.TOTAL, "REPARACIONES", "rep",
       &GRA.REPARACIONES},
      {&cargas, &CAR.FECHA, &CAR.UNIDAD, &CAR.IMPORTE, "COMBUSTIBLES", "car", &GRA.COMBUSTIBLES},
      {&aceites, &ACE.FECHA, &ACE.UNIDAD, &ACE.IMPORTE, "ACEITES", "ace", &GRA.ACEITES},
      {&montajes, &MON.FECHA, &MON.UNIDAD, &MON.MANOOBRA, "MONTAJES", "mon", &GRA.MONTAJES},
      {&infracciones, &INF.FECHA, &INF.UNIDAD, &INF.IMPORTE, "INFRACCIONES", "inf",
       &GRA.INFRACCIONES},
      {&siniestros, &SIN.FECHA, &SIN.UNIDAD, &SIN.MONTODANOS, "SINIESTROS", "sin", &GRA.SINIESTROS},
      {&pagoImpuestos, &PIM.FECHA, &PIM.UNIDAD, &PIM.IMPORTE, "IMPUESTOS", "pim", &GRA.IMPUESTOS},
      {&pagoSeguros, &PSE.FECHA, &PSE.UNIDAD, &PSE.IMPORTE, "SEGUROS", "pse", &GRA.SEGUROS},
      {&gasdiv, &GDI.FECHA, &GDI.UNIDAD, &GDI.IMPORTE, "DIVERSOS", "gdi", &GRA.DIVERSOS},
  };
  return a;
}

// The summary's build as it was before it summed each area in one
// statement, kept as the reference: every record of an area that passes the
// area's filter is read, its vehicle's row fetched by key and updated.
template <typename Each>
int readView(cl::FileManager& fm, const std::string& filter, Each each) {
  cl::ViewManager view(fm);
  view.AddSortOrder(nullptr);
  int rc = view.SetFilter(filter);
  if (rc == cl::LevelBenign) rc = view.Open();
  if (rc == cl::LevelBenign) rc = view.Restart();
  while (rc == cl::LevelBenign) {
    rc = view.Next();
    if (rc == cl::LevelBenign) each();
  }
  view.Close();
  return rc == cl::LevelNotify ? cl::LevelBenign : rc;
}

int referenceRebuild(const ResumenCriteria& c) {
  using dict::GRA;
  cl::FileManager& gra = cl::access(dict::gralgastos);
  cl::FileManager& uni = cl::access(dict::unidades);
  if (gra.Open() != cl::LevelBenign || uni.Open() != cl::LevelBenign) return cl::LevelFatal;
  int rc;
  {
    cl::Transaction tx({&gra});
    if (tx.status() != cl::LevelBenign) return tx.status();
    GRA.clear();
    gra.SetRecordOrder();
    while (gra.Next() == cl::LevelBenign) gra.Delete();
    rc = readView(uni, expenses::resumenVehicleFilter(c), [&gra] {
      GRA.clear();
      GRA.UNIDAD = dict::UNI.CODIGO.get();
      gra.Insert();
    });
    for (const Area& a : areas()) {
      if (rc != cl::LevelBenign) break;
      cl::FileManager& fm = cl::access(*a.table);
      if ((rc = fm.Open()) != cl::LevelBenign) break;
      rc = readView(fm, expenses::resumenAreaFilter(a.prefix, c), [&gra, &a] {
        GRA.UNIDAD = a.vehicle->get();
        if (gra.TryFetch(GRA.KeyUnidad) != cl::LevelBenign) return;
        *a.sum = a.sum->get() + a.amount->get();
        gra.Update();
      });
      fm.Close();
    }
    if (rc != cl::LevelBenign)
      tx.Rollback();
    else
      rc = tx.Commit();
  }
  uni.Close();
  gra.Close();
  return rc;
}

class ResumenTest : public expensestest::ExpensesTest {
 protected:
  void SetUp() override {
    ExpensesTest::SetUp();
    vehicle("U03", "Sin movimientos");
    oldOpen_ = pf::setOpenHook([](const std::string&) { return true; });
    // In every area: U01 in January (area n adds n + 0.01) and in February
    // (100), U02 a negative amount in January, and a vehicle of no row.
    for (std::size_t i = 0; i < areas().size(); ++i) {
      const Area& a = areas()[i];
      const std::string n = std::to_string(i + 1) + ".01";
      record(a, day(2014, 1, 15), "U01", n.c_str());
      record(a, day(2014, 1, 31), "U01", "1");
      record(a, day(2014, 2, 1), "U01", "100");
      record(a, day(2014, 1, 2), "U02", "-2.50");
      record(a, day(2014, 1, 2), "U99", "1000");
    }
    // A previous summary is replaced.
    add(dict::gralgastos, [] {
      dict::GRA.UNIDAD = "OLD";
      dict::GRA.DIVERSOS = dec("5");
    });
  }
  void TearDown() override {
    pf::setOpenHook(oldOpen_);
    ExpensesTest::TearDown();
  }
  void record(const Area& a, rt::DayNumber date, const char* unit, const char* amount) {
    add(*a.table, [&] {
      *a.date = date;
      *a.vehicle = unit;
      *a.amount = dec(amount);
    });
  }
  // A summary column of a vehicle's row in hundredths; -1: no row.
  long long cents(const char* unit, const char* column) const {
    return testutil::queryNumber(
        path("mq000027.tps"),
        std::string("SELECT ") + column + " FROM gralgastos WHERE UNIDAD = '" + unit + "'");
  }
  pf::OpenHook oldOpen_;
};

// Each criterion by the records of every area it lets through and the
// vehicles that get a row: a range takes both its ends, a day itself
// alone, a vehicle typed in another case the same rows, a code with a
// quote its own.
TEST_F(ResumenTest, EachCriterionSelectsItsRecordsInEveryAreaAndItsVehicles) {
  vehicle("U'4", "Con comilla");
  for (const Area& a : areas()) record(a, day(2014, 1, 20), "U'4", "7");
  // The records of each area by what they hold: U01 on 15/01 (n.01), on
  // 31/01 (1) and on 01/02 (100), U02 on 02/01 (-2.50), U99 on 02/01
  // (1000) and U'4 on 20/01 (7).
  auto tags = [](const Area& a, std::size_t n, const std::string& filter) {
    const std::map<std::string, std::string> tag = {{std::to_string(n + 1) + ".01", "U01 15/01"},
                                                    {"1.00", "U01 31/01"},
                                                    {"100.00", "U01 01/02"},
                                                    {"-2.50", "U02 02/01"},
                                                    {"1000.00", "U99 02/01"},
                                                    {"7.00", "U'4 20/01"}};
    std::vector<std::string> out;
    cl::FileManager& fm = cl::access(*a.table);
    EXPECT_EQ(fm.Open(), cl::LevelBenign);
    EXPECT_EQ(readView(fm, filter, [&] { out.push_back(tag.at(a.amount->get().toString(2))); }),
              cl::LevelBenign)
        << filter;
    fm.Close();
    return out;
  };
  using rt::DayNumber;
  struct Case {
    const char* what;
    ResumenCriteria c;
    std::vector<std::string> records;  // of every area, in the order stored
    std::vector<std::string> vehicles;
  };
  const std::vector<std::string> all = {"U01 15/01", "U01 31/01", "U01 01/02",
                                        "U02 02/01", "U99 02/01", "U'4 20/01"};
  const std::vector<std::string> every = {"U'4", "U01", "U02", "U03"};
  const Case cases[] = {
      {"nothing restricted", {}, all, every},
      {"January",
       {{"Rango", day(2014, 1, 1), day(2014, 1, 31), 0}, {}},
       {"U01 15/01", "U01 31/01", "U02 02/01", "U99 02/01", "U'4 20/01"},
       every},
      {"2 to 15 January, both ends",
       {{"Rango", day(2014, 1, 2), day(2014, 1, 15), 0}, {}},
       {"U01 15/01", "U02 02/01", "U99 02/01"},
       every},
      {"a day and vehicles U01 to U02",
       {{"Específica", 0, 0, day(2014, 1, 2)}, {"Rango", "U01", "U02", ""}},
       {"U02 02/01"},
       {"U01", "U02"}},
      {"vehicle u01 typed in lower case",
       {{}, {"Específica", "", "", "u01"}},
       {"U01 15/01", "U01 31/01", "U01 01/02"},
       {"U01"}},
      {"a vehicle with a quote in a range",
       {{}, {"Rango", "U'4", "U01", ""}},
       {"U01 15/01", "U01 31/01", "U01 01/02", "U'4 20/01"},
       {"U'4", "U01"}},
      {"January and one vehicle",
       {{"Rango", day(2014, 1, 1), day(2014, 1, 31), 0}, {"Específica", "", "", "U'4"}},
       {"U'4 20/01"},
       {"U'4"}},
      {"a choice that is none restricts nothing",
       {{"Hoy", day(2014, 1, 2), day(2014, 1, 2), day(2014, 1, 2)}, {"Otra", "U02", "U02", "U02"}},
       all,
       every},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (std::size_t n = 0; n < areas().size(); ++n) {
      const Area& a = areas()[n];
      EXPECT_EQ(tags(a, n, expenses::resumenAreaFilter(a.prefix, c.c)), c.records) << a.prefix;
    }
    EXPECT_EQ(testutil::selected(dict::unidades, dict::UNI.KeyCodigo,
                                 expenses::resumenVehicleFilter(c.c), dict::UNI.CODIGO),
              c.vehicles);
  }
}

TEST_F(ResumenTest, RebuildAddsTheNineAreasPerVehicleOfThePeriod) {
  ASSERT_EQ(expenses::RebuildResumen({{"Rango", day(2014, 1, 1), day(2014, 1, 31), 0}, {}}), 0);
  EXPECT_EQ(count("mq000027.tps", "gralgastos"), 3) << "one row per vehicle, the old one gone";
  for (std::size_t i = 0; i < areas().size(); ++i) {
    const char* col = areas()[i].column;
    EXPECT_EQ(cents("U01", col), static_cast<long long>(i + 1) * 100 + 1 + 100) << col;
    EXPECT_EQ(cents("U02", col), -250) << col;
    EXPECT_EQ(cents("U03", col), 0) << col;
  }

  // One vehicle on one day: the other vehicles get no row, nor their records.
  ASSERT_EQ(expenses::RebuildResumen(
                {{"Específica", 0, 0, day(2014, 2, 1)}, {"Específica", "", "", "U01"}}),
            0);
  EXPECT_EQ(count("mq000027.tps", "gralgastos"), 1);
  for (const Area& a : areas()) EXPECT_EQ(cents("U01", a.column), 10000) << a.column;

  // Every date; a reversed range of vehicles selects none.
  ASSERT_EQ(expenses::RebuildResumen({{}, {"Rango", "U02", "U01", ""}}), 0);
  EXPECT_EQ(count("mq000027.tps", "gralgastos"), 0);
  ASSERT_EQ(expenses::RebuildResumen({}), 0);
  EXPECT_EQ(cents("U01", "MONTAJES"), 400 + 1 + 100 + 10000);
}

// Summed in one statement per area, the summary is the table the record by
// record build made, row for row and to the cent: over every kind of period
// and choice of vehicles, with records of every area of a vehicle typed in
// another case, of no vehicle, of no date and of no amount, and vehicles of
// no code or no records.
TEST_F(ResumenTest, SummedByAreaItIsTheTableTheRecordByRecordBuildMade) {
  vehicle("", "Sin código");
  vehicle("B07", "Grúa");
  for (std::size_t i = 0; i < areas().size(); ++i) {
    const Area& a = areas()[i];
    record(a, day(2014, 1, 20), "u01", "3.33");  // found by the key of U01
    record(a, day(2014, 1, 20), "", "7.77");     // of no vehicle
    record(a, day(2014, 1, 21), "U02", "0");     // of no amount
    record(a, 0, "U02", "12.5");                 // of no date
    record(a, day(2014, 3, 1), "B07", i % 2 ? "0.01" : "-0.01");
    record(a, day(2013, 12, 31), "U03", "999999.99");
  }
  const ResumenCriteria cases[] = {
      {},
      {{"Rango", day(2014, 1, 1), day(2014, 1, 31), 0}, {}},
      {{"Rango", 0, day(2014, 1, 31), 0}, {}},
      {{"Específica", 0, 0, day(2014, 1, 20)}, {}},
      {{"Específica", 0, 0, 0}, {}},
      {{}, {"Rango", "U01", "U02", ""}},
      {{}, {"Rango", "A", "u99", ""}},
      {{}, {"Específica", "", "", "U01"}},
      {{}, {"Específica", "", "", "u01"}},
      {{}, {"Rango", "U02", "U01", ""}},
      {{"Rango", day(2013, 12, 1), day(2014, 3, 1), 0}, {"Específica", "", "", "B07"}},
  };
  // The summary's file as it is before each build, for both builds.
  const std::string file = path("mq000027.tps"), kept = path("kept.tps");
  auto table = [&] {
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "SELECT rowid, * FROM gralgastos ORDER BY rowid", -1, &st, nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW) {
      std::string row;
      for (int c = 0; c < sqlite3_column_count(st); ++c)
        row += std::string(c ? " | " : "") +
               (sqlite3_column_type(st, c) == SQLITE_NULL
                    ? "NULL"
                    : reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
      rows.push_back(row);
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
  };
  for (const ResumenCriteria& c : cases) {
    const std::string what = c.fechas.choice + " " + std::to_string(c.fechas.first) + " " +
                             std::to_string(c.fechas.one) + " / " + c.unidades.choice + " " +
                             c.unidades.first + " " + c.unidades.last + c.unidades.one;
    rt::closeIdleFiles();
    std::filesystem::copy_file(file, kept, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(referenceRebuild(c), 0) << what;
    const std::vector<std::string> want = table();
    rt::closeIdleFiles();
    std::filesystem::copy_file(kept, file, std::filesystem::copy_options::overwrite_existing);
    ASSERT_EQ(expenses::RebuildResumen(c), 0) << what;
    EXPECT_EQ(table(), want) << what;
  }
  // Some of them did add something.
  ASSERT_EQ(expenses::RebuildResumen({}), 0);
  EXPECT_EQ(cents("U01", "ACEITES"), 301 + 100 + 10000 + 333);
  EXPECT_EQ(cents("U02", "ACEITES"), -250 + 1250);
}

// The query lists the rows by code with their totals and the ten column
// totals; the report closes with the same; the worksheet has the
// descriptions and a total per row.
TEST_F(ResumenTest, WindowRebuildsThenShowsPrintsAndExportsTheSummary) {
  rt::TestDriver d;
  d.wait("filtroResumen")
      .expect("caption", "Consulta de resumen de gastos")
      .expect("value", "?MENUFECHAS", "Todas")
      .expect("hidden", "?RANGOFECHAS")
      .expect("value", "?VER", "Revisar")
      .set("?MENUFECHAS", "Rango")
      .expect("visible", "?RANGOFECHAS")
      .set("?FECHA1", "01/01/2014")
      .set("?FECHA2", "31/01/2014")
      .set("?MENUUNIDADES", "Rango")
      .expect("visible", "?RANGOUNIDADES")
      .expect("rows", "?UNIDAD2", "3")
      .set("?UNIDAD1", "U01")
      .set("?UNIDAD2", "U02")
      .press("?VER")
      .wait("consultaGeneralGastos")
      .expect("caption", "Resumen de gastos")
      .expect("rows", "?Browse:1", "2")
      .expect(
          "row", "?Browse:1",
          "1: U01 | Camión de reparto | 2.01 | 3.01 | 4.01 | 5.01 | 6.01 | 7.01 | 8.01 | 9.01 | "
          "10.01 | 54.09")
      .expect("row", "?Browse:1",
              "2: U02 | Camioneta | -2.50 | -2.50 | -2.50 | -2.50 | -2.50 | -2.50 | -2.50 | -2.50 "
              "| -2.50 | -22.50")
      .expect("value", "?LOC:TREP", "-0.49")
      .expect("value", "?LOC:TDIV", "7.51")
      .expect("value", "?LOC:ZTOTAL", "31.59")
      .key(rt::KeyCtrlF)
      .wait("vsFind")
      .set("?Columna", "Total")
      .set("?Dato", "-22.50")
      .press("?Encontrar")
      .wait("consultaGeneralGastos")
      .expect("selected", "?Browse:1", "2")
      .press("?Close")
      .wait("filtroResumen")
      .press("?EXCEL")
      .answer("Aceptar", "Conversión finalizada")
      .wait("filtroResumen")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(expenses::filtroResumen)) << d.error() << "\n" << d.transcriptText();

  const testutil::Sheet s = testutil::readSheet(path("resumengastos.xls"));
  EXPECT_EQ(s.texts.at({1, 1}), "Transportes del Norte");
  EXPECT_EQ(s.texts.at({2, 1}), "Resumen de gastos");
  EXPECT_EQ(s.texts.at({4, 2}), "Reparaciones");
  EXPECT_EQ(s.texts.at({4, 11}), "Total");
  EXPECT_EQ(s.texts.at({5, 1}), "Camión de reparto");
  EXPECT_DOUBLE_EQ(s.numbers.at({5, 10}), 10.01);
  EXPECT_DOUBLE_EQ(s.numbers.at({5, 11}), 54.09);
  EXPECT_DOUBLE_EQ(s.numbers.at({6, 11}), -22.5);
  EXPECT_EQ(s.lastRow, 6);

  const std::string text = printed(expenses::reporteGeneralGastos, "resumen.txt");
  EXPECT_NE(text.find("Resumen de gastos"), std::string::npos) << text;
  EXPECT_NE(text.find("54.09"), std::string::npos) << text;
  EXPECT_EQ(text.find("U01"), std::string::npos) << "the vehicle prints by description";
  const std::string totals = after(text, "Total:");
  EXPECT_NE(totals.find("-0.49"), std::string::npos) << text;
  EXPECT_EQ(totals.substr(totals.rfind(' ') + 1), "31.59") << text;
}

// While another station rebuilds or reads the summary, the window rebuilds
// nothing and says so; once it is done, the rebuild runs.
TEST_F(ResumenTest, AnotherStationsSummaryIsLeftAloneUntilItIsDone) {
  const int other = ::open(path("mq000027.lck").c_str(), O_RDWR | O_CREAT, 0666);
  ASSERT_GE(other, 0);
  ASSERT_EQ(::flock(other, LOCK_EX | LOCK_NB), 0);
  rt::TestDriver d;
  d.wait("filtroResumen")
      .press("?VER")
      .answer("Aceptar", "Otra estación está generando el resumen de gastos", "Resumen de gastos")
      .check([this, other](rt::Window&) {
        EXPECT_EQ(count("mq000027.tps", "gralgastos", "UNIDAD = 'OLD'"), 1);
        ::close(other);
      })
      .press("?VER")
      .wait("consultaGeneralGastos")
      .expect("rows", "?Browse:1", "3")
      .press("?Close")
      .wait("filtroResumen")
      .press("?CANCEL");
  ASSERT_TRUE(d.run(expenses::filtroResumen)) << d.error() << "\n" << d.transcriptText();
}

// What was planted under the lock's name, or left by a station that ended,
// holds no rebuild back: it is taken over, and nothing it pointed to or
// held is lost.
TEST_F(ResumenTest, ALockFileNoStationHoldsIsTakenOver) {
  namespace fs = std::filesystem;
  struct Case {
    const char* what;
    std::function<void(const std::string& lock)> plant;
  };
  const std::string kept = path("otro.txt");
  const Case cases[] = {
      {"left by a station that ended",
       [](const std::string& lock) { ::close(::open(lock.c_str(), O_RDWR | O_CREAT, 0666)); }},
      {"an empty folder", [](const std::string& lock) { fs::create_directory(lock); }},
      {"a folder with a file",
       [](const std::string& lock) {
         fs::create_directory(lock);
         std::ofstream(lock + "/dato.txt") << "dato";
       }},
      {"a link to a file", [&](const std::string& lock) { fs::create_symlink(kept, lock); }},
      {"a link to nothing",
       [this](const std::string& lock) { fs::create_symlink(path("nada"), lock); }},
      {"a pipe", [](const std::string& lock) { ASSERT_EQ(::mkfifo(lock.c_str(), 0666), 0); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::ofstream(kept) << "intacto";
    const std::string lock = path("mq000027.lck");
    c.plant(lock);
    rt::TestDriver d;
    d.wait("filtroResumen")
        .press("?VER")
        .wait("consultaGeneralGastos")
        .expect("rows", "?Browse:1", "3")
        .press("?Close")
        .wait("filtroResumen")
        .press("?CANCEL");
    ASSERT_TRUE(d.run(expenses::filtroResumen)) << d.error() << "\n" << d.transcriptText();
    EXPECT_TRUE(d.messages().empty());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(lock)));
    std::ifstream in(kept);
    std::string text;
    in >> text;
    EXPECT_EQ(text, "intacto");
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename().string().find(".apartado") != std::string::npos) {
        EXPECT_TRUE(fs::exists(e.path() / "dato.txt")) << "a folder's contents were lost";
        fs::remove_all(e.path());
      }
    fs::remove(lock);
  }
}

// A sum too large for its field says so and stores no summary: the one
// before stays and no result opens.
TEST_F(ResumenTest, ASumTooLargeForItsFieldStoresNoSummary) {
  const Area& fuel = areas()[1];
  for (int i = 0; i < 101; ++i) record(fuel, day(2014, 3, 1), "U01", "9999999.99");
  rt::TestDriver d;
  d.wait("filtroResumen")
      .press("?VER")
      .answer("Aceptar", "GRA:COMBUSTIBLES de la unidad U01 excede el tamaño del campo",
              "Resumen de gastos")
      .check([this](rt::Window& w) {
        EXPECT_EQ(w.procedure(), "filtroResumen");
        EXPECT_EQ(count("mq000027.tps", "gralgastos"), 1);
        EXPECT_EQ(count("mq000027.tps", "gralgastos", "UNIDAD = 'OLD'"), 1);
      })
      .press("?CANCEL");
  ASSERT_TRUE(d.run(expenses::filtroResumen)) << d.error() << "\n" << d.transcriptText();
  std::vector<std::string> said;
  auto old = rt::setMessageResponder([&](const rt::MessageRequest& r) -> unsigned {
    said.push_back(r.text);
    return rt::ButtonOk;
  });
  EXPECT_EQ(expenses::RebuildResumen({}), cl::LevelNotify);
  rt::setMessageResponder(old);
  EXPECT_EQ(said.size(), 1u);
  EXPECT_EQ(count("mq000027.tps", "gralgastos", "UNIDAD = 'OLD'"), 1);
  // Without that month the sums fit.
  EXPECT_EQ(expenses::RebuildResumen({{"Rango", day(2014, 1, 1), day(2014, 2, 28), 0}, {}}), 0);
  EXPECT_EQ(cents("U01", "COMBUSTIBLES"), 201 + 100 + 10000);

  // Amounts whose sum passes SQLite's integers (only another program could
  // store them) are told, not summed as nothing.
  rt::closeIdleFiles();
  ASSERT_TRUE(
      exec("mq000007.tps", "UPDATE cargas SET IMPORTE = 5000000000000000000 WHERE UNIDAD = 'U01'"));
  said.clear();
  old = rt::setMessageResponder([&](const rt::MessageRequest& r) -> unsigned {
    said.push_back(r.text);
    return rt::ButtonOk;
  });
  EXPECT_NE(expenses::RebuildResumen({}), 0);
  rt::setMessageResponder(old);
  ASSERT_EQ(said.size(), 1u);
  EXPECT_NE(said[0].find("tabla cargas"), std::string::npos) << said[0];
  EXPECT_EQ(cents("U01", "COMBUSTIBLES"), 201 + 100 + 10000) << "the summary before stays";
}

// The row total, worked out per row, sorts from its heading by the sum of
// the row's areas (an order no single area gives), its locator finds the
// first total from a typed one, and a second click sorts the other way.
TEST_F(ResumenTest, TheRowTotalSortsByTheSumOfItsAreas) {
  add(dict::gralgastos, [] {
    dict::GRA.UNIDAD = "A";
    dict::GRA.REPARACIONES = dec("100");
  });
  add(dict::gralgastos, [] {
    dict::GRA.UNIDAD = "B";
    dict::GRA.REPARACIONES = dec("1");
    dict::GRA.DIVERSOS = dec("500");
  });
  add(dict::gralgastos, [] {
    dict::GRA.UNIDAD = "C";
    dict::GRA.REPARACIONES = dec("50");
    dict::GRA.COMBUSTIBLES = dec("10");
  });
  std::vector<std::string> orders;
  auto codes = [&orders](rt::Window& w) {
    std::string got;
    for (const auto& row : w.listRows(w.control("?Browse:1")))
      got += (got.empty() ? "" : " ") + row.front().text;
    orders.push_back(got);
  };
  rt::TestDriver d;
  d.wait("consultaGeneralGastos")
      .check(codes)
      .header("?Browse:1", 12)
      .check(codes)
      .select("?Browse:1")
      .type("6")
      .expect("selected", "?Browse:1", "2")
      .header("?Browse:1", 12)
      .check(codes)
      .press("?Close");
  ASSERT_TRUE(d.run(expenses::consultaGeneralGastos)) << d.error() << "\n" << d.transcriptText();
  EXPECT_EQ(orders, (std::vector<std::string>{"A B C OLD", "OLD C A B", "B A C OLD"}));
}

TEST_F(ResumenTest, AnEmptySummaryShowsNoRowsAndZeroTotals) {
  ASSERT_EQ(expenses::RebuildResumen({{}, {"Específica", "", "", "NADIE"}}), 0);
  rt::TestDriver d;
  d.wait("consultaGeneralGastos")
      .expect("rows", "?Browse:1", "0")
      .expect("value", "?LOC:ZTOTAL", "0.00")
      .press("?Close");
  ASSERT_TRUE(d.run(expenses::consultaGeneralGastos)) << d.error();
  testutil::expectNoPreview(expenses::reporteGeneralGastos);
}

}  // namespace
