/*
 * Compares, cases, clips, matches and cleans UTF-8 text while mostly working on raw bytes. The
 * case functions walk a text with the byte before the current one, because a two-byte letter
 * changes only in its second byte; the comparisons reuse that step and so need no upper-cased
 * copies. Only the wildcard matcher decodes whole characters, since '?' has to take one however
 * many bytes it has. The functions keep no state, and those returning a view borrow the caller's
 * storage.
 */
#include "runtime/text.h"

#include <algorithm>
#include <cstdint>

namespace rt {

namespace {

bool isContinuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Second bytes (after 0xC3) of "äáåæçéíñóöúü"; their capitals are 0x20 less.
bool isPairedLowerTail(unsigned char c) {
  switch (c) {
    case 0xA4:
    case 0xA1:
    case 0xA5:
    case 0xA6:
    case 0xA7:
    case 0xA9:
    case 0xAD:
    case 0xB1:
    case 0xB3:
    case 0xB6:
    case 0xBA:
    case 0xBC:
      return true;
    default:
      return false;
  }
}

// Capital tails lie 0x20 below the small ones, so the one table serves both ways: 0x91 (Ñ) gives
// 0xB1 (ñ), which is listed.
bool isPairedUpperTail(unsigned char c) {
  return c >= 0x80 && c < 0xA0 && isPairedLowerTail(static_cast<unsigned char>(c + 0x20));
}

// Byte c of a text upper-cased, given the byte before it. The case pairs keep
// their byte lengths, so upper-casing works byte by byte.
inline unsigned char upperByte(unsigned char c, unsigned char prev) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 0x20);
  // The tail values also occur inside other characters, so they change only right after 0xC3.
  if (prev == 0xC3 && isPairedLowerTail(c)) return static_cast<unsigned char>(c - 0x20);
  return c;
}

inline unsigned char lowerByte(unsigned char c, unsigned char prev) {
  if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 0x20);
  if (prev == 0xC3 && isPairedUpperTail(c)) return static_cast<unsigned char>(c + 0x20);
  return c;
}

// One character at s[i]: its code point (an invalid byte stands for itself)
// and its byte length.
std::uint32_t decodeAt(std::string_view s, std::size_t i, std::size_t& len) {
  // i must be below s.size(). For "ñ" (C3 B1) n is 2, the lead byte keeps 0x03, and 0x03 << 6 |
  // 0x31 gives 0xF1.
  auto c = static_cast<unsigned char>(s[i]);
  std::size_t n = c < 0x80           ? 1
                  : (c >> 5) == 0x6  ? 2
                  : (c >> 4) == 0xE  ? 3
                  : (c >> 3) == 0x1E ? 4
                                     : 0;
  // A stray continuation byte, or a sequence cut off by the end of the text, counts as one byte,
  // so callers always move forward and never read past the end.
  if (n <= 1 || i + n > s.size()) {
    len = 1;
    return c;
  }
  std::uint32_t cp = c & (0x7F >> n);
  for (std::size_t k = 1; k < n; ++k) {
    auto b = static_cast<unsigned char>(s[i + k]);
    if (!isContinuation(b)) {
      len = 1;
      return c;
    }
    cp = (cp << 6) | (b & 0x3F);
  }
  len = n;
  return cp;
}

std::uint32_t upperCodePoint(std::uint32_t cp) {
  if (cp >= 'a' && cp <= 'z') return cp - 0x20;
  // Code points 0xE0 to 0xFF have the UTF-8 tails 0xA0 to 0xBF, hence the 0x40: ñ is 0xF1 and its
  // tail 0xB1.
  if (cp >= 0xE0 && cp <= 0xFF && isPairedLowerTail(static_cast<unsigned char>(cp - 0x40)))
    return cp - 0x20;
  return cp;
}

int sign(int v) { return (v > 0) - (v < 0); }

}  // namespace

// Counts the bytes that begin a character, so "año" has four bytes and gives 3.
std::size_t charCount(std::string_view s) {
  std::size_t n = 0;
  for (char c : s)
    if (!isContinuation(static_cast<unsigned char>(c))) ++n;
  return n;
}

std::string_view firstChars(std::string_view s, std::size_t n) {
  std::size_t i = 0, chars = 0;
  while (i < s.size()) {
    if (!isContinuation(static_cast<unsigned char>(s[i]))) {
      // Stops at the lead byte of character n + 1, after the tail bytes of character n went by.
      // "año" with n = 2 ends at byte 3, behind the whole ñ; a larger n than the text has returns
      // all of it.
      if (chars == n) break;
      ++chars;
    }
    ++i;
  }
  return s.substr(0, i);
}

std::string cutToChars(std::string_view s, std::size_t n) { return std::string(firstChars(s, n)); }

// Only spaces are dropped, not tabs or line breaks; a text of blanks alone becomes empty.
std::string_view clipRight(std::string_view s) {
  std::size_t e = s.size();
  while (e > 0 && s[e - 1] == ' ') --e;
  return s.substr(0, e);
}

std::string toUpper(std::string_view s) {
  std::string out(s);
  unsigned char prev = 0;
  for (char& ch : out) {
    auto c = static_cast<unsigned char>(ch);
    ch = static_cast<char>(upperByte(c, prev));
    // Keeps the byte as it was read, for the test of the next byte; 0xC3 itself is never changed
    // by casing.
    prev = c;
  }
  return out;
}

std::string toLower(std::string_view s) {
  std::string out(s);
  unsigned char prev = 0;
  for (char& ch : out) {
    auto c = static_cast<unsigned char>(ch);
    ch = static_cast<char>(lowerByte(c, prev));
    prev = c;
  }
  return out;
}

int compareText(std::string_view a, std::string_view b) {
  a = clipRight(a);
  b = clipRight(b);
  // Bytes compare as unsigned, so accented letters sort after the ASCII ones, in code point order.
  int c = a.compare(b);
  return sign(c);
}

std::string keyText(std::string_view s) { return toUpper(clipRight(s)); }

// Gives the order of the key forms without building them: the first differing upper-cased byte
// decides.
int compareKeyText(std::string_view a, std::string_view b) {
  a = clipRight(a);
  b = clipRight(b);
  std::size_t n = std::min(a.size(), b.size());
  unsigned char pa = 0, pb = 0;
  for (std::size_t i = 0; i < n; ++i) {
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    unsigned char ua = upperByte(ca, pa), ub = upperByte(cb, pb);
    if (ua != ub) return ua < ub ? -1 : 1;
    pa = ca;
    pb = cb;
  }
  // With equal beginnings the shorter text comes first, "AB" before "abc".
  return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
  // Case pairs have equal byte lengths, so differing sizes settle it. Trailing blanks count here,
  // unlike in compareKeyText: "A" and "A " differ.
  if (a.size() != b.size()) return false;
  unsigned char pa = 0, pb = 0;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto ca = static_cast<unsigned char>(a[i]), cb = static_cast<unsigned char>(b[i]);
    if (upperByte(ca, pa) != upperByte(cb, pb)) return false;
    pa = ca;
    pb = cb;
  }
  return true;
}

bool wildcardMatch(std::string_view value, std::string_view pattern) {
  value = clipRight(value);
  pattern = clipRight(pattern);
  // Greedy match that backtracks only to the last '*': O(value x pattern).
  std::size_t v = 0, p = 0;
  // starP is the last '*' met, npos before the first; starV is where the text after that star is
  // currently tried. For "abcbd" against "a*bd", "bd" fails at bytes 1 and 2 and fits at 3.
  std::size_t starP = std::string_view::npos, starV = 0;
  while (v < value.size()) {
    std::size_t vl, pl = 0;
    std::uint32_t vc = decodeAt(value, v, vl);
    std::uint32_t pc = p < pattern.size() ? decodeAt(pattern, p, pl) : 0;
    // Tested before the literal comparison, so a '*' in the value cannot use up the pattern's star
    // as an ordinary character.
    if (p < pattern.size() && pc == '*') {
      starP = p++;
      starV = v;
      continue;
    }
    if (p < pattern.size() && (pc == '?' || upperCodePoint(pc) == upperCodePoint(vc))) {
      v += vl;
      p += pl;
      continue;
    }
    // Without an earlier star there is nothing to stretch, so the first mismatch is final.
    if (starP == std::string_view::npos) return false;
    // Let the last '*' take one more character.
    std::size_t sl;
    // Moves by a whole character, so that a later '?' never starts in the middle of one.
    decodeAt(value, starV, sl);
    starV += sl;
    v = starV;
    p = starP + 1;
  }
  while (p < pattern.size() && pattern[p] == '*') ++p;
  // The value is used up; the pattern matches if only stars were left, so "abc" fits "abc*" but
  // not "abc?".
  return p == pattern.size();
}

std::string quoteForExpression(std::string_view s) {
  std::string out;
  out.reserve(s.size() + 2);
  out += '\'';
  for (char c : s) {
    if (c == '\'') out += '\'';
    out += c;
  }
  out += '\'';
  return out;
}

namespace {

// Bytes of the control character at s[i], 0 when there is none: C0 and DEL
// are one byte, the C1 controls (U+0080 to U+009F) two in UTF-8.
std::size_t controlAt(std::string_view s, std::size_t i) {
  const auto c = static_cast<unsigned char>(s[i]);
  if (c < 0x20 || c == 0x7F) return 1;
  // U+00A0 and above share the lead byte 0xC2 but are printable, hence the upper bound on the
  // second byte.
  if (c == 0xC2 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) >= 0x80 &&
      static_cast<unsigned char>(s[i + 1]) <= 0x9F)
    return 2;
  return 0;
}

}  // namespace

bool holdsControl(std::string_view s, bool layout) {
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (!controlAt(s, i)) continue;
    if (layout && (s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) continue;
    return true;
  }
  return false;
}

std::string replaceControls(std::string_view s, char by) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) {
    const std::size_t n = controlAt(s, i);
    if (!n) {
      out += s[i];
      continue;
    }
    out += by;
    // A two-byte control yields a single replacement: "a", C2 85, "b" becomes three characters.
    // The loop's own ++i covers the other byte.
    i += n - 1;
  }
  return out;
}

}  // namespace rt
