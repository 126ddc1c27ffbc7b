/*
 * Checks, from tables of inputs and exact results, the helpers that fit a picture into a box,
 * quote values, build filter texts and build find expressions. The condition functions turn a
 * criterion's choice into a clause or an empty string, and appendCondition joins such clauses into
 * one filter, passing over the empty ones. For a find, findPattern prepares the typed text by the
 * column's picture and findExpression wraps the result in a MATCH call. Blanks count in the
 * expected texts, so a change of spacing fails here. The tests share no state and can run in any
 * order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/datetime.h"
#include "shell/filterwindow.h"
#include "shell/helpers.h"

namespace {

// Sizes change in repeated steps of a tenth, each result cut to a whole number. For 200x100 the
// width goes 180, 162, 145, 130, 117, 105, 94 and the height 90, 81, 72, 64, 57, 51, 45. The
// offsets are half the room left over: (100 - 94) / 2 = 3 and (100 - 45) / 2 = 27.5.
TEST(FitImageSize, ShrinksGrowsAndCentres) {
  struct Case {
    int w, h, boxW, boxH;
    int ew, eh;
    double ox, oy;
  };
  // Growing stops before a side would pass the box: 50x40 reaches 94x74, and the next step would
  // make the width 103. A side of 5 grows to 5.5, which is cut back to 5, so the loop has to
  // notice that nothing changes or it would not end.
  const Case cases[] = {
      {200, 100, 100, 100, 94, 45, 3, 27.5},  // shrinks both by tenths
      {50, 40, 100, 100, 94, 74, 3, 13},      // grows while both stay below the box
      {100, 100, 100, 100, 100, 100, 0, 0},   // fits exactly: unchanged
      {0, 0, 100, 100, 0, 0, 50, 50},         // unreadable picture: ends at once
      {5, 5, 100, 100, 5, 5, 47.5, 47.5},     // too small to grow by a tenth
      {0, 500, 100, 100, 0, 99, 50, 0.5},     // one side zero still shrinks the other
  };
  for (const Case& c : cases) {
    shell::FittedImage f = shell::fitImageSize(c.w, c.h, c.boxW, c.boxH);
    EXPECT_EQ(f.width, c.ew) << c.w << "x" << c.h;
    EXPECT_EQ(f.height, c.eh) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(f.offsetX, c.ox) << c.w << "x" << c.h;
    EXPECT_DOUBLE_EQ(f.offsetY, c.oy) << c.w << "x" << c.h;
  }
}

TEST(QuoteText, DoublesQuotesAndKeepsBlanks) {
  EXPECT_EQ(shell::QuoteText("ABC  "), "'ABC  '");
  EXPECT_EQ(shell::QuoteText("O'Brien"), "'O''Brien'");
  // Empty text still yields a pair of quotes, so a comparison built from it stays well formed.
  EXPECT_EQ(shell::QuoteText(""), "''");
}

// The filter windows' clauses: " and " between them, each keeping its own
// leading blank (the double blanks after a joining "and"), typed codes
// quoted at their full width with their quotes doubled, days as digits.
TEST(FilterClauses, JoinedByAndEachKeepingItsBlanks) {
  struct Case {
    std::vector<std::string> clauses;
    const char* filter;
  };
  const Case cases[] = {
      {{}, ""},
      {{"CAR:Fecha >= 1"}, "CAR:Fecha >= 1"},
      {{"CAR:Fecha >= 1 and CAR:Fecha <= 9", " car:unidad = 'U01'"},
       "CAR:Fecha >= 1 and CAR:Fecha <= 9 and  car:unidad = 'U01'"},
      {{" car:unidad = 'U01'", " car:Estacion = 'G01'", "CAR:TanqueLleno "},
       " car:unidad = 'U01' and  car:Estacion = 'G01' and CAR:TanqueLleno "},
      {{"", "CAR:Fecha >= 1", "", " car:unidad = 'U01'", ""},
       "CAR:Fecha >= 1 and  car:unidad = 'U01'"},  // a criterion left at "Todas" adds nothing
  };
  for (const Case& c : cases) {
    std::string f;
    // The filter grows from an empty string in the order of the clauses. An empty clause adds no "
    // and ", whether it comes first, last or between two others.
    for (const std::string& clause : c.clauses) shell::appendCondition(f, clause);
    EXPECT_EQ(f, c.filter);
  }
  // The width is a minimum, counted before quotes are doubled: "U01" gains seven blanks to reach
  // 10, the seven characters of "O'Brien" gain one to reach 8, and "LARGO" is not cut to 3.
  EXPECT_EQ(shell::quotedAt("U01", 10), "'U01       '");
  EXPECT_EQ(shell::quotedAt("Peña", 6), "'Peña  '");  // characters, not bytes
  EXPECT_EQ(shell::quotedAt("O'Brien", 8), "'O''Brien '");
  EXPECT_EQ(shell::quotedAt("LARGO", 3), "'LARGO'");
  EXPECT_EQ(shell::quotedAt("", 0), "''");
  EXPECT_EQ(shell::dayText(0), "0");
  EXPECT_EQ(shell::dayText(*rt::dateFromYmd(2014, 7, 1)), "77982");
}

// Every criterion's condition by its choice: both ends of a range, one
// value, or nothing; blank ends compared as they are, days as their
// numbers, codes as typed (case kept, padded, quotes doubled).
TEST(FilterConditions, EachChoiceWritesItsComparisons) {
  using shell::codeCondition;
  using shell::dateCondition;
  // The two days are the numbers 77982 and 78012, thirty apart, which the expected texts below
  // spell out.
  const rt::DayNumber july1 = *rt::dateFromYmd(2014, 7, 1), july31 = *rt::dateFromYmd(2014, 7, 31);
  struct Case {
    const char* what;
    std::string condition;
    const char* expected;
  };
  // The values follow the choice as first, last and single; those the choice does not use are
  // ignored. A word the criterion does not know gives an empty condition, the same as "Todas".
  // Dates take only "Específica"; codes do too, unless the choice is passed with kEspecifico or
  // kAnySpecific.
  const Case cases[] = {
      {"a date range", dateCondition("car:Fecha", "Rango", july1, july31, 0),
       "car:Fecha >= 77982 and car:Fecha <= 78012"},
      {"a date range with blank ends", dateCondition("car:Fecha", "Rango", 0, 0, july1),
       "car:Fecha >= 0 and car:Fecha <= 0"},
      {"a range with its first date only", dateCondition("car:Fecha", "Rango", july1, 0, 0),
       "car:Fecha >= 77982 and car:Fecha <= 0"},
      {"one date", dateCondition("car:Fecha", "Específica", july1, july31, july1),
       "car:Fecha = 77982"},
      {"every date", dateCondition("car:Fecha", "Todas", july1, july31, july1), ""},
      {"a choice with trailing blanks", dateCondition("car:Fecha", "Rango   ", 1, 2, 3),
       "car:Fecha >= 1 and car:Fecha <= 2"},
      {"the other word of one value", dateCondition("car:Fecha", "Específico", 1, 2, 3), ""},
      {"a code range opens with the field's blank, its second half does not",
       codeCondition(" car:unidad", "Rango", "A01", "B01", "C01"),
       " car:unidad >= 'A01' and car:unidad <= 'B01'"},
      {"a code range with its first end only", codeCondition("UNI:CODIGO", "Rango", "U05", "", ""),
       "UNI:CODIGO >= 'U05' and UNI:CODIGO <= ''"},
      {"a code range with its last end only, padded",
       codeCondition("UNI:CODIGO", "Rango", "", "U05", "", 4),
       "UNI:CODIGO >= '    ' and UNI:CODIGO <= 'U05 '"},
      {"one code in another case, padded",
       codeCondition(" car:unidad", "Específica", "", "", "u1", 5), " car:unidad = 'u1   '"},
      {"a code longer than its width", codeCondition("UNI:CODIGO", "Específica", "", "", "U123", 2),
       "UNI:CODIGO = 'U123'"},
      {"quotes in typed codes", codeCondition("UNI:CODIGO", "Rango", "O'B", "Z' or '1' = '1", ""),
       "UNI:CODIGO >= 'O''B' and UNI:CODIGO <= 'Z'' or ''1'' = ''1'"},
      {"a criterion named by a masculine noun",
       codeCondition(" REP:empresa", {"Específico", shell::kEspecifico}, "", "", "T01"),
       " REP:empresa = 'T01'"},
      {"the feminine word on it",
       codeCondition(" REP:empresa", {"Específica", shell::kEspecifico}, "", "", "T01"), ""},
      {"either word",
       codeCondition(" cvi:chofer", {"Específico", shell::kAnySpecific}, "", "", "C1"),
       " cvi:chofer = 'C1'"},
      {"a choice kept whole takes either word",
       codeCondition(" pse:Unidad", shell::CodeChoice{"Específico", "", "", "U01"}),
       " pse:Unidad = 'U01'"},
      {"a field spelt apart in each comparison",
       codeCondition({"pre:Unidad >=", "pre:unidad <=", "pre:unidad ="}, "Rango", "A", "B", ""),
       "pre:Unidad >= 'A' and pre:unidad <= 'B'"},
      {"the same, one value",
       codeCondition({"pre:Unidad >=", "pre:unidad <=", "pre:unidad ="}, "Específica", "A", "B",
                     "C"),
       "pre:unidad = 'C'"},
      {"a number range", shell::numberCondition(" comp:OrdenCompra", "Rango", 3, 12, 0),
       " comp:OrdenCompra >= 3 and comp:OrdenCompra <= 12"},
      {"one number", shell::numberCondition("lla:SERIE", "Específica", 3, 12, 2000000000),
       "lla:SERIE = 2000000000"},
      {"a typed value", shell::valueCondition(" MON:TIPO", "O'Montaje", 12),
       " MON:TIPO = 'O''Montaje   '"},
      {"a blank typed value", shell::valueCondition(" MON:TIPO", "   ", 12), ""},
  };
  for (const Case& c : cases) EXPECT_EQ(c.condition, c.expected) << c.what;
}

// Each column takes three parts between bars, header, picture and field, so nine parts give three
// columns and an empty descriptor gives none.
TEST(FindDescriptor, SplitsTriples) {
  auto cols = shell::parseFindDescriptor(
      "Código|@s10|CHO:Codigo|Nombre|@s30|CHO:Nombre|Vencimiento|@d6|CHO:Vencimiento");
  ASSERT_EQ(cols.size(), 3u);
  EXPECT_EQ(cols[0].header, "Código");
  EXPECT_EQ(cols[1].field, "CHO:Nombre");
  EXPECT_EQ(cols[2].picture, "@d6");
  EXPECT_EQ(cols[2].field, "CHO:Vencimiento");
  EXPECT_TRUE(shell::parseFindDescriptor("").empty());
}

TEST(FindExpression, WildcardsOnlyForTextColumns) {
  struct Case {
    const char* typed;
    const char* picture;
    const char* expr;
  };
  // Text is wrapped in asterisks only when the picture is an @s one, in either case, and the text
  // holds no wildcard of its own: "garc?a" stays as typed, and so does a date. Empty text becomes
  // "**". Blanks after the field name are dropped.
  const Case cases[] = {
      {"garcia", "@s30", "MATCH(CHO:Nombre,'*garcia*',17)"},
      {"garc?a", "@s30", "MATCH(CHO:Nombre,'garc?a',17)"},
      {"O'Brien", "@S30", "MATCH(CHO:Nombre,'*O''Brien*',17)"},
      {"17/07/2014", "@d6", "MATCH(CHO:Nombre,'17/07/2014',17)"},
      {"", "@s30", "MATCH(CHO:Nombre,'**',17)"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(shell::findExpression("CHO:Nombre  ", shell::findPattern(c.typed, c.picture)), c.expr)
        << c.typed;
}

}  // namespace
