// Decimal::parse on arbitrary bytes: never crashes, and what it accepts
// prints back to text that parses to the same value.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "runtime/decimal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto d = rt::Decimal::parse(text);
  if (!d) return 0;
  if (d->isOverflow()) std::abort();
  std::string s = d->toString();
  auto back = rt::Decimal::parse(s);
  if (!back || *back != *d || back->places() != d->places() || back->toString() != s) std::abort();
  // Rounding and arithmetic on the parsed value stay well defined.
  for (int p = 0; p <= rt::Decimal::kMaxPlaces; p += 6) {
    rt::Decimal r = d->rounded(p);
    if (!r.isOverflow() && r.places() != p) std::abort();
  }
  rt::Decimal sq = *d * *d;
  if (!sq.isOverflow() && sq.sign() < 0) std::abort();
  rt::Decimal twice = *d + *d;
  if (!twice.isOverflow() && twice - *d != *d) std::abort();
  if (!d->isZero()) {
    auto q = rt::Decimal::divide(*d, *d, 6);
    if (!q || (!q->isOverflow() && *q != rt::Decimal(1))) std::abort();
  }
  return 0;
}
