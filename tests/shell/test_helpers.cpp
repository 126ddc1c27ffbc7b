#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/datetime.h"
#include "shell/filterwindow.h"
#include "shell/helpers.h"

namespace {

TEST(FitImageSize, ShrinksGrowsAndCentres) {
  struct Case {
    int w, h, boxW, boxH;
    int ew, eh;
    double ox, oy;
  };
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
  };
  for (const Case& c : cases) {
    std::string f;
    for (const std::string& clause : c.clauses) shell::appendCondition(f, clause);
    EXPECT_EQ(f, c.filter);
  }
  EXPECT_EQ(shell::quotedAt("U01", 10), "'U01       '");
  EXPECT_EQ(shell::quotedAt("Peña", 6), "'Peña  '");  // characters, not bytes
  EXPECT_EQ(shell::quotedAt("O'Brien", 8), "'O''Brien '");
  EXPECT_EQ(shell::quotedAt("LARGO", 3), "'LARGO'");
  EXPECT_EQ(shell::quotedAt("", 0), "''");
  EXPECT_EQ(shell::dayText(0), "0");
  EXPECT_EQ(shell::dayText(*rt::dateFromYmd(2014, 7, 1)), "77982");
}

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
