/*
 * Checks pictures, the short format strings such as "@n-14.2" that say how a value is shown and
 * how typed text is read back. Parsing comes first: a picture text gives a kind, a width, places
 * and flags, or an error. Tables of cases then drive format() from value to text and deformat()
 * from text to value, and a round trip joins the two. The last test goes through the free
 * functions, which take the picture as text at each call. The tables hold the rules for rounding,
 * overflow, dates and times, so a change of behaviour shows up as a row that no longer holds.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/datetime.h"
#include "runtime/decimal.h"
#include "runtime/picture.h"
#include "runtime/value.h"

namespace rt {
namespace {

// Amounts are given as text so that they reach the Value as exact decimals with their places:
// "12.50" keeps its last zero, which a double would lose.
Value N(const char* s) { return Value(Decimal::parse(s).value()); }

// A picture that does not parse is reported but does not stop the test: "@s1" stands in for it, so
// the caller always gets a usable Picture. value_or evaluates its argument on each call, so "@s1"
// must itself stay valid.
Picture P(const char* text) {
  auto p = Picture::parse(text);
  EXPECT_TRUE(p) << text;
  return p.value_or(*Picture::parse("@s1"));
}

// An underscore turns grouping off and a final b asks for a blank zero; signed is set by the minus
// right after the n. Kinds with no use for grouping still report it as on, which is why the text,
// date, time and pattern rows say true.
TEST(PictureParse, ValidPicturesAndWhatTheyAre) {
  struct Case {
    const char* text;
    Picture::Kind kind;
    // The width counts characters of the whole shown text, with signs, commas, point and literals:
    // "@d6" gives 10 for dd/mm/yyyy, and "@PPág. <<#P" gives 8, the á counting as one although it
    // takes two bytes.
    int width;
    int places;
    bool isSigned;
    bool grouped;
    bool blank;
    // The one spelling text() gives back, whatever was typed: "@" put in front, outer blanks
    // dropped and the picture's own letters in lower case. Literals inside a pattern keep their
    // case, as in "@pPág. <<#p".
    const char* normal;
  };
  using K = Picture::Kind;
  const Case cases[] = {
      {"@n-14.2", K::Number, 14, 2, true, true, false, "@n-14.2"},
      {"@N_10", K::Number, 10, 0, false, false, false, "@n_10"},
      {"@n_10B", K::Number, 10, 0, false, false, true, "@n_10b"},
      {"n-15.0", K::Number, 15, 0, true, true, false, "@n-15.0"},
      {"n10.0b", K::Number, 10, 0, false, true, true, "@n10.0b"},
      {"@n1.0", K::Number, 1, 0, false, true, false, "@n1.0"},
      {"@N3", K::Number, 3, 0, false, true, false, "@n3"},
      {"@n6.2b", K::Number, 6, 2, false, true, true, "@n6.2b"},
      {"@n-_20.18", K::Number, 20, 18, true, false, false, "@n-_20.18"},
      {"@s20", K::Text, 20, 0, false, true, false, "@s20"},
      {"S255", K::Text, 255, 0, false, true, false, "@s255"},
      {" @s1 ", K::Text, 1, 0, false, true, false, "@s1"},
      {"@d6", K::Date, 10, 0, false, true, false, "@d6"},
      {"D17", K::Date, 10, 0, false, true, false, "@d17"},
      {"@T1", K::Time, 5, 0, false, true, false, "@t1"},
      {"@p<<#p", K::Pattern, 3, 0, false, true, false, "@p<<#p"},
      {"@PPág. <<#P", K::Pattern, 8, 0, false, true, false, "@pPág. <<#p"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    auto p = Picture::parse(c.text);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind(), c.kind);
    EXPECT_EQ(p->width(), c.width);
    EXPECT_EQ(p->places(), c.places);
    EXPECT_EQ(p->signedNumber(), c.isSigned);
    EXPECT_EQ(p->grouped(), c.grouped);
    EXPECT_EQ(p->blankWhenZero(), c.blank);
    EXPECT_EQ(p->text(), c.normal);
    // Dates, times and patterns count as numeric too, since their values are numbers underneath;
    // texts are the exception.
    EXPECT_EQ(p->isNumeric(), c.kind != K::Text);
  }
}

// Several of these sit just past a limit that the valid table touches: 19 places against 18, width
// 256 against 255. "@n3.2" fails because ".00" already fills three characters and leaves no room
// for a digit, and "@n_-10" because the minus must come before the underscore.
TEST(PictureParse, RefusesWhatIsNoPicture) {
  const char* bad[] = {"",      "@",      "  ",      "@x10",   "@s",        "@s0",      "@s10x",
                       "@s-3",  "@n",     "@n-",     "@n_-10", "@n10.",     "@n10.2.1", "@n10.19",
                       "@n1.5", "@n3.2",  "@n10.05", "@n010",  "@n0",       "@n10bb",   "@n10b2",
                       "@n256", "@n10,2", "@d5",     "@d6b",   "@d06",      "@t2",      "@t",
                       "@p<<#", "@pp",    "@pabcp",  "@@s10",  "s99999999", "@n 10"};
  for (const char* text : bad) {
    // A fresh string for each text, so that a message left by the previous refusal cannot pass for
    // this one's.
    std::string error;
    EXPECT_FALSE(Picture::parse(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

struct FormatCase {
  const char* picture;
  Value value;
  const char* shown;
};

// A result wider than its picture is shown as # to the full width, never cut: 123456789.12 needs
// 14 characters as "123,456,789.12", so "@n12.2" gives twelve #. Rounding goes half away from zero
// and comes before the sign and blank-zero decisions: -0.004 shows "0.00" without a minus, and
// 0.004 under "@n10.2b" shows nothing.
TEST(PictureFormat, Table) {
  // Twenty-three digits, more than a 64-bit integer holds, so a path through one would show wrong
  // digits.
  Decimal big = Decimal::parse("12345678901234567890123").value();
  const std::vector<FormatCase> cases = {
      // Numbers: grouping, sign, places, blank zero, no padding.
      {"@n-14.2", N("1234567.5"), "1,234,567.50"},
      {"@n-14.2", Value(-5), "-5.00"},
      {"@n-14.2", N("-1234567.5"), "-1,234,567.50"},
      {"@n-14.2", Value(0), "0.00"},
      {"@n-14.2", N("0.5"), "0.50"},
      {"@n10b", Value(0), ""},
      {"@n10b", Value(7), "7"},
      {"@n_10", Value(1234), "1234"},
      {"@N_10", Value("42"), "42"},
      {"n-14.2", N("999.999"), "1,000.00"},
      {"@n12.2", N("1234567.891"), "1,234,567.89"},
      {"@n12.2", N("123456789.12"), "############"},
      {"@n10.2", N("1234567.5"), "##########"},
      {"@n3", Value(999), "999"},
      {"@n3", Value(1000), "###"},
      {"@n_3", Value(1000), "###"},
      {"@n-2.0", Value(-9), "-9"},
      {"@n-2.0", Value(-10), "##"},
      {"@n1.0", Value(7), "7"},
      {"@n10", Value(1000), "1,000"},
      {"@n13.2", N("100000"), "100,000.00"},
      {"@n_10.0", N("12.5"), "13"},
      {"@n_10.0", N("-12.5"), "-13"},
      {"@n10.2", N("0.005"), "0.01"},
      {"@n-10.2", N("-0.005"), "-0.01"},
      {"@n-10.2", N("-0.004"), "0.00"},
      {"@n10.2b", N("0.004"), ""},
      {"@n6.2b", Value(0), ""},
      {"@n_4b", Value(12), "12"},
      {"@n5.2", Value(2.5), "2.50"},
      {"@n7.2", Value(-5), "-5.00"},  // no '-' in the picture: the minus still shows
      {"@n_40", Value(big), "12345678901234567890123"},
      {"@n40", Value(big), "12,345,678,901,234,567,890,123"},
      {"@n_10", Value(Decimal::overflow()), "##########"},
      {"@n-14.2", Value("abc"), "0.00"},
      // Texts: cut to the width in characters, never padded.
      {"@s5", Value("Muñoz García"), "Muñoz"},
      {"@S4", Value("ñáéíxyz"), "ñáéí"},
      {"s3", Value("ab"), "ab"},
      {"@s10", N("12.50"), "12.50"},
      {"@s6", Value("  ab  x"), "  ab  "},
      // Dates.
      {"@d6", Value(77998), "17/07/2014"},
      {"@d17", Value(77998), "17/07/2014"},
      {"d6", Value(77801), "01/01/2014"},
      {"@D6", Value(4), "01/01/1801"},
      {"@d6", Value(36163), "01/01/1900"},
      {"@d6", Value(0), ""},
      {"@d6", Value(3), "##########"},
      {"@d6", Value(-5), "##########"},
      {"@d6", Value(99999999), "##########"},
      {"@d6", Value("77998"), "17/07/2014"},
      // Times: hundredths since midnight plus one.
      {"@t1", Value(6372001), "17:42"},
      {"@t1", Value(3270001), "09:05"},
      {"@t1", Value(1), "00:00"},
      {"@t1", Value(8640000), "23:59"},
      {"@t1", Value(0), ""},
      {"@t1", Value(8640001), "#####"},
      {"@t1", Value(-1), "#####"},
      // Patterns.
      {"@p<<#p", Value(5), "  5"},
      {"@p<<#p", Value(0), "  0"},
      {"@p<<#p", Value(123), "123"},
      {"@p<<#p", Value(1234), "###"},
      {"@p<<#p", Value(-1), "###"},
      {"@p<<<p", Value(0), "   "},
      {"@p##-##p", Value(1234), "12-34"},
      {"@p##-##p", Value(5), "00-05"},
      {"@pPág. <<#p", Value(12), "Pág.  12"},
      {"@pPág. <<#p", Value(1000), "########"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " " + c.value.toText());
    // The time rows follow from the encoding: 17:42 is 63720 seconds, 6372000 hundredths, plus one
    // gives 6372001. The extra one keeps 0 free to mean no time, shown blank, while 1 is midnight.
    // Dates likewise keep 0 for blank and start at 4, 01/01/1801.
    EXPECT_EQ(P(c.picture).format(c.value), c.shown);
  }
}

struct DeformatCase {
  const char* picture;
  const char* typed;
  const char* value;  // plain text of the value read; nullptr when refused
};

// Typed years of two digits run from 1950 to 2049: "49" is 2049 and "50" is 1950. Commas must
// stand exactly at the thousands, so "1,5" is refused and not read as 15 or 1.5. In patterns,
// literals may be typed or left out: under "@p<1#p" both "215" and "25" give 25.
TEST(PictureDeformat, Table) {
  const std::vector<DeformatCase> cases = {
      // Numbers: the shown forms, grouping commas, minus, blanks; rounded to
      // the picture's places.
      {"@n-14.2", "1,234,567.50", "1234567.50"},
      {"@n-14.2", "1234567.5", "1234567.50"},
      {"@n-14.2", "-5.00", "-5.00"},
      {"@n-14.2", "  -5  ", "-5.00"},
      {"@n-14.2", "", "0"},
      {"@n-14.2", "   ", "0"},
      {"@n10b", "", "0"},
      {"@n_10", "1234", "1234"},
      {"@n_10", "1,234", "1234"},
      {"@n_10", "0001234", "1234"},
      {"@n10.2", "12.345", "12.35"},
      {"@n10.2", "12.344", "12.34"},
      {"@n-10.2", "-0.005", "-0.01"},
      {"@n-14.2", "0.00499999999999999999999999", "0.00"},
      {"@n10.2", ".5", "0.50"},
      {"@n10.2", "5.", "5.00"},
      {"@n7.2", "-5", "-5.00"},
      {"@n_40", "12345678901234567890123", "12345678901234567890123"},
      {"@n10.2", "1234567", nullptr},  // shows as 1,234,567.00: wider than 10
      {"@n_10", "12345678901", nullptr},
      {"@n_10", "123456789012345678901234567890123456789012", nullptr},
      {"@n-14.2", "12a", nullptr},
      {"@n-14.2", "1.2.3", nullptr},
      {"@n-14.2", "--5", nullptr},
      {"@n-14.2", "5-", nullptr},
      {"@n-14.2", "+5", nullptr},
      {"@n-14.2", "- 5", nullptr},
      {"@n-14.2", "-", nullptr},
      {"@n-14.2", ".", nullptr},
      {"@n-14.2", "1,5", nullptr},  // a decimal comma is not a grouping comma
      {"@n-14.2", "12,34", nullptr},
      {"@n-14.2", "1,2345", nullptr},
      {"@n-14.2", "1234,567", nullptr},
      {"@n-14.2", ",123", nullptr},
      {"@n-14.2", "123,", nullptr},
      {"@n-14.2", "1,,234", nullptr},
      {"@n-14.2", "1,234.5,6", nullptr},
      {"@n-14.2", "1 234", nullptr},
      {"@n-14.2", "1e5", nullptr},
      {"@n-14.2", "0x10", nullptr},
      {"@n-14.2", "١٢", nullptr},
      // Texts keep their blanks and are cut to the width.
      {"@s5", "Muñoz García", "Muñoz"},
      {"@s10", "  ab  ", "  ab  "},
      // Control characters are refused, wherever they stand.
      {"@s10", "U\x01\x07\x1b\x7f", nullptr},
      {"@s10", "\tU1", nullptr},
      {"@s10", "U1\n", nullptr},
      {"@s10", "U\x7f", nullptr},
      {"@s10", "U\u0085", nullptr},  // NEL, a C1 control
      {"@s10", "U\u00a0\u00e9", "U\u00a0\u00e9"},
      // Dates.
      {"@d6", "17/07/2014", "77998"},
      {"@d6", "17/7/14", "77998"},
      {"@d6", "17072014", "77998"},
      {"@d17", " 17/07/2014 ", "77998"},
      {"@d6", "1/1/1801", "4"},
      {"@d6", "01/01/00", "72687"},
      {"@d6", "31/12/49", "90949"},
      {"@d6", "1/1/50", "54425"},
      {"@d6", "29/02/2016", "78590"},
      {"@d6", "", "0"},
      {"@d6", "  ", "0"},
      {"@d6", "31/02/2014", nullptr},
      {"@d6", "29/02/2015", nullptr},
      {"@d6", "32/01/2014", nullptr},
      {"@d6", "00/01/2014", nullptr},
      {"@d6", "17/13/2014", nullptr},
      {"@d6", "17/00/2014", nullptr},
      {"@d6", "1/1/1800", nullptr},
      {"@d6", "17-07-2014", nullptr},
      {"@d6", "17.07.2014", nullptr},
      {"@d6", "17/07", nullptr},
      {"@d6", "17/07/214", nullptr},
      {"@d6", "17/07/02014", nullptr},
      {"@d6", "170714", nullptr},
      {"@d6", "1707201", nullptr},
      {"@d6", "117/07/2014", nullptr},
      {"@d6", "17//2014", nullptr},
      {"@d6", "17/07/2014x", nullptr},
      {"@d6", "17/07/2014/1", nullptr},
      {"@d6", "+1/07/2014", nullptr},
      {"@d6", "1 /07/2014", nullptr},
      // Times.
      {"@t1", "17:42", "6372001"},
      {"@t1", "9:05", "3270001"},
      {"@t1", "0905", "3270001"},
      {"@t1", "00:00", "1"},
      {"@t1", "23:59", "8634001"},
      {"@t1", "", "0"},
      {"@t1", "24:00", nullptr},
      {"@t1", "12:60", nullptr},
      {"@t1", "9:5", nullptr},
      {"@t1", "930", nullptr},
      {"@t1", "12345", nullptr},
      {"@t1", "12.30", nullptr},
      {"@t1", "12:345", nullptr},
      {"@t1", ":30", nullptr},
      {"@t1", "123:00", nullptr},
      {"@t1", "-1:00", nullptr},
      {"@t1", "ab:cd", nullptr},
      // Patterns.
      {"@p<<#p", "  5", "5"},
      {"@p<<#p", "123", "123"},
      {"@p<<#p", "007", "7"},
      {"@p<<#p", "", "0"},
      {"@p<<#p", "1234", nullptr},
      {"@p<<#p", "x", nullptr},
      {"@p<<#p", "-1", nullptr},
      {"@p##-##p", "12-34", "1234"},
      {"@p##-##p", "1234", "1234"},
      {"@p<1#p", " 15", "5"},  // a digit of the pattern itself is not typed
      {"@p<1#p", "215", "25"},
      {"@p<1#p", "25", "25"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.picture) + " \"" + c.typed + "\"");
    Deformatted r = P(c.picture).deformat(c.typed);
    // A null expected value marks a refusal. A refusal must come with a message and an accepted
    // text without one, so callers may rely on either sign.
    if (c.value) {
      ASSERT_TRUE(r.ok) << r.error;
      EXPECT_TRUE(r.error.empty());
      // Compared as text and not as numbers, so the places count too: "5." under "@n10.2" must
      // give "5.00", while a blank entry gives plain "0".
      EXPECT_EQ(r.value.toText(), c.value);
    } else {
      EXPECT_FALSE(r.ok) << r.value.toText();
      EXPECT_FALSE(r.error.empty());
    }
  }
}

// What a picture shows, typed back, is the value it showed.
TEST(PictureDeformat, ReadsBackWhatItShows) {
  const char* pictures[] = {"@n-14.2", "@n_10", "@n10.2b", "@n-_15.3", "@n-2.0", "@n3"};
  const char* values[] = {"0", "1", "-1", "0.125", "-999.995", "1234567.5", "-98765.4321", "99"};
  for (const char* pic : pictures) {
    Picture p = P(pic);
    for (const char* v : values) {
      SCOPED_TRACE(std::string(pic) + " " + v);
      std::string shown = p.format(N(v));
      // A row of # carries no digits to read back, as with 1234567.5 under "@n3", so such pairs
      // are left out.
      if (shown.find('#') != std::string::npos) continue;
      Deformatted r = p.deformat(shown);
      ASSERT_TRUE(r.ok) << shown << ": " << r.error;
      // What comes back is the rounded value, not the one formatted: -999.995 under "@n-14.2"
      // shows "-1,000.00" and must read as -1000.00. The blank that "@n10.2b" shows for 0 must
      // read as 0.
      EXPECT_EQ(r.value.number(), N(v).number().rounded(p.places())) << shown;
    }
  }
  Picture date = P("@d6");
  // From the first day a date picture shows, 4, up to 2000000, which still falls in a year of four
  // digits.
  for (DayNumber d : {4, 36163, 77801, 77998, 78788, 2000000}) {
    std::string shown = date.format(Value(d));
    EXPECT_EQ(date.deformat(shown).value.toInt(), d) << shown;
  }
  Picture time = P("@t1");
  // Whole minutes, because "@t1" shows no seconds: 8640000 shows as 23:59, but that text reads
  // back as 8634001. 545 minutes is 09:05, where the hour needs its leading zero.
  for (int minutes : {0, 1, 59, 60, 545, 1439}) {
    TimeValue t = timeFromHms(minutes / 60, minutes % 60).value();
    std::string shown = time.format(Value(t));
    EXPECT_EQ(time.deformat(shown).value.toInt(), t) << shown;
  }
}

// These functions parse the picture from its text, so an invalid one must be handled at the call:
// format falls back to the value's plain text and deformat refuses. The closing loop runs 600
// different pictures, and 7 fits even the narrowest of them.
TEST(PictureHelpers, CacheCompiledPicturesAndHandleInvalidOnes) {
  // The same call twice on purpose: a second use of a picture must answer exactly as the first.
  EXPECT_EQ(format(N("1234567.5"), "@n-14.2"), "1,234,567.50");
  EXPECT_EQ(format(N("1234567.5"), "@n-14.2"), "1,234,567.50");
  EXPECT_EQ(format(Value(77998), "d6"), "17/07/2014");
  EXPECT_EQ(deformat("17/7/14", "@d6").value.toInt(), 77998);
  EXPECT_FALSE(deformat("31/02/2014", "@d6"));
  // Not a picture: the value's plain text, and nothing typed is accepted.
  EXPECT_EQ(format(N("12.50"), "@q9"), "12.50");
  Deformatted r = deformat("12", "@q9");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  // Many distinct pictures do not disturb the results.
  for (int w = 1; w <= 200; ++w)
    for (const char* form : {"@s", "@n_", "n-"})
      ASSERT_EQ(format(Value(7), std::string(form) + std::to_string(w)), "7") << form << w;
}

}  // namespace
}  // namespace rt
