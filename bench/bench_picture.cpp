/*
 * Times the conversion of amounts and dates to display text through a picture, and of an amount's
 * text back to a value. Three benchmarks parse their picture before the timed loop, so parsing
 * stays out of their figures; the other hands rt::format the picture's text on each pass, so
 * finding the picture is part of its time. One iteration is one conversion.
 */
#include <benchmark/benchmark.h>

#include "runtime/decimal.h"
#include "runtime/picture.h"
#include "runtime/value.h"

namespace {

void BM_FormatAmount(benchmark::State& state) {
  const rt::Picture picture = *rt::Picture::parse("@n-14.2");
  const rt::Value amount(*rt::Decimal::parse("1234567.5"));
  for (auto _ : state) {
    std::string shown = picture.format(amount);
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatAmount);

void BM_FormatAmountCached(benchmark::State& state) {
  const rt::Value amount(*rt::Decimal::parse("1234567.5"));
  for (auto _ : state) {
    std::string shown = rt::format(amount, "@n-14.2");
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatAmountCached);

void BM_FormatDate(benchmark::State& state) {
  const rt::Picture picture = *rt::Picture::parse("@d6");
  const rt::Value day(77998);
  for (auto _ : state) {
    std::string shown = picture.format(day);
    benchmark::DoNotOptimize(shown);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatDate);

void BM_DeformatAmount(benchmark::State& state) {
  const rt::Picture picture = *rt::Picture::parse("@n-14.2");
  for (auto _ : state) {
    // The amount of BM_FormatAmount taken the other way, with its grouping commas in the text.
    rt::Deformatted r = picture.deformat("1,234,567.50");
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DeformatAmount);

}  // namespace
