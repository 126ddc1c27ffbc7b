/*
 * Converts a value to a decimal, real, integer or text by switching on its kind, and compares two
 * values. Text reaches the numeric forms through toDecimal(), so one that does not parse reads as
 * 0 in each of them.
 */
#include "runtime/value.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "runtime/text.h"

namespace rt {

namespace {

// A real in plain form with up to 15 significant digits; very large or very
// small magnitudes in exponent form.
std::string realToText(double v) {
  if (std::isnan(v)) return "nan";
  if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
  // Takes negative zero too, which to_chars would write as "-0".
  if (v == 0) return "0";
  double a = std::fabs(v);
  // 1e15 has 16 digits, so it falls through and comes out as "1e+15".
  if (a >= 1e-6 && a < 1e15) return Decimal::fromReal(v).toString();
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 15);
  return std::string(buf, res.ptr);
}

}  // namespace

bool Value::truthy() const {
  switch (kind_) {
    case Kind::Number:
      return !number_.isZero();
    case Kind::Real:
      return real_ != 0;
    case Kind::Text:
      // The text "0" is true here, though toDecimal() makes it 0.
      return !clipRight(text_).empty();
  }
  return false;
}

Decimal Value::toDecimal() const {
  switch (kind_) {
    case Kind::Number:
      return number_;
    case Kind::Real:
      return Decimal::fromReal(real_);
    case Kind::Text:
      return Decimal::parse(text_).value_or(Decimal());
  }
  return Decimal();
}

double Value::toDouble() const {
  switch (kind_) {
    case Kind::Number:
      return number_.toDouble();
    case Kind::Real:
      return real_;
    case Kind::Text:
      return toDecimal().toDouble();
  }
  return 0;
}

long long Value::toInt() const {
  if (kind_ == Kind::Real) {
    // NaN fails both range tests below and would reach the cast, which is undefined for it.
    if (std::isnan(real_)) return 0;
    double t = std::trunc(real_);
    // As a double the literal rounds to 2^63, one past the largest long long, so equality must
    // clamp too.
    if (t >= 9223372036854775807.0) return std::numeric_limits<long long>::max();
    if (t <= -9223372036854775808.0) return std::numeric_limits<long long>::min();
    return static_cast<long long>(t);
  }
  return toDecimal().toInt();
}

std::string Value::toText() const {
  switch (kind_) {
    case Kind::Number:
      return number_.toString();
    case Kind::Real:
      return realToText(real_);
    case Kind::Text:
      return text_;
  }
  return {};
}

bool identical(const Value& a, const Value& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Value::Kind::Number:
      return a.number() == b.number();
    case Value::Kind::Real:
      // A NaN is not identical even to itself, while 0.0 and -0.0 are.
      return a.real() == b.real();
    case Value::Kind::Text:
      return a.text() == b.text();
  }
  return false;
}

}  // namespace rt
