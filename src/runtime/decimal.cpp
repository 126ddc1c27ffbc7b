/*
 * Implements fixed-point arithmetic on a signed 128-bit count of units paired with a number of
 * decimal places. Operations line up or rescale the places, do the exact work on magnitudes,
 * widened to 256 bits for products and quotients, and put the sign back at the end. Reals come in
 * through their 15 significant decimal digits instead of their binary value. The most negative
 * 128-bit integer is reserved to mark overflow, so code that computes with units_ directly has to
 * test for it first.
 */
#include "runtime/decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace rt {

namespace {

using u128 = unsigned __int128;
using i128 = __int128;
using u64 = std::uint64_t;

constexpr i128 kMaxUnits = static_cast<i128>(~static_cast<u128>(0) >> 1);
// Lies one below -kMaxUnits, which leaves the ordinary range symmetric: negating a value other
// than this one cannot overflow.
constexpr i128 kOverflowUnits = -kMaxUnits - 1;

// 10^n for n in 0..38.
u128 pow10u(int n) {
  static const std::array<u128, 39> table = [] {
    std::array<u128, 39> t{};
    t[0] = 1;
    for (std::size_t i = 1; i < t.size(); ++i) t[i] = t[i - 1] * 10;
    return t;
  }();
  // There is no range check: n has to be 0..38. The largest entry, 10^38, is still below 2^127, so
  // callers may cast it to a signed __int128.
  return table[static_cast<std::size_t>(n)];
}

int clampPlaces(int p) { return std::clamp(p, 0, Decimal::kMaxPlaces); }

// Subtracts in unsigned arithmetic because negating the lowest __int128 directly would be
// undefined.
u128 magnitude(i128 v) { return v < 0 ? static_cast<u128>(0) - static_cast<u128>(v) : v; }

// Unsigned 256-bit integer, just enough for exact products and quotients.
struct U256 {
  u128 hi = 0;
  u128 lo = 0;
};

U256 mul(u128 a, u128 b) {
  u128 a0 = static_cast<u64>(a), a1 = a >> 64, b0 = static_cast<u64>(b), b1 = b >> 64;
  u128 p00 = a0 * b0, p01 = a0 * b1, p10 = a1 * b0, p11 = a1 * b1;
  // Adds three values below 2^64, so mid cannot overflow; its upper half is the carry into hi.
  u128 mid = (p00 >> 64) + static_cast<u64>(p01) + static_cast<u64>(p10);
  U256 r;
  r.lo = static_cast<u64>(p00) | (mid << 64);
  r.hi = p11 + (p01 >> 64) + (p10 >> 64) + (mid >> 64);
  return r;
}

bool less(const U256& a, const U256& b) { return a.hi != b.hi ? a.hi < b.hi : a.lo < b.lo; }

// Needs a >= b, which divRound establishes with less() first. The borrow is due when the low half
// wraps.
U256 sub(const U256& a, const U256& b) {
  U256 r;
  r.lo = a.lo - b.lo;
  r.hi = a.hi - b.hi - (a.lo < b.lo ? 1 : 0);
  return r;
}

U256 shl1(const U256& a) {
  U256 r;
  r.hi = (a.hi << 1) | (a.lo >> 127);
  r.lo = a.lo << 1;
  return r;
}

bool bitAt(const U256& a, int i) { return i >= 128 ? (a.hi >> (i - 128)) & 1 : (a.lo >> i) & 1; }

int bitLength(const U256& a) {
  auto len128 = [](u128 v) {
    int n = 0;
    while (v) {
      v >>= 1;
      ++n;
    }
    return n;
  };
  return a.hi ? 128 + len128(a.hi) : len128(a.lo);
}

// num / den rounded half away from zero; den must not be 0 and must stay
// below 2^255.
U256 divRound(const U256& num, const U256& den) {
  U256 q, r;
  // Binary long division: each step brings down one bit of num, and r is below den again at the
  // end of the step. With den below 2^255 the shifted remainder still fits 256 bits.
  for (int i = bitLength(num) - 1; i >= 0; --i) {
    r = shl1(r);
    if (bitAt(num, i)) r.lo |= 1;
    if (!less(r, den)) {
      r = sub(r, den);
      if (i >= 128)
        q.hi |= static_cast<u128>(1) << (i - 128);
      else
        q.lo |= static_cast<u128>(1) << i;
    }
  }
  // Rounds up when the remainder is at least half of den. For 7 / 2, q is 3 and r is 1; doubled, r
  // reaches 2, so the result is 4.
  if (!less(shl1(r), den)) {
    U256 one{0, 1};
    // q + 1 without carry loss.
    q.lo += one.lo;
    if (q.lo == 0) ++q.hi;
  }
  return q;
}

// |mag| * sign as units of the given places, or the overflow value.
Decimal makeSigned(bool negative, const U256& mag, int places) {
  if (mag.hi != 0 || mag.lo > static_cast<u128>(kMaxUnits)) return Decimal::overflow();
  i128 v = static_cast<i128>(mag.lo);
  return Decimal::fromUnits(negative ? -v : v, places);
}

std::string u128ToString(u128 v) {
  char buf[48];
  int n = 0;
  do {
    buf[n++] = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  } while (v);
  std::string s(static_cast<std::size_t>(n), '0');
  for (int i = 0; i < n; ++i) s[static_cast<std::size_t>(i)] = buf[n - 1 - i];
  return s;
}

bool isBlank(char c) { return c == ' ' || c == '\t'; }

}  // namespace

Decimal Decimal::fromUnits(__int128 units, int places) {
  Decimal d;
  d.units_ = units;
  // The overflow value carries 0 places, whatever the caller passed.
  d.places_ = units == kOverflowUnits ? 0 : clampPlaces(places);
  return d;
}

Decimal Decimal::overflow() {
  Decimal d;
  d.units_ = kOverflowUnits;
  return d;
}

bool Decimal::isOverflow() const { return units_ == kOverflowUnits; }

std::optional<Decimal> Decimal::parse(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && isBlank(text[b])) ++b;
  while (e > b && isBlank(text[e - 1])) --e;
  std::string_view s = text.substr(b, e - b);
  bool negative = false;
  std::size_t i = 0;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  std::size_t intBegin = i;
  while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
  std::string_view intDigits = s.substr(intBegin, i - intBegin);
  std::string_view fracDigits;
  if (i < s.size() && s[i] == '.') {
    std::size_t fb = ++i;
    while (i < s.size() && s[i] >= '0' && s[i] <= '9') ++i;
    fracDigits = s.substr(fb, i - fb);
  }
  // One digit on either side of the point is enough: "5." and ".5" pass, "." and "-" do not.
  if (i != s.size() || (intDigits.empty() && fracDigits.empty())) return std::nullopt;
  while (!intDigits.empty() && intDigits.front() == '0') intDigits.remove_prefix(1);
  // kMaxUnits has 39 digits, so a longer whole part cannot fit even with no places.
  if (intDigits.size() > 39) return std::nullopt;

  // Keep as many places as the text has (at most kMaxPlaces), fewer when the
  // units would not fit; the first dropped digit rounds half away from zero.
  int places = static_cast<int>(std::min<std::size_t>(fracDigits.size(), kMaxPlaces));
  for (; places >= 0; --places) {
    u128 units = 0;
    bool ok = true;
    auto push = [&](char c) {
      u128 d = static_cast<u128>(c - '0');
      // Equivalent to units * 10 + d > kMaxUnits, but written so that the test itself cannot
      // overflow.
      if (units > (static_cast<u128>(kMaxUnits) - d) / 10)
        ok = false;
      else
        units = units * 10 + d;
    };
    for (char c : intDigits) {
      push(c);
      if (!ok) break;
    }
    for (int k = 0; ok && k < places; ++k) push(fracDigits[static_cast<std::size_t>(k)]);
    if (ok && static_cast<std::size_t>(places) < fracDigits.size() &&
        fracDigits[static_cast<std::size_t>(places)] >= '5') {
      if (units == static_cast<u128>(kMaxUnits))
        ok = false;
      else
        ++units;
    }
    // The digits did not fit, so they are read again with one place fewer. When even 0 places
    // fail, the text is refused instead of becoming the overflow value.
    if (!ok) continue;
    i128 v = static_cast<i128>(units);
    return fromUnits(negative ? -v : v, places);
  }
  return std::nullopt;
}

// The real's value to 15 significant digits: digits (no leading zeros) and the
// power of ten of the last one. False for non-finite values.
static bool realDigits(double v, bool& negative, u64& digits, int& exponent) {
  if (!std::isfinite(v)) return false;
  negative = std::signbit(v) && v != 0;
  digits = 0;
  exponent = 0;
  if (v == 0) return true;
  // Locale-independent: d.dddddddddddddde[+-]XX
  char buf[64];
  // One digit before the point and 14 after it make the 15. 0.1 prints as 1.00000000000000e-01, is
  // read as digits 10^14 with exponent -15, and is then stripped to digits 1 with exponent -1.
  auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific, 14);
  const char* p = buf;
  for (; p < res.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9') digits = digits * 10 + static_cast<u64>(*p - '0');
  int exp10 = 0;
  if (p < res.ptr) {
    const char* q = p + 1;
    if (q < res.ptr && *q == '+') ++q;
    std::from_chars(q, res.ptr, exp10);
  }
  exponent = exp10 - 14;
  while (digits && digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  return true;
}

// digits x 10^exponent at the given places, rounded half away from zero.
static Decimal scaled(bool negative, u64 digits, int exponent, int places) {
  // 2.675 at 2 places has digits 2675 and exponent -3, so shift is -1 and 2675 / 10 rounds to 268.
  // The result is 2.68 although the binary value lies slightly below 2.675.
  int shift = exponent + places;
  U256 mag{0, digits};
  if (shift >= 0) {
    // Nonzero digits times 10^39 or more exceed kMaxUnits, and the power table ends at 38.
    if (shift > 38) return digits ? Decimal::overflow() : Decimal::fromUnits(0, places);
    mag = mul(digits, pow10u(shift));
  } else if (-shift > 38) {
    // digits has at most 15 figures, so divided by 10^39 or more it rounds to 0.
    mag = U256{};
  } else {
    mag = divRound(mag, U256{0, pow10u(-shift)});
  }
  return makeSigned(negative, mag, places);
}

Decimal Decimal::fromDouble(double v, int places) {
  bool negative;
  u64 digits;
  int exponent;
  if (!realDigits(v, negative, digits, exponent)) return overflow();
  return scaled(negative, digits, exponent, clampPlaces(places));
}

Decimal Decimal::fromReal(double v) {
  bool negative;
  u64 digits;
  int exponent;
  if (!realDigits(v, negative, digits, exponent)) return overflow();
  Decimal d = scaled(negative, digits, exponent, clampPlaces(-exponent));
  // A real too small for 18 places, such as 1e-20, becomes a plain 0 without places.
  return d.isZero() ? Decimal() : d;
}

double Decimal::toDouble() const {
  if (isOverflow()) return std::numeric_limits<double>::quiet_NaN();
  // Goes through the text because from_chars gives the nearest double, while converting the units
  // and then dividing could round twice.
  std::string s = toString();
  double v = 0;
  std::from_chars(s.data(), s.data() + s.size(), v);
  return v;
}

long long Decimal::toInt() const {
  if (isOverflow()) return 0;
  i128 whole = units_ / static_cast<i128>(pow10u(places_));
  // Values outside long long saturate at its limits instead of wrapping.
  if (whole > std::numeric_limits<long long>::max()) return std::numeric_limits<long long>::max();
  if (whole < std::numeric_limits<long long>::min()) return std::numeric_limits<long long>::min();
  return static_cast<long long>(whole);
}

std::string Decimal::toString() const {
  if (isOverflow()) return "####";
  u128 mag = magnitude(units_);
  u128 f = pow10u(places_);
  // The sign is written on its own: the whole part of -0.05 is 0 and would lose it.
  std::string s = units_ < 0 ? "-" : "";
  s += u128ToString(mag / f);
  if (places_ > 0) {
    std::string frac = u128ToString(mag % f);
    s += '.';
    // Restores the fraction's leading zeros: 105 units at 2 places leave a remainder of 5, which
    // has to print as 1.05.
    s.append(static_cast<std::size_t>(places_) - frac.size(), '0');
    s += frac;
  }
  return s;
}

std::string Decimal::toString(int places) const { return rounded(places).toString(); }

Decimal Decimal::rounded(int places) const {
  if (isOverflow()) return *this;
  places = clampPlaces(places);
  if (places == places_) return *this;
  if (places > places_) {
    i128 out;
    // Padding multiplies the units, so asking for more places can overflow. A product equal to the
    // marker counts as overflow too.
    if (__builtin_mul_overflow(units_, static_cast<i128>(pow10u(places - places_)), &out) ||
        out == kOverflowUnits)
      return overflow();
    return fromUnits(out, places);
  }
  u128 f = pow10u(places_ - places);
  u128 mag = magnitude(units_);
  u128 q = mag / f, r = mag % f;
  // f is at most 10^18, so doubling r cannot overflow. 1.25 to 1 place has q 12, r 5 and f 10,
  // which gives 1.3.
  if (r * 2 >= f) ++q;
  i128 v = static_cast<i128>(q);
  return fromUnits(units_ < 0 ? -v : v, places);
}

bool Decimal::fits(int digits, int places) const {
  if (isOverflow() || digits < 0) return false;
  // Rounding comes first since it can add a digit: 9.995 at 2 places becomes 1000 units and does
  // not fit 3 digits.
  Decimal r = rounded(places);
  if (r.isOverflow()) return false;
  if (digits > 38) return true;
  return magnitude(r.units_) < pow10u(digits);
}

Decimal Decimal::operator-() const {
  if (isOverflow()) return *this;
  return fromUnits(-units_, places_);
}

Decimal operator+(const Decimal& a, const Decimal& b) {
  if (a.isOverflow() || b.isOverflow()) return Decimal::overflow();
  int p = std::max(a.places_, b.places_);
  Decimal x = a.rounded(p), y = b.rounded(p);
  if (x.isOverflow() || y.isOverflow()) return Decimal::overflow();
  __int128 sum;
  if (__builtin_add_overflow(x.units_, y.units_, &sum)) return Decimal::overflow();
  // A sum of exactly -2^127 passes the check above, but those units are the marker, so the result
  // is still overflow.
  return Decimal::fromUnits(sum, p);
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b) {
  if (a.isOverflow() || b.isOverflow()) return Decimal::overflow();
  bool negative = (a.units_ < 0) != (b.units_ < 0);
  U256 mag = mul(magnitude(a.units_), magnitude(b.units_));
  int p = a.places_ + b.places_;
  // Each factor has at most 18 places, so the excess is at most 18. 1.5 * 2.25 is 15 * 225 = 3375
  // units at 3 places and needs no rounding.
  if (p > Decimal::kMaxPlaces) {
    mag = divRound(mag, U256{0, pow10u(p - Decimal::kMaxPlaces)});
    p = Decimal::kMaxPlaces;
  }
  return makeSigned(negative, mag, p);
}

std::optional<Decimal> Decimal::divide(const Decimal& a, const Decimal& b, int places) {
  // The zero divisor is tested first, so even overflow divided by zero is nullopt.
  if (b.isZero()) return std::nullopt;
  if (a.isOverflow() || b.isOverflow()) return overflow();
  int p = clampPlaces(places);
  // units = a.u * 10^(b.p + p - a.p) / b.u
  int e = b.places_ + p - a.places_;
  // A negative e scales the divisor instead, which keeps both operands whole. 1 / 3 at 12 places
  // is 10^12 / 3, or 333333333333 units. den stays below 2^187, well within divRound's limit.
  U256 num = mul(magnitude(a.units_), pow10u(std::max(e, 0)));
  U256 den = mul(magnitude(b.units_), pow10u(std::max(-e, 0)));
  bool negative = (a.units_ < 0) != (b.units_ < 0);
  return makeSigned(negative, divRound(num, den), p);
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b) {
  bool ao = a.isOverflow(), bo = b.isOverflow();
  if (ao || bo)
    return ao == bo ? std::strong_ordering::equal
                    : (ao ? std::strong_ordering::greater : std::strong_ordering::less);
  if (a.places_ == b.places_) return a.units_ <=> b.units_;
  __int128 fa = static_cast<__int128>(pow10u(a.places_));
  __int128 fb = static_cast<__int128>(pow10u(b.places_));
  // Whole parts are compared first because scaling the full units to 18 places could overflow.
  __int128 wa = a.units_ / fa, wb = b.units_ / fb;
  if (wa != wb) return wa <=> wb;
  // Same whole part: compare the fractions at the most places.
  __int128 ra = (a.units_ % fa) * static_cast<__int128>(pow10u(Decimal::kMaxPlaces - a.places_));
  __int128 rb = (b.units_ % fb) * static_cast<__int128>(pow10u(Decimal::kMaxPlaces - b.places_));
  // Both fractions are below 10^18 in size and carry their value's sign, so -1.5 orders below
  // -1.25, and 2.5 equals 2.50.
  return ra <=> rb;
}

}  // namespace rt
