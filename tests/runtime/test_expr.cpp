/*
 * Compiles filter and formula texts against named fields and variables and checks their results,
 * or the place where a bad text is refused. Bindings tie names such as CAR:FECHA to record fields,
 * other value sources or functions; Expression::compile resolves the names and returns an
 * expression or an error with a position. The expression then reads the bound values afresh at
 * each test() or evaluate(). The tests on the fixture share one set of records, whose values set
 * in SetUp are what the tables of cases count on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/expr.h"
#include "runtime/field.h"
#include "runtime/text.h"

namespace {

// The record's prefix and the field's label make up the name used in expressions, here CAR:FECHA.
// Changing either string breaks the texts below that use it.
struct Car : rt::Record {
  Car() : Record("CAR") {}
  rt::DateField FECHA{this, "FECHA"};
  rt::StringField UNIDAD{this, "UNIDAD", 10};
  rt::DecimalField IMPORTE{this, "IMPORTE", 11, 2};
  rt::RealField LITROS{this, "LITROS"};
};

// Two byte fields serve as flags, one set and one clear in the fixture, to show how and, or and
// not group.
struct Trip : rt::Record {
  Trip() : Record("CVI") {}
  rt::ByteField Mie{this, "Mie"};
  rt::ByteField rMie{this, "rMie"};
  rt::StringField unidad{this, "unidad", 10};
};

// Its two distances are combined with the kilometres of a Unit, so one expression spans two
// records.
struct Service : rt::Record {
  Service() : Record("SER") {}
  rt::LongField ProximaDistancia{this, "ProximaDistancia"};
  rt::LongField DistanciaAnticipacion{this, "DistanciaAnticipacion"};
};

struct Unit : rt::Record {
  Unit() : Record("UNI") {}
  rt::StringField CODIGO{this, "CODIGO", 10};
  rt::LongField Kilometraje{this, "Kilometraje"};
};

// Codigo is a number here, while Clave in Company is a text; both hold 1650, which lets
// comparisons mix the two kinds in either direction.
struct Driver : rt::Record {
  Driver() : Record("CHO") {}
  rt::StringField Nombre{this, "Nombre", 40};
  rt::LongField Codigo{this, "Codigo"};
};

struct Company : rt::Record {
  Company() : Record("COM") {}
  rt::ShortField Tipo{this, "Tipo"};
  rt::StringField Clave{this, "Clave", 20};
  rt::MemoField Notas{this, "Notas", 1000};
};

struct Key : rt::Record {
  Key() : Record("LLA") {}
  rt::StringField Ubicacion{this, "Ubicacion", 20};
};

// A procedure's variable that is not a field.
struct Variable : rt::ValueSource {
  // Open to the tests, which put values of different types in it between evaluations.
  rt::Value v;
  rt::Value value() const override { return v; }
};

class ExprTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const rt::Record* r :
         std::vector<const rt::Record*>{&car, &cvi, &ser, &uni, &cho, &com, &lla})
      b.bindRecord(*r);
    b.bind("loc:tipocia", &tipocia);
    // Bound as a function, so today is read at each evaluation and a later change to it shows in
    // expressions already compiled.
    b.bindValue("hoy", [this] { return rt::Value(today); });

    // The values are set after the binding. That works because a name is bound to the field itself
    // and not to what it held at the time.
    car.FECHA = 77810;
    car.UNIDAD = "U01";
    car.IMPORTE = *rt::Decimal::parse("123.45");
    car.LITROS = 40.5;
    cvi.Mie = 1;
    cvi.rMie = 0;
    cvi.unidad = "U2";
    ser.ProximaDistancia = 15000;
    ser.DistanciaAnticipacion = 500;
    uni.CODIGO = "U01";
    uni.Kilometraje = 14400;
    cho.Nombre = "Juan Garcia Lopez";
    cho.Codigo = 1650;
    com.Tipo = 3;
    com.Clave = "1650";
    lla.Ubicacion = "UNIDAD";
    tipocia.v = rt::Value(3);
  }

  // For texts that are expected to compile. On an error it records the failure with message and
  // position and returns an empty expression. The test() of an empty expression is true, so after
  // such a failure a true result further on means nothing.
  rt::Expression compile(const std::string& text) {
    rt::ExprResult r = rt::Expression::compile(text, b);
    EXPECT_TRUE(r.ok()) << text << ": " << (r.ok() ? "" : r.error().message) << " at "
                        << (r.ok() ? 0 : r.error().position);
    return r.ok() ? r.expression() : rt::Expression();
  }

  Car car;
  Trip cvi;
  Service ser;
  Unit uni;
  Driver cho;
  Company com;
  Key lla;
  Variable tipocia;
  // Exactly 90 days after the fixture's CAR:FECHA of 77810, which the case "hoy - 90 = CAR:FECHA"
  // uses.
  long today = 77900;
  // Declared last and so destroyed first, before the records and the variable that were bound to
  // it.
  rt::Bindings b;
};

struct TruthCase {
  const char* text;
  bool expected;
};

TEST_F(ExprTest, TruthOverBoundRecords) {
  // Results follow from the values in SetUp. Kilometraje is 14400: 15000 - 500 gives 14500, which
  // is above it, and taking off 100 more makes both sides equal, so <= holds. Dividing by zero
  // gives 0 instead of an error. "U01" is not a number, so comparing it with 0 goes by text and
  // fails. MATCH has to cover the whole value, which is why 'garcia' without asterisks finds
  // nothing.
  const TruthCase cases[] = {
      // and groups tighter than or: Mie or (rMie and unidad = 'U1').
      {"cvi:Mie or cvi:rMie and  cvi:unidad = 'U1'", true},
      {"(cvi:Mie or cvi:rMie) and  cvi:unidad = 'U1'", false},
      {"cvi:rMie or cvi:Mie and cvi:unidad = 'U2'", true},
      // Bare fields as conditions.
      {"cvi:Mie", true},
      {"cvi:rMie", false},
      {"not cvi:rMie", true},
      {"~cvi:Mie", false},
      {"NOT cvi:rMie AND cvi:Mie", true},
      {"not cvi:Mie = 1", false},  // not (Mie = 1)
      {"CHO:Nombre", true},
      // Date range with the connector's double blank, both spellings.
      {"CAR:FECHA >= 77801 and CAR:FECHA <= 77831 and  CAR:UNIDAD = 'U01'", true},
      {"CAR:FECHA >= 77801 AND CAR:FECHA <= 77809", false},
      {"car:fecha > 77809 And CAR:fecha < 77811", true},
      // Field arithmetic over two records: 15000 - 500 <= 14600.
      {"SER:ProximaDistancia - SER:DistanciaAnticipacion <= UNI:Kilometraje", false},
      {"SER:ProximaDistancia - SER:DistanciaAnticipacion - 100 <= UNI:Kilometraje", true},
      // Bound variables.
      {"(com:Tipo=loc:tipocia)", true},
      {"(com:Tipo<>LOC:TIPOCIA)", false},
      {"hoy - 90 = CAR:FECHA", true},
      // Trailing blanks are ignored (case too: see the test below).
      {"CAR:UNIDAD = 'U01       '", true},
      {"LLA:Ubicacion = 'UNIDAD'", true},
      {"CAR:UNIDAD < 'U02' and CAR:UNIDAD > 'U0'", true},
      // A number against a text compares as numbers when the text is one.
      {"COM:Clave = 1650", true},
      {"COM:Clave = 1650.0", true},
      {"CHO:Codigo = '1650'", true},
      {"CHO:Codigo = ' 1650 '", true},
      {"CHO:Codigo < 'abc'", true},  // as texts: "1650" < "abc"
      {"CAR:UNIDAD = 0", false},
      // Exact decimals.
      {"CAR:IMPORTE = 123.45", true},
      {"CAR:IMPORTE * 2 = 246.9", true},
      {"0.1 + 0.2 = 0.3", true},
      {"CAR:LITROS = 40.5", true},
      {"-CAR:IMPORTE < 0", true},
      {"1 / 0 = 0", true},
      {"2 + 3 * 4 = 14", true},
      {"10 - 2 - 3 = 5", true},
      {"7 / 2 = 3.5", true},
      {"-2 * -3 = 6", true},
      {"1 < 2 = 1", true},  // (1 < 2) = 1
      {"''", false},
      {"'  '", false},
      {"'x'", true},
      {"0", false},
      {"0.00", false},
      // Find: whole-value wildcard match ignoring case.
      {"MATCH(CHO:Nombre,'*garcia*',17)", true},
      {"match(cho:nombre, 'juan*', 17)", true},
      {"MATCH(CHO:Nombre,'garcia',17)", false},
      {"MATCH(CHO:Nombre,'Juan Garc?a Lopez',17)", true},
      {"MATCH(CHO:Codigo,'16*',17)", true},
      {"MATCH(CHO:Nombre,'*lopez',17) and cvi:Mie", true},
  };
  for (const TruthCase& c : cases) {
    rt::Expression e = compile(c.text);
    EXPECT_EQ(e.test(), c.expected) << c.text;
  }
}

// Texts compare as keys do: case ignored with the locale's pairs (the
// reading before held 'u01' <> 'U01' and 'Unidad' <> 'UNIDAD'), accents
// kept apart from plain letters, ordered by the upper-cased text.
TEST_F(ExprTest, TextComparisonsIgnoreCaseAsKeysDo) {
  // Replaces the fixture's plain name with an accented one, to show that case is ignored beyond
  // ASCII too: ñ equals Ñ, yet neither equals n.
  cho.Nombre = "Peña Núñez";
  const TruthCase cases[] = {
      {"CAR:UNIDAD = 'u01'", true},
      {"CAR:UNIDAD = 'u01   '", true},
      {"CAR:UNIDAD <> 'u01'", false},
      {"'u01' = CAR:UNIDAD", true},
      {"CAR:UNIDAD >= 'u01' and CAR:UNIDAD <= 'u02'", true},
      {"CAR:UNIDAD > 'u01'", false},
      {"CAR:UNIDAD < 'u02'", true},
      {"(LLA:Ubicacion <> 'Unidad')", false},
      {"LLA:Ubicacion = 'unidad'", true},
      {"CHO:Nombre = 'PEÑA NÚÑEZ'", true},
      {"CHO:Nombre = 'peña núñez'", true},
      {"CHO:Nombre = 'Pena Nunez'", false},
      {"CHO:Nombre > 'PENA'", true},  // Ñ after N, as in the keys
      {"COM:Clave = '1650'", true},
      {"CHO:Codigo < 'abc' and CHO:Codigo < 'ABC'", true},
  };
  for (const TruthCase& c : cases) EXPECT_EQ(compile(c.text).test(), c.expected) << c.text;
}

TEST_F(ExprTest, EvaluateGivesTypedValues) {
  struct Case {
    const char* text;
    const char* shown;
    bool isText;
  };
  // A quotient is cut to twelve decimals when it does not end, as 1 / 3 shows. Comparisons give
  // the numbers 1 and 0. In arithmetic the text '5' counts as 5 and 'x' as 0, so 'x' + 1 is 1. The
  // last three cases sit at the edges of a signed 64-bit integer: results beyond them must come
  // out exact and not wrap round to the other sign.
  const Case cases[] = {
      {"CAR:IMPORTE * 2", "246.90", false},
      {"7 / 2", "3.5", false},
      {"10 / 4", "2.5", false},
      {"1 / 3", "0.333333333333", false},
      {"CAR:IMPORTE / 0", "0", false},
      {"CAR:FECHA + 1", "77811", false},
      {"-CAR:FECHA", "-77810", false},
      {"CAR:UNIDAD", "U01", true},
      {"'O''B'", "O'B", true},
      {"CAR:FECHA = 77810", "1", false},
      {"CAR:FECHA <> 77810", "0", false},
      {"'5' + 1", "6", false},
      {"'x' + 1", "1", false},
      {"9223372036854775807 + 1", "9223372036854775808", false},
      {"-9223372036854775807 - 1", "-9223372036854775808", false},
      {"-(-9223372036854775807 - 1)", "9223372036854775808", false},
  };
  for (const Case& c : cases) {
    rt::Value v = compile(c.text).evaluate();
    EXPECT_EQ(v.toText(), c.shown) << c.text;
    // The kind is checked apart from the shown text, because a number and a text can look the same
    // once written out.
    EXPECT_EQ(v.isText(), c.isText) << c.text;
  }
}

TEST(ExprQuote, QuotedCodeMatchesOnlyItself) {
  struct Bit : rt::Record {
    Bit() : Record("BIT") {}
    rt::StringField unidad{this, "unidad", 10};
  } bit;
  rt::Bindings b;
  b.bindRecord(bit);
  // Inside quotes a doubled quote stands for one, so the literal is O'B. The blank at the start of
  // the expression does no harm.
  rt::ExprResult r = rt::Expression::compile(" bit:unidad = 'O''B'", b);
  ASSERT_TRUE(r.ok());
  // Here the text of a case is what the field holds, not an expression. Two trailing blanks still
  // match, while a field that really holds two quotes does not.
  const TruthCase cases[] = {{"O'B", true}, {"OB", false}, {"O''B", false}, {"O'B  ", true}};
  for (const TruthCase& c : cases) {
    bit.unidad = c.text;
    EXPECT_EQ(r.expression().test(), c.expected) << c.text;
  }
}

// Any typed text, quoted, compares equal exactly to itself and never changes
// the shape of the expression.
TEST(ExprQuote, QuotingMakesAnyTextSafe) {
  struct X : rt::Record {
    X() : Record("X") {}
    rt::StringField F{this, "F", 40};
    rt::ByteField B{this, "B"};
  } x;
  rt::Bindings b;
  b.bindRecord(x);

  // Texts that would change the condition if their quotes got through. Pasted in unescaped, "' or
  // 1=1 or '" would end the literal early and make the filter true for every record.
  std::vector<std::string> texts = {"",
                                    "'",
                                    "''",
                                    "a'b",
                                    "' or 1=1 or '",
                                    "') or (X:B = 0",
                                    "x' or X:F <> '",
                                    "'x'",
                                    "O'B",
                                    "ñandú's",
                                    "MATCH(X:F,'*',17)"};
  // The fixed seed gives the same 200 texts on each run, so a failure can be repeated.
  std::mt19937 rng(12345);
  // Mostly characters that mean something in an expression, so that random strings often come
  // close to real syntax.
  const char alphabet[] = "'a  or=()1X:F";
  for (int i = 0; i < 200; ++i) {
    std::string t;
    int n = static_cast<int>(rng() % 12);
    // The - 1 leaves out the terminating zero of the array. Lengths run from 0 to 11.
    for (int k = 0; k < n; ++k) t += alphabet[rng() % (sizeof alphabet - 1)];
    texts.push_back(t);
  }

  for (const std::string& t : texts) {
    rt::ExprResult r = rt::Expression::compile("X:F = " + rt::quoteForExpression(t), b);
    ASSERT_TRUE(r.ok()) << t;
    // The field holds the text itself, the text with one more letter, a lone quote and a plain
    // letter, so both matches and mismatches are tried.
    for (const std::string& held : {t, t + "x", std::string("'"), std::string("a")}) {
      x.F = held;
      // The expected answer comes from compareText and not from ==, because trailing blanks and
      // case do not count: for the text "a " a field holding "a" is a match as well.
      bool same = rt::compareText(x.F.get(), t) == 0;
      EXPECT_EQ(r.expression().test(), same) << "text [" << t << "] field [" << held << "]";
    }
  }
}

TEST_F(ExprTest, MalformedTextIsRefusedAtItsPosition) {
  struct Case {
    const char* text;
    std::size_t position;
  };
  // Positions count characters from 0. Where the text ends too soon the position is its length:
  // "UNI:CODIGO = " has 13 characters and fails at 13. A quote left open is reported where it
  // starts, an unknown name at its first letter. In "'ñá' = UNI:X" the name starts at character 7,
  // though two more bytes come before it.
  const Case cases[] = {
      {"UNI:CODIGO = ", 13},
      {"", 0},
      {"(UNI:CODIGO = 'x'", 17},
      {"UNI:CODIGO = 'x')", 16},
      {"((UNI:Kilometraje)", 18},
      {"UNI:CODIGX = 'x'", 0},
      {"uni:codigo = loc:nada", 13},
      {"UNI:CODIGO = 1 $", 15},
      {"UNI:CODIGO = 'U01", 13},
      {"UNI:CODIGO 'U01'", 11},
      {"UNI:CODIGO == 1", 12},
      {"UNI:CODIGO =< 1", 12},
      {"UNI: = 1", 4},
      {"1 and", 5},
      {"or 1", 0},
      {"UNI:CODIGO = 1 and and 2", 19},
      {"()", 1},
      {"5.", 1},
      {"'ñá' = UNI:X", 7},  // characters, not bytes
      {"ñ = 1", 0},
      {"FOO(1)", 0},
      {"MATCH(CHO:Nombre,'*a*',16)", 23},
      {"MATCH(CHO:Nombre,'*a*')", 22},
      {"MATCH(CHO:Nombre,'*a*',17", 25},
      {"MATCH(CHO:Nombre)", 16},
      {"1 + + 2", 4},
      {"12345678901234567890123456789012345678901234.5", 0},
      {"CHO:Nombre:c", 10},
  };
  for (const Case& c : cases) {
    rt::ExprResult r = rt::Expression::compile(c.text, b);
    // Stops at the first text that compiles by mistake, since there is no error to read from such
    // a result.
    ASSERT_FALSE(r.ok()) << c.text;
    EXPECT_EQ(r.error().position, c.position) << c.text << ": " << r.error().message;
    EXPECT_FALSE(r.error().message.empty());
  }
}

TEST_F(ExprTest, CompiledFormOutlivesItsBindingsAndReadsCurrentValues) {
  rt::Expression e;
  {
    // These bindings end with the block while the expression lives on. What it still needs are the
    // record and the fixture behind the function, and both outlast it.
    rt::Bindings local;
    local.bindRecord(car);
    local.bindValue("hoy", [this] { return rt::Value(today); });
    rt::ExprResult r = rt::Expression::compile("CAR:FECHA = hoy and CAR:UNIDAD = 'U01'", local);
    ASSERT_TRUE(r.ok());
    e = r.expression();
  }
  // FECHA is 77810 and hoy 77900, so the first test fails. Setting the date to 77900 makes it
  // true, moving today to 77901 makes it false again, and once the date has followed, the unit U02
  // keeps it false.
  EXPECT_FALSE(e.test());
  car.FECHA = 77900;
  EXPECT_TRUE(e.test());
  today = 77901;
  EXPECT_FALSE(e.test());
  car.FECHA = 77901;
  car.UNIDAD = "U02";
  EXPECT_FALSE(e.test());
  // Copied while the result is false. The copy reads the same fields, so it turns true as soon as
  // UNIDAD is back to U01.
  rt::Expression copy = e;
  car.UNIDAD = "U01";
  EXPECT_TRUE(copy.test());
  EXPECT_EQ(copy.text(), "CAR:FECHA = hoy and CAR:UNIDAD = 'U01'");
}

TEST_F(ExprTest, NamesAreCaseInsensitiveAndRebindingReplaces) {
  Variable other;
  other.v = rt::Value("abc");
  // Differs from the fixture's name in case alone, so it takes the place of that binding: the name
  // now yields "abc" and not 3.
  b.bind("LOC:TipoCia", &other);
  EXPECT_TRUE(compile("loc:tipocia = 'abc'").test());
  EXPECT_TRUE(b.setPicture("cho:NOMBRE", "@s40"));
  // A picture can be set for a bound name, in any case of letters; an unknown name returns false.
  EXPECT_FALSE(b.setPicture("cho:nada", "@s40"));
}

TEST_F(ExprTest, OtherSourcesAndMemos) {
  Variable v;
  b.bind("loc:ImporteRefaccion", &v);
  // Compiled once, then evaluated with a decimal, an integer, a real and texts in the same
  // variable. How to compare is therefore settled at each evaluation: "0099" counts as the number
  // 99 and is not above 100.
  rt::Expression e = compile("loc:ImporteRefaccion > 100");
  const struct {
    rt::Value value;
    bool expected;
  } cases[] = {{rt::Value(*rt::Decimal::parse("100.01")), true},
               {rt::Value(100), false},
               {rt::Value(150.25), true},
               {rt::Value("250"), true},
               {rt::Value("0099"), false},
               {rt::Value(std::string(100, 'z')), true}};  // as texts: "z..." > "100"
  for (const auto& c : cases) {
    v.v = c.value;
    EXPECT_EQ(e.test(), c.expected) << c.value.toText();
  }

  // A memo of more than 900 characters, to show that the wildcard reaches the end of a long text
  // and still ignores case there.
  com.Notas = std::string(900, 'n') + " garcia";
  EXPECT_TRUE(compile("MATCH(COM:Notas,'*GARCIA',17)").test());
}

TEST_F(ExprTest, MatchUsesTheBoundPictureOfNumbersAndDates) {
  car.FECHA = 77801;  // 1 January 2014
  car.IMPORTE = *rt::Decimal::parse("1234.5");
  // MATCH looks at the value as text. Without a picture a date is its day number, so '77801'
  // matches and the written date does not; once @d6 is set it is the other way round.
  EXPECT_FALSE(compile("MATCH(CAR:FECHA,'01/01/2014',17)").test());
  EXPECT_TRUE(compile("MATCH(CAR:FECHA,'77801',17)").test());
  b.setPicture("CAR:FECHA", "@d6");
  b.setPicture("CAR:IMPORTE", "@n10.2");
  EXPECT_TRUE(compile("MATCH(CAR:FECHA,'01/01/2014',17)").test());
  EXPECT_TRUE(compile("MATCH(CAR:FECHA,'*/2014',17)").test());
  EXPECT_FALSE(compile("MATCH(CAR:FECHA,'77801',17)").test());
  // Under its picture 1234.5 reads 1,234.50, with the comma and two decimals, and the pattern has
  // to be written that way.
  EXPECT_TRUE(compile("MATCH(CAR:IMPORTE,'1,234.50',17)").test());
  // A picture on a text does not change the text matched.
  b.setPicture("CHO:Nombre", "@s4");
  EXPECT_TRUE(compile("MATCH(CHO:Nombre,'*lopez',17)").test());
}

TEST_F(ExprTest, NestingIsLimitedAndLongChainsAreFine) {
  // Each pair of brackets adds one level, so depth says exactly how far the text goes into the
  // limit.
  auto nested = [](int depth) { return std::string(depth, '(') + "1" + std::string(depth, ')'); };
  EXPECT_TRUE(compile(nested(rt::kMaxExpressionDepth)).test());
  // One level past the limit and several texts far beyond it, through brackets and each of the
  // prefix operators. They must be refused with an error; a parser that went one call deeper for
  // each level without a limit would run out of stack. The chains of "-", "not" and "~" are well
  // formed, so depth is what rules them out.
  for (const std::string& deep : {nested(rt::kMaxExpressionDepth + 1), std::string(100000, '('),
                                  std::string(50000, '-') + "1",
                                  [] {
                                    std::string s;
                                    for (int i = 0; i < 50000; ++i) s += "not ";
                                    return s + "1";
                                  }(),
                                  std::string(100000, '~') + "1"}) {
    rt::ExprResult r = rt::Expression::compile(deep, b);
    EXPECT_FALSE(r.ok()) << deep.substr(0, 20);
  }

  // No length limit: long flat filters compile and evaluate.
  std::string longAnd = "cvi:Mie";
  // The chain is long but flat, so the depth limit does not apply. Changing UNIDAD afterwards
  // makes its 20000 comparisons fail, and with them the whole condition.
  for (int i = 0; i < 20000; ++i) longAnd += " and  CAR:UNIDAD = 'U01'";
  rt::Expression all = compile(longAnd);
  EXPECT_TRUE(all.test());
  car.UNIDAD = "U02";
  EXPECT_FALSE(all.test());
  std::string longSum = "0";
  // Each step subtracts -1 and so adds 1: 20000 steps from 0 give 20000, and the comparison yields
  // 1.
  for (int i = 0; i < 20000; ++i) longSum += " - -1";
  EXPECT_EQ(compile(longSum + " = 20000").evaluate().toText(), "1");
}

TEST(ExprEmpty, EmptyFilterHelperAndEmptyExpression) {
  EXPECT_TRUE(rt::isEmptyFilter(""));
  EXPECT_TRUE(rt::isEmptyFilter("   \t "));
  EXPECT_FALSE(rt::isEmptyFilter("  x"));
  rt::Expression none;
  EXPECT_TRUE(none.empty());
  // An empty expression lets everything through, as a missing filter should, although its value is
  // 0. test() is therefore not simply the truth of evaluate() in this case.
  EXPECT_TRUE(none.test());
  EXPECT_EQ(none.evaluate().toText(), "0");
}

}  // namespace
