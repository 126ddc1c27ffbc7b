// The filter's comparisons of numbers that a view also tests in the SQL of
// its page reads: the rows read must be exactly those the filter accepts,
// in order, in both directions, across pages.

#include <algorithm>
#include <string>
#include <vector>

#include "runtime/expr.h"
#include "runtime/tablefile_testutil.h"
#include "runtime/view.h"

namespace {

using rt::FileError;
using tftest::Load;

class ViewSqlConditionsTest : public tftest::WorkFolder {
 protected:
  Load car;
  rt::TableDef carDef = tftest::makeDef("cargas", "mq000010.tps", car);
  rt::TableFile loads{carDef};

  void SetUp() override {
    WorkFolder::SetUp();
    ASSERT_TRUE(loads.open());
    ASSERT_TRUE(rt::beginTransaction({&loads}).ok());
    const char* amounts[] = {"100.00", "99.99", "100.01", "0.00", "-4.50", "12.34"};
    for (int i = 1; i <= 36; ++i) {
      car.clear();
      car.FOLIO = i;
      car.UNIDAD = i % 3 ? "U01" : "U02";
      car.FECHA = 100 + i % 7;
      car.LITROS = rt::Decimal::fromUnits(i * 25 - 300, 2);
      car.IMPORTE = *rt::Decimal::parse(amounts[i % 6]);
      ASSERT_GT(loads.add(), 0);
    }
    ASSERT_TRUE(rt::commitTransaction().ok());
  }

  std::vector<int> read(rt::View& v, bool forward) {
    std::vector<int> out;
    v.restart();
    while (forward ? v.next() : v.previous()) out.push_back(car.FOLIO);
    EXPECT_EQ(v.status().code, FileError::EndOfFile) << v.status().text;
    return out;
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
    ASSERT_TRUE(v.setFilter(f)) << f << ": " << v.status().text;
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

}  // namespace
