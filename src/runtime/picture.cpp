/*
 * Turns values into text and typed text back into values as a picture such as "@n-12.2" directs.
 * Picture::parse checks the picture and keeps its kind, width, places and pattern; format and
 * deformat then branch on the kind. Numbers go through renderNumber both ways, so a typed number
 * is accepted only if it could also be shown. Numbers, dates and times that cannot be shown become
 * a row of #, and refused input comes back with a message. The free functions at the end look
 * pictures up by their text in a cache.
 */
#include "runtime/picture.h"

#include <cstring>
#include <functional>
#include <unordered_map>

#include "runtime/datetime.h"
#include "runtime/text.h"

namespace rt {

namespace {

using u128 = unsigned __int128;
using u64 = std::uint64_t;

constexpr int kMaxNumberWidth = 255;
constexpr int kMaxTextWidth = 9'999'999;
constexpr std::size_t kMaxPatternLength = 255;
constexpr int kDateWidth = 10;
constexpr int kTimeWidth = 5;
// Times count hundredths of a second from 1, which is 00:00, so 0 is left to mean no time and
// 8,640,000 is the last hundredth of the day.
constexpr TimeValue kLastTime = 24 * 360000;
// Sign, 39 digits, 12 commas, point, 18 places, with room to spare.
constexpr int kNumberBuffer = 96;

const char* const kBadNumber = "Número no válido";
const char* const kNumberTooLarge = "El número no cabe en el formato";
const char* const kBadDate = "Fecha no válida";
const char* const kBadTime = "Hora no válida";
const char* const kBadPicture = "Formato no válido";
const char* const kBadText = "Valor no válido";

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool isBlank(char c) { return c == ' ' || c == '\t'; }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c; }

std::string_view trim(std::string_view s) {
  while (!s.empty() && isBlank(s.front())) s.remove_prefix(1);
  while (!s.empty() && isBlank(s.back())) s.remove_suffix(1);
  return s;
}

bool allDigits(std::string_view s) {
  for (char c : s)
    if (!isDigit(c)) return false;
  return true;
}

// Value of a run of at most 9 digits.
int digitsValue(std::string_view s) {
  int v = 0;
  for (char c : s) v = v * 10 + (c - '0');
  return v;
}

// Reads a positive whole number of at most `limit` from the front of s;
// a leading zero is refused.
bool readCount(std::string_view& s, int limit, int& out) {
  if (s.empty() || !isDigit(s.front()) || s.front() == '0') return false;
  long long v = 0;
  // The limit is tested after each digit, so v cannot overflow however long the run is. On failure
  // s may be partly consumed and out is untouched.
  while (!s.empty() && isDigit(s.front())) {
    v = v * 10 + (s.front() - '0');
    if (v > limit) return false;
    s.remove_prefix(1);
  }
  out = static_cast<int>(v);
  return true;
}

std::string hashes(int width) { return std::string(static_cast<std::size_t>(width), '#'); }

// Digits of v, least significant first; returns their count (0 for 0).
int digitsOf(u128 v, char* out) {
  int n = 0;
  // A value beyond 64 bits is split at 10^19. The low part must write all 19 digits, zeros
  // included, or the higher digits would shift. The quotient fits in 64 bits because callers pass
  // magnitudes of signed 128-bit units, at most about 1.7 x 10^38.
  if (v > UINT64_MAX) {
    constexpr u64 k1e19 = 10'000'000'000'000'000'000ULL;
    u64 lo = static_cast<u64>(v % k1e19);
    v /= k1e19;
    for (int i = 0; i < 19; ++i) {
      out[n++] = static_cast<char>('0' + lo % 10);
      lo /= 10;
    }
  }
  for (u64 w = static_cast<u64>(v); w; w /= 10) out[n++] = static_cast<char>('0' + w % 10);
  return n;
}

Deformatted accepted(Value v) {
  Deformatted r;
  r.ok = true;
  r.value = std::move(v);
  return r;
}

Deformatted refused(const char* why) {
  Deformatted r;
  r.error = why;
  return r;
}

// Day number of a typed date: d/m/yyyy, dd/mm/yy (00-49 are 20xx) or
// ddmmyyyy.
std::optional<DayNumber> readDate(std::string_view s) {
  int day, month, year;
  if (s.size() == 8 && allDigits(s)) {
    day = digitsValue(s.substr(0, 2));
    month = digitsValue(s.substr(2, 2));
    year = digitsValue(s.substr(4, 4));
  } else {
    std::size_t a = s.find('/');
    if (a == std::string_view::npos) return std::nullopt;
    std::size_t b = s.find('/', a + 1);
    if (b == std::string_view::npos) return std::nullopt;
    std::string_view d = s.substr(0, a), m = s.substr(a + 1, b - a - 1), y = s.substr(b + 1);
    if (d.empty() || d.size() > 2 || m.empty() || m.size() > 2 || (y.size() != 2 && y.size() != 4))
      return std::nullopt;
    if (!allDigits(d) || !allDigits(m) || !allDigits(y)) return std::nullopt;
    day = digitsValue(d);
    month = digitsValue(m);
    year = digitsValue(y);
    if (y.size() == 2) year += year < 50 ? 2000 : 1900;
  }
  return dateFromYmd(year, month, day);
}

// Time of a typed h:mm, hh:mm or hhmm.
std::optional<TimeValue> readTime(std::string_view s) {
  std::string_view h, m;
  if (s.size() == 4 && allDigits(s)) {
    h = s.substr(0, 2);
    m = s.substr(2);
  } else {
    std::size_t colon = s.find(':');
    if (colon == std::string_view::npos || colon == 0 || colon > 2) return std::nullopt;
    h = s.substr(0, colon);
    m = s.substr(colon + 1);
    if (m.size() != 2 || !allDigits(h) || !allDigits(m)) return std::nullopt;
  }
  return timeFromHms(digitsValue(h), digitsValue(m));
}

}  // namespace

std::optional<Picture> Picture::parse(std::string_view text, std::string* error) {
  auto fail = [&](const char* why) -> std::optional<Picture> {
    if (error) *error = std::string(why) + ": \"" + std::string(text) + "\"";
    return std::nullopt;
  };
  std::string_view s = trim(text);
  // The @ may be left out and the kind letter is read in either case; text_ is rebuilt piece by
  // piece in one spelling, so "N-8.2B" is kept as "@n-8.2b".
  if (!s.empty() && s.front() == '@') s.remove_prefix(1);
  if (s.empty()) return fail("Formato vacío");
  Picture p;
  char letter = lower(s.front());
  s.remove_prefix(1);
  switch (letter) {
    case 's':
      p.kind_ = Kind::Text;
      if (!readCount(s, kMaxTextWidth, p.width_) || !s.empty()) return fail(kBadPicture);
      p.text_ = "@s" + std::to_string(p.width_);
      return p;
    case 'n': {
      p.kind_ = Kind::Number;
      p.text_ = "@n";
      if (!s.empty() && s.front() == '-') {
        p.signed_ = true;
        p.text_ += '-';
        s.remove_prefix(1);
      }
      if (!s.empty() && s.front() == '_') {
        p.grouped_ = false;
        p.text_ += '_';
        s.remove_prefix(1);
      }
      if (!readCount(s, kMaxNumberWidth, p.width_)) return fail(kBadPicture);
      p.text_ += std::to_string(p.width_);
      if (!s.empty() && s.front() == '.') {
        s.remove_prefix(1);
        if (s.empty() || !isDigit(s.front())) return fail(kBadPicture);
        // Two digits of places must not start with 0 or be followed by a third: ".12" is twelve
        // places, ".05" is refused, and a single ".0" is allowed.
        if (s.size() >= 2 && isDigit(s[1])) {
          if (s.front() == '0' || (s.size() >= 3 && isDigit(s[2]))) return fail(kBadPicture);
          p.places_ = digitsValue(s.substr(0, 2));
          s.remove_prefix(2);
        } else {
          p.places_ = s.front() - '0';
          s.remove_prefix(1);
        }
        if (p.places_ > Decimal::kMaxPlaces) return fail(kBadPicture);
        // Even "0.00" would not fit.
        if (p.places_ && p.width_ < p.places_ + 2) return fail(kBadPicture);
        p.text_ += '.' + std::to_string(p.places_);
      }
      if (!s.empty() && lower(s.front()) == 'b') {
        p.blankZero_ = true;
        p.text_ += 'b';
        s.remove_prefix(1);
      }
      if (!s.empty()) return fail(kBadPicture);
      return p;
    }
    case 'd':
      if (s != "6" && s != "17") return fail(kBadPicture);
      p.kind_ = Kind::Date;
      p.width_ = kDateWidth;
      p.text_ = "@d" + std::string(s);
      return p;
    case 't':
      if (s != "1") return fail(kBadPicture);
      p.kind_ = Kind::Time;
      p.width_ = kTimeWidth;
      p.text_ = "@t1";
      return p;
    case 'p': {
      // The pattern stands between two letters p, and only the last character is taken as the
      // closing one, so a p inside stays part of it. At least one # or < is required, since a
      // pattern without positions could hold no value.
      if (s.empty() || lower(s.back()) != 'p') return fail(kBadPicture);
      s.remove_suffix(1);
      if (s.empty() || s.size() > kMaxPatternLength ||
          s.find_first_of("#<") == std::string_view::npos)
        return fail(kBadPicture);
      p.kind_ = Kind::Pattern;
      p.pattern_ = std::string(s);
      p.width_ = static_cast<int>(charCount(s));
      p.text_ = "@p" + p.pattern_ + "p";
      return p;
    }
    default:
      return fail(kBadPicture);
  }
}

// Writes the number to buf without a terminator and returns its length, 0 for a blanked zero, or
// -1 when it overflows or is wider than the picture. The width is tested before anything is
// written.
int Picture::renderNumber(const Decimal& value, char* buf) const {
  if (value.isOverflow()) return -1;
  Decimal d = value.rounded(places_);
  if (d.isOverflow()) return -1;
  __int128 units = d.units();
  // Tested after rounding: with two places and the b flag, 0.004 is blank too. The sign also comes
  // from the rounded units, so -0.004 shows no minus.
  if (units == 0 && blankZero_) return 0;
  bool negative = units < 0;
  // Negated as unsigned, because the lowest signed 128-bit value has no positive counterpart.
  u128 mag = negative ? -static_cast<u128>(units) : static_cast<u128>(units);

  char digits[40];
  int n = digitsOf(mag, digits);
  while (n < places_ + 1) digits[n++] = '0';
  // The padding leaves at least one integer digit: 5 units with two places become 005, shown as
  // 0.05.
  int intDigits = n - places_;
  int commas = grouped_ ? (intDigits - 1) / 3 : 0;
  // 1234567.89 takes 7 digits, 2 commas and 3 for the point and places: 12 characters.
  int length = (negative ? 1 : 0) + intDigits + commas + (places_ ? places_ + 1 : 0);
  if (length > width_) return -1;

  char* out = buf;
  if (negative) *out++ = '-';
  for (int i = n - 1; i >= places_; --i) {
    *out++ = digits[i];
    // Integer digits still to come; a comma follows when they make whole groups of three.
    int left = i - places_;
    if (grouped_ && left > 0 && left % 3 == 0) *out++ = ',';
  }
  if (places_) {
    *out++ = '.';
    for (int i = places_ - 1; i >= 0; --i) *out++ = digits[i];
  }
  return length;
}

std::string Picture::formatNumber(const Decimal& d) const {
  char buf[kNumberBuffer];
  int n = renderNumber(d, buf);
  if (n < 0) return hashes(width_);
  return std::string(buf, static_cast<std::size_t>(n));
}

std::string Picture::formatDate(const Decimal& d) const {
  if (d.isZero()) return {};
  // Overflow is turned into -1 so that the range test below rejects it; the cast to DayNumber is
  // reached only by 1 to INT32_MAX.
  long long day = d.isOverflow() ? -1 : d.toInt();
  auto ymd = day > 0 && day <= INT32_MAX ? ymdFromDay(static_cast<DayNumber>(day)) : std::nullopt;
  if (!ymd) return hashes(width_);
  char buf[10] = {static_cast<char>('0' + ymd->day / 10),
                  static_cast<char>('0' + ymd->day % 10),
                  '/',
                  static_cast<char>('0' + ymd->month / 10),
                  static_cast<char>('0' + ymd->month % 10),
                  '/',
                  static_cast<char>('0' + ymd->year / 1000),
                  static_cast<char>('0' + ymd->year / 100 % 10),
                  static_cast<char>('0' + ymd->year / 10 % 10),
                  static_cast<char>('0' + ymd->year % 10)};
  return std::string(buf, sizeof buf);
}

std::string Picture::formatTime(const Decimal& d) const {
  if (d.isZero()) return {};
  long long t = d.isOverflow() ? -1 : d.toInt();
  if (t < 1 || t > kLastTime) return hashes(width_);
  // Back to a count from 0: 3,420,001 gives 3,420,000, which is 9 hours or 570 minutes, and 570 %
  // 60 leaves 30, so 09:30. Seconds are dropped, not rounded.
  int hundredths = static_cast<int>(t - 1);
  int hours = hundredths / 360000, minutes = hundredths / 6000 % 60;
  char buf[5] = {static_cast<char>('0' + hours / 10), static_cast<char>('0' + hours % 10), ':',
                 static_cast<char>('0' + minutes / 10), static_cast<char>('0' + minutes % 10)};
  return std::string(buf, sizeof buf);
}

std::string Picture::formatPattern(const Decimal& value) const {
  if (value.isOverflow()) return hashes(width_);
  Decimal d = value.rounded(0);
  if (d.isOverflow() || d.units() < 0) return hashes(width_);
  char digits[40];
  int n = digitsOf(static_cast<u128>(d.units()), digits);
  std::string out = pattern_;
  int next = 0;  // digit of the value for the next position from the right
  // Filled from the right, with digits least significant first: 123 in "<#-##" gives " 1-23".
  // Positions left over become 0 for # and a blank for <.
  for (std::size_t i = out.size(); i-- > 0;) {
    char c = out[i];
    if (c != '#' && c != '<') continue;
    if (next < n)
      out[i] = digits[next];
    else
      out[i] = c == '#' ? '0' : ' ';
    ++next;
  }
  if (next < n) return hashes(width_);
  return out;
}

std::string Picture::format(const Value& v) const {
  if (kind_ == Kind::Text) return cutToChars(v.toText(), static_cast<std::size_t>(width_));
  const Decimal& d = v.kind() == Value::Kind::Number ? v.number() : v.toDecimal();
  switch (kind_) {
    case Kind::Number:
      return formatNumber(d);
    case Kind::Date:
      return formatDate(d);
    case Kind::Time:
      return formatTime(d);
    case Kind::Pattern:
      return formatPattern(d);
    case Kind::Text:
      break;
  }
  return {};
}

Deformatted Picture::deformatNumber(std::string_view s) const {
  if (s.empty()) return accepted(Value(0));
  // Sign, integer digits with optional grouping commas, point, places.
  std::string plain;
  std::size_t i = 0;
  if (s[i] == '-') plain += s[i++];
  std::size_t groupStart = i;
  int group = 0;        // digits since the last comma
  bool commas = false;  // whether the integer part is grouped
  for (; i < s.size() && (isDigit(s[i]) || s[i] == ','); ++i) {
    if (s[i] == ',') {
      // A comma only separates groups of three: "1,5" is not fifteen.
      if (group == 0 || group > 3 || (commas && group != 3)) return refused(kBadNumber);
      commas = true;
      group = 0;
      continue;
    }
    plain += s[i];
    ++group;
  }
  // The last group must be full as well: "1,234" passes, "1,23" does not, and "1234,567" was
  // already stopped at its comma.
  if (commas && group != 3) return refused(kBadNumber);
  bool anyDigit = i > groupStart;
  if (i < s.size() && s[i] == '.') {
    plain += s[i++];
    // Digits beyond the first dropped one cannot change the rounding.
    std::size_t kept = 0;
    for (; i < s.size() && isDigit(s[i]); ++i, anyDigit = true)
      if (kept++ <= static_cast<std::size_t>(places_)) plain += s[i];
  }
  if (i != s.size() || !anyDigit) return refused(kBadNumber);
  auto d = Decimal::parse(plain);
  if (!d) return refused(kNumberTooLarge);
  Decimal r = d->rounded(places_);
  char buf[kNumberBuffer];
  // Rendered only to test the fit, so sign and commas count even if the commas were not typed:
  // -1234.5 in "@n-8.2" would need "-1,234.50", nine characters, and is refused.
  if (renderNumber(r, buf) < 0) return refused(kNumberTooLarge);
  return accepted(Value(r));
}

Deformatted Picture::deformatPattern(std::string_view s) const {
  std::string digits;
  // The shown form: the pattern's own characters where they stand, digits or
  // blanks in its positions.
  bool shaped = s.size() == pattern_.size();
  for (std::size_t i = 0; shaped && i < s.size(); ++i) {
    char c = pattern_[i];
    if (c == '#' || c == '<')
      shaped = isDigit(s[i]) || s[i] == ' ';
    else
      shaped = s[i] == c;
  }
  if (shaped) {
    // Only the positions count here, so digits that belong to the pattern stay out: "9-05" in the
    // pattern "9-##" gives 5.
    for (std::size_t i = 0; i < s.size(); ++i)
      if ((pattern_[i] == '#' || pattern_[i] == '<') && isDigit(s[i])) digits += s[i];
  }
  // Otherwise the digits typed, wherever the pattern's own characters stand.
  for (char c : shaped ? std::string_view() : s) {
    // In a free entry the pattern's own characters may be typed or left out; a digit is taken as
    // part of the value even if the pattern holds the same one.
    bool literal = c != '#' && c != '<' && pattern_.find(c) != std::string::npos;
    if (isDigit(c))
      digits += c;
    else if (!isBlank(c) && !literal)
      return refused(kBadNumber);
  }
  std::size_t positions = 0;
  for (char c : pattern_) positions += c == '#' || c == '<';
  while (digits.size() > 1 && digits.front() == '0') digits.erase(0, 1);
  // Leading zeros are gone by now, so they do not count against the positions; no digits at all,
  // as with blank input, is zero.
  if (digits.empty()) return accepted(Value(0));
  if (digits.size() > positions) return refused(kNumberTooLarge);
  auto d = Decimal::parse(digits);
  if (!d) return refused(kNumberTooLarge);
  return accepted(Value(*d));
}

Deformatted Picture::deformat(std::string_view typed) const {
  if (kind_ == Kind::Text) {
    // Text is neither trimmed nor refused for its length: it is cut to the width, and only what
    // holdsControl reports is turned down.
    if (holdsControl(typed)) return refused(kBadText);
    return accepted(Value(cutToChars(typed, static_cast<std::size_t>(width_))));
  }
  std::string_view s = trim(typed);
  switch (kind_) {
    case Kind::Number:
      return deformatNumber(s);
    case Kind::Date: {
      if (s.empty()) return accepted(Value(0));
      auto day = readDate(s);
      if (!day) return refused(kBadDate);
      return accepted(Value(*day));
    }
    case Kind::Time: {
      if (s.empty()) return accepted(Value(0));
      auto t = readTime(s);
      if (!t) return refused(kBadTime);
      return accepted(Value(*t));
    }
    case Kind::Pattern:
      // Takes the text untrimmed, because a blank at either end may be an unfilled < position, and
      // trimming would break the comparison by length.
      return deformatPattern(typed);
    case Kind::Text:
      break;
  }
  return refused(kBadPicture);
}

namespace {

// Together with equal_to<> this lets find take a string_view without building a std::string.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};

// Compiled pictures by the text they were given in; nullopt for a text that
// is not a picture.
const std::optional<Picture>& compiled(std::string_view text) {
  static std::unordered_map<std::string, std::optional<Picture>, StringHash, std::equal_to<>> cache;
  auto it = cache.find(text);
  if (it != cache.end()) return it->second;
  // Pictures come from the program's declarations; the bound only guards
  // against a caller that builds them.
  if (cache.size() >= 4096) cache.clear();
  // Failures are cached too, so a bad picture is not parsed at each call. The reference stays good
  // while other entries are added but not across a clear, so callers use it before asking for
  // another picture.
  return cache.emplace(std::string(text), Picture::parse(text)).first->second;
}

}  // namespace

std::string format(const Value& v, std::string_view picture) {
  const auto& p = compiled(picture);
  // A text that is not a picture shows the value plainly here, while deformat below refuses the
  // input.
  return p ? p->format(v) : v.toText();
}

Deformatted deformat(std::string_view typed, std::string_view picture) {
  const auto& p = compiled(picture);
  if (!p) return refused(kBadPicture);
  return p->deformat(typed);
}

}  // namespace rt
