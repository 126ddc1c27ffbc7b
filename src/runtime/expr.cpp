/*
 * Compiles expressions over named values into a tree and evaluates that tree on demand. Bindings
 * maps lower-cased names to sources; Expression::compile runs a Parser, fed token by token by a
 * Lexer, which resolves names and builds the Nodes a Program owns. Evaluation walks the Nodes
 * recursively and passes Scalars, whose texts are views, so bound fields must outlive the
 * Expression and a text result is copied out at the end. Further walks over the same tree report
 * field comparisons, wildcard matches and the fields read, without evaluating anything.
 */
#include "runtime/expr.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "runtime/field.h"
#include "runtime/picture.h"
#include "runtime/text.h"

namespace rt {

namespace {

// Folds A to Z only, independent of the locale, and is applied both when a name is bound and when
// it is looked up, so the two agree.
std::string lowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Runs its function anew on each value() call, so a computed name follows the current state at
// every evaluation. An empty function gives a default Value.
class ComputedSource : public ValueSource {
 public:
  explicit ComputedSource(std::function<Value()> f) : f_(std::move(f)) {}
  Value value() const override { return f_ ? f_() : Value(); }

 private:
  std::function<Value()> f_;
};

}  // namespace

// ---------------------------------------------------------------------------
// Bindings

void Bindings::bind(std::string name, const ValueSource* source, std::string picture) {
  // Binding a name again replaces its source, and names differing only in ASCII case are the same
  // entry. The source is borrowed, not owned, and has to outlive the expressions compiled with it.
  Entry& e = entries_[lowerAscii(name)];
  e.source = source;
  // Drops a computed source left from an earlier bindValue under this name. Expressions already
  // compiled hold their own reference to it.
  e.owned.reset();
  e.picture = std::move(picture);
}

void Bindings::bindRecord(const Record& record) {
  // The fields themselves are bound, not their contents, so an expression sees whatever the record
  // holds when it is evaluated.
  for (const Field* f : record.fields()) bind(f->qualifiedName(), f);
}

void Bindings::bindValue(std::string name, std::function<Value()> compute, std::string picture) {
  auto src = std::make_shared<ComputedSource>(std::move(compute));
  Entry& e = entries_[lowerAscii(name)];
  // source is what the parser reads, while owned keeps the object alive. The parser copies owned
  // into the program, so a compiled expression may outlive these Bindings.
  e.source = src.get();
  e.owned = std::move(src);
  e.picture = std::move(picture);
}

// Pictures are parsed while a name is compiled, so a change reaches only expressions compiled
// afterwards. False when the name is not bound.
bool Bindings::setPicture(std::string_view name, std::string picture) {
  auto it = entries_.find(lowerAscii(name));
  if (it == entries_.end()) return false;
  it->second.picture = std::move(picture);
  return true;
}

const Bindings::Entry* Bindings::find(std::string_view name) const {
  auto it = entries_.find(lowerAscii(name));
  return it == entries_.end() ? nullptr : &it->second;
}

// Skips the same four blanks as the Lexer, so a text that passes here is one the parser would
// reject as an empty expression.
bool isEmptyFilter(std::string_view text) {
  for (char c : text)
    if (c != ' ' && c != '\t' && c != '\r' && c != '\n') return false;
  return true;
}

// ---------------------------------------------------------------------------
// Compiled form

namespace {

// An intermediate result. Integers (whole fields, integer literals, truth
// values) stay in `i` so that the common comparisons need no Decimal work;
// texts are views into a field, a literal or a node's scratch buffer.
struct Scalar {
  enum Kind : std::uint8_t { Int, Num, Text };
  // For a text: 0 its number is not known yet, 1 `num` holds it, 2 not a number.
  enum NumState : std::uint8_t { Unknown, IsNumber, NotNumber };
  // A default Scalar is the integer 0, which is also the fallback result of the switches below.
  Kind kind = Int;
  NumState numState = Unknown;
  long long i = 0;
  // For a text this is a cache that textNumber fills, valid only when numState is IsNumber.
  Decimal num;
  // Not owned: it stays valid until the field changes or the node that supplied it is evaluated
  // again.
  std::string_view text;
};

Scalar intScalar(long long v) {
  Scalar s;
  s.i = v;
  return s;
}

Scalar numScalar(const Decimal& d) {
  Scalar s;
  s.kind = Scalar::Num;
  s.num = d;
  return s;
}

Scalar textScalar(std::string_view t) {
  Scalar s;
  s.kind = Scalar::Text;
  s.text = t;
  return s;
}

// Only spaces count as blank, and an empty text is blank too.
bool isBlankText(std::string_view t) {
  for (char c : t)
    if (c != ' ') return false;
  return true;
}

// A text is true when it holds anything but spaces, so the text '0' is true while the number 0 is
// false.
bool truthy(const Scalar& s) {
  switch (s.kind) {
    case Scalar::Int:
      return s.i != 0;
    case Scalar::Num:
      return !s.num.isZero();
    case Scalar::Text:
      return !isBlankText(s.text);
  }
  return false;
}

// The text's number, if it holds one.
const Decimal* textNumber(Scalar& s) {
  // Parses at most once per Scalar and remembers a failure as well. This is why compare and the
  // arithmetic take their operands by non-const reference.
  if (s.numState == Scalar::Unknown) {
    std::optional<Decimal> d = Decimal::parse(s.text);
    if (d) {
      s.num = *d;
      s.numState = Scalar::IsNumber;
    } else {
      s.numState = Scalar::NotNumber;
    }
  }
  return s.numState == Scalar::IsNumber ? &s.num : nullptr;
}

// A number for arithmetic: a text that is not a number counts as 0.
Decimal toDecimal(Scalar& s) {
  switch (s.kind) {
    case Scalar::Int:
      return Decimal(s.i);
    case Scalar::Num:
      return s.num;
    case Scalar::Text: {
      const Decimal* d = textNumber(s);
      return d ? *d : Decimal();
    }
  }
  return Decimal();
}

std::string plainText(const Scalar& s) {
  switch (s.kind) {
    case Scalar::Int:
      return std::to_string(s.i);
    case Scalar::Num:
      return s.num.toString();
    case Scalar::Text:
      return std::string(s.text);
  }
  return {};
}

int orderOf(std::strong_ordering o) { return o < 0 ? -1 : (o > 0 ? 1 : 0); }

// <0, 0, >0. Numbers compare as numbers, texts as keys do (case and
// trailing blanks ignored); a number and a text compare as numbers when the
// text holds one, else as texts.
int compare(Scalar& a, Scalar& b) {
  // Plain integers never reach Decimal, which keeps the most frequent comparisons cheap.
  if (a.kind == Scalar::Int && b.kind == Scalar::Int) return a.i < b.i ? -1 : (a.i > b.i ? 1 : 0);
  // Two texts stay texts even when both hold numbers, so '10' and '9' are compared by their
  // characters.
  if (a.kind == Scalar::Text && b.kind == Scalar::Text) return compareKeyText(a.text, b.text);
  if (a.kind != Scalar::Text && b.kind != Scalar::Text)
    return orderOf(toDecimal(a) <=> toDecimal(b));
  // Picks the operand that is the text; exactly one is at this point. The order a, b has to be
  // kept below: 5 against '12' gives orderOf(5 <=> 12), which is -1.
  Scalar& t = a.kind == Scalar::Text ? a : b;
  if (const Decimal* d = textNumber(t)) {
    Decimal x = toDecimal(a.kind == Scalar::Text ? b : a);
    return a.kind == Scalar::Text ? orderOf(*d <=> x) : orderOf(x <=> *d);
  }
  // The text holds no number, so 5 against 'abc' compares "5" with "abc".
  return compareKeyText(plainText(a), plainText(b));
}

// Drops the trailing zeros a quotient carries.
Decimal trimPlaces(const Decimal& d) {
  if (d.isOverflow()) return d;
  __int128 u = d.units();
  int p = d.places();
  // 1 / 4 arrives as 250000000000 units at 12 places and leaves as 25 units at 2 places. A zero
  // loses all its places, and the test on p ends the loop.
  while (p > 0 && u % 10 == 0) {
    u /= 10;
    --p;
  }
  return Decimal::fromUnits(u, p);
}

enum class Op : std::uint8_t {
  Literal,
  Source,
  Neg,
  Not,
  And,
  Or,
  Arith,    // kids[0] ops[0] kids[1] ops[1] kids[2] ...
  Compare,  // the same chain with comparison operators
  Match
};

// Names the concrete field class behind Node::source, so that readSource can cast straight to it.
// Other means reading through the virtual value() instead.
enum class SrcKind : std::uint8_t {
  Byte,
  Short,
  UShort,
  Long,
  ULong,
  Date,
  Time,
  Decimal,
  Real,
  Text,
  Other
};

enum class BinOp : std::uint8_t { Add, Sub, Mul, Div, Eq, Ne, Lt, Le, Gt, Ge };

// One operation of the compiled tree; op decides which of the members are in use. Evaluation
// writes the scratch members although the tree is const, so a program must not be evaluated by two
// threads at once.
struct Node {
  Op op = Op::Literal;
  SrcKind src = SrcKind::Other;
  const void* source = nullptr;  // the field of its kind, or a ValueSource
  const Field* field = nullptr;  // a source that is a field
  // For a text literal this holds the kind and the parsed number, while its characters live in
  // literalText. eval joins the two.
  Scalar literal;
  std::string literalText;
  std::vector<std::unique_ptr<Node>> kids;
  std::vector<BinOp> ops;
  std::optional<Picture> picture;  // a source's display picture, for MATCH
  // Holds a value read through ValueSource::value() or a text built for
  // MATCH while the parent uses it.
  mutable Value scratchValue;
  mutable std::string scratch;
};

// A text result is a view into v, so the caller has to keep v alive while the Scalar is in use.
Scalar fromValue(const Value& v) {
  switch (v.kind()) {
    case Value::Kind::Number:
      return numScalar(v.number());
    case Value::Kind::Real:
      return numScalar(Decimal::fromReal(v.real()));
    case Value::Kind::Text:
      return textScalar(v.text());
  }
  return Scalar();
}

Scalar eval(const Node& n);

// The casts rely on resolve having stored a pointer of exactly the class that src names, since
// source is a void pointer.
Scalar readSource(const Node& n) {
  switch (n.src) {
    case SrcKind::Byte:
      return intScalar(static_cast<const ByteField*>(n.source)->get());
    case SrcKind::Short:
      return intScalar(static_cast<const ShortField*>(n.source)->get());
    case SrcKind::UShort:
      return intScalar(static_cast<const UShortField*>(n.source)->get());
    case SrcKind::Long:
      return intScalar(static_cast<const LongField*>(n.source)->get());
    case SrcKind::ULong:
      return intScalar(static_cast<const ULongField*>(n.source)->get());
    case SrcKind::Date:
      return intScalar(static_cast<const DateField*>(n.source)->get());
    case SrcKind::Time:
      return intScalar(static_cast<const TimeField*>(n.source)->get());
    case SrcKind::Decimal:
      return numScalar(static_cast<const DecimalField*>(n.source)->get());
    case SrcKind::Real:
      return numScalar(Decimal::fromReal(static_cast<const RealField*>(n.source)->get()));
    case SrcKind::Text:
      return textScalar(static_cast<const TextField*>(n.source)->get());
    case SrcKind::Other:
      // The Value is parked in the node because the Scalar made from it may view its text after
      // this function returns.
      n.scratchValue = static_cast<const ValueSource*>(n.source)->value();
      return fromValue(n.scratchValue);
  }
  return Scalar();
}

Scalar arith(BinOp op, Scalar& a, Scalar& b) {
  // Division is left out because integers would truncate: 1 / 2 has to give 0.5.
  if (a.kind == Scalar::Int && b.kind == Scalar::Int && op != BinOp::Div) {
    long long r;
    bool over = op == BinOp::Add   ? __builtin_add_overflow(a.i, b.i, &r)
                : op == BinOp::Sub ? __builtin_sub_overflow(a.i, b.i, &r)
                                   : __builtin_mul_overflow(a.i, b.i, &r);
    // On overflow the operands are still intact, so the same operation is repeated in Decimal,
    // where the largest long long plus 1 fits easily.
    if (!over) return intScalar(r);
  }
  Decimal x = toDecimal(a), y = toDecimal(b);
  switch (op) {
    case BinOp::Add:
      return numScalar(x + y);
    case BinOp::Sub:
      return numScalar(x - y);
    case BinOp::Mul:
      return numScalar(x * y);
    // Only Div arrives here, as arithmetic chains hold just the four arithmetic operators. The
    // quotient uses divide's default of 12 places, trimmed afterwards so that 1 / 2 shows as 0.5.
    default: {
      // Division by zero gives 0.
      std::optional<Decimal> q = Decimal::divide(x, y);
      return numScalar(q ? trimPlaces(*q) : Decimal());
    }
  }
}

// Turns the sign of compare() into the truth of one operator; for Le, -1 and 0 hold and 1 does
// not.
bool compareHolds(BinOp op, int c) {
  switch (op) {
    case BinOp::Eq:
      return c == 0;
    case BinOp::Ne:
      return c != 0;
    case BinOp::Lt:
      return c < 0;
    case BinOp::Le:
      return c <= 0;
    case BinOp::Gt:
      return c > 0;
    case BinOp::Ge:
      return c >= 0;
    default:
      return false;
  }
}

Scalar evalMatch(const Node& n) {
  const Node& valueNode = *n.kids[0];
  Scalar v = eval(valueNode);
  Scalar p = eval(*n.kids[1]);
  std::string_view valueText;
  if (v.kind == Scalar::Text) {
    valueText = v.text;
  } else {
    // A number or a date matches in the text its column shows.
    n.scratch = valueNode.picture
                    ? valueNode.picture->format(v.kind == Scalar::Int ? Value(v.i) : Value(v.num))
                    : plainText(v);
    valueText = n.scratch;
  }
  // Gives the text of a numeric pattern somewhere to live until wildcardMatch has run.
  std::string patternBuf;
  std::string_view patternText;
  if (p.kind == Scalar::Text) {
    patternText = p.text;
  } else {
    patternBuf = plainText(p);
    patternText = patternBuf;
  }
  return intScalar(wildcardMatch(valueText, patternText) ? 1 : 0);
}

// Evaluates a node from its children and returns the result by value. Each node has its own
// scratch members, so a text taken from the left operand stays valid while the right one is
// evaluated.
Scalar eval(const Node& n) {
  switch (n.op) {
    case Op::Literal: {
      Scalar s = n.literal;
      // The view is set on the copy at each evaluation; the stored literal's own text stays empty.
      if (s.kind == Scalar::Text) s.text = n.literalText;
      return s;
    }
    case Op::Source:
      return readSource(n);
    case Op::Neg: {
      Scalar s = eval(*n.kids[0]);
      // The lowest long long has no positive counterpart, so that one value is negated as a
      // Decimal.
      if (s.kind == Scalar::Int && s.i != LLONG_MIN) return intScalar(-s.i);
      return numScalar(-toDecimal(s));
    }
    case Op::Not:
      return intScalar(truthy(eval(*n.kids[0])) ? 0 : 1);
    // Stops at the first false operand, so later ones are not read, and gives 1 or 0, not an
    // operand's value. Or does the same with the first true one.
    case Op::And:
      for (const auto& k : n.kids)
        if (!truthy(eval(*k))) return intScalar(0);
      return intScalar(1);
    case Op::Or:
      for (const auto& k : n.kids)
        if (truthy(eval(*k))) return intScalar(1);
      return intScalar(0);
    // Works from left to right, so 10 - 3 - 2 is 7 - 2 = 5.
    case Op::Arith: {
      Scalar acc = eval(*n.kids[0]);
      for (std::size_t i = 0; i < n.ops.size(); ++i) {
        Scalar rhs = eval(*n.kids[i + 1]);
        acc = arith(n.ops[i], acc, rhs);
      }
      return acc;
    }
    // Each comparison leaves 1 or 0 as the left side of the next one. 3 > 2 > 1 becomes 1 > 1 and
    // is false.
    case Op::Compare: {
      Scalar acc = eval(*n.kids[0]);
      for (std::size_t i = 0; i < n.ops.size(); ++i) {
        Scalar rhs = eval(*n.kids[i + 1]);
        acc = intScalar(compareHolds(n.ops[i], compare(acc, rhs)) ? 1 : 0);
      }
      return acc;
    }
    case Op::Match:
      return evalMatch(n);
  }
  return Scalar();
}

// ---------------------------------------------------------------------------
// Parser

enum class Tok : std::uint8_t {
  End,
  Name,
  Number,
  String,
  And,
  Or,
  Not,  // `not` or `~`
  Plus,
  Minus,
  Star,
  Slash,
  Eq,
  Ne,
  Lt,
  Le,
  Gt,
  Ge,
  LParen,
  RParen,
  Comma,
  Error
};

struct Token {
  Tok kind = Tok::End;
  std::size_t pos = 0;  // byte offset
  // A view into the parsed text; for a string literal it includes the quotes.
  std::string_view text;
  std::string value;  // a string literal without its quotes
  std::string error;  // for Tok::Error
};

bool isNameStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
bool isNameChar(char c) { return isNameStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Splits the text into tokens on request. It holds only a view, so the text has to outlive the
// lexer and its tokens.
class Lexer {
 public:
  explicit Lexer(std::string_view s) : s_(s) {}

  Token next() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t' || s_[p_] == '\r' || s_[p_] == '\n'))
      ++p_;
    Token t;
    t.pos = p_;
    // The default kind is End, and it is returned again on further calls.
    if (p_ >= s_.size()) return t;
    char c = s_[p_];
    if (isNameStart(c)) return name(t);
    // A point starts a number only when a digit follows, so .5 is a number and a lone point is an
    // invalid character.
    if (isDigit(c) || (c == '.' && p_ + 1 < s_.size() && isDigit(s_[p_ + 1]))) return number(t);
    if (c == '\'') return string(t);
    // Consumes len characters as one token; the two-character operators pass 2.
    auto one = [&](Tok k, std::size_t len = 1) {
      t.kind = k;
      t.text = s_.substr(p_, len);
      p_ += len;
      return t;
    };
    char d = p_ + 1 < s_.size() ? s_[p_ + 1] : '\0';
    switch (c) {
      case '+':
        return one(Tok::Plus);
      case '-':
        return one(Tok::Minus);
      case '*':
        return one(Tok::Star);
      case '/':
        return one(Tok::Slash);
      case '=':
        return one(Tok::Eq);
      case '~':
        return one(Tok::Not);
      case '(':
        return one(Tok::LParen);
      case ')':
        return one(Tok::RParen);
      case ',':
        return one(Tok::Comma);
      case '<':
        // The longer operators have to be tried first, or <= would split into < and =.
        if (d == '>') return one(Tok::Ne, 2);
        if (d == '=') return one(Tok::Le, 2);
        return one(Tok::Lt);
      case '>':
        if (d == '=') return one(Tok::Ge, 2);
        return one(Tok::Gt);
      default:
        break;
    }
    // The position does not move past the bad character. That is enough, because the parser gives
    // up at the first error.
    t.kind = Tok::Error;
    t.error = "carácter no válido";
    return t;
  }

 private:
  // Reads a name, or two names joined by a colon. A colon with no name after it is an error placed
  // just behind the colon.
  Token name(Token& t) {
    std::size_t b = p_;
    while (p_ < s_.size() && isNameChar(s_[p_])) ++p_;
    bool qualified = false;
    if (p_ < s_.size() && s_[p_] == ':') {
      ++p_;
      if (p_ >= s_.size() || !isNameStart(s_[p_])) {
        t.kind = Tok::Error;
        t.pos = p_;
        t.error = "falta el nombre tras ':'";
        return t;
      }
      while (p_ < s_.size() && isNameChar(s_[p_])) ++p_;
      qualified = true;
    }
    t.text = s_.substr(b, p_ - b);
    t.kind = Tok::Name;
    // Only a bare word can be a keyword, so a qualified field whose last part is "and" remains a
    // name.
    if (!qualified) {
      std::string w = lowerAscii(t.text);
      if (w == "and")
        t.kind = Tok::And;
      else if (w == "or")
        t.kind = Tok::Or;
      else if (w == "not")
        t.kind = Tok::Not;
    }
    return t;
  }

  Token number(Token& t) {
    std::size_t b = p_;
    while (p_ < s_.size() && isDigit(s_[p_])) ++p_;
    // The point is taken only when a digit follows, so "12." ends at 12 and the point is reported
    // by the next call. For .5 the first loop reads nothing and this branch does the work.
    if (p_ + 1 < s_.size() && s_[p_] == '.' && isDigit(s_[p_ + 1])) {
      ++p_;
      while (p_ < s_.size() && isDigit(s_[p_])) ++p_;
    }
    t.kind = Tok::Number;
    t.text = s_.substr(b, p_ - b);
    return t;
  }

  Token string(Token& t) {
    std::size_t b = p_++;
    for (;;) {
      if (p_ >= s_.size()) {
        t.kind = Tok::Error;
        // Points at the opening quote, since the end of the text would not show which literal was
        // left open.
        t.pos = b;
        t.error = "texto sin cerrar";
        return t;
      }
      char c = s_[p_++];
      if (c == '\'') {
        // A doubled quote stands for one quote: 'it''s' gives it's.
        if (p_ < s_.size() && s_[p_] == '\'') {
          t.value += '\'';
          ++p_;
          continue;
        }
        break;
      }
      t.value += c;
    }
    t.kind = Tok::String;
    t.text = s_.substr(b, p_ - b);
    return t;
  }

  std::string_view s_;
  std::size_t p_ = 0;
};

using NodePtr = std::unique_ptr<Node>;

// A recursive descent parser with one token of lookahead in tok_. The methods run from the loosest
// binding to the tightest: or, and, not, comparison, sum, product, sign, single value. A null
// result means that fail() has recorded an error, and callers pass it straight up.
class Parser {
 public:
  Parser(std::string_view text, const Bindings& b,
         std::vector<std::shared_ptr<const ValueSource>>& keep)
      : lex_(text), text_(text), bindings_(b), keep_(keep) {
    advance();
  }

  NodePtr parse() {
    if (tok_.kind == Tok::End) return fail(tok_.pos, "expresión vacía");
    NodePtr n = parseOr();
    if (!n) return nullptr;
    // A complete expression was read but something follows it; the kind of token decides the
    // wording.
    if (tok_.kind != Tok::End) {
      if (tok_.kind == Tok::Error) return fail(tok_.pos, tok_.error);
      if (tok_.kind == Tok::RParen) return fail(tok_.pos, "')' sin abrir");
      return fail(tok_.pos, "se esperaba un operador");
    }
    return n;
  }

  const std::optional<ExprError>& error() const { return error_; }

 private:
  void advance() { tok_ = lex_.next(); }

  // Keeps the first error, which lies closest to the cause, and returns null so that callers can
  // return the call itself. The position is converted from bytes to characters, because accented
  // text takes more than one byte per character.
  NodePtr fail(std::size_t bytePos, std::string message) {
    if (!error_) {
      ExprError e;
      e.position = charCount(text_.substr(0, bytePos));
      e.message = std::move(message);
      error_ = std::move(e);
    }
    return nullptr;
  }

  // Guards the recursion of nested operands.
  struct Depth {
    // Counts one level for as long as the object lives, so the count is also taken back on the
    // early error returns.
    explicit Depth(int& d) : d_(d) { ++d_; }
    ~Depth() { --d_; }
    int& d_;
  };
  // Checked wherever the grammar re-enters itself: not, the minus sign, parentheses and MATCH.
  // Without it a long run of these could exhaust the stack.
  bool tooDeep() const { return depth_ > kMaxExpressionDepth; }

  static NodePtr chain(Op op, NodePtr first) {
    auto n = std::make_unique<Node>();
    n->op = op;
    n->kids.push_back(std::move(first));
    return n;
  }

  NodePtr parseOr() {
    NodePtr left = parseAnd();
    // A lone operand is returned without an Or node around it. Thanks to this, at every level, a
    // single comparison ends up at the root, where the condition walk can recognise it.
    if (!left || tok_.kind != Tok::Or) return left;
    NodePtr n = chain(Op::Or, std::move(left));
    // Further operands join the same node, so a or b or c is one node with three children instead
    // of a nested pair.
    while (tok_.kind == Tok::Or) {
      advance();
      NodePtr r = parseAnd();
      if (!r) return nullptr;
      n->kids.push_back(std::move(r));
    }
    return n;
  }

  NodePtr parseAnd() {
    NodePtr left = parseNot();
    if (!left || tok_.kind != Tok::And) return left;
    NodePtr n = chain(Op::And, std::move(left));
    while (tok_.kind == Tok::And) {
      advance();
      NodePtr r = parseNot();
      if (!r) return nullptr;
      n->kids.push_back(std::move(r));
    }
    return n;
  }

  NodePtr parseNot() {
    // not binds looser than a comparison: not a = 1 means not (a = 1). For the same reason a = not
    // b is refused, as a single value cannot begin with not.
    if (tok_.kind != Tok::Not) return parseCompare();
    Depth d(depth_);
    if (tooDeep()) return fail(tok_.pos, "anidamiento excesivo");
    advance();
    NodePtr k = parseNot();
    if (!k) return nullptr;
    auto n = std::make_unique<Node>();
    n->op = Op::Not;
    n->kids.push_back(std::move(k));
    return n;
  }

  static bool compareOp(Tok t, BinOp& op) {
    switch (t) {
      case Tok::Eq:
        op = BinOp::Eq;
        return true;
      case Tok::Ne:
        op = BinOp::Ne;
        return true;
      case Tok::Lt:
        op = BinOp::Lt;
        return true;
      case Tok::Le:
        op = BinOp::Le;
        return true;
      case Tok::Gt:
        op = BinOp::Gt;
        return true;
      case Tok::Ge:
        op = BinOp::Ge;
        return true;
      default:
        return false;
    }
  }
  static bool addOp(Tok t, BinOp& op) {
    if (t == Tok::Plus)
      op = BinOp::Add;
    else if (t == Tok::Minus)
      op = BinOp::Sub;
    else
      return false;
    return true;
  }
  static bool mulOp(Tok t, BinOp& op) {
    if (t == Tok::Star)
      op = BinOp::Mul;
    else if (t == Tok::Slash)
      op = BinOp::Div;
    else
      return false;
    return true;
  }

  template <typename Next>
  NodePtr binaryChain(Op op, bool (*isOp)(Tok, BinOp&), Next next) {
    // Shared by comparisons, sums and products, which differ only in the operators accepted and in
    // the next tighter level. 2 + 3 * 4 becomes a sum whose second child is the product chain.
    NodePtr left = (this->*next)();
    BinOp b;
    if (!left || !isOp(tok_.kind, b)) return left;
    NodePtr n = chain(op, std::move(left));
    while (isOp(tok_.kind, b)) {
      advance();
      NodePtr r = (this->*next)();
      if (!r) return nullptr;
      // Operators and children grow together, so there is always one operator fewer than children
      // and ops[i] stands between kids[i] and kids[i + 1].
      n->ops.push_back(b);
      n->kids.push_back(std::move(r));
    }
    return n;
  }

  NodePtr parseCompare() { return binaryChain(Op::Compare, compareOp, &Parser::parseAdd); }
  NodePtr parseAdd() { return binaryChain(Op::Arith, addOp, &Parser::parseMul); }
  NodePtr parseMul() { return binaryChain(Op::Arith, mulOp, &Parser::parseUnary); }

  NodePtr parseUnary() {
    if (tok_.kind != Tok::Minus) return parsePrimary();
    Depth d(depth_);
    if (tooDeep()) return fail(tok_.pos, "anidamiento excesivo");
    advance();
    NodePtr k = parseUnary();
    if (!k) return nullptr;
    // Folding matters beyond speed: a comparison with -5 then has a plain literal on one side,
    // which collectConditions needs. A text is left out and gets a Neg node.
    if (k->op == Op::Literal && k->literal.kind != Scalar::Text) {
      // A negative literal is a literal.
      Scalar s = eval(*k);
      if (s.kind == Scalar::Int && s.i != LLONG_MIN)
        k->literal = intScalar(-s.i);
      else
        k->literal = numScalar(-toDecimal(s));
      return k;
    }
    auto n = std::make_unique<Node>();
    n->op = Op::Neg;
    n->kids.push_back(std::move(k));
    return n;
  }

  NodePtr parsePrimary() {
    switch (tok_.kind) {
      case Tok::Number:
        return number();
      case Tok::String: {
        auto n = std::make_unique<Node>();
        n->op = Op::Literal;
        n->literalText = std::move(tok_.value);
        n->literal = textScalar({});
        // Compared with a number, a literal that holds a number is that number.
        Scalar probe = textScalar(n->literalText);
        textNumber(probe);
        // The number is found once, while compiling. eval works on a copy of the literal, so a
        // number cached during evaluation would be lost each time.
        n->literal.numState = probe.numState;
        n->literal.num = probe.num;
        advance();
        return n;
      }
      case Tok::Name:
        return name();
      case Tok::LParen: {
        Depth d(depth_);
        if (tooDeep()) return fail(tok_.pos, "anidamiento excesivo");
        advance();
        // Starts again at the loosest level. Parentheses leave no node of their own, only the
        // shape of the tree.
        NodePtr n = parseOr();
        if (!n) return nullptr;
        if (tok_.kind != Tok::RParen) return expected();
        advance();
        return n;
      }
      case Tok::Error:
        return fail(tok_.pos, tok_.error);
      case Tok::End:
        return fail(tok_.pos, "falta un valor");
      default:
        return fail(tok_.pos, "se esperaba un valor");
    }
  }

  // A missing ')'.
  NodePtr expected() {
    if (tok_.kind == Tok::Error) return fail(tok_.pos, tok_.error);
    if (tok_.kind == Tok::End) return fail(tok_.pos, "falta ')'");
    return fail(tok_.pos, "se esperaba un operador o ')'");
  }

  NodePtr number() {
    auto n = std::make_unique<Node>();
    n->op = Op::Literal;
    std::string_view t = tok_.text;
    bool whole = t.find('.') == std::string_view::npos;
    // 18 digits always fit a long long, while 19 may not. Longer numbers and those with a point
    // become Decimals.
    if (whole && t.size() <= 18) {
      long long v = 0;
      for (char c : t) v = v * 10 + (c - '0');
      n->literal = intScalar(v);
    } else {
      std::optional<Decimal> d = Decimal::parse(t);
      if (!d || d->isOverflow()) return fail(tok_.pos, "número fuera de rango");
      n->literal = numScalar(*d);
    }
    advance();
    return n;
  }

  NodePtr name() {
    // Saved before advancing, since the next token decides whether this is a function call or a
    // bound name.
    Token t = std::move(tok_);
    advance();
    if (tok_.kind == Tok::LParen) return function(t);
    const Bindings::Entry* e = bindings_.find(t.text);
    if (!e || !e->source) return fail(t.pos, "nombre desconocido: " + std::string(t.text));
    auto n = std::make_unique<Node>();
    n->op = Op::Source;
    resolve(*n, e->source);
    // The node keeps only a raw pointer, so the program has to share ownership of a computed
    // source.
    if (e->owned) keep_.push_back(e->owned);
    if (!e->picture.empty()) n->picture = Picture::parse(e->picture);
    return n;
  }

  // Finds the most direct way to read a source, once, while compiling. Sources that are not
  // fields, blobs and fields whose class does not match their type stay at Other and are read
  // through value().
  static void resolve(Node& n, const ValueSource* s) {
    n.source = s;
    n.src = SrcKind::Other;
    const auto* f = dynamic_cast<const Field*>(s);
    if (!f) return;
    n.field = f;
    auto as = [&](auto* typed, SrcKind k) {
      if (typed) {
        // Stores the pointer after the cast to its own class. The address can differ from that of
        // the ValueSource base, and a void pointer keeps no record of that.
        n.source = typed;
        n.src = k;
      }
    };
    switch (f->type()) {
      case FieldType::Byte:
        as(dynamic_cast<const ByteField*>(f), SrcKind::Byte);
        break;
      case FieldType::Short:
        as(dynamic_cast<const ShortField*>(f), SrcKind::Short);
        break;
      case FieldType::UShort:
        as(dynamic_cast<const UShortField*>(f), SrcKind::UShort);
        break;
      case FieldType::Long:
        as(dynamic_cast<const LongField*>(f), SrcKind::Long);
        break;
      case FieldType::ULong:
        as(dynamic_cast<const ULongField*>(f), SrcKind::ULong);
        break;
      case FieldType::Date:
        as(dynamic_cast<const DateField*>(f), SrcKind::Date);
        break;
      case FieldType::Time:
        as(dynamic_cast<const TimeField*>(f), SrcKind::Time);
        break;
      case FieldType::Decimal:
        as(dynamic_cast<const DecimalField*>(f), SrcKind::Decimal);
        break;
      case FieldType::SReal:
      case FieldType::Real:
        as(dynamic_cast<const RealField*>(f), SrcKind::Real);
        break;
      case FieldType::String:
      case FieldType::CString:
      case FieldType::PString:
      case FieldType::Memo:
        as(dynamic_cast<const TextField*>(f), SrcKind::Text);
        break;
      case FieldType::Blob:
        break;
    }
  }

  NodePtr function(const Token& t) {
    // MATCH is the one function known, in either case of letters. On entry the current token is
    // the opening parenthesis.
    if (lowerAscii(t.text) != "match")
      return fail(t.pos, "función desconocida: " + std::string(t.text));
    Depth d(depth_);
    if (tooDeep()) return fail(tok_.pos, "anidamiento excesivo");
    advance();
    auto n = std::make_unique<Node>();
    n->op = Op::Match;
    for (int arg = 0; arg < 3; ++arg) {
      // Remembers where the argument begins, so that a wrong mode is reported there and not behind
      // it.
      std::size_t at = tok_.pos;
      NodePtr a = parseOr();
      if (!a) return nullptr;
      if (arg < 2) {
        if (tok_.kind != Tok::Comma) {
          if (tok_.kind == Tok::Error) return fail(tok_.pos, tok_.error);
          return fail(tok_.pos, "faltan argumentos de MATCH");
        }
        advance();
        // Only the value and the pattern become children; the mode is checked and then dropped.
        n->kids.push_back(std::move(a));
      } else {
        // Only the whole-value wildcard match that ignores case.
        if (a->op != Op::Literal || a->literal.kind != Scalar::Int || a->literal.i != 17)
          return fail(at, "MATCH admite sólo el modo 17");
      }
    }
    if (tok_.kind != Tok::RParen) return expected();
    advance();
    return n;
  }

  Lexer lex_;
  std::string_view text_;
  const Bindings& bindings_;
  std::vector<std::shared_ptr<const ValueSource>>& keep_;
  Token tok_;
  int depth_ = 0;
  std::optional<ExprError> error_;
};

// The kinds whose comparison with a literal can be reported as a numeric condition. Real fields
// are not among them, so such a comparison is still evaluated but not reported.
bool numericSource(SrcKind k) {
  switch (k) {
    case SrcKind::Byte:
    case SrcKind::Short:
    case SrcKind::UShort:
    case SrcKind::Long:
    case SrcKind::ULong:
    case SrcKind::Date:
    case SrcKind::Time:
    case SrcKind::Decimal:
      return true;
    default:
      return false;
  }
}

// A literal compared with a number: its number (a text holding none
// compares as text).
std::optional<Decimal> literalNumber(const Scalar& s) {
  switch (s.kind) {
    case Scalar::Int:
      return Decimal(s.i);
    case Scalar::Num:
      return s.num;
    case Scalar::Text:
      if (s.numState == Scalar::IsNumber) return s.num;
      break;
  }
  return std::nullopt;
}

// Adds the conditions the node requires; true when the node is nothing but
// them.
bool collectConditions(const Node& n, std::vector<FieldCondition>& out) {
  if (n.op == Op::And) {
    bool all = true;
    // The recursive call comes first on purpose: with the operands swapped, one operand that is no
    // condition would keep the later ones from being collected.
    for (const auto& k : n.kids) all = collectConditions(*k, out) && all;
    return all;
  }
  // A chain such as a = b = c has two operators and compares a truth value at the end, so it is no
  // condition on a field.
  if (n.op != Op::Compare || n.ops.size() != 1) return false;
  const Node* field = n.kids[0].get();
  const Node* literal = n.kids[1].get();
  BinOp op = n.ops[0];
  // A literal on the left is swapped to the right and the operator is mirrored further down: 5 < X
  // is reported as X > 5. With two literals the swap changes nothing and the next test rejects the
  // node.
  const bool flipped = field->op == Op::Literal;
  if (flipped) std::swap(field, literal);
  if (field->op != Op::Source || !field->field || literal->op != Op::Literal) return false;
  FieldCondition fc;
  fc.field = field->field;
  if (numericSource(field->src)) {
    std::optional<Decimal> v = literalNumber(literal->literal);
    // A text without a number would be compared as text, which a numeric condition cannot express.
    if (!v || v->isOverflow()) return false;
    fc.value = *v;
  } else if (field->src == SrcKind::Text && literal->literal.kind == Scalar::Text) {
    // Two texts compare as texts, whatever they hold.
    fc.isText = true;
    // Trailing blanks do not count in a text comparison, so they are left out of the condition as
    // well.
    fc.text = std::string(clipRight(literal->literalText));
  } else {
    return false;
  }
  using C = FieldCondition::Op;
  switch (op) {
    case BinOp::Eq:
      fc.op = C::Eq;
      break;
    case BinOp::Ne:
      fc.op = C::Ne;
      break;
    case BinOp::Lt:
      fc.op = flipped ? C::Gt : C::Lt;
      break;
    case BinOp::Le:
      fc.op = flipped ? C::Ge : C::Le;
      break;
    case BinOp::Gt:
      fc.op = flipped ? C::Lt : C::Gt;
      break;
    case BinOp::Ge:
      fc.op = flipped ? C::Le : C::Ge;
      break;
    default:
      return false;
  }
  out.push_back(std::move(fc));
  return true;
}

Value toValue(const Scalar& s) {
  switch (s.kind) {
    case Scalar::Int:
      return Value(s.i);
    case Scalar::Num:
      return Value(s.num);
    case Scalar::Text:
      // Copies the characters, because the view may point into a field or a scratch buffer that
      // changes later.
      return Value(std::string(s.text));
  }
  return Value();
}

}  // namespace

// What a compiled Expression refers to. The nodes point at their sources directly; keep holds the
// computed ones alive, while fields remain the caller's to keep.
struct Expression::Program {
  std::string text;
  NodePtr root;
  std::vector<std::shared_ptr<const ValueSource>> keep;  // computed values in use
};

ExprResult Expression::compile(std::string_view text, const Bindings& bindings) {
  auto prog = std::make_shared<Program>();
  // The text is copied before parsing, because the parser's tokens are views and have to point at
  // storage that the program controls.
  prog->text = std::string(text);
  Parser parser(prog->text, bindings, prog->keep);
  prog->root = parser.parse();
  // error() is set whenever the root is null, since each null in the parser starts from fail().
  if (!prog->root) return ExprResult(*parser.error());
  Expression e;
  e.program_ = std::move(prog);
  return ExprResult(std::move(e));
}

Value Expression::evaluate() const {
  if (!program_) return Value();
  return toValue(eval(*program_->root));
}

bool Expression::test() const {
  // Without a program the test passes, so an Expression that was never compiled lets everything
  // through.
  if (!program_) return true;
  return truthy(eval(*program_->root));
}

// Lists conditions that must hold for the whole to be true; they need not be sufficient. A = 1 and
// (B = 2 or C = 3) yields only A = 1, and onlyConditions() tells the two cases apart.
std::vector<FieldCondition> Expression::requiredConditions() const {
  std::vector<FieldCondition> out;
  if (program_) collectConditions(*program_->root, out);
  return out;
}

namespace {
void collectMatches(const Node& n, std::vector<FieldMatch>& out) {
  // Only matches joined by and are required ones; a match below or or not is skipped, since the
  // whole can be true without it.
  if (n.op == Op::And) {
    for (const auto& k : n.kids) collectMatches(*k, out);
    return;
  }
  if (n.op != Op::Match) return;
  const Node& value = *n.kids[0];
  const Node& pattern = *n.kids[1];
  // Reported only for a text field against a literal text pattern. Other matches are passed over
  // silently, so the list may be incomplete.
  if (value.op != Op::Source || !value.field || value.src != SrcKind::Text ||
      pattern.op != Op::Literal || pattern.literal.kind != Scalar::Text)
    return;
  out.push_back({value.field, pattern.literalText});
}

bool collectFields(const Node& n, std::vector<const Field*>& out) {
  if (n.op == Op::Source) {
    // A computed value may depend on anything, so the fields cannot be listed in full. out may
    // already hold some of them when false is returned.
    if (!n.field) return false;
    // A field used several times is listed once, in the order of first use.
    if (std::find(out.begin(), out.end(), n.field) == out.end()) out.push_back(n.field);
  }
  for (const auto& k : n.kids)
    if (!collectFields(*k, out)) return false;
  return true;
}
}  // namespace

bool Expression::fieldsRead(std::vector<const Field*>& out) const {
  // Appends to out without clearing it, and skips fields that it already contains.
  return !program_ || collectFields(*program_->root, out);
}

std::vector<FieldMatch> Expression::requiredMatches() const {
  std::vector<FieldMatch> out;
  if (program_) collectMatches(*program_->root, out);
  return out;
}

bool Expression::onlyConditions() const {
  std::vector<FieldCondition> out;
  // Runs the same walk as requiredConditions and keeps only its verdict. With no program there is
  // nothing left over, hence true.
  return !program_ || collectConditions(*program_->root, out);
}

const std::string& Expression::text() const {
  // A static, so that the returned reference stays valid when there is no program.
  static const std::string kEmpty;
  return program_ ? program_->text : kEmpty;
}

}  // namespace rt
