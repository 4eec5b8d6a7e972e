// The number, date and time commands run from methods through the program's catalogue.
#include <string>
#include <vector>

#include "CommandsTestSupport.h"
#include "commands/NumberCommands.h"

namespace q7::test {
namespace {

using NumberCommands = CommandsTest;

struct Case {
  const char* fExpression;
  const char* fExpected;
};

TEST_F(NumberCommands, RoundingTruncationPartsModuloAndAbsolute) {
  const Case cases[] = {
      {"#94(2.5;0)", "3"},       {"#94(-2.5;0)", "-3"},     {"#94(2.4999999;0)", "3"}, {"#94(2.49999;0)", "2"},
      {"#94(1.005;2)", "1.01"},  {"#94(1234.5;-2)", "1200"}, {"#95(-3.75;1)", "-3.8"},  {"#95(3.75;1)", "3.7"},
      {"#8(-3.7)", "-4"},        {"#8(3.7)", "3"},          {"#9(-123.456)", "0.456"}, {"#9(0.25)", "0.25"},
      {"#9(-0.25)", "0.25"},     {"#98(7;-3)", "-2"},       {"#98(7.6;3)", "2"},
      {"#99(-5)", "5"},          {"#99(-2.5)", "2.5"},      {"#539(16)", "4"},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Run({std::string("r:=") + c.fExpression}), 0) << c.fExpression;
    EXPECT_EQ(Text("r"), c.fExpected) << c.fExpression;
  }
  // 32-bit integers keep their kind through modulo and absolute value.
}

TEST_F(NumberCommands, DateArithmeticAndParts) {
  struct DateCase {
    datum fDate;
    sLONG fYears, fMonths, fDays;
    datum fExpected;
  };
  const DateCase cases[] = {
      {{31, 1, 2001}, 0, 1, 0, {28, 2, 2001}},  // the end of a shorter month
      {{31, 1, 2004}, 0, 1, 0, {29, 2, 2004}},  // in a leap year
      {{15, 1, 2001}, 0, -1, 0, {15, 12, 2000}},
      {{15, 3, 2001}, 0, -14, 0, {15, 1, 2000}},
      {{31, 12, 2001}, 0, 0, 1, {1, 1, 2002}},
      {{28, 2, 2001}, 1, 13, 3, {31, 3, 2003}},
      {{0, 0, 0}, 0, 0, 5, {0, 0, 0}},          // the null date stays null
  };
  for (const DateCase& c : cases) {
    const datum r = AddToDate(c.fDate, c.fYears, c.fMonths, c.fDays);
    EXPECT_TRUE(r == c.fExpected) << c.fDate.day << "/" << c.fDate.month << "/" << c.fDate.year << " + " << c.fMonths
                                  << " months: " << r.day << "/" << r.month << "/" << r.year;
  }
  ASSERT_EQ(Run({"d:=#393(!2001-01-31!;0;1;0)", "day:=#23(d)", "month:=#24(d)", "year:=#25(d)",
                 "wd:=#114(!2024-01-07!)", "#307(dn)", "wn:=#114(dn)"}),
            0);
  EXPECT_EQ(Text("day"), "28");
  EXPECT_EQ(Text("month"), "2");
  EXPECT_EQ(Text("year"), "2001");
  EXPECT_EQ(Text("wd"), "1");  // a Sunday
  EXPECT_EQ(Text("wn"), "2");
}

TEST_F(NumberCommands, TwoDigitYearsOnBothSidesOfThePivot) {
  ASSERT_EQ(Run({"#392(19;30)", "a:=#25(#102(\"01/02/29\"))", "b:=#25(#102(\"01/02/30\"))", "#392(0)"}), 0);
  EXPECT_EQ(Text("a"), "2029");
  EXPECT_EQ(Text("b"), "1930");
}

TEST_F(NumberCommands, ToleranceOutsideItsRangeIsIgnored) {
  const double before = fRoot->GetEpsilon();
  ASSERT_EQ(Run({"#623(0.01)"}), 0);
  EXPECT_EQ(fRoot->GetEpsilon(), before);
  ASSERT_EQ(Run({"#623(0.0001)"}), 0);
  EXPECT_EQ(fRoot->GetEpsilon(), 0.0001);
}

}  // namespace
}  // namespace q7::test
