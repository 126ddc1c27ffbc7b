/*
 * Times key-text comparison, wildcard matching and decimal arithmetic one call at a time, with no
 * files involved. Inputs are built before each loop, and DoNotOptimize keeps the unused results
 * from being discarded.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "runtime/decimal.h"
#include "runtime/text.h"

namespace {

void BM_CompareKeyTextAscii(benchmark::State& state) {
  // Apart from case, the texts first differ at their last letter, so nearly the whole length must
  // be compared.
  const std::string a = "TRANSPORTES GARCIA LOPEZ SA   ", b = "transportes garcia lopez sb";
  for (auto _ : state) benchmark::DoNotOptimize(rt::compareKeyText(a, b));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompareKeyTextAscii);

void BM_CompareKeyTextAccented(benchmark::State& state) {
  // These differ only in case and trailing blanks.
  const std::string a = "MUÑOZ Y ÁLVAREZ CAMIÓN", b = "muñoz y álvarez camión  ";
  for (auto _ : state) benchmark::DoNotOptimize(rt::compareKeyText(a, b));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CompareKeyTextAccented);

void BM_WildcardMatch(benchmark::State& state) {
  const std::string value = "José García Fernández, conductor de la unidad U01";
  for (auto _ : state) benchmark::DoNotOptimize(rt::wildcardMatch(value, "*garcía*u0?"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_WildcardMatch);

void BM_DecimalMultiplyRound(benchmark::State& state) {
  // The exact product is 249.875, a tie at two decimals, so rounding has real work to do.
  const rt::Decimal price = *rt::Decimal::parse("19.99"), qty = *rt::Decimal::parse("12.500");
  for (auto _ : state) {
    rt::Decimal r = (price * qty).rounded(2);
    benchmark::DoNotOptimize(r);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecimalMultiplyRound);

void BM_DecimalParse(benchmark::State& state) {
  // The blanks and the sign are part of the parsing measured.
  for (auto _ : state) benchmark::DoNotOptimize(rt::Decimal::parse(" -1234567.89 "));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DecimalParse);

}  // namespace
