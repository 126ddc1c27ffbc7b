#pragma once
// Filter, find and formula expressions: parsed once against a set of bound
// names, then evaluated against the current values of those names.
//
//   rt::Bindings b;
//   b.bindRecord(car);
//   rt::ExprResult r = rt::Expression::compile("CAR:FECHA >= 77801 and CAR:UNIDAD = 'U01'", b);
//   if (!r) report(r.error().position, r.error().message);
//   else if (r.expression().test()) ...
//
// Grammar, loosest first: `or`, `and`, `not`/`~` (prefix), comparisons
// (= <> < <= > >=), + -, * /, unary minus, and the operands: names
// (`PRE:NAME` or bare, case-insensitive), integers, decimals, quoted texts
// ('' is a quote inside), parentheses and MATCH(value, pattern, 17).
// Keywords are case-insensitive. Texts compare as keys do: trailing blanks
// and case ignored, with the locale's case pairs ('u01' = 'U01').

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "runtime/decimal.h"
#include "runtime/value.h"

namespace rt {

class Field;
class Record;

// Names an expression may use, each mapped to the source of its value.
// Names match case-insensitively; binding a name again replaces it. The
// sources must outlive every expression compiled against them; the Bindings
// object itself need not.
class Bindings {
 public:
  void bind(std::string name, const ValueSource* source, std::string picture = {});
  // Every field of the record under "PRE:NAME".
  void bindRecord(const Record& record);
  // A computed value, read at every evaluation (e.g. `hoy`).
  void bindValue(std::string name, std::function<Value()> compute, std::string picture = {});
  // The display picture of a bound name ("@d6", "@n10.2"): MATCH compares a
  // number or date in the text this picture shows. False if the name is not
  // bound.
  bool setPicture(std::string_view name, std::string picture);

  struct Entry {
    const ValueSource* source = nullptr;
    std::shared_ptr<const ValueSource> owned;  // for computed values
    std::string picture;
  };
  const Entry* find(std::string_view name) const;

 private:
  std::unordered_map<std::string, Entry> entries_;
};

struct ExprError {
  std::size_t position = 0;  // characters (code points) from the start of the text
  std::string message;
};

class ExprResult;

// A comparison that the whole expression requires: the expression itself or
// a term of its top-level `and`s, written `field op literal` or `literal op
// field`, of a numeric field (integer, date, time or decimal) with a number,
// or of a text field with a text (as keys compare: case and trailing blanks
// ignored, rt::compareKeyText). It holds for a record exactly when the
// field's value compares so.
struct FieldCondition {
  enum class Op { Eq, Ne, Lt, Le, Gt, Ge };
  const Field* field = nullptr;
  Op op = Op::Eq;
  Decimal value;
  bool isText = false;
  std::string text;  // without trailing blanks
};

// A wildcard match that the whole expression requires: the expression
// itself or a term of its top-level `and`s, MATCH(field, 'pattern', 17) of a
// text field with a quoted pattern. It holds for a record exactly when
// wildcardMatch(the field's value, pattern) does.
struct FieldMatch {
  const Field* field = nullptr;
  std::string pattern;
};

// A compiled expression. Copies share the compiled form. Evaluation does not
// allocate when it reads fields and literals; one thread only.
class Expression {
 public:
  // An empty expression stands for "no filter": test() is true, evaluate()
  // is 0.
  Expression() = default;

  static ExprResult compile(std::string_view text, const Bindings& bindings);

  bool empty() const { return !program_; }
  Value evaluate() const;
  // The value's truth: a non-zero number, a text that is not all blanks.
  bool test() const;
  const std::string& text() const;
  // What test() needs besides the rest of the expression: a record it
  // accepts meets every condition listed.
  std::vector<FieldCondition> requiredConditions() const;
  // Whether the expression is nothing but those conditions (or empty).
  bool onlyConditions() const;
  // The wildcard matches test() needs besides the rest of the expression.
  std::vector<FieldMatch> requiredMatches() const;
  // Adds the fields the expression reads to `out`; false when it also reads
  // a value that is not a field (a procedure's variable, a computed name).
  bool fieldsRead(std::vector<const Field*>& out) const;

  struct Program;

 private:
  std::shared_ptr<const Program> program_;
};

class ExprResult {
 public:
  ExprResult(Expression e) : expr_(std::move(e)) {}
  ExprResult(ExprError e) : error_(std::move(e)) {}

  bool ok() const { return !error_.has_value(); }
  explicit operator bool() const { return ok(); }
  const Expression& expression() const { return expr_; }
  // Only when !ok().
  const ExprError& error() const { return *error_; }

 private:
  Expression expr_;
  std::optional<ExprError> error_;
};

// True for a text that is empty or only blanks (a filter that filters nothing).
bool isEmptyFilter(std::string_view text);

// Deepest nesting (parentheses, unary operators, function arguments) that
// compile() accepts.
inline constexpr int kMaxExpressionDepth = 200;

}  // namespace rt
