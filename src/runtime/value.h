#pragma once
// A runtime value: a number (exact decimal; integers, dates and times are
// decimals of no places), a real or a text.

#include <string>
#include <utility>

#include "runtime/decimal.h"

namespace rt {

class Value {
 public:
  enum class Kind { Number, Real, Text };

  Value() = default;
  Value(int v) : number_(v) {}
  Value(long v) : number_(v) {}
  Value(long long v) : number_(v) {}
  Value(unsigned v) : number_(v) {}
  Value(const Decimal& d) : number_(d) {}
  Value(double d) : kind_(Kind::Real), real_(d) {}
  Value(std::string s) : kind_(Kind::Text), text_(std::move(s)) {}
  Value(const char* s) : kind_(Kind::Text), text_(s) {}

  Kind kind() const { return kind_; }
  bool isText() const { return kind_ == Kind::Text; }
  bool isNumeric() const { return kind_ != Kind::Text; }

  const Decimal& number() const { return number_; }
  double real() const { return real_; }
  const std::string& text() const { return text_; }

  // Non-zero number or text that is not all blanks.
  bool truthy() const;
  // A text that holds a plain number converts; any other text is 0.
  Decimal toDecimal() const;
  double toDouble() const;
  long long toInt() const;
  // Numbers in plain form ("12.50" keeps its places), texts as they are.
  std::string toText() const;

 private:
  Kind kind_ = Kind::Number;
  Decimal number_;
  double real_ = 0;
  std::string text_;
};

// The same kind and the same value, exactly (texts byte by byte, trailing
// blanks included).
bool identical(const Value& a, const Value& b);

}  // namespace rt

namespace rt {

// Something whose current value an expression can read: a record field, a
// procedure's variable.
class ValueSource {
 public:
  virtual ~ValueSource() = default;
  virtual Value value() const = 0;
};

}  // namespace rt
