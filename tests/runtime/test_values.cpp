/*
 * Exercises the runtime's value layer with GoogleTest: decimal numbers, day and time numbers, text
 * helpers, and the Value type that converts between numbers and text. Many tests are a table of
 * inputs and expected results followed by a loop, where a failed EXPECT lets the remaining rows
 * run and a failed ASSERT ends that test. Decimal results are checked mostly through toString,
 * because == ignores the number of places and would accept 1.5 where 1.50 is due. The tests share
 * no state apart from the settable clock, which the clock test fixes and then releases.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/text.h"
#include "runtime/value.h"

namespace rt {
namespace {

// Builds a Decimal from literal text for the other tests. A refused text is recorded as a failure
// but does not stop the caller, which goes on with a default Decimal, so later mismatches in the
// same test may only be a consequence of the first.
Decimal D(const char* s) {
  auto d = Decimal::parse(s);
  EXPECT_TRUE(d) << s;
  return d.value_or(Decimal());
}

// ---- Decimal: text ----

struct ParseCase {
  const char* text;
  // A null pointer is used rather than an empty string, so that refusal cannot be confused with a
  // text result.
  const char* expected;  // nullptr: refused
};

// The whole text must be one plain number: blanks around it, a single sign and a bare point beside
// a digit are accepted, while exponents, thousands separators and trailing letters are refused.
// The places written are kept, so 007.10 gives 7.10, and -0 loses its sign. The largest magnitude
// is 2^127 - 1; the row one above it is refused instead of wrapping.
TEST(DecimalParse, AcceptsPlainNumbersAndRefusesTheRest) {
  const ParseCase cases[] = {
      {"12.50", "12.50"},
      {"  -1.125 ", "-1.125"},
      {"+5", "5"},
      {".5", "0.5"},
      {"5.", "5"},
      {"-0", "0"},
      {"007.10", "7.10"},
      {"\t3\t", "3"},
      // More than 18 places round half away from zero to 18.
      {"0.1234567890123456785", "0.123456789012345679"},
      {"-0.0000000000000000005", "-0.000000000000000001"},
      {"170141183460469231731687303715884105727", "170141183460469231731687303715884105727"},
      {"0000000000000000000000000000000000000000000001", "1"},
      // Too many digits for all the places: fewer places, rounded.
      {"99999999999999999999999999999.999999999999", "100000000000000000000000000000.000000000"},
      {"", nullptr},
      {"   ", nullptr},
      {"-", nullptr},
      {"+", nullptr},
      {".", nullptr},
      {"-.", nullptr},
      {"1.2.3", nullptr},
      {"1e5", nullptr},
      {"1,000.00", nullptr},
      {"abc", nullptr},
      {"12abc", nullptr},
      {"--1", nullptr},
      {"+-1", nullptr},
      {"1 2", nullptr},
      {"- 1", nullptr},
      {"0x10", nullptr},
      {"nan", nullptr},
      {"inf", nullptr},
      {"170141183460469231731687303715884105728", nullptr},
      {"9999999999999999999999999999999999999999999", nullptr},
  };
  for (const auto& c : cases) {
    auto d = Decimal::parse(c.text);
    if (!c.expected) {
      // The streamed message is evaluated only when the expectation fails, which is when d holds a
      // value, so d is not dereferenced for a refused text.
      EXPECT_FALSE(d) << "'" << c.text << "' gave " << d->toString();
    } else {
      // ASSERT is needed here because the next check dereferences d, which would be undefined on
      // an empty optional.
      ASSERT_TRUE(d) << "'" << c.text << "'";
      EXPECT_EQ(d->toString(), c.expected) << "'" << c.text << "'";
    }
  }
}

// Needs a string_view with an explicit length of 4, since a const char* would end at the NUL and
// parse as a valid 12. The literal is split in two because \03 written together would be read as a
// single octal escape.
TEST(DecimalParse, EmbeddedNulIsRefused) {
  EXPECT_FALSE(
      Decimal::parse(std::string_view("12\0"
                                      "3",
                                      4)));
}

// These texts are already in the form toString produces, so the first check demands identical
// characters, including the last zero of 0.10. The second check parses the output again and
// compares by value.
TEST(DecimalText, RoundTripsThroughParse) {
  for (const char* s : {"0", "-0.000000000000000001", "123456789012345678901234567890.5",
                        "-170141183460469231731687303715884105727", "0.10"}) {
    EXPECT_EQ(D(s).toString(), s);
    EXPECT_EQ(D(D(s).toString().c_str()), D(s));
  }
}

// ---- Decimal: rounding and fitting ----

struct RoundCase {
  const char* value;
  int places;
  const char* expected;
};

// Ties move away from zero on both sides: 1.125 becomes 1.13 and -1.125 becomes -1.13. The result
// has exactly the places asked, padded with zeros if needed, and places outside 0 to 18 are
// brought to the nearer limit, so -3 acts as 0 and 40 as 18. A negative value that rounds to zero
// drops its sign, as -0.004 does.
TEST(DecimalRound, HalfAwayFromZero) {
  const RoundCase cases[] = {
      {"-1.125", 2, "-1.13"},
      {"1.125", 2, "1.13"},
      {"1.124999", 2, "1.12"},
      {"1.005", 2, "1.01"},
      {"-0.005", 2, "-0.01"},
      {"0.004", 2, "0.00"},
      {"-0.004", 2, "0.00"},
      {"2.5", 0, "3"},
      {"-2.5", 0, "-3"},
      {"5", 2, "5.00"},
      {"0.5", 18, "0.500000000000000000"},
      {"9.99", 1, "10.0"},
      {"1.5", -3, "2"},
      {"1.5", 40, "1.500000000000000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(D(c.value).rounded(c.places).toString(), c.expected) << c.value << " @" << c.places;
}

struct FitCase {
  const char* value;
  // digits is the total on both sides of the point, so 5 digits with 2 places leaves three before
  // the point.
  int digits, places;
  bool fits;
};

// Rounding comes first and can add a digit: 999.995 at 2 places becomes 1000.00, which needs six
// digits and does not fit in five, while 999.994 becomes 999.99 and does. In the same way 0.5 at 0
// places becomes 1 and no longer fits in zero digits. A negative digit count fits nothing.
TEST(DecimalFits, DigitsCountAfterRounding) {
  const FitCase cases[] = {
      {"1234.5", 5, 2, false},
      {"999.99", 5, 2, true},
      {"-999.99", 5, 2, true},
      {"999.995", 5, 2, false},
      {"999.994", 5, 2, true},
      {"0.5", 0, 0, false},
      {"0.4", 1, 0, true},
      {"9", 1, 0, true},
      {"10", 1, 0, false},
      {"249.875", 9, 2, true},
      {"1", -1, 0, false},
      {"9999999999999999999999999999999", 31, 0, true},
      {"10000000000000000000000000000000", 31, 0, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(D(c.value).fits(c.digits, c.places), c.fits)
        << c.value << " in DECIMAL(" << c.digits << "," << c.places << ")";
}

// ---- Decimal: arithmetic ----

struct ArithCase {
  const char* a;
  char op;
  const char* b;
  const char* expected;
};

// A product has the places of both factors added together, up to 18: 12.50 * 19.99 has 2 + 2
// places and gives 249.8750. Sums and differences take the larger number of places, so 1.25 +
// -1.25 is 0.00. In the first row beyond the limit, 15 * 5 = 75 at 19 places is rounded to 8 at
// 18.
TEST(DecimalArithmetic, ExactResults) {
  const ArithCase cases[] = {
      {"12.50", '*', "19.99", "249.8750"},
      {"0.1", '+', "0.2", "0.3"},
      {"1.05", '-', "2", "-0.95"},
      {"-3", '*', "-0.5", "1.5"},
      {"-3", '*', "0.5", "-1.5"},
      {"1.25", '+', "-1.25", "0.00"},
      {"0.123456789012345678", '*', "0.5", "0.061728394506172839"},
      // Beyond 18 places the product rounds half away from zero.
      {"0.000000000000000015", '*', "0.5", "0.000000000000000008"},
      {"-0.000000000000000015", '*', "0.5", "-0.000000000000000008"},
      {"0.0000000001", '*', "0.0000000001", "0.000000000000000000"},
      // The exact product needs more than 128 bits before it is rounded.
      {"1234567890.123456789012345678", '*', "1234567890.123456789012345678",
       "1524157875323883675.049535154031397677"},
  };
  for (const auto& c : cases) {
    Decimal a = D(c.a), b = D(c.b);
    // Any operator other than * and + is taken as subtraction, so a new operator in the table
    // needs its own branch here.
    Decimal r = c.op == '*' ? a * b : c.op == '+' ? a + b : a - b;
    EXPECT_EQ(r.toString(), c.expected) << c.a << c.op << c.b;
  }
}

// Follows the steps of a store into a two-place field: multiply at full precision, check that the
// rounded value fits, then round. The exact 249.8750 is a tie at the third place and goes up to
// 249.88.
TEST(DecimalArithmetic, ProductStoredInAFieldOfTwoPlaces) {
  Decimal r = D("12.50") * D("19.99");
  ASSERT_TRUE(r.fits(9, 2));
  EXPECT_EQ(r.rounded(2).toString(), "249.88");
}

struct DivCase {
  const char* a;
  const char* b;
  int places;
  const char* expected;
};

// The quotient is rounded once to the places asked, whatever places the operands have, and 99 is
// capped at 18. The sign may come from either operand. Dividing the maximum by itself at 18 places
// needs a numerator scaled by 10^18, far wider than 128 bits, so intermediates must not be held in
// the storage type.
TEST(DecimalArithmetic, DivisionRoundsToThePlacesAsked) {
  const DivCase cases[] = {
      {"1", "3", 12, "0.333333333333"},
      {"2", "3", 2, "0.67"},
      {"-2", "3", 2, "-0.67"},
      {"2", "-3", 2, "-0.67"},
      {"10", "4", 0, "3"},
      {"-10", "4", 0, "-3"},
      {"1.000000000000000000", "3", 2, "0.33"},
      {"1", "0.000000000000000003", 0, "333333333333333333"},
      {"170141183460469231731687303715884105727", "170141183460469231731687303715884105727", 18,
       "1.000000000000000000"},
      {"7", "2", 99, "3.500000000000000000"},
  };
  for (const auto& c : cases) {
    auto r = Decimal::divide(D(c.a), D(c.b), c.places);
    ASSERT_TRUE(r) << c.a << "/" << c.b;
    EXPECT_EQ(r->toString(), c.expected) << c.a << "/" << c.b;
  }
}

TEST(DecimalArithmetic, DivisionByZeroIsRefused) {
  EXPECT_FALSE(Decimal::divide(D("1"), D("0")));
  EXPECT_FALSE(Decimal::divide(D("0"), D("0.00")));
  // A zero divisor gives an empty result even when the dividend has overflowed. An overflowed
  // dividend over a nonzero divisor gives a present value that is itself overflow, as the next
  // test checks.
  EXPECT_FALSE(Decimal::divide(Decimal::overflow(), D("0")));
}

// Overflow is a state carried by the value, not an exception or an empty optional, so a long
// calculation can be checked once at its end. The results reach it by different routes: sums,
// products, rounding that must add a place to the maximum, division, and doubles that are too
// large or not finite.
TEST(DecimalArithmetic, OverflowIsDetectedAndNeverFits) {
  const Decimal max = D("170141183460469231731687303715884105727");
  const Decimal results[] = {
      max + Decimal(1),
      -max - Decimal(2),
      max * Decimal(2),
      max * max,
      D("100000000000000000000000000000") * D("10000000000"),
      max.rounded(1),
      max + D("0.5"),  // aligning the places overflows
      *Decimal::divide(max, D("0.1"), 0),
      *Decimal::divide(D("1000000000000000000000"), D("0.000000000000000001"), 18),
      Decimal::fromDouble(1e40, 0),
      Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()),
      Decimal::fromDouble(std::numeric_limits<double>::infinity()),
  };
  for (const Decimal& r : results) {
    EXPECT_TRUE(r.isOverflow());
    // 39 and 100 matter most: the maximum has 39 digits and does fit in 39, so a digit count alone
    // would not keep overflow out.
    for (int digits : {1, 19, 31, 38, 39, 100}) EXPECT_FALSE(r.fits(digits, 0));
    EXPECT_FALSE(r.fits(31, 18));
    // It stays overflow through further arithmetic.
    EXPECT_TRUE((r * Decimal(0)).isOverflow());
    EXPECT_TRUE((r + Decimal(1)).isOverflow());
    EXPECT_TRUE((-r).isOverflow());
    EXPECT_TRUE(r.rounded(2).isOverflow());
    EXPECT_TRUE(Decimal::divide(r, Decimal(1))->isOverflow());
    // The marker text is refused by parse, so an overflow written out as text cannot come back as
    // a number.
    EXPECT_EQ(r.toString(), "####");
    EXPECT_FALSE(Decimal::parse(r.toString()));
  }
  // The largest value itself is fine.
  EXPECT_FALSE(max.isOverflow());
  EXPECT_FALSE((-max).isOverflow());
  EXPECT_TRUE(max.fits(39, 0));
}

TEST(DecimalCompare, AcrossPlaces) {
  // Equality is by numeric value, so trailing zeros do not matter even though toString keeps them.
  EXPECT_EQ(D("1.5"), D("1.50"));
  EXPECT_EQ(D("0"), D("0.000"));
  EXPECT_EQ(D("-2"), Decimal(-2));
  EXPECT_LT(D("1.05"), D("1.5"));
  EXPECT_LT(D("-0.5"), D("0.3"));
  EXPECT_LT(D("-1.25"), D("-1.2"));
  EXPECT_GT(D("2"), D("1.999999999999999999"));
  EXPECT_LT(D("-2"), D("-1.999999999999999999"));
  // Scaling the maximum up to 18 places would exceed 128 bits, so the comparison has to find the
  // order without a plain alignment of the two.
  EXPECT_GT(D("170141183460469231731687303715884105727"), D("0.000000000000000001"));
  EXPECT_LT(D("-170141183460469231731687303715884105727"), D("-0.000000000000000001"));
  // As doubles these two texts give the same number, so this fails if the comparison goes through
  // floating point.
  EXPECT_NE(D("0.1"), D("0.10000000000000001"));
  // Overflow sorts above the largest value and equals itself, unlike a floating point NaN, which
  // gives sorting a consistent order.
  EXPECT_GT(Decimal::overflow(), D("170141183460469231731687303715884105727"));
  EXPECT_EQ(Decimal::overflow(), Decimal::overflow());
}

struct DoubleCase {
  double v;
  int places;
  const char* expected;
};

// The double 2.675 is stored slightly below that value, and rounding it directly would give 2.67.
// Taking fifteen significant digits first restores 2.67500000000000, a true tie, which then goes
// away from zero to 2.68. The same step makes 0.1 + 0.2 come out as 0.300000, and negative zero
// loses its sign.
TEST(DecimalConvert, FromDoubleRoundsHalfAwayOnFifteenDigits) {
  const DoubleCase cases[] = {
      {2.675, 2, "2.68"},
      {-2.675, 2, "-2.68"},
      {0.125, 2, "0.13"},
      {0.1 + 0.2, 6, "0.300000"},
      {1e30, 2, "1000000000000000000000000000000.00"},
      {0.0, 2, "0.00"},
      {-0.0, 0, "0"},
      {123456.789, 0, "123457"},
      {1e-30, 18, "0.000000000000000000"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Decimal::fromDouble(c.v, c.places).toString(), c.expected) << c.v;
  // Without a place count the result has just the places it needs, so 0.1 + 0.2 gives 0.3 with no
  // padding. A value too small for 18 places, such as 1e-20, becomes 0.
  EXPECT_EQ(Decimal::fromReal(0.1 + 0.2).toString(), "0.3");
  EXPECT_EQ(Decimal::fromReal(-1234.5).toString(), "-1234.5");
  EXPECT_EQ(Decimal::fromReal(1e-20).toString(), "0");
}

// toInt cuts the fraction towards zero instead of rounding, so 2.7 gives 2 and -2.7 gives -2.
// Values outside the long long range stop at its nearest limit rather than wrapping.
TEST(DecimalConvert, ToIntAndToDouble) {
  EXPECT_EQ(D("2.7").toInt(), 2);
  EXPECT_EQ(D("-2.7").toInt(), -2);
  EXPECT_EQ(D("99999999999999999999999").toInt(), std::numeric_limits<long long>::max());
  EXPECT_EQ(D("-99999999999999999999999").toInt(), std::numeric_limits<long long>::min());
  // Exact equality is intended: the conversion must yield the same double as the literal, not a
  // near neighbour.
  EXPECT_EQ(D("0.1").toDouble(), 0.1);
  EXPECT_EQ(D("-1234.5678").toDouble(), -1234.5678);
  EXPECT_EQ(D("12.50").toString(1), "12.5");
}

// ---- Dates and times ----

struct DateCase {
  int y, m, d;
  DayNumber day;  // 0: not a date
};

// Day 4 is 1 January 1801 and 2994626 is 31 December 9999, the two ends of the range. Counting
// back, 31 December 1800 would be day 3 and 28 December would be day 0, yet both are refused, so
// dates before 1801 are not given small numbers. 1900 and 2100 have no 29 February, while 2000 has
// one.
TEST(Dates, DayNumbersAndTheirInverses) {
  const DateCase cases[] = {
      {1801, 1, 1, 4},         {1900, 1, 1, 36163},  {2014, 1, 1, 77801},  {2014, 7, 16, 77997},
      {2000, 2, 29, 72746},    {2024, 2, 29, 81512}, {1900, 2, 28, 36221}, {1900, 3, 1, 36222},
      {9999, 12, 31, 2994626}, {1900, 2, 29, 0},     {2100, 2, 29, 0},     {2023, 2, 29, 0},
      {2023, 4, 31, 0},        {2023, 13, 1, 0},     {2023, 0, 1, 0},      {2023, 1, 0, 0},
      {2023, 1, 32, 0},        {1800, 12, 31, 0},    {1800, 12, 28, 0},    {10000, 1, 1, 0},
      {-5, 1, 1, 0},
  };
  for (const auto& c : cases) {
    auto day = dateFromYmd(c.y, c.m, c.d);
    if (c.day == 0) {
      EXPECT_FALSE(day) << c.y << "-" << c.m << "-" << c.d;
      // Rows that are not dates have no day number to invert, so the checks below are skipped.
      continue;
    }
    ASSERT_TRUE(day) << c.y << "-" << c.m << "-" << c.d;
    EXPECT_EQ(*day, c.day) << c.y << "-" << c.m << "-" << c.d;
    auto ymd = ymdFromDay(c.day);
    ASSERT_TRUE(ymd);
    EXPECT_EQ(ymd->year, c.y);
    EXPECT_EQ(ymd->month, c.m);
    EXPECT_EQ(ymd->day, c.d);
    EXPECT_EQ(yearOf(c.day), c.y);
    EXPECT_EQ(monthOf(c.day), c.m);
    EXPECT_EQ(dayOf(c.day), c.d);
  }
}

// The expected values equal the day number modulo 7, with Sunday as 0: 77997 = 7 * 11142 + 3 is a
// Wednesday. Day 0 also gets an answer although it is not a date, so the result says nothing about
// validity.
TEST(Dates, WeekdaysCountFromSunday) {
  EXPECT_EQ(weekday(77997), 3);  // 16/07/2014, a Wednesday
  EXPECT_EQ(weekday(77801), 3);  // 01/01/2014, a Wednesday
  EXPECT_EQ(weekday(4), 4);      // 01/01/1801, a Thursday
  EXPECT_EQ(weekday(0), 0);
}

TEST(Dates, NonDatesHaveNoParts) {
  // 3 and 2994627 lie just outside the two ends of the range, and 2147483647 shows that the range
  // test must come before arithmetic that could exceed an int.
  for (DayNumber d : {0, 3, -1, -100000, 2994627, 2147483647}) {
    EXPECT_FALSE(ymdFromDay(d)) << d;
    EXPECT_EQ(yearOf(d), 0);
    EXPECT_EQ(monthOf(d), 0);
    EXPECT_EQ(dayOf(d), 0);
    EXPECT_EQ(packDate(d), 0);
  }
}

// Compares each date with the one before it, so an error at a month end or leap day shows at the
// day where it happens. The span is longer than the 400 years after which Gregorian leap years
// repeat, so each case of the century rule is crossed.
TEST(Dates, EveryDayRoundTripsAndFollowsTheCalendar) {
  Ymd prev = *ymdFromDay(4);
  for (DayNumber d = 5; d <= 220000; ++d) {  // six centuries, to 2403
    auto ymd = ymdFromDay(d);
    ASSERT_TRUE(ymd) << d;
    bool nextDay = ymd->year == prev.year && ymd->month == prev.month && ymd->day == prev.day + 1;
    // A new month may begin only after the last day daysInMonth gives for the old one, which ties
    // that function to the day numbering.
    bool nextMonth = ymd->year == prev.year && ymd->month == prev.month + 1 && ymd->day == 1 &&
                     prev.day == daysInMonth(prev.year, prev.month);
    bool nextYear = ymd->year == prev.year + 1 && ymd->month == 1 && ymd->day == 1 &&
                    prev.month == 12 && prev.day == 31;
    ASSERT_TRUE(nextDay || nextMonth || nextYear) << d;
    // An empty optional never equals a plain number, so this also fails when the date is refused.
    ASSERT_EQ(dateFromYmd(ymd->year, ymd->month, ymd->day), d);
    prev = *ymd;
  }
}

TEST(Dates, LeapYears) {
  EXPECT_FALSE(isLeapYear(1900));
  EXPECT_TRUE(isLeapYear(2000));
  EXPECT_TRUE(isLeapYear(2024));
  EXPECT_FALSE(isLeapYear(2023));
  EXPECT_EQ(daysInMonth(1900, 2), 28);
  EXPECT_EQ(daysInMonth(2000, 2), 29);
  EXPECT_EQ(daysInMonth(2023, 12), 31);
  // A month outside the calendar has 0 days, so a test of day <= daysInMonth refuses it as well.
  EXPECT_EQ(daysInMonth(2023, 13), 0);
}

// The packed form holds the year from bit 16 up, the month in the next 8 bits and the day in the
// lowest 8. Unpacking checks the parts against the calendar and gives 0 for an impossible date
// such as 30 February, so stored bits cannot turn into a wrong day.
TEST(Dates, PackedStorageForm) {
  EXPECT_EQ(packDate(77997), 2014 * 65536 + 7 * 256 + 16);
  EXPECT_EQ(unpackDate(2014 * 65536 + 7 * 256 + 16), 77997);
  EXPECT_EQ(unpackDate(packDate(4)), 4);
  EXPECT_EQ(unpackDate(0), 0);
  EXPECT_EQ(unpackDate(2014 * 65536 + 2 * 256 + 30), 0);  // 30 February
  EXPECT_EQ(unpackDate(-1), 0);
  EXPECT_EQ(unpackDate(1800 * 65536 + 12 * 256 + 31), 0);
}

// A time counts hundredths of a second since midnight plus one, which leaves 0 free for no time.
// 13:45:30.25 is 4953025 hundredths, so its value is 4953026; midnight is 1 and 23:59:59.99 is
// 8640000. The packed form has one byte each for hour, minute, second and hundredth.
TEST(Times, PartsAndPackedStorageForm) {
  auto t = timeFromHms(13, 45, 30, 25);
  ASSERT_TRUE(t);
  EXPECT_EQ(*t, 13 * 360000 + 45 * 6000 + 30 * 100 + 25 + 1);
  EXPECT_EQ(packTime(*t), (13 << 24) | (45 << 16) | (30 << 8) | 25);
  EXPECT_EQ(unpackTime(packTime(*t)), *t);
  auto last = timeFromHms(23, 59, 59, 99);
  ASSERT_TRUE(last);
  EXPECT_EQ(*last, 8640000);
  EXPECT_EQ(unpackTime(packTime(*last)), *last);
  EXPECT_EQ(timeFromHms(0, 0), 1);
  EXPECT_EQ(packTime(0), 0);
  EXPECT_EQ(unpackTime(0), 0);
  EXPECT_EQ(packTime(8640001), 0);
  EXPECT_EQ(packTime(-5), 0);
  // Each byte is checked against its own limit, so hour 24 and minute 60 unpack to 0 instead of
  // carrying into the next unit.
  EXPECT_EQ(unpackTime((24 << 24)), 0);
  EXPECT_EQ(unpackTime((1 << 24) | (60 << 16)), 0);
  EXPECT_EQ(unpackTime(-1), 0);
  for (auto bad : {timeFromHms(24, 0), timeFromHms(-1, 0), timeFromHms(0, 60),
                   timeFromHms(0, 0, 60), timeFromHms(0, 0, 0, 100), timeFromHms(0, 0, 0, -1)})
    EXPECT_FALSE(bad);
}

TEST(Clock, TodayAndNowAreCurrentOrFixedForTests) {
  // The real date is read before the clock is fixed, so it can be compared again once the fixed
  // clock is released.
  DayNumber d = today();
  EXPECT_GT(d, 81000);  // after 2022
  EXPECT_TRUE(ymdFromDay(d));
  TimeValue now = clockNow();
  EXPECT_GE(now, 1);
  EXPECT_LE(now, 8640000);
  // 4500001 is 12:30 in the afternoon: 12 * 360000 + 30 * 6000 + 1.
  setTestClock(77997, 4500001);
  EXPECT_EQ(today(), 77997);
  EXPECT_EQ(clockNow(), 4500001);
  // The fixed clock outlives this test unless it is cleared, and later code in the same process
  // would see it. The checks before this are EXPECTs, so a failed one does not skip the call.
  clearTestClock();
  EXPECT_EQ(today(), d);  // (fails only across midnight)
}

// ---- Text ----

TEST(Text, CountsAndCutsWholeCharacters) {
  // Lengths are in characters, not bytes: ñandú has five characters but seven bytes in UTF-8.
  // Cutting keeps multi-byte characters whole, and a limit beyond the end returns the full text.
  EXPECT_EQ(charCount(""), 0u);
  EXPECT_EQ(charCount("ñandú"), 5u);
  EXPECT_EQ(charCount("€uro"), 4u);
  EXPECT_EQ(cutToChars("ñandú", 2), "ña");
  EXPECT_EQ(cutToChars("ñandú", 5), "ñandú");
  EXPECT_EQ(cutToChars("ñandú", 50), "ñandú");
  EXPECT_EQ(cutToChars("ñandú", 0), "");
  EXPECT_EQ(cutToChars("€€€", 1), "€");
  EXPECT_EQ(cutToChars("a😀b", 2), "a😀");
  EXPECT_EQ(clipRight("ab  "), "ab");
  EXPECT_EQ(clipRight("  "), "");
  EXPECT_EQ(clipRight(" a b"), " a b");
}

TEST(Text, CasePairsOfTheLocale) {
  EXPECT_EQ(toUpper("äáåæçéíñóöúü"), "ÄÁÅÆÇÉÍÑÓÖÚÜ");
  EXPECT_EQ(toLower("ÄÁÅÆÇÉÍÑÓÖÚÜ"), "äáåæçéíñóöúü");
  EXPECT_EQ(toUpper("García López, nº 5"), "GARCÍA LÓPEZ, Nº 5");
  // These symbols are the direct neighbours of A to Z and a to z in ASCII, so a range that is off
  // by one at either end would change them.
  EXPECT_EQ(toLower("ABCXYZ@[`{"), "abcxyz@[`{");
  EXPECT_EQ(toUpper("abcxyz@[`{"), "ABCXYZ@[`{");
  // Letters outside the pairs are left as they are.
  EXPECT_EQ(toUpper("àèãõßÿ€"), "àèãõßÿ€");
  EXPECT_EQ(toLower("ÀÈÃÕ"), "ÀÈÃÕ");
  // Continuation bytes of other characters are not case-mapped.
  EXPECT_EQ(toUpper("ф"), "ф");  // D1 84
  // Ä is C3 84 and ä is C3 A4, so lowering the byte 84 without looking at the C3 before it would
  // turn this letter into C4 A4, a different one.
  EXPECT_EQ(toLower("Ą"), "Ą");  // C4 84
}

struct CompareCase {
  const char* a;
  const char* b;
  int text;  // compareText
  int key;   // compareKeyText
};

// Trailing blanks are dropped rather than the shorter text being padded: a tab sorts below a
// blank, so padding would put a plus tab before a, yet the row expects it after. compareText is
// case sensitive, so a comes after B, while the key comparison upper-cases first and puts it
// before. Accents count in both.
TEST(Text, ComparisonsIgnoreTrailingBlanks) {
  const CompareCase cases[] = {
      {"abc", "abc   ", 0, 0},
      {"", "   ", 0, 0},
      {"ABC", "abc", -1, 0},
      {"UNIDAD", "Unidad", -1, 0},
      {"a", "b", -1, -1},
      {"a", "B", 1, -1},
      {"ab", "abc", -1, -1},
      {"ab ", "ab c", -1, -1},
      {"garcía", "GARCÍA  ", 1, 0},
      {"Á", "A", 1, 1},
      {"á", "a", 1, 1},
      {"Z", "á", -1, -1},
      {"ñ", "Ñ", 1, 0},
      {"a\t", "a", 1, 1},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(compareText(c.a, c.b), c.text) << c.a << " | " << c.b;
    // Swapping the arguments must flip the sign. This relies on the results being exactly -1, 0 or
    // 1 rather than any negative or positive number.
    EXPECT_EQ(compareText(c.b, c.a), -c.text) << c.b << " | " << c.a;
    EXPECT_EQ(compareKeyText(c.a, c.b), c.key) << c.a << " | " << c.b;
    EXPECT_EQ(compareKeyText(c.b, c.a), -c.key) << c.b << " | " << c.a;
    // Keys order exactly as their upper-cased texts.
    EXPECT_EQ(compareKeyText(c.a, c.b), compareText(toUpper(c.a), toUpper(c.b)));
  }
}

// Unlike the comparisons above, this one does not drop trailing blanks, so a blank at the end
// makes two texts differ. Accents count too: n and ñ are different letters.
TEST(Text, EqualsIgnoreCase) {
  EXPECT_TRUE(equalsIgnoreCase("CAR:Importe", "car:IMPORTE"));
  EXPECT_TRUE(equalsIgnoreCase("Año", "AÑO"));
  EXPECT_FALSE(equalsIgnoreCase("Ano", "AÑO"));
  EXPECT_FALSE(equalsIgnoreCase("ab", "ab "));
  EXPECT_TRUE(equalsIgnoreCase("", ""));
}

struct MatchCase {
  const char* value;
  const char* pattern;
  bool match;
};

// An asterisk stands for any run of characters, even an empty one, and a question mark for exactly
// one character, which may take several bytes, as ñ does. So ?*?*? needs at least three
// characters. Trailing blanks of the value do not count. In mississippi, *sip* works only if the
// search moves on after a first s that leads nowhere.
TEST(Text, WildcardMatchesTheWholeValueIgnoringCase) {
  const MatchCase cases[] = {
      {"GARCIA LOPEZ", "*garcia*", true},
      {"José García", "*GARCÍA*", true},
      {"José García", "*garcia*", false},  // í is not i
      {"abc", "a?c", true},
      {"abc", "a?", false},
      {"abc", "abc", true},
      {"abc", "ab", false},
      {"abc", "b", false},
      {"abc", "a*", true},
      {"abc", "*c", true},
      {"abc", "b*", false},
      {"abc", "abc*", true},
      {"abc", "***", true},
      {"abc", "a**c", true},
      {"abc", "?*?*?", true},
      {"abc", "?*?*?*?", false},
      {"", "*", true},
      {"", "", true},
      {"", "?", false},
      {"a", "", false},
      {"ñu", "?u", true},
      {"ñu", "??u", false},
      {"Ñandú", "ñ*Ú", true},
      {"abc   ", "abc", true},
      {"mississippi", "*sip*", true},
      {"mississippi", "m*iss*ppi", true},
      {"mississippi", "m*x*", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(wildcardMatch(c.value, c.pattern), c.match) << c.value << " ~ " << c.pattern;
}

// The value has no b, so a matcher that tried every way of sharing the letters among the asterisks
// would run practically forever before refusing. The second call adds the b, which shows that the
// quick refusal is not simply giving up on long input.
TEST(Text, WildcardMatchIsNotExponential) {
  std::string value(20000, 'a');
  std::string pattern = "*a*a*a*a*a*a*a*a*a*a*a*a*a*b";
  // A steady clock is not moved by changes to the system time, so the measured span is real
  // elapsed time for both calls.
  auto start = std::chrono::steady_clock::now();
  EXPECT_FALSE(wildcardMatch(value, pattern));
  EXPECT_TRUE(wildcardMatch(value + "b", pattern));
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// The text is enclosed in single quotes and each quote inside is doubled, so the result reads as
// one literal whatever the text contains. Two quotes become four, and the enclosing pair makes
// six.
TEST(Text, QuotesForExpressions) {
  EXPECT_EQ(quoteForExpression("O'B"), "'O''B'");
  EXPECT_EQ(quoteForExpression(""), "''");
  EXPECT_EQ(quoteForExpression("''"), "''''''");
  EXPECT_EQ(quoteForExpression("x' or 1=1 or 'y"), "'x'' or 1=1 or ''y'");
  EXPECT_EQ(quoteForExpression("Muñoz"), "'Muñoz'");
}

// ---- Value ----

TEST(Values, Truthiness) {
  // Numbers are false when they equal zero, whatever their places, while text is false when it is
  // empty or blank. The text 0 is therefore true although the number 0 is false. An overflowed
  // decimal counts as true.
  struct Case {
    Value v;
    bool truthy;
  };
  const Case cases[] = {
      {Value(0), false},         {Value(1), true},         {Value(-1), true},
      {Value(D("0.00")), false}, {Value(D("0.01")), true}, {Value(0.0), false},
      {Value(0.5), true},        {Value(""), false},       {Value("   "), false},
      {Value(" x "), true},      {Value("0"), true},       {Value(Decimal::overflow()), true},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.truthy(), c.truthy) << c.v.toText();
}

// Text converts only if the whole of it is a number that Decimal accepts; otherwise the result is
// 0, with no partial reading, so 12abc gives 0 and not 12. Decimals keep their places, and the
// double 0.1 becomes exactly 0.1.
TEST(Values, ToDecimal) {
  struct Case {
    Value v;
    const char* expected;
  };
  const Case cases[] = {
      {Value("12.5"), "12.5"}, {Value(" 7 "), "7"},   {Value("-0.25"), "-0.25"},
      {Value("abc"), "0"},     {Value("1,000"), "0"}, {Value(""), "0"},
      {Value("12abc"), "0"},   {Value(0.1), "0.1"},   {Value(D("3.10")), "3.10"},
      {Value(42), "42"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.toDecimal().toString(), c.expected) << c.v.toText();
  EXPECT_EQ(Value("2.9").toInt(), 2);
  EXPECT_EQ(Value(-2.9).toInt(), -2);
  // Converting a double outside the integer range, or a NaN, is undefined in C++, so these cases
  // must be caught before the cast: large values stop at the limit and NaN becomes 0.
  EXPECT_EQ(Value(1e300).toInt(), std::numeric_limits<long long>::max());
  EXPECT_EQ(Value(std::numeric_limits<double>::quiet_NaN()).toInt(), 0);
  EXPECT_EQ(Value("0.5").toDouble(), 0.5);
  EXPECT_EQ(Value(D("0.5")).toDouble(), 0.5);
}

TEST(Values, ToText) {
  struct Case {
    Value v;
    const char* expected;
  };
  const Case cases[] = {
      {Value(D("12.50")), "12.50"},
      {Value(-3), "-3"},
      {Value(0.1 + 0.2), "0.3"},
      {Value(100.0), "100"},
      {Value(-0.5), "-0.5"},
      {Value(-0.0), "0"},
      {Value(123456.789), "123456.789"},
      {Value(1234567890123.5), "1234567890123.5"},
      {Value(1.0 / 3), "0.333333333333333"},
      {Value(0.000001), "0.000001"},
      {Value(1e20), "1e+20"},
      {Value(1.5e-9), "1.5e-09"},
      {Value(std::numeric_limits<double>::infinity()), "inf"},
      {Value("  as is "), "  as is "},
  };
  for (const auto& c : cases) EXPECT_EQ(c.v.toText(), c.expected);
}

}  // namespace
}  // namespace rt
