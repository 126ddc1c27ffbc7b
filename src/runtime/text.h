#pragma once
// Text helpers of the runtime. Text is UTF-8; sizes of text fields count
// characters (code points).

#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

std::size_t charCount(std::string_view s);
// The first n characters of s (never cuts inside a character).
std::string cutToChars(std::string_view s, std::size_t n);
// The same, as a view into s.
std::string_view firstChars(std::string_view s, std::size_t n);
// s without its trailing blanks.
std::string_view clipRight(std::string_view s);
// Upper and lower case with the locale's pairs (ASCII letters and
// ÄÁÅÆÇÉÍÑÓÖÚÜ / äáåæçéíñóöúü).
std::string toUpper(std::string_view s);
std::string toLower(std::string_view s);
// Case-sensitive comparison that ignores trailing blanks: <0, 0, >0.
int compareText(std::string_view a, std::string_view b);
// Key comparison: the upper-cased texts, trailing blanks ignored.
int compareKeyText(std::string_view a, std::string_view b);
// The upper-cased key form of a text: compareKeyText(a, b) is the byte
// order of keyText(a) against keyText(b).
std::string keyText(std::string_view s);
bool equalsIgnoreCase(std::string_view a, std::string_view b);
// Whole-value wildcard match ('*' any run, '?' one character), ignoring case.
bool wildcardMatch(std::string_view value, std::string_view pattern);
// A text as a quoted literal of an expression, its single quotes doubled.
std::string quoteForExpression(std::string_view s);
// Whether s holds a control character (C0, DEL or C1); with `layout`, tabs
// and line breaks are text, not controls.
bool holdsControl(std::string_view s, bool layout = false);
// s with each control character (C0, DEL or C1) replaced by `by`.
std::string replaceControls(std::string_view s, char by);

}  // namespace rt
