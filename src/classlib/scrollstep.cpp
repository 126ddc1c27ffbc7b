/*
 * Turns a scroll thumb's position into a key value and back, by straight-line interpolation
 * between two limits. SetLimits stores them as numbers, smaller first, and both conversions read
 * them, so it must run before either. Texts become fractions below 1, their leading characters
 * read as digits in the base of a letter table; Init rebuilds that table, so limits weighed before
 * it no longer fit.
 */
#include "classlib/scrollstep.h"

#include <algorithm>
#include <cmath>

#include "runtime/tablefile.h"

namespace cl {

namespace {

// Cuts the fraction off, so 99.9 gives 99 and 100 needs a value at the high limit or past it. The
// negated test also sends NaN to 0.
int clampPercent(double p) {
  if (!(p > 0)) return 0;
  if (p >= 100) return 100;
  return static_cast<int>(p);
}

// The lead byte gives each UTF-8 sequence's length; a sequence cut short by the end of the text is
// dropped, not read past it.
std::u32string decode(const std::string& s) {
  std::u32string out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    char32_t c = b;
    std::size_t len = 1;
    if (b >= 0xF0) {
      len = 4;
      c = b & 0x07;
    } else if (b >= 0xE0) {
      len = 3;
      c = b & 0x0F;
    } else if (b >= 0xC0) {
      len = 2;
      c = b & 0x1F;
    }
    if (i + len > s.size()) break;
    for (std::size_t k = 1; k < len; ++k)
      c = (c << 6) | (static_cast<unsigned char>(s[i + k]) & 0x3F);
    out.push_back(c);
    i += len;
  }
  return out;
}

// Writes three bytes at most, which covers code points below 0x10000; the letter table holds none
// higher.
std::string encode(char32_t c) {
  std::string out;
  if (c < 0x80) {
    out.push_back(static_cast<char>(c));
  } else if (c < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (c >> 6)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (c >> 12)));
    out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
  }
  return out;
}

}  // namespace

// --- Numbers -------------------------------------------------------------------

void LongScrollStep::SetLimits(const rt::Value& low, const rt::Value& high) {
  low_ = low.toInt();
  high_ = high.toInt();
  if (high_ < low_) std::swap(low_, high_);
}

int LongScrollStep::GetPercentile(const rt::Value& value) const {
  // Equal limits would divide by zero. With limits 100 and 300, the value 150 gives 25.
  if (high_ == low_) return 0;
  double v = static_cast<double>(value.toInt() - low_);
  return clampPercent(v * 100.0 / static_cast<double>(high_ - low_));
}

rt::Value LongScrollStep::GetValue(int percent) const {
  percent = std::clamp(percent, 0, 100);
  long double span = static_cast<long double>(high_ - low_);
  // Rounds to the nearest whole: limits 10 and 20 at 25 percent add 2.5, rounded to 3, giving 13.
  return rt::Value(low_ + static_cast<long long>(std::llround(span * percent / 100.0L)));
}

void RealScrollStep::SetLimits(const rt::Value& low, const rt::Value& high) {
  low_ = low.toDouble();
  high_ = high.toDouble();
  if (high_ < low_) std::swap(low_, high_);
}

int RealScrollStep::GetPercentile(const rt::Value& value) const {
  if (high_ == low_) return 0;
  return clampPercent((value.toDouble() - low_) * 100.0 / (high_ - low_));
}

rt::Value RealScrollStep::GetValue(int percent) const {
  percent = std::clamp(percent, 0, 100);
  return rt::Value(low_ + (high_ - low_) * percent / 100.0);
}

// --- Texts ---------------------------------------------------------------------

void StringScrollStep::Init(unsigned controls) {
  ScrollStep::Init(controls);
  letters_.clear();
  if (controls & AllowSpace) letters_.push_back(U' ');
  if (controls & AllowOther)
    for (char32_t c : std::u32string(U"#&-./")) letters_.push_back(c);
  if (controls & AllowNumeric)
    for (char32_t c = U'0'; c <= U'9'; ++c) letters_.push_back(c);
  if (controls & AllowAlpha) {
    for (char32_t c = U'A'; c <= U'Z'; ++c) letters_.push_back(c);
    letters_.push_back(U'Ñ');
  }
  // weigh divides by the table's size, so Init never leaves it empty.
  if (letters_.empty()) letters_.push_back(U' ');
  // Key order is the byte order of the upper-cased UTF-8 text, which is the
  // order of the code points.
  std::sort(letters_.begin(), letters_.end());
}

// With letters and digits the base is 37: "B" is entry 11 and weighs 11/37, about 0.297. Places
// past the text's end count as entry 0, so "B" and "B00" weigh the same.
double StringScrollStep::weigh(const std::string& text) const {
  if (letters_.empty()) return 0;
  std::u32string chars = decode(rt::keyText(text));
  const double base = static_cast<double>(letters_.size());
  double w = 0;
  double scale = 1;
  for (int i = 0; i < kDepth; ++i) {
    scale /= base;
    std::size_t idx = 0;
    if (static_cast<std::size_t>(i) < chars.size()) {
      // A character missing from the table takes the next higher entry, or the last when none is
      // higher.
      auto it =
          std::lower_bound(letters_.begin(), letters_.end(), chars[static_cast<std::size_t>(i)]);
      idx = static_cast<std::size_t>(it - letters_.begin());
      if (idx >= letters_.size()) idx = letters_.size() - 1;
    }
    w += static_cast<double>(idx) * scale;
  }
  return w;
}

void StringScrollStep::SetLimits(const rt::Value& low, const rt::Value& high) {
  if (letters_.empty()) Init(controls_);
  low_ = weigh(low.toText());
  high_ = weigh(high.toText());
  if (high_ < low_) std::swap(low_, high_);
}

int StringScrollStep::GetPercentile(const rt::Value& value) const {
  if (high_ == low_) return 0;
  return clampPercent((weigh(value.toText()) - low_) * 100.0 / (high_ - low_));
}

rt::Value StringScrollStep::GetValue(int percent) const {
  if (letters_.empty()) return rt::Value(std::string());
  percent = std::clamp(percent, 0, 100);
  double w = low_ + (high_ - low_) * percent / 100.0;
  const double base = static_cast<double>(letters_.size());
  std::string out;
  for (int i = 0; i < kDepth; ++i) {
    w *= base;
    // The small addition saves a digit that rounding left just under a whole number, such as
    // 10.9999999999 for 11. Limits "A" and "C" at 50 percent give 11/37, hence "B00".
    double d = std::floor(w + 1e-9);
    if (d < 0) d = 0;
    if (d >= base) d = base - 1;
    w -= d;
    if (w < 0) w = 0;
    out += encode(letters_[static_cast<std::size_t>(d)]);
  }
  std::string_view clipped = out;
  while (!clipped.empty() && clipped.back() == ' ') clipped.remove_suffix(1);
  return rt::Value(std::string(clipped));
}

}  // namespace cl
