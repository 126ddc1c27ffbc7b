#pragma once
// Exact fixed-point decimal: an integer count of units of 10^-places.
//
// Results that cannot be represented (an __int128 overflow in +, -, * or a
// quotient, a non-finite real) are the overflow value: isOverflow() is true,
// fits() rejects it for every field, it stays overflow through arithmetic,
// prints as "####", orders above every other value and equals only itself.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Decimal {
 public:
  static constexpr int kMaxPlaces = 18;
  static constexpr int kMaxDigits = 31;

  constexpr Decimal() = default;
  Decimal(int v) : units_(v) {}
  Decimal(long v) : units_(v) {}
  Decimal(long long v) : units_(v) {}
  Decimal(unsigned v) : units_(v) {}

  // units x 10^-places; places is clamped to 0..kMaxPlaces.
  static Decimal fromUnits(__int128 units, int places);
  // Plain decimal text: optional sign, digits, optional '.' and digits, blanks
  // around. No grouping, no exponent. Anything else is refused.
  static std::optional<Decimal> parse(std::string_view text);
  // Nearest decimal of the given places (half away from zero), taken from
  // the real's 15 significant digits.
  static Decimal fromDouble(double v, int places = 6);
  // The real's 15 significant digits with the places they need (at most
  // kMaxPlaces, trailing zeros dropped).
  static Decimal fromReal(double v);
  // The value that stands for a result that could not be represented.
  static Decimal overflow();

  __int128 units() const { return units_; }
  int places() const { return places_; }
  int sign() const { return units_ < 0 ? -1 : (units_ > 0 ? 1 : 0); }
  bool isZero() const { return units_ == 0; }
  bool isOverflow() const;

  double toDouble() const;
  // Whole part, truncated toward zero.
  long long toInt() const;
  // Plain text with all of its places ("-1.125", "12", "0.50").
  std::string toString() const;
  // Plain text rounded to the given places.
  std::string toString(int places) const;

  // Rounded half away from zero to the given places (more places pad with
  // zeros).
  Decimal rounded(int places) const;
  // Whether the value rounded to p places fits DECIMAL(d,p).
  bool fits(int digits, int places) const;

  Decimal operator-() const;
  friend Decimal operator+(const Decimal& a, const Decimal& b);
  friend Decimal operator-(const Decimal& a, const Decimal& b);
  // Keeps the places of both factors, rounded to kMaxPlaces beyond that.
  friend Decimal operator*(const Decimal& a, const Decimal& b);
  // Quotient with the given places, rounded; nullopt on division by zero.
  static std::optional<Decimal> divide(const Decimal& a, const Decimal& b, int places = 12);

  friend bool operator==(const Decimal& a, const Decimal& b);
  friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

 private:
  __int128 units_ = 0;
  int places_ = 0;
};

}  // namespace rt
