// The filter's comparisons of numbers that a view also tests in the SQL of
// its page reads: the rows read must be exactly those the filter accepts,
// in order, in both directions, across pages; with a read index over the
// range's key and a compared field; in a pass that reads the bounds of a
// keyed field through its key; and the sums SQLite works out for them,
// texts compared there as the filter compares them (case ignored).

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/expr.h"
#include "runtime/tablefile_testutil.h"
#include "runtime/view.h"

namespace {

using rt::FileError;
using tftest::Load;
using tftest::said;

class ViewSqlConditionsTest : public tftest::WorkFolder {
 protected:
  Load car;
  rt::TableDef carDef = tftest::makeDef("cargas", "mq000010.tps", car);
  rt::TableFile loads{carDef};

  void SetUp() override {
    WorkFolder::SetUp();
    ASSERT_TRUE(loads.open());
    fill(loads);
  }

  void fill(rt::TableFile& file) {
    ASSERT_TRUE(rt::beginTransaction({&file}).ok());
    const char* amounts[] = {"100.00", "99.99", "100.01", "0.00", "-4.50", "12.34"};
    for (int i = 1; i <= 36; ++i) {
      car.clear();
      car.FOLIO = i;
      car.UNIDAD = i % 3 ? "U01" : "U02";
      car.FECHA = 100 + i % 7;
      car.LITROS = rt::Decimal::fromUnits(i * 25 - 300, 2);
      car.IMPORTE = *rt::Decimal::parse(amounts[i % 6]);
      ASSERT_GT(file.add(), 0);
    }
    ASSERT_TRUE(rt::commitTransaction().ok());
  }

  std::vector<int> read(rt::View& v, bool forward) {
    std::vector<int> out;
    v.restart();
    while (forward ? v.next() : v.previous()) out.push_back(car.FOLIO);
    EXPECT_EQ(v.status().code, FileError::EndOfFile) << said(v.status());
    return out;
  }

  // The index names the file holds for the loads.
  std::vector<std::string> indexes() {
    std::vector<std::string> out;
    tftest::RawDb db(pathOf("mq000010.tps"));
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db.db(), "SELECT name FROM sqlite_master WHERE type = 'index'", -1, &st,
                       nullptr);
    while (st && sqlite3_step(st) == SQLITE_ROW)
      out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return out;
  }
  bool hasReadIndex() {
    const std::vector<std::string> names = indexes();
    return std::find(names.begin(), names.end(), "KeyUnidad+FECHA") != names.end();
  }

  // The folios the filter accepts, tested on every record in C++ alone.
  std::vector<int> accepted(const std::string& filter, const char* unit = nullptr) {
    rt::Bindings b;
    b.bindRecord(car);
    rt::ExprResult r = rt::Expression::compile(filter, b);
    EXPECT_TRUE(r) << filter;
    std::vector<int> out;
    rt::View all(loads);
    all.setOrder(car.KeyFolio);
    for (all.restart(); all.next();)
      if ((!unit || car.UNIDAD.get() == unit) && r && r.expression().test())
        out.push_back(car.FOLIO);
    return out;
  }
};

TEST_F(ViewSqlConditionsTest, RowsAreThoseTheFilterAccepts) {
  const char* filters[] = {
      "CAR:FECHA >= 102 and CAR:FECHA <= 104",
      "104 > CAR:FECHA and 101 <= car:fecha",
      "CAR:IMPORTE > 99.99",
      "CAR:IMPORTE > 99.995",  // between two stored amounts
      "CAR:IMPORTE = 100",
      "CAR:IMPORTE <> 0 and CAR:LITROS > -1",
      "CAR:LITROS < -2.5 and CAR:FOLIO <> 3",
      "CAR:FECHA < 101.5",
      "CAR:FECHA >= '105'",
      "CAR:FECHA = 101 or CAR:FOLIO = 2",
      "not CAR:FOLIO > 3",
      "1 < CAR:FOLIO < 3",
      "(CAR:FOLIO > 10) and ((CAR:IMPORTE < 50) and CAR:UNIDAD = 'U01')",
      "CAR:FOLIO < 99999999999999999999",
      "CAR:FOLIO - 30 > 0",
  };
  rt::View v(loads);
  v.setPageSize(4);
  v.setOrder(car.KeyFecha);
  for (const char* f : filters) {
    ASSERT_TRUE(v.setFilter(f)) << f << ": " << said(v.status());
    std::vector<int> want = accepted(f);
    std::vector<int> got = read(v, true);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want) << f;
    std::vector<int> back = read(v, false);
    std::sort(back.begin(), back.end());
    EXPECT_EQ(back, want) << f;
  }
}

TEST_F(ViewSqlConditionsTest, WithinARangeInOrderAndFromAPosition) {
  rt::View v(loads);
  v.setPageSize(3);
  v.setOrder(car.KeyUnidad);
  v.setRangeValue(car.KeyUnidad, rt::Value("U01"));
  // A second filter on the same view replaces the first in the page reads.
  for (const char* f : {"CAR:FECHA >= 103", "CAR:FECHA <= 103 and CAR:IMPORTE >= 12.34"}) {
    ASSERT_TRUE(v.setFilter(f)) << f;
    std::vector<int> want = accepted(f, "U01");
    ASSERT_FALSE(want.empty()) << f;
    EXPECT_EQ(read(v, true), want) << f;
    EXPECT_EQ(read(v, false), std::vector<int>(want.rbegin(), want.rend())) << f;
  }
  // From a record the filter refuses (folio 4, at 104): the next one it
  // accepts, then the one after.
  std::vector<int> want = accepted("CAR:FECHA <= 103 and CAR:IMPORTE >= 12.34", "U01");
  auto after = std::upper_bound(want.begin(), want.end(), 4);
  ASSERT_GE(want.end() - after, 2);
  car.FOLIO = 4;
  ASSERT_TRUE(loads.fetch(car.KeyFolio));
  v.resetTo(loads.position());
  ASSERT_TRUE(v.next());
  EXPECT_EQ(car.FOLIO.get(), after[0]);
  ASSERT_TRUE(v.next());
  EXPECT_EQ(car.FOLIO.get(), after[1]);
}

// The vehicle's loads of some days: with the index over vehicle and date
// the page reads pass over those loads alone, and read what they read
// without it; a file without the index (opened for reading only) is read
// as before.
TEST_F(ViewSqlConditionsTest, AReadIndexServesTheRangeAndTheBoundField) {
  const char* days = "CAR:FECHA >= 103 and CAR:FECHA <= 104";
  const char* lastDay = "CAR:FECHA >= 106";  // fewer loads than a page
  const std::vector<int> want = accepted(days, "U01");
  ASSERT_GE(want.size(), 4u);
  const std::size_t last = accepted(lastDay, "U01").size();
  ASSERT_GE(last, 2u);
  auto setUp = [&](rt::View& v, const char* filter) {
    v.setPageSize(filter == lastDay ? 4 : 3);
    v.setOrder(car.KeyUnidad);
    v.setRangeValue(car.KeyUnidad, rt::Value("U01"));
    ASSERT_TRUE(v.setFilter(filter));
  };
  auto fetched = [&](const char* filter) {
    rt::View v(loads);
    setUp(v, filter);
    EXPECT_EQ(read(v, true), accepted(filter, "U01")) << filter;
    return v.rowsFetched();
  };
  EXPECT_EQ(fetched(lastDay), 24);  // every load of the vehicle

  // Asked for while the file is open: a handle opening it again makes it.
  rt::addReadIndex(carDef, car.KeyUnidad, car.FECHA);
  rt::addReadIndex(carDef, car.KeyUnidad, car.FECHA);   // once
  rt::addReadIndex(carDef, car.KeyUnidad, car.UNIDAD);  // the key's own field: none
  ASSERT_FALSE(hasReadIndex());
  {
    rt::TableFile again(carDef);
    ASSERT_TRUE(again.open());
  }
  EXPECT_TRUE(hasReadIndex());
  EXPECT_EQ(indexes().size(), 4u);  // the three keys' and this one
  EXPECT_EQ(fetched(lastDay), static_cast<long long>(last));
  {
    rt::View v(loads);
    setUp(v, days);
    EXPECT_EQ(read(v, true), want);
    EXPECT_EQ(read(v, false), std::vector<int>(want.rbegin(), want.rend()));
    // From a record the filter refuses (folio 1, at 101).
    car.FOLIO = 1;
    ASSERT_TRUE(loads.fetch(car.KeyFolio));
    v.resetTo(loads.position());
    ASSERT_TRUE(v.next());
    EXPECT_EQ(car.FOLIO.get(), want[0]);
  }

  loads.close();
  rt::closeIdleFiles();
  ASSERT_EQ(tftest::RawDb(pathOf("mq000010.tps")).exec("DROP INDEX \"KeyUnidad+FECHA\""),
            SQLITE_OK);
  ASSERT_TRUE(loads.open(rt::OpenMode::ReadOnly));
  {
    rt::View v(loads);
    setUp(v, days);
    EXPECT_EQ(read(v, true), want);
  }
  EXPECT_FALSE(hasReadIndex());
}

// A pass (a report, an export) reads the rows within the bounds of a keyed
// field through that key and orders them itself: the same rows in the same
// order as the reading without it, in both directions, from a position, and
// while this program or another changes the file between pages; only the
// rows within the bounds are read.
TEST_F(ViewSqlConditionsTest, APassReadsTheBoundsOfAKeyedFieldThroughTheKey) {
  struct Order {
    const char* name;
    std::function<void(rt::View&)> set;
  };
  const std::vector<Order> orders = {
      {"vehicle key", [&](rt::View& v) { v.setOrder(car.KeyUnidad); }},
      {"vehicle key, date down",
       [&](rt::View& v) {
         v.setOrder(car.KeyUnidad);
         v.appendOrder(car.FECHA, true);
       }},
      {"date key", [&](rt::View& v) { v.setOrder(car.KeyFecha); }},
      {"date down", [&](rt::View& v) { v.setOrder(car.FECHA, true); }},
      {"amount down, vehicle",
       [&](rt::View& v) {
         v.setOrder(car.IMPORTE, true);
         v.appendOrder(car.UNIDAD);
       }},
      {"record order", [&](rt::View& v) { v.clearOrder(); }},
  };
  struct Filter {
    const char* text;
    const char* dates;  // its bounds on the date: only those rows are read
  };
  const Filter filters[] = {
      {"CAR:FECHA >= 102 and CAR:FECHA <= 103", "CAR:FECHA >= 102 and CAR:FECHA <= 103"},
      {"CAR:FECHA = 104 and CAR:IMPORTE > 50", "CAR:FECHA = 104"},
      {"CAR:FECHA > 105 and CAR:UNIDAD = 'U01'", "CAR:FECHA > 105"},
      {"CAR:FECHA <= 100", "CAR:FECHA <= 100"},
      {"CAR:FECHA <> 103", nullptr},
      {"CAR:FECHA = 101 or CAR:FOLIO = 2", nullptr},
      {"CAR:IMPORTE > 99.99", nullptr},
  };
  auto sequence = [&](const Order& o, const char* filter, bool pass, bool forward,
                      long long* fetched = nullptr) {
    rt::View v(loads);
    v.setPageSize(3);
    v.setPassReading(pass);
    o.set(v);
    EXPECT_TRUE(v.setFilter(filter)) << filter;
    std::vector<int> out = read(v, forward);
    if (fetched) *fetched = v.rowsFetched();
    return out;
  };
  for (const Order& o : orders)
    for (const Filter& f : filters) {
      const std::vector<int> want = accepted(f.text);
      for (bool forward : {true, false}) {
        long long fetched = 0;
        const std::vector<int> got = sequence(o, f.text, true, forward, &fetched);
        EXPECT_EQ(got, sequence(o, f.text, false, forward)) << o.name << ": " << f.text;
        std::vector<int> sorted = got;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, want) << o.name << ": " << f.text;
        if (f.dates) {
          EXPECT_EQ(fetched, static_cast<long long>(accepted(f.dates).size()))
              << o.name << ": " << f.text;
        }
      }
    }

  // From a position, and with changes between pages: the same rows as the
  // reading without it, each reading over a file of its own.
  const char* days = "CAR:FECHA >= 102 and CAR:FECHA <= 105";
  int copies = 0;
  auto changing = [&](bool pass, bool other) {
    const std::string name = "mq0001" + std::to_string(10 + copies++) + ".tps";
    rt::TableDef def = tftest::makeDef("cargas", name, car);
    rt::TableFile file(def);
    EXPECT_TRUE(file.open());
    fill(file);
    rt::View v(file);
    v.setPageSize(3);
    v.setPassReading(pass);
    v.setOrder(car.KeyUnidad);
    v.appendOrder(car.IMPORTE);
    EXPECT_TRUE(v.setFilter(days));
    car.FOLIO = 10;
    EXPECT_TRUE(file.fetch(car.KeyFolio));
    v.resetTo(file.position());
    std::vector<int> out;
    for (int i = 0; i < 4 && v.next(); ++i) out.push_back(car.FOLIO);
    // One load moved out of the days, one taken out, one put in.
    if (other) {
      tftest::RawDb db(pathOf(name));
      EXPECT_EQ(db.exec("UPDATE cargas SET FECHA = 99 WHERE FOLIO = 33"), SQLITE_OK) << db.errmsg();
      EXPECT_EQ(db.exec("DELETE FROM cargas WHERE FOLIO = 30"), SQLITE_OK) << db.errmsg();
    } else {
      car.FOLIO = 33;
      EXPECT_TRUE(file.fetch(car.KeyFolio));
      car.FECHA = 99;
      EXPECT_TRUE(file.put());
      car.FOLIO = 30;
      EXPECT_TRUE(file.fetch(car.KeyFolio));
      EXPECT_TRUE(file.remove());
    }
    car.clear();
    car.FOLIO = 100;
    car.UNIDAD = "U02";
    car.FECHA = 103;
    car.IMPORTE = rt::Decimal(1);
    EXPECT_GT(file.add(), 0);
    while (v.next()) out.push_back(car.FOLIO);
    EXPECT_EQ(v.status().code, FileError::EndOfFile) << said(v.status());
    return out;
  };
  for (bool other : {false, true}) {
    const std::vector<int> want = changing(false, other);
    EXPECT_EQ(changing(true, other), want) << (other ? "another program" : "this program");
    EXPECT_NE(std::find(want.begin(), want.end(), 100), want.end());
    EXPECT_EQ(std::find(want.begin(), want.end(), 33), want.end());
    EXPECT_EQ(std::find(want.begin(), want.end(), 30), want.end());
  }
}

// An optional key's index holds no blank value: a pass reads through it
// only bounds that leave the blank out.
TEST_F(ViewSqlConditionsTest, APassReadsThroughAnOptionalKeyOnlyBoundsWithoutTheBlank) {
  struct Part : rt::Record {
    Part() : Record("UNI") {}
    rt::LongField ID{this, "ID"};
    rt::StringField NOMBRE{this, "NOMBRE", 30};
    rt::Key KeyId{this, "KeyId", ID, rt::Key::Opt};
    rt::Key KeyNombre{this, "KeyNombre", NOMBRE, rt::Key::Dup | rt::Key::NoCase};
  } uni;
  rt::TableDef uniDef = tftest::makeDef("partes", "mq000002.tps", uni);
  rt::TableFile units(uniDef);
  ASSERT_TRUE(units.open());
  ASSERT_TRUE(rt::beginTransaction({&units}).ok());
  for (int i = 0; i < 20; ++i) {
    uni.clear();
    uni.ID = i % 5 == 0 ? 0 : i;  // some without an id
    uni.NOMBRE = std::string(1, static_cast<char>('a' + (i * 7) % 26));
    ASSERT_GT(units.add(), 0);
  }
  ASSERT_TRUE(rt::commitTransaction().ok());
  struct Case {
    const char* filter;
    long long fetched;  // rows the pass reads
  };
  const Case cases[] = {
      {"UNI:ID >= 3 and UNI:ID <= 8", 5},
      {"UNI:ID = 12", 1},
      {"UNI:ID < 4", 20},  // the blank ones pass: every row is read
      {"UNI:ID = 0", 20},
  };
  for (const Case& c : cases) {
    std::vector<int> rows[2];
    long long fetched = 0;
    for (bool pass : {false, true}) {
      rt::View v(units);
      v.setPageSize(2);
      v.setPassReading(pass);
      v.setOrder(uni.KeyNombre);
      ASSERT_TRUE(v.setFilter(c.filter)) << c.filter;
      for (v.restart(); v.next();) rows[pass].push_back(static_cast<int>(units.position()));
      EXPECT_EQ(v.status().code, FileError::EndOfFile) << c.filter << ": " << said(v.status());
      if (pass) fetched = v.rowsFetched();
    }
    EXPECT_EQ(rows[1], rows[0]) << c.filter;
    EXPECT_FALSE(rows[0].empty()) << c.filter;
    EXPECT_EQ(fetched, c.fetched) << c.filter;
  }
}

// A constant written left of the field compares as the comparison written
// the other way round: numbers and dates in the page reads, texts (and the
// rest) in the sums SQLite works out, select what the filter accepts when it
// is tested row by row.
TEST_F(ViewSqlConditionsTest, AConstantLeftOfTheFieldSelectsAsTheFieldLeftOfIt) {
  struct Case {
    const char* constantLeft;
    const char* fieldLeft;
  };
  const Case cases[] = {
      {"12 < CAR:FOLIO", "CAR:FOLIO > 12"},         {"12 <= CAR:FOLIO", "CAR:FOLIO >= 12"},
      {"12 > CAR:FOLIO", "CAR:FOLIO < 12"},         {"12 >= CAR:FOLIO", "CAR:FOLIO <= 12"},
      {"12 = CAR:FOLIO", "CAR:FOLIO = 12"},         {"12 <> CAR:FOLIO", "CAR:FOLIO <> 12"},
      {"103 < CAR:FECHA", "CAR:FECHA > 103"},       {"103 <= CAR:FECHA", "CAR:FECHA >= 103"},
      {"103 > CAR:FECHA", "CAR:FECHA < 103"},       {"103 >= CAR:FECHA", "CAR:FECHA <= 103"},
      {"103 = CAR:FECHA", "CAR:FECHA = 103"},       {"103 <> CAR:FECHA", "CAR:FECHA <> 103"},
      {"'U01' < CAR:UNIDAD", "CAR:UNIDAD > 'U01'"}, {"'U01' <= CAR:UNIDAD", "CAR:UNIDAD >= 'U01'"},
      {"'U02' > CAR:UNIDAD", "CAR:UNIDAD < 'U02'"}, {"'U02' >= CAR:UNIDAD", "CAR:UNIDAD <= 'U02'"},
      {"'U02' = CAR:UNIDAD", "CAR:UNIDAD = 'U02'"}, {"'U02' <> CAR:UNIDAD", "CAR:UNIDAD <> 'U02'"},
  };
  const std::vector<const rt::Field*> fields = {&car.LITROS, &car.IMPORTE, &car.FOLIO};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.constantLeft);
    const std::vector<int> want = accepted(c.fieldLeft);
    ASSERT_EQ(accepted(c.constantLeft), want);
    ASSERT_FALSE(want.empty());
    rt::View v(loads);
    v.setPageSize(4);
    v.setOrder(car.KeyFecha);
    ASSERT_TRUE(v.setFilter(c.constantLeft)) << said(v.status());
    std::vector<int> got = read(v, true);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
    std::vector<rt::Decimal> sums(3), rowSums(3);
    for (v.restart(); v.next();)
      for (std::size_t i = 0; i < 3; ++i) rowSums[i] = rowSums[i] + fields[i]->value().toDecimal();
    ASSERT_TRUE(v.sum(fields, sums));
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(sums[i].toString(), rowSums[i].toString()) << i;
  }
}

// The sums of a view as SQLite works them out are those of the rows the
// view reads; a filter SQL cannot say leaves them to the caller.
TEST_F(ViewSqlConditionsTest, SumsAreThoseOfTheRowsRead) {
  struct Case {
    const char* filter;
    const char* unit;  // a range on the vehicle, or none
    bool inSql;
  };
  const Case cases[] = {
      {"", nullptr, true},
      {"", "U02", true},
      {"CAR:FECHA >= 102 and CAR:FECHA <= 104", "U01", true},
      {"CAR:IMPORTE > 99.99 and CAR:LITROS <> 0", nullptr, true},
      {"CAR:UNIDAD = 'U01  '", nullptr, true},  // trailing blanks ignored
      {"CAR:UNIDAD <> 'u01'", nullptr, true},   // case ignored, as keys do
      {"'U02' > CAR:UNIDAD and CAR:FOLIO >= 7", nullptr, true},
      {"CAR:FOLIO > 1000", "U01", true},  // no row: sums of 0
      {"CAR:FECHA = 101 or CAR:FOLIO = 2", nullptr, false},
      {"CAR:FOLIO - 30 > 0", nullptr, false},
      {"CAR:UNIDAD = 1", nullptr, false},
      {"CAR:IMPORTE > 99.995", "U01", false},  // tested on each row
  };
  rt::addReadIndex(carDef, car.KeyUnidad, car.FECHA);
  loads.close();
  ASSERT_TRUE(loads.open());
  ASSERT_TRUE(hasReadIndex());
  const std::vector<const rt::Field*> fields = {&car.LITROS, &car.IMPORTE, &car.FOLIO};
  for (const Case& c : cases) {
    rt::View v(loads);
    v.setOrder(car.KeyUnidad);
    if (c.unit) v.setRangeValue(car.KeyUnidad, rt::Value(c.unit));
    ASSERT_TRUE(v.setFilter(c.filter)) << c.filter;
    std::vector<rt::Decimal> want(3);
    for (v.restart(); v.next();)
      for (std::size_t i = 0; i < 3; ++i) want[i] = want[i] + fields[i]->value().toDecimal();
    std::vector<rt::Decimal> got = {rt::Decimal(-1), rt::Decimal(-1), rt::Decimal(-1)};
    ASSERT_EQ(v.sum(fields, got), c.inSql) << c.filter;
    if (!c.inSql) {
      EXPECT_EQ(got[0].toString(), "-1") << c.filter;
      continue;
    }
    for (std::size_t i = 0; i < 3; ++i)
      EXPECT_EQ(got[i].toString(), want[i].toString()) << c.filter << " #" << i;
  }
  // Only stored numbers of the primary are summed.
  rt::View v(loads);
  std::vector<rt::Decimal> got;
  EXPECT_FALSE(v.sum({&car.UNIDAD}, got));
}

// A text typed in another case selects the rows of its code: the rows read
// and the sums SQLite works out (through the key's column, or under the
// keys' collation for a field no key holds), with a range and the read
// index or without; before, the sums compared texts byte by byte.
struct Named : rt::Record {
  Named() : Record("NOM") {}
  rt::LongField FOLIO{this, "FOLIO"};
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::StringField NOMBRE{this, "NOMBRE", 20};
  rt::DateField FECHA{this, "FECHA"};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::Key KeyFolio{this, "KeyFolio", FOLIO, rt::Key::Primary | rt::Key::NoCase};
  rt::Key KeyCodigo{this, "KeyCodigo", CODIGO, rt::Key::Dup | rt::Key::NoCase};
};

TEST_F(ViewSqlConditionsTest, TextsInAnotherCaseSelectTheSameRowsAndSums) {
  Named nom;
  rt::TableDef def = tftest::makeDef("nombres", "mq000099.tps", nom);
  rt::addReadIndex(def, nom.KeyCodigo, nom.FECHA);
  rt::TableFile names(def);
  ASSERT_TRUE(names.open());
  struct Row {
    const char* code;
    const char* name;
    int day;
    int amount;
  };
  const Row rows[] = {{"V01", "Peña", 1, 1},  {"V01", "PEÑA", 2, 2},   {"V02", "Pena", 3, 4},
                      {"V02", "peña", 4, 8},  {"Ñ01", "Núñez", 5, 16}, {"N01", "Nunez", 6, 32},
                      {"V01", "Pena", 7, 64}, {"V03", "", 8, 128}};
  ASSERT_TRUE(rt::beginTransaction({&names}).ok());
  int folio = 0;
  for (const Row& r : rows) {
    nom.clear();
    nom.FOLIO = ++folio;
    nom.CODIGO = r.code;
    nom.NOMBRE = r.name;
    nom.FECHA = r.day;
    nom.IMPORTE = rt::Decimal(r.amount);
    ASSERT_GT(names.add(), 0);
  }
  ASSERT_TRUE(rt::commitTransaction().ok());
  struct Case {
    const char* filter;
    const char* range;  // a range on the code, or none
    std::vector<int> folios;
  };
  const Case cases[] = {
      {"NOM:CODIGO = 'v01'", nullptr, {1, 2, 7}},
      {"NOM:CODIGO = 'v01       '", nullptr, {1, 2, 7}},
      {"NOM:CODIGO >= 'v01' and NOM:CODIGO <= 'v02'", nullptr, {1, 2, 3, 4, 7}},
      {"NOM:CODIGO <> 'v01' and NOM:CODIGO < 'w'", nullptr, {3, 4, 6, 8}},
      {"NOM:CODIGO = 'ñ01'", nullptr, {5}},
      {"NOM:CODIGO > 'n99'", nullptr, {1, 2, 3, 4, 5, 7, 8}},  // Ñ after N
      {"NOM:NOMBRE = 'peña'", nullptr, {1, 2, 4}},
      {"NOM:NOMBRE <> 'PEÑA' and NOM:NOMBRE >= 'n'", nullptr, {3, 5, 6, 7}},
      {"NOM:NOMBRE = 'NÚÑEZ'", nullptr, {5}},
      {"NOM:NOMBRE = 'peña' and NOM:FECHA >= 2", "v01", {2}},  // through the read index
      {"NOM:CODIGO = 'V01' and NOM:FECHA <= 7", "v01", {1, 2, 7}},
      {"NOM:NOMBRE = 'pena'", "V02", {3}},
  };
  const std::vector<const rt::Field*> fields = {&nom.IMPORTE, &nom.FOLIO};
  for (const Case& c : cases) {
    rt::View v(names);
    v.setPageSize(2);
    v.setOrder(nom.KeyCodigo);
    if (c.range) v.setRangeValue(nom.KeyCodigo, rt::Value(c.range));
    ASSERT_TRUE(v.setFilter(c.filter)) << c.filter;
    std::vector<int> got;
    for (v.restart(); v.next();) got.push_back(nom.FOLIO);
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, c.folios) << c.filter;
    int amount = 0, folios = 0;
    for (int f : c.folios) {
      amount += rows[f - 1].amount;
      folios += f;
    }
    std::vector<rt::Decimal> sums;
    ASSERT_TRUE(v.sum(fields, sums)) << c.filter;
    EXPECT_EQ(sums[0].toString(), std::to_string(amount) + ".00") << c.filter;
    EXPECT_EQ(sums[1].toString(), rt::Decimal(folios).toString()) << c.filter;
  }
}

// Every statement of a view takes its parameters by one numbering: the
// anchor's order values and record number, the range's value, the limit,
// the filter's numbers, then the texts (a search's, the filter's). Each way
// of reading, with all of them at once, reads the rows of its range and
// filter; a sum while a search is tested in SQL is left to the rows read
// (it bound the filter's texts in the search's place and summed none).
TEST_F(ViewSqlConditionsTest, EveryWayOfReadingTakesItsParametersInStep) {
  tftest::Unit uni;
  rt::TableDef uniDef = tftest::makeDef("unidades", "mq000064.tps", uni);
  rt::TableFile units(uniDef);
  ASSERT_TRUE(units.open());
  for (const char* code : {"U02", "U01"}) {
    uni.clear();
    uni.CODIGO = code;
    uni.NOMBRE = std::string("Unidad ") + code;
    ASSERT_GT(units.add(), 0);
  }
  const char* filter = "CAR:FECHA >= 102 and CAR:IMPORTE > 0 and CAR:UNIDAD >= 'u01'";
  const std::vector<int> want = accepted(filter, "U01");
  ASSERT_FALSE(want.empty());
  auto folios = [](std::vector<int> got) {
    std::sort(got.begin(), got.end());
    return got;
  };
  struct Way {
    const char* name;
    std::function<void(rt::View&)> set;
  };
  const Way ways[] = {
      {"pages in a two-part order",
       [&](rt::View& v) {
         v.setOrder(car.KeyUnidad);
         v.appendOrder(car.FECHA, true);
       }},
      {"a pass through the date's key",
       [&](rt::View& v) {
         v.setOrder(car.IMPORTE);
         v.setPassReading(true);
       }},
      {"an order by a joined field, listed",
       [&](rt::View& v) {
         v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
         v.setIndexWalk(false);
         v.setOrder(uni.NOMBRE);
         v.appendOrder(car.FECHA);
       }},
  };
  for (const Way& w : ways) {
    SCOPED_TRACE(w.name);
    rt::View v(loads);
    v.setPageSize(2);
    w.set(v);
    v.setRangeValue(car.KeyUnidad, rt::Value("U01"));
    ASSERT_TRUE(v.setFilter(filter)) << said(v.status());
    EXPECT_EQ(folios(read(v, true)), want);
    EXPECT_EQ(folios(read(v, false)), want);
    // From a row on: the anchor's values and record number.
    car.FOLIO = want[want.size() / 2];
    ASSERT_TRUE(loads.fetch(car.KeyFolio));
    v.resetTo(loads.position());
    std::vector<int> from;
    while (v.next()) from.push_back(car.FOLIO);
    EXPECT_EQ(v.status().code, FileError::EndOfFile) << said(v.status());
    EXPECT_EQ(from.front(), want[want.size() / 2]);
    std::vector<rt::Decimal> sums;
    ASSERT_TRUE(v.sum({&car.IMPORTE}, sums));
    rt::Decimal total;
    for (int folio : want) {
      car.FOLIO = folio;
      ASSERT_TRUE(loads.fetch(car.KeyFolio));
      total = total + car.IMPORTE.get();
    }
    EXPECT_EQ(sums[0].toString(), total.toString());
  }

  // A search tested in SQL, its text and the filter's among the
  // parameters: the rows it matches; no sum in SQL meanwhile.
  rt::View v(loads);
  v.setPageSize(2);
  v.setOrder(car.KeyUnidad);
  v.appendOrder(car.FECHA);
  v.setRangeValue(car.KeyUnidad, rt::Value("U01"));
  ASSERT_TRUE(v.setFilter(filter));
  rt::Bindings b;
  b.bindRecord(car);
  rt::ExprResult found = rt::Expression::compile("MATCH(CAR:UNIDAD, 'u0?', 17)", b);
  ASSERT_TRUE(found);
  v.setSearch(found.expression());
  EXPECT_EQ(folios(read(v, true)), want);
  EXPECT_TRUE(v.searchInFiles());
  std::vector<rt::Decimal> sums = {rt::Decimal(-1)};
  EXPECT_FALSE(v.sum({&car.IMPORTE}, sums));
  EXPECT_EQ(sums[0].toString(), "-1");
  EXPECT_EQ(v.status().code, FileError::EndOfFile) << said(v.status());
  v.clearSearch();
  EXPECT_TRUE(v.sum({&car.IMPORTE}, sums));
}

}  // namespace
