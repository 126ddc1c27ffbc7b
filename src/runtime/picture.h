#pragma once
// Display pictures: how a value shows on screen and in reports, and how a
// typed text is read back.
//
//   @sN              text of N characters
//   @n[-][_]W[.P][b] number in W characters with P places; '-' signed, '_' no
//                    grouping (otherwise "1,234,567.50"), 'b' blank for zero
//   @d6, @d17        date "dd/mm/yyyy"
//   @t1              time "hh:mm"
//   @p...p           pattern: '#' a digit, '<' a digit blank when a leading
//                    zero, anything else shown as it stands ("@p<<#p")
//
// The letters are case-insensitive and the "@" may be left out ("n10.2").
// Formatting never pads: alignment is the caller's. A value that does not fit
// shows as '#' repeated over the picture's width.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runtime/decimal.h"
#include "runtime/value.h"

namespace rt {

// Outcome of reading a typed text through a picture.
struct Deformatted {
  bool ok = false;
  Value value;
  std::string error;  // why the text was refused; empty when ok

  explicit operator bool() const { return ok; }
};

class Picture {
 public:
  enum class Kind : std::uint8_t { Text, Number, Date, Time, Pattern };

  // nullopt for a text that is not a picture; *error then says why.
  static std::optional<Picture> parse(std::string_view text, std::string* error = nullptr);

  Kind kind() const { return kind_; }
  bool isNumeric() const { return kind_ != Kind::Text; }
  // The picture in its normal spelling: "@n-14.2", "@s20", "@p<<#p".
  const std::string& text() const { return text_; }
  // Characters the shown value takes at most (text N, number W, date 10,
  // time 5, pattern length).
  int width() const { return width_; }
  // Number pictures only; 0 for the others.
  int places() const { return places_; }
  bool signedNumber() const { return signed_; }
  bool grouped() const { return grouped_; }
  bool blankWhenZero() const { return blankZero_; }

  std::string format(const Value& v) const;
  // Texts are cut to the picture's width. An empty or blank text is 0 for
  // numbers, dates and times. Numbers are rounded to the picture's places
  // and refused when they would not fit its width.
  Deformatted deformat(std::string_view typed) const;

 private:
  Picture() = default;
  std::string formatNumber(const Decimal& d) const;
  std::string formatDate(const Decimal& d) const;
  std::string formatTime(const Decimal& d) const;
  std::string formatPattern(const Decimal& d) const;
  Deformatted deformatNumber(std::string_view s) const;
  Deformatted deformatPattern(std::string_view s) const;
  // Writes the number into buf (at least kNumberBuffer chars); returns its
  // length, 0 for a blank zero, -1 when it does not fit the width.
  int renderNumber(const Decimal& d, char* buf) const;

  std::string text_;
  std::string pattern_;  // between the p's of a pattern picture
  Kind kind_ = Kind::Text;
  int width_ = 0;
  int places_ = 0;
  bool signed_ = false;
  bool grouped_ = true;
  bool blankZero_ = false;
};

// Through a cached compiled picture. An invalid picture formats the value's
// plain text and refuses every typed text.
std::string format(const Value& v, std::string_view picture);
Deformatted deformat(std::string_view typed, std::string_view picture);

}  // namespace rt
