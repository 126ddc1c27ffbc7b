/*
 * Times the evaluation of filter expressions over in-memory records. Each benchmark binds a
 * record's fields, compiles the text once outside the timed loop, then tests the compiled
 * expression repeatedly.
 */
#include <benchmark/benchmark.h>

#include "runtime/expr.h"
#include "runtime/field.h"

namespace {

// The prefix and labels given here are the names the expression text uses, as in CAR:FECHA.
struct Car : rt::Record {
  Car() : Record("CAR") {}
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
};

// A list filter over one record: a date range and a vehicle code.
void BM_ExprDateRangeAndCode(benchmark::State& state) {
  Car car;
  rt::Bindings b;
  b.bindRecord(car);
  rt::ExprResult r = rt::Expression::compile(
      "CAR:FECHA >= 77801 and CAR:FECHA <= 77831 and  CAR:UNIDAD = 'U01'", b);
  if (!r) {
    state.SkipWithError("does not compile");
    return;
  }
  const rt::Expression& e = r.expression();
  car.UNIDAD = "U01";
  int day = 77790;
  long long passed = 0;
  for (auto _ : state) {
    car.FECHA = day;
    // Cycles through 51 days, 77790 to 77840: 11 fall before the range, 31 pass and 9 fall after
    // it, so both outcomes are timed.
    day = day == 77840 ? 77790 : day + 1;
    passed += e.test();
  }
  // Using the sum keeps the tests from being optimized away.
  benchmark::DoNotOptimize(passed);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExprDateRangeAndCode);

// A find over a name column.
void BM_ExprMatch(benchmark::State& state) {
  struct Driver : rt::Record {
    Driver() : Record("CHO") {}
    rt::StringField Nombre{this, "Nombre", 40};
  } cho;
  rt::Bindings b;
  b.bindRecord(cho);
  rt::ExprResult r = rt::Expression::compile("MATCH(CHO:Nombre,'*garcia*',17)", b);
  if (!r) {
    state.SkipWithError("does not compile");
    return;
  }
  cho.Nombre = "Juan Garcia Lopez";
  for (auto _ : state) benchmark::DoNotOptimize(r.expression().test());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ExprMatch);

}  // namespace
