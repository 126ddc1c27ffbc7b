#include <algorithm>
#include <string>
#include <vector>

#include "runtime/tablefile_testutil.h"
#include "runtime/view.h"

namespace {

using rt::FileError;
using tftest::Load;
using tftest::said;
using tftest::Unit;

class ViewTest : public tftest::WorkFolder {
 protected:
  Unit uni;
  Load car;
  rt::TableDef uniDef = tftest::makeDef("unidades", "mq000064.tps", uni);
  rt::TableDef carDef = tftest::makeDef("cargas", "mq000010.tps", car);
  rt::TableFile units{uniDef}, loads{carDef};

  void SetUp() override {
    WorkFolder::SetUp();
    ASSERT_TRUE(units.open());
    ASSERT_TRUE(loads.open());
    ASSERT_TRUE(rt::beginTransaction({&units, &loads}).ok());
    const char* codes[] = {"U01", "u02", "U03"};
    for (int i = 0; i < 3; ++i) {
      uni.clear();
      uni.ID = i + 1;
      uni.CODIGO = codes[i];
      uni.NOMBRE = "Unidad " + std::to_string(i + 1);
      ASSERT_GT(units.add(), 0);
    }
    // folio, unit, date, amount
    struct L {
      int folio;
      const char* unidad;
      int fecha;
      const char* importe;
    } rows[] = {{1, "U01", 100, "50.00"},  {2, "U02", 100, "150.00"}, {3, "U01", 102, "99.99"},
                {4, "U09", 101, "300.00"}, {5, "U03", 102, "100.01"}, {6, "U01", 101, "10.00"}};
    for (const L& r : rows) {
      car.clear();
      car.FOLIO = r.folio;
      car.UNIDAD = r.unidad;
      car.FECHA = r.fecha;
      car.IMPORTE = *rt::Decimal::parse(r.importe);
      ASSERT_GT(loads.add(), 0);
    }
    ASSERT_TRUE(rt::commitTransaction().ok());
  }

  // Owners of units 1 and 3, keyed by the units' names.
  Unit own{"OWN"};
  rt::TableDef ownDef = tftest::makeDef("duenos", "mq000099.tps", own);
  rt::TableFile owners{ownDef};
  void addOwners() {
    ASSERT_TRUE(owners.open());
    own.clear();
    own.CODIGO = "Unidad 1";
    own.NOMBRE = "Dueño uno";
    ASSERT_GT(owners.add(), 0);
    own.CODIGO = "Unidad 3";
    own.NOMBRE = "Dueño tres";
    ASSERT_GT(owners.add(), 0);
  }

  std::vector<int> folios(rt::View& v, bool forward = true) {
    std::vector<int> out;
    v.restart();
    while (forward ? v.next() : v.previous()) out.push_back(car.FOLIO);
    EXPECT_EQ(v.status().code, FileError::EndOfFile) << said(v.status());
    return out;
  }
};

TEST_F(ViewTest, FilterSelectsAndAMalformedOneIsRefused) {
  rt::View v(loads);
  v.setOrder(car.KeyFolio);
  EXPECT_EQ(folios(v), (std::vector<int>{1, 2, 3, 4, 5, 6}));
  struct Case {
    const char* filter;
    std::vector<int> folios;
  } cases[] = {
      {"CAR:IMPORTE > 100", {2, 4, 5}},
      {"car:fecha = 101 or car:unidad = 'U03'", {4, 5, 6}},
      {"CAR:UNIDAD = 'U01' and CAR:IMPORTE < 60", {1, 6}},
      {"   ", {1, 2, 3, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(v.setFilter(c.filter)) << c.filter << ": " << said(v.status());
    EXPECT_EQ(folios(v), c.folios) << c.filter;
    EXPECT_EQ(folios(v, false), std::vector<int>(c.folios.rbegin(), c.folios.rend())) << c.filter;
  }
  for (const char* bad : {"CAR:IMPORTE >", "CAR:NOEXISTE = 1", "(CAR:FECHA = 1"}) {
    EXPECT_FALSE(v.setFilter(bad)) << bad;
    EXPECT_FALSE(said(v.status()).empty());
    v.restart();
    EXPECT_FALSE(v.next()) << "a refused filter must not read everything: " << bad;
    EXPECT_EQ(v.status().code, FileError::Invalid);
  }
  ASSERT_TRUE(v.setFilter(""));
  EXPECT_EQ(folios(v).size(), 6u);
}

TEST_F(ViewTest, OuterJoinClearsAMissingJoinedRecord) {
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  v.setOrder(car.KeyFolio);
  std::vector<std::string> names;
  v.restart();
  while (v.next()) names.push_back(uni.NOMBRE.get());
  // "U02" finds "u02" (case-insensitive key); "U09" has no unit.
  EXPECT_EQ(names, (std::vector<std::string>{"Unidad 1", "Unidad 2", "Unidad 1", "", "Unidad 3",
                                             "Unidad 1"}));
  // The filter sees the joined record.
  ASSERT_TRUE(v.setFilter("UNI:ID = 1"));
  EXPECT_EQ(folios(v), (std::vector<int>{1, 3, 6}));
  ASSERT_TRUE(v.setFilter("UNI:ID = 0"));
  EXPECT_EQ(folios(v), (std::vector<int>{4}));
}

TEST_F(ViewTest, JoinedRecordsFollowWhatThisAndOtherProgramsWrite) {
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  v.setOrder(car.KeyFolio);
  auto names = [&] {
    std::string out;
    for (v.restart(); v.next();) out += uni.NOMBRE.get() + "|";
    return out;
  };
  EXPECT_EQ(names(), "Unidad 1|Unidad 2|Unidad 1||Unidad 3|Unidad 1|");
  // Through this program's handle.
  uni.CODIGO = "U01";
  ASSERT_TRUE(units.fetch(uni.KeyCodigo));
  uni.NOMBRE = "Primera";
  ASSERT_TRUE(units.put());
  EXPECT_EQ(names(), "Primera|Unidad 2|Primera||Unidad 3|Primera|");
  // By another program: a changed record, and one that was missing.
  tftest::RawDb other(pathOf("mq000064.tps"));
  ASSERT_EQ(other.exec("UPDATE unidades SET NOMBRE = 'Tercera' WHERE \"CODIGO$key\" = 'U03'"),
            SQLITE_OK);
  ASSERT_EQ(other.exec("INSERT INTO unidades(ID, CODIGO, NOMBRE, \"CODIGO$key\")"
                       " VALUES(9, 'U09', 'Novena', 'U09')"),
            SQLITE_OK);
  EXPECT_EQ(names(), "Primera|Unidad 2|Primera|Novena|Tercera|Primera|");
  // A write between two rows of one page shows in the rows after it.
  v.restart();
  ASSERT_TRUE(v.next());
  uni.CODIGO = "U02";
  ASSERT_TRUE(units.fetch(uni.KeyCodigo));
  uni.NOMBRE = "Segunda";
  ASSERT_TRUE(units.put());
  ASSERT_TRUE(v.next());
  EXPECT_EQ(car.FOLIO.get(), 2);
  EXPECT_EQ(uni.NOMBRE.get(), "Segunda");
}

TEST_F(ViewTest, ARowReadHoldsNoLockOnTheFiles) {
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  v.setOrder(car.KeyFolio);
  v.restart();
  ASSERT_TRUE(v.next());
  ASSERT_TRUE(v.next());
  // Mid-page, another program writes either file at once.
  for (const char* file : {"mq000010.tps", "mq000064.tps"}) {
    tftest::RawDb other(pathOf(file));
    sqlite3_busy_timeout(other.db(), 0);
    EXPECT_EQ(other.exec("BEGIN EXCLUSIVE"), SQLITE_OK) << file << ": " << other.errmsg();
    other.exec("ROLLBACK");
  }
}

TEST_F(ViewTest, AJoinLinksFromTheRecordOfAnEarlierJoin) {
  // Each unit's name names its owner, a unit of another table.
  addOwners();
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  v.addJoin(owners, own.KeyCodigo, uni.NOMBRE);
  v.setOrder(car.KeyFolio);
  for (int page : {1, 4}) {
    v.setPageSize(page);
    std::string got;
    for (v.restart(); v.next();) got += own.NOMBRE.get() + "|";
    // U02 has no owner, U09 no unit (so no owner either).
    EXPECT_EQ(got, "Dueño uno||Dueño uno||Dueño tres|Dueño uno|") << page;
  }
}

TEST_F(ViewTest, AnOrderByJoinedFieldsReadsTiesInTheOrderAfterThem) {
  addOwners();
  // Names that order otherwise than the codes (and without regard to case).
  for (auto [code, name] : {std::pair{"U01", "Zeta"}, {"U02", "alfa"}, {"U03", "Beta"}}) {
    uni.CODIGO = code;
    ASSERT_TRUE(units.fetch(uni.KeyCodigo));
    uni.NOMBRE = name;
    ASSERT_TRUE(units.put());
  }
  own.CODIGO = "Unidad 1";
  ASSERT_TRUE(owners.fetch(own.KeyCodigo));
  own.CODIGO = "Zeta";
  ASSERT_TRUE(owners.put());
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  v.addJoin(owners, own.KeyCodigo, uni.NOMBRE);
  struct Case {
    const char* what;
    const rt::Field* joined;
    bool descending;
    const char* filter;
    std::vector<int> folios;
  } cases[] = {
      // U09 has no unit: it orders as a blank name.
      {"ascending", &uni.NOMBRE, false, "", {4, 2, 5, 1, 3, 6}},
      {"descending, ties ascending", &uni.NOMBRE, true, "", {1, 3, 6, 5, 2, 4}},
      {"filtered", &uni.NOMBRE, false, "CAR:IMPORTE > 50", {4, 2, 5, 3}},
      {"by the filter's text", &uni.NOMBRE, true, "CAR:FECHA >= 101 AND UNI:ID <> 3", {3, 6, 4}},
      // Through the unit's record: only Zeta has an owner.
      {"an earlier join's link", &own.NOMBRE, true, "", {1, 3, 6, 2, 4, 5}},
  };
  for (const Case& c : cases) {
    v.setOrder(*c.joined, c.descending);
    v.appendOrder(car.FOLIO);
    ASSERT_TRUE(v.setFilter(c.filter)) << c.what;
    for (int page : {1, 2, 50}) {
      v.setPageSize(page);
      EXPECT_EQ(folios(v), c.folios) << c.what << ", page " << page;
      EXPECT_EQ(folios(v, false), std::vector<int>(c.folios.rbegin(), c.folios.rend()))
          << c.what << ", page " << page;
      // From each row, on both sides.
      for (std::size_t at = 0; at < c.folios.size(); ++at) {
        car.FOLIO = c.folios[at];
        ASSERT_TRUE(loads.fetch(car.KeyFolio));
        const rt::Position pos = loads.position();
        std::vector<int> after, before;
        v.resetTo(pos);
        while (v.next()) after.push_back(car.FOLIO);
        v.resetTo(pos);
        while (v.previous()) before.push_back(car.FOLIO);
        EXPECT_EQ(after, std::vector<int>(c.folios.begin() + static_cast<long>(at), c.folios.end()))
            << c.what << " from " << c.folios[at];
        EXPECT_EQ(before.size(), at + 1) << c.what << " from " << c.folios[at];
      }
    }
  }
  // Within a range that follows its link.
  v.setFilter("");
  v.setOrder(uni.NOMBRE);
  v.appendOrder(car.FOLIO);
  Unit parent{"PAR"};
  v.setRangeRelation(car.KeyFecha, parent.ID);
  parent.ID = 100;
  EXPECT_EQ(folios(v), (std::vector<int>{2, 1}));
  parent.ID = 102;
  EXPECT_EQ(folios(v), (std::vector<int>{5, 3}));
  v.clearRange();
  // Equal names of different units ("Zeta" and "zeta") tie: their loads
  // come in the order after the name, both ways.
  uni.CODIGO = "U03";
  ASSERT_TRUE(units.fetch(uni.KeyCodigo));
  uni.NOMBRE = "zeta";
  ASSERT_TRUE(units.put());
  for (bool descending : {false, true}) {
    v.setOrder(uni.NOMBRE, descending);
    v.appendOrder(car.FOLIO);
    const std::vector<int> want =
        descending ? std::vector<int>{1, 3, 5, 6, 2, 4} : std::vector<int>{4, 2, 1, 3, 5, 6};
    EXPECT_EQ(folios(v), want) << descending;
    EXPECT_EQ(folios(v, false), std::vector<int>(want.rbegin(), want.rend())) << descending;
  }
  // A joined field after a field of the primary is refused.
  v.setOrder(car.FECHA);
  v.appendOrder(uni.NOMBRE);
  v.restart();
  EXPECT_FALSE(v.next());
  EXPECT_EQ(v.status().code, FileError::Invalid);
}

TEST_F(ViewTest, AnOrderByAJoinedFieldFollowsWhatThisAndOtherProgramsWrite) {
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  v.setOrder(uni.NOMBRE);
  v.appendOrder(car.FOLIO);
  EXPECT_EQ(folios(v), (std::vector<int>{4, 1, 3, 6, 2, 5}));
  // Mid-list, this program renames a unit: the rows after it follow the new
  // order.
  v.setPageSize(2);
  v.restart();
  ASSERT_TRUE(v.next());
  ASSERT_TRUE(v.next());
  ASSERT_EQ(car.FOLIO.get(), 1);
  uni.CODIGO = "U03";
  ASSERT_TRUE(units.fetch(uni.KeyCodigo));
  uni.NOMBRE = "Unidad 0";
  ASSERT_TRUE(units.put());
  std::vector<int> rest;
  while (v.next()) rest.push_back(car.FOLIO);
  EXPECT_EQ(rest, (std::vector<int>{3, 6, 2}));
  EXPECT_EQ(folios(v), (std::vector<int>{4, 5, 1, 3, 6, 2}));
  // Another program renames one and adds a load.
  tftest::RawDb other(pathOf("mq000064.tps"));
  ASSERT_EQ(other.exec("UPDATE unidades SET NOMBRE = 'A' WHERE \"CODIGO$key\" = 'U02'"), SQLITE_OK);
  EXPECT_EQ(folios(v), (std::vector<int>{4, 2, 5, 1, 3, 6}));
  car.clear();
  car.FOLIO = 7;
  car.UNIDAD = "U02";
  ASSERT_GT(loads.add(), 0);
  EXPECT_EQ(folios(v), (std::vector<int>{4, 2, 7, 5, 1, 3, 6}));
  // A deleted row that was read last: the reading goes on after it.
  v.restart();
  ASSERT_TRUE(v.next());
  ASSERT_TRUE(v.next());
  ASSERT_EQ(car.FOLIO.get(), 2);
  ASSERT_TRUE(loads.remove());
  rest.clear();
  while (v.next()) rest.push_back(car.FOLIO);
  EXPECT_EQ(rest, (std::vector<int>{7, 5, 1, 3, 6}));
}

TEST_F(ViewTest, ANarrowedReadLoadsTheNamedFieldsAndGoesOnWhereItStood) {
  addOwners();
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  v.addJoin(owners, own.KeyCodigo, uni.NOMBRE);
  v.setOrder(car.KeyFolio);
  // The filter reads a field the narrowed read does not name.
  ASSERT_TRUE(v.setFilter("CAR:FECHA >= 101"));
  for (int page : {1, 3, 50}) {
    v.setPageSize(page);
    v.restart();
    ASSERT_TRUE(v.next());
    ASSERT_EQ(car.FOLIO.get(), 3);
    // Owners are reached through the units' names: both joins are read.
    ASSERT_TRUE(v.narrow({&own.NOMBRE, &car.FOLIO}));
    std::string got;
    while (v.next()) got += std::to_string(car.FOLIO.get()) + ":" + own.NOMBRE.get() + "|";
    EXPECT_EQ(got, "4:|5:Dueño tres|6:Dueño uno|") << page;
    // The amount is not read: it keeps the first row's.
    EXPECT_EQ(car.IMPORTE.get().toString(), "99.99") << page;
    v.widen();
    EXPECT_EQ(folios(v), (std::vector<int>{3, 4, 5, 6})) << page;
    EXPECT_EQ(car.IMPORTE.get().toString(), "10.00") << page;
  }
  // A join none of whose fields is named is not looked up.
  v.restart();
  ASSERT_TRUE(v.narrow({&car.FOLIO}));
  uni.NOMBRE = "sin leer";
  while (v.next()) EXPECT_EQ(uni.NOMBRE.get(), "sin leer");
  v.widen();
  // A field of no record of the view may be worked out from the row: no
  // narrowing.
  Unit other("OTR");
  EXPECT_FALSE(v.narrow({&car.FOLIO, &other.NOMBRE}));
  // A filter reading a value that is not a field keeps the view wide.
  v.bindings().bindValue("desde", [] { return rt::Value(101); });
  ASSERT_TRUE(v.setFilter("CAR:FECHA >= desde"));
  EXPECT_FALSE(v.narrow({&car.FOLIO}));
  EXPECT_EQ(folios(v), (std::vector<int>{3, 4, 5, 6}));
  EXPECT_EQ(car.IMPORTE.get().toString(), "10.00");
}

TEST_F(ViewTest, OrderByFieldsDescendingWithASecondField) {
  rt::View v(loads);
  v.setOrder(car.FECHA, true);
  v.appendOrder(car.IMPORTE);
  const std::vector<int> expected = {3, 5, 6, 4, 1, 2};  // 102: 99.99, 100.01; 101: 10, 300; 100
  for (int page : {1, 2, 50}) {
    v.setPageSize(page);
    EXPECT_EQ(folios(v), expected) << page;
    EXPECT_EQ(folios(v, false), std::vector<int>(expected.rbegin(), expected.rend())) << page;
  }
  // The same as an order text.
  ASSERT_TRUE(v.setOrder("-car:fecha, car:importe"));
  EXPECT_EQ(folios(v), expected);
  EXPECT_FALSE(v.setOrder("car:nada"));
  EXPECT_EQ(folios(v), expected);
  // Text fields order without regard to case, equal values in record order.
  v.setOrder(car.UNIDAD);
  EXPECT_EQ(folios(v), (std::vector<int>{1, 3, 6, 2, 5, 4}));
}

TEST_F(ViewTest, RangesByValueAndByRelation) {
  rt::View v(loads);
  v.setOrder(car.KeyUnidad);
  v.appendOrder(car.FECHA);
  v.setRangeValue(car.KeyUnidad, rt::Value("u01"));
  EXPECT_EQ(folios(v), (std::vector<int>{1, 6, 3}));
  ASSERT_TRUE(v.setFilter("CAR:IMPORTE > 20"));
  EXPECT_EQ(folios(v), (std::vector<int>{1, 3}));
  ASSERT_TRUE(v.setFilter(""));

  // Detail of the unit in the buffer, following it when it changes.
  v.setRangeRelation(car.KeyUnidad, uni.CODIGO);
  uni.CODIGO = "U03";
  EXPECT_EQ(folios(v), (std::vector<int>{5}));
  uni.CODIGO = "U01";
  v.restart();
  ASSERT_TRUE(v.next());
  EXPECT_EQ(car.FOLIO.get(), 1);
  uni.CODIGO = "U02";  // the master moved: the next read starts the new range
  ASSERT_TRUE(v.next());
  EXPECT_EQ(car.FOLIO.get(), 2);
  EXPECT_FALSE(v.next());
  uni.CODIGO = "NADA";
  EXPECT_EQ(folios(v), std::vector<int>{});
  v.clearRange();
  EXPECT_EQ(folios(v).size(), 6u);
}

TEST_F(ViewTest, PositionsOnARecordAndReadsPastIt) {
  rt::View v(loads);
  v.setOrder(car.KeyFecha);  // 1,2 (100) 4,6 (101) 3,5 (102)
  car.FOLIO = 6;
  ASSERT_TRUE(loads.fetch(car.KeyFolio));
  rt::Position six = loads.position();
  v.resetTo(six);
  std::vector<int> got;
  while (v.next()) got.push_back(car.FOLIO);
  EXPECT_EQ(got, (std::vector<int>{6, 3, 5}));
  v.resetTo(six);
  got.clear();
  while (v.previous()) got.push_back(car.FOLIO);
  EXPECT_EQ(got, (std::vector<int>{6, 4, 2, 1}));
  EXPECT_EQ(v.position(), 1);
  v.resetTo(9999);
  EXPECT_FALSE(v.next());
  EXPECT_EQ(v.status().code, FileError::NotFound);
}

TEST_F(ViewTest, ProjectionReadsOnlyTheNamedFields) {
  rt::View v(loads);
  v.setProjection({&car.FOLIO, &car.UNIDAD});
  v.setOrder(car.KeyFolio);
  car.IMPORTE = *rt::Decimal::parse("7.77");
  v.restart();
  ASSERT_TRUE(v.next());
  EXPECT_EQ(car.FOLIO.get(), 1);
  EXPECT_EQ(car.UNIDAD.get(), "U01");
  EXPECT_EQ(car.IMPORTE.get().toString(), "7.77");
}

TEST_F(ViewTest, DeletingTheCurrentRowKeepsTheViewGoing) {
  rt::View v(loads);
  v.setOrder(car.KeyFecha);
  v.setPageSize(2);
  ASSERT_TRUE(v.setFilter("CAR:UNIDAD = 'U01'"));
  std::vector<int> got;
  v.restart();
  while (v.next()) {
    got.push_back(car.FOLIO);
    ASSERT_TRUE(loads.remove(v.position()));
  }
  EXPECT_EQ(got, (std::vector<int>{1, 6, 3}));
  EXPECT_EQ(loads.count(), 3);
}

TEST_F(ViewTest, ReadsThroughAnActiveTransaction) {
  ASSERT_TRUE(rt::beginTransaction({&loads, &units}).ok());
  car.clear();
  car.FOLIO = 7;
  car.UNIDAD = "U03";
  ASSERT_GT(loads.add(), 0);
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  v.setOrder(car.KeyUnidad);
  v.setRangeValue(car.KeyUnidad, rt::Value("U03"));
  EXPECT_EQ(folios(v), (std::vector<int>{5, 7}));
  ASSERT_TRUE(rt::rollbackTransaction().ok());
  EXPECT_EQ(folios(v), (std::vector<int>{5}));
}

class ViewPagingTest : public tftest::WorkFolder {
 protected:
  Load car;
  rt::TableDef carDef = tftest::makeDef("cargas", "mq000010.tps", car);
  rt::TableFile loads{carDef};
};

TEST_F(ViewPagingTest, ReadsInPagesNeverTheWholeTable) {
  ASSERT_TRUE(loads.open());
  ASSERT_TRUE(rt::beginTransaction({&loads}).ok());
  for (int i = 1; i <= 5000; ++i) {
    car.FOLIO = i;
    car.UNIDAD = "U" + std::to_string(i % 50);
    car.FECHA = 77801 + i % 365;
    car.IMPORTE = rt::Decimal(i);
    ASSERT_GT(loads.add(), 0);
  }
  ASSERT_TRUE(rt::commitTransaction().ok());

  rt::View v(loads);
  v.setPageSize(10);
  v.setOrder(car.FECHA, true);
  v.appendOrder(car.FOLIO);
  v.restart();
  for (int i = 0; i < 25; ++i) ASSERT_TRUE(v.next());
  EXPECT_LE(v.rowsFetched(), 30);
  // The whole pass reads each row about once, in the right order.
  long long before = v.rowsFetched();
  int n = 25, lastDate = car.FECHA, lastFolio = car.FOLIO;
  while (v.next()) {
    ASSERT_TRUE(car.FECHA < lastDate || (car.FECHA == lastDate && car.FOLIO > lastFolio));
    lastDate = car.FECHA;
    lastFolio = car.FOLIO;
    ++n;
  }
  EXPECT_EQ(n, 5000);
  EXPECT_LE(v.rowsFetched() - before, 5000 - 25 + 10);

  // A filter matching one row in a hundred still pages.
  ASSERT_TRUE(v.setFilter("CAR:FOLIO > 4900"));
  v.setOrder(car.KeyFolio);
  v.restart();
  long long start = v.rowsFetched();
  ASSERT_TRUE(v.next());
  EXPECT_EQ(car.FOLIO.get(), 4901);
  EXPECT_EQ(v.rowsFetched() - start, 4910);
  // Every row before it fails the filter.
  EXPECT_FALSE(v.previous());
  EXPECT_EQ(v.status().code, FileError::EndOfFile);

  // The table driver pages the same way.
  loads.setPageSize(10);
  loads.setOrder(car.KeyFecha);
  long long tf = loads.stats().rowsFetched;
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(loads.next());
  EXPECT_LE(loads.stats().rowsFetched - tf, 20);
}

}  // namespace

// Units with equal, blank and accented names and amounts of both signs, and
// loads of every unit, of a unit that does not exist and of none: an order
// led by a joined field that an index of the units orders.
class ViewJoinedOrderTest : public tftest::WorkFolder {
 protected:
  Unit uni;
  Load car;
  rt::TableDef uniDef = tftest::makeDef("unidades", "mq000064.tps", uni);
  rt::TableDef carDef = tftest::makeDef("cargas", "mq000010.tps", car);
  rt::TableFile units{uniDef}, loads{carDef};
  static constexpr int kLoads = 300;

  void SetUp() override {
    WorkFolder::SetUp();
    ASSERT_TRUE(units.open());
    ASSERT_TRUE(loads.open());
    ASSERT_TRUE(rt::beginTransaction({&units, &loads}).ok());
    const char* names[] = {"Beta", "alfa", "", "Ñu", "beta", "Zeta", "ángel", "alfa"};
    const char* amounts[] = {"5.00", "-2.50", "0.00", "3.00", "-2.50", "10.00", "0.00", "7.25"};
    for (int i = 0; i < 8; ++i) {
      uni.clear();
      uni.ID = i + 1;
      uni.CODIGO = "U" + std::to_string(i);
      uni.NOMBRE = names[i];
      uni.IMPORTE = *rt::Decimal::parse(amounts[i]);
      ASSERT_GT(units.add(), 0);
    }
    // Links in either case, to a unit that is not there, and blank.
    const char* links[] = {"U0", "u1", "U2", "U3", "X9", "U4", "U5", "", "U6", "u7"};
    for (int i = 1; i <= kLoads; ++i) {
      car.clear();
      car.FOLIO = (i * 37) % kLoads + 1;  // folios out of the records' order
      car.UNIDAD = links[(i * 7) % 10];
      car.IMPORTE = rt::Decimal(i);
      ASSERT_GT(loads.add(), 0);
    }
    ASSERT_TRUE(rt::commitTransaction().ok());
  }

  // The order the rows must come in: by the joined value (as keys compare
  // texts; a missing unit's is blank), ties by folio.
  std::vector<int> expected(const rt::Field& by, bool descending, int above) {
    struct R {
      std::string text;
      rt::Decimal number;
      int folio;
    };
    std::vector<R> rows;
    loads.setOrder(car.KeyFolio);
    while (loads.next()) {
      if (car.IMPORTE.get() <= rt::Decimal(above)) continue;
      R r{"", rt::Decimal(), car.FOLIO};
      uni.CODIGO = car.UNIDAD.get();
      if (!uni.CODIGO.get().empty() && units.fetch(uni.KeyCodigo)) {
        r.text = rt::keyText(uni.NOMBRE.get());
        r.number = uni.IMPORTE.get();
      }
      rows.push_back(r);
    }
    const bool text = &by == &uni.NOMBRE;
    std::stable_sort(rows.begin(), rows.end(), [&](const R& a, const R& b) {
      if (text) return descending ? a.text > b.text : a.text < b.text;
      return descending ? b.number < a.number : a.number < b.number;
    });
    std::vector<int> out;
    for (const R& r : rows) out.push_back(r.folio);
    return out;
  }

  std::vector<int> read(rt::View& v, bool forward) {
    std::vector<int> out;
    while (forward ? v.next() : v.previous()) out.push_back(car.FOLIO);
    return out;
  }
};

TEST_F(ViewJoinedOrderTest, ReadsGroupByGroupInTheOrderOfTheFullListing) {
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  const std::vector<const rt::Field*> fields = {&uni.NOMBRE, &uni.IMPORTE};
  for (bool walk : {true, false})
    for (const rt::Field* by : fields)
      for (bool descending : {false, true})
        for (int above : {0, 200}) {
          SCOPED_TRACE(by->name() + (descending ? " descending" : " ascending") + " above " +
                       std::to_string(above) + (walk ? ", group by group" : ", listed whole"));
          v.setIndexWalk(walk);
          v.setOrder(*by, descending);
          v.appendOrder(car.FOLIO);
          ASSERT_TRUE(v.setFilter(above ? "CAR:IMPORTE > " + std::to_string(above) : ""));
          const std::vector<int> want = expected(*by, descending, above);
          for (int page : {1, 7, 500}) {
            v.setPageSize(page);
            v.restart();
            EXPECT_EQ(read(v, true), want) << page;
            v.restart();
            EXPECT_EQ(read(v, false), std::vector<int>(want.rbegin(), want.rend())) << page;
          }
          // From rows of every group, both ways.
          v.setPageSize(5);
          for (std::size_t at = 0; at < want.size(); at += 23) {
            car.FOLIO = want[at];
            ASSERT_TRUE(loads.fetch(car.KeyFolio));
            const rt::Position pos = loads.position();
            v.resetTo(pos);
            EXPECT_EQ(read(v, true),
                      std::vector<int>(want.begin() + static_cast<long>(at), want.end()))
                << "from " << want[at];
            v.resetTo(pos);
            EXPECT_EQ(read(v, false),
                      std::vector<int>(want.rend() - static_cast<long>(at) - 1, want.rend()))
                << "back from " << want[at];
          }
        }
  // The first page reads a few groups, never the whole table.
  ASSERT_TRUE(v.setFilter(""));
  v.setIndexWalk(true);
  v.setOrder(uni.NOMBRE);
  v.appendOrder(car.FOLIO);
  v.setPageSize(10);
  v.restart();
  const long long before = v.rowsFetched();
  for (int i = 0; i < 10; ++i) ASSERT_TRUE(v.next());
  EXPECT_LT(v.rowsFetched() - before, 100);
}

TEST_F(ViewJoinedOrderTest, SeeksTheFirstRowAtOrPastAValueOfTheFirstPart) {
  rt::View v(loads);
  v.addJoin(units, uni.KeyCodigo, car.UNIDAD);
  struct Case {
    const rt::Field* by;
    bool descending;
    rt::Value typed;
  } cases[] = {
      {&uni.NOMBRE, false, rt::Value("BETA")}, {&uni.NOMBRE, false, rt::Value("b")},
      {&uni.NOMBRE, false, rt::Value("")},     {&uni.NOMBRE, true, rt::Value("beta")},
      {&uni.NOMBRE, false, rt::Value("zz")},   {&uni.NOMBRE, true, rt::Value("a")},
      {&uni.IMPORTE, false, rt::Value(0)},     {&uni.IMPORTE, false, rt::Value("3.001")},
      {&uni.IMPORTE, true, rt::Value("4.5")},  {&uni.IMPORTE, true, rt::Value(-3)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.by->name() + (c.descending ? " descending, " : " ascending, ") +
                 c.typed.toText());
    v.setOrder(*c.by, c.descending);
    v.appendOrder(car.FOLIO);
    // The rows in order with their joined values.
    std::vector<std::pair<int, std::string>> rows;
    std::vector<rt::Decimal> numbers;
    for (v.restart(); v.next();) {
      rows.emplace_back(car.FOLIO, rt::keyText(uni.NOMBRE.get()));
      numbers.push_back(uni.IMPORTE.get());
    }
    std::size_t first = 0;
    while (first < rows.size()) {
      const bool text = c.by == &uni.NOMBRE;
      const int cmp = text ? rt::compareKeyText(rows[first].second, c.typed.toText())
                           : (numbers[first] < c.typed.toDecimal()
                                  ? -1
                                  : (c.typed.toDecimal() < numbers[first] ? 1 : 0));
      if (c.descending ? cmp <= 0 : cmp >= 0) break;
      ++first;
    }
    ASSERT_TRUE(v.seek(c.typed));
    if (first == rows.size()) {
      EXPECT_FALSE(v.next());
    } else {
      ASSERT_TRUE(v.next());
      EXPECT_EQ(car.FOLIO.get(), rows[first].first);
    }
    ASSERT_TRUE(v.seek(c.typed));
    if (first == 0) {
      EXPECT_FALSE(v.previous());
    } else {
      ASSERT_TRUE(v.previous());
      EXPECT_EQ(car.FOLIO.get(), rows[first - 1].first);
    }
  }
  // An order of the primary's own fields seeks too.
  v.setOrder(car.IMPORTE, true);
  ASSERT_TRUE(v.seek(rt::Value("150.5")));
  ASSERT_TRUE(v.next());
  EXPECT_EQ(car.IMPORTE.get().toString(), "150.00");
}

// Another program's writes between two pages: the reading goes on after
// the row read last in the order as it now stands, group by group as when
// the rows are listed whole.
TEST_F(ViewJoinedOrderTest, AnotherProgramsWritesMidReadGiveTheSameRowsBothWays) {
  rt::View walked(loads), listed(loads);
  for (rt::View* v : {&walked, &listed}) {
    v->addJoin(units, uni.KeyCodigo, car.UNIDAD);
    v->setIndexWalk(v == &walked);
    v->setOrder(uni.NOMBRE);
    v->appendOrder(car.FOLIO);
    v->setPageSize(6);
    v->restart();
  }
  std::vector<int> rows[2];
  auto readSome = [&](int most) {
    for (int w = 0; w < 2; ++w) {
      rt::View& v = w ? listed : walked;
      for (int i = 0; i < most && v.next(); ++i) rows[w].push_back(car.FOLIO);
    }
  };
  readSome(100);
  ASSERT_EQ(rows[0], rows[1]);
  {
    // A unit ahead of the row read last renamed to the end, a load added,
    // the one after it removed.
    tftest::RawDb other(pathOf("mq000064.tps"));
    ASSERT_EQ(other.exec("UPDATE unidades SET NOMBRE = 'Zz', \"NOMBRE$key\" = 'ZZ'"
                         " WHERE \"CODIGO$key\" = 'U0'"),
              SQLITE_OK);
    tftest::RawDb file(pathOf("mq000010.tps"));
    ASSERT_EQ(file.exec("INSERT INTO cargas(FOLIO, UNIDAD, \"UNIDAD$key\", IMPORTE)"
                        " VALUES(999, 'U3', 'U3', 100)"),
              SQLITE_OK);
    ASSERT_EQ(file.exec("DELETE FROM cargas WHERE FOLIO = " + std::to_string(rows[0].back() + 1)),
              SQLITE_OK);
  }
  readSome(1000);
  EXPECT_EQ(rows[0], rows[1]);
  // No row twice, none missing: every load but the one removed, and the
  // new one.
  std::vector<int> sorted = rows[0];
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());
  EXPECT_EQ(sorted.size(), static_cast<std::size_t>(kLoads));
  EXPECT_EQ(sorted.back(), 999);
}
