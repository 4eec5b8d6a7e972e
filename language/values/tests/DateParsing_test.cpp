#include "language/values/dates/DateParsing.h"

#include <gtest/gtest.h>

#include "DateTestSupport.h"
#include "LegacyTestSupport.h"
#include "platform/bedrock/time/VTime.h"

using namespace vkit;
using namespace q7;

namespace {

std::string Show(const datum& d) {
  return std::to_string(d.day) + "/" + std::to_string(d.month) + "/" + std::to_string(d.year);
}

std::string Parse(const char* text) {
  datum d{9, 9, 9};
  EvalDate(VString(text), &d);
  return Show(d);
}

}  // namespace

TEST(DateParsing, EveryDateOrder) {
  ResetDefaultCentury();
  // The same three numbers read in each order; the ISO form whatever the order.
  struct Case {
    sLONG order;
    const char* text;
    const char* date;
  } cases[] = {
      {DO_MONTH_DAY_YEAR, "4/3/2024", "3/4/2024"},
      {DO_DAY_MONTH_YEAR, "3/4/2024", "3/4/2024"},
      {DO_YEAR_MONTH_DAY, "2024/4/3", "3/4/2024"},
      {DO_MONTH_YEAR_DAY, "4/2024/3", "3/4/2024"},
      {DO_DAY_YEAR_MONTH, "3/2024/4", "3/4/2024"},
      {DO_YEAR_DAY_MONTH, "2024/3/4", "3/4/2024"},
      {99, "4/3/2024", "3/4/2024"},  // an unknown order reads as month-day-year
      {DO_DAY_MONTH_YEAR, "3/4/29", "3/4/2029"},
      {DO_DAY_MONTH_YEAR, "3/4/30", "3/4/1930"},
      {DO_DAY_MONTH_YEAR, "3.4.99", "3/4/1999"},
      {DO_DAY_MONTH_YEAR, "0/0/0", "0/0/0"},
      {DO_DAY_MONTH_YEAR, "12/2020", "0/0/0"},
      {DO_DAY_MONTH_YEAR, "0/4/2020", "0/0/0"},
      {DO_DAY_MONTH_YEAR, "31/2/2020", "31/2/2020"},  // no calendar check here
      {DO_DAY_MONTH_YEAR, "le 3 avril 2024", "0/0/0"},  // a month name is not a number
      {DO_DAY_MONTH_YEAR, "le 3, 4 en 2024", "3/4/2024"},
      {DO_DAY_MONTH_YEAR, "\xD9\xA3/\xD9\xA4/\xD9\xA2\xD9\xA0\xD9\xA2\xD9\xA4", "3/4/2024"},  // Arabic-Indic digits
      {DO_DAY_MONTH_YEAR, "3/4/99999", "0/0/0"},  // beyond a 16-bit year
      {DO_DAY_MONTH_YEAR, "2024-01-15T10:20:30", "15/1/2024"},
      {DO_MONTH_DAY_YEAR, "2024-01-15T10:20:30", "15/1/2024"},
      {DO_YEAR_DAY_MONTH, "2024-01-15T10:20:30", "15/1/2024"},
      {DO_DAY_MONTH_YEAR, "", "0/0/0"},
  };
  for (const Case& k : cases) {
    StLegacyIntlSettings settings(q7test::DateSettings(k.order));
    EXPECT_EQ(Parse(k.text), k.date) << "order " << k.order << ": " << k.text;
  }
}

TEST(DateParsing, CenturyCommand) {
  StLegacyIntlSettings settings(q7test::DateSettings(DO_DAY_MONTH_YEAR));
  sLONG pivot = 50;
  SetDefaultCentury(20, &pivot);
  EXPECT_EQ(Parse("1/2/49"), "1/2/2149");
  EXPECT_EQ(Parse("1/2/50"), "1/2/2050");
  EXPECT_EQ(Parse("1/2/150"), "1/2/150");  // three digits are a year as written
  ResetDefaultCentury();
  EXPECT_EQ(Parse("1/2/49"), "1/2/1949");
}

TEST(DateParsing, IsoDateTimes) {
  q7test::StTimeZone paris("Europe/Paris");
  struct Case {
    const char* text;
    bool ok;
    const char* date;
    int seconds;
  } cases[] = {
      {"2024-01-15T10:20:30", true, "15/1/2024", 37230},
      {"2024-13-45T99:99:99", true, "45/13/2024", 99 * 3600 + 99 * 60 + 99},  // fields as they are
      {"2024-01-15T10:2x:30", false, "0/0/0", 0},
      {"2024-01-15 10:20:30", false, "0/0/0", 0},
      {"2024-01-15T10:20", false, "0/0/0", 0},
      {"2024-07-01T12:00:00Z", true, "1/7/2024", 14 * 3600},       // read back in local time
      {"2024-12-31T23:30:00+00:00", true, "1/1/2025", 30 * 60},
      {"2024-01-15T10:20:30.5-01:00", true, "15/1/2024", 12 * 3600 + 20 * 60 + 30},
      {"2024-01-15T10:20:30 and more", false, "0/0/0", 0},
  };
  for (const Case& k : cases) {
    datum d{9, 9, 9};
    int seconds = -1;
    EXPECT_EQ(EvalTimeDateT(VString(k.text), &d, &seconds), k.ok) << k.text;
    EXPECT_EQ(Show(d), k.date) << k.text;
    EXPECT_EQ(seconds, k.seconds) << k.text;
  }
}

TEST(DateParsing, Times) {
  struct Case {
    const char* text;
    bool valid;
    int seconds;
  } cases[] = {
      {"12:30 AM", true, 1800},
      {"12:30", true, 45000},
      {"1:05 pm", true, 47100},
      {"1:05 PM", true, 3900},  // only a lower-case "p" marks the afternoon without a localized marker
      {"25:00:00", true, 90000},
      {"10:75", false, 36000 + 75 * 60},
      {"10:20:60", false, 37260},
      {"abc", true, 0},
      {"", true, 0},
      {"8h15", true, 29700},
      {"2024-01-15T10:20:30", true, 37230},
      {"999999999:00:00", false, 0},  // does not fit 32 bits
      {"596523:14:07", true, 2147483647},
  };
  for (const Case& k : cases) {
    int seconds = -1;
    EXPECT_EQ(EvalTime(VString(k.text), &seconds), k.valid) << k.text;
    EXPECT_EQ(seconds, k.seconds) << k.text;
  }
  auto* localization = new q7test::TableLocalization;
  localization->fLists[{149, 10}] = "PM";
  q7test::StLocalization installed(localization);
  int seconds;
  EXPECT_TRUE(EvalTime(VString("1:05 PM"), &seconds));
  EXPECT_EQ(seconds, 47100);
}

TEST(DateParsing, PascalForms) {
  q7test::StDefaultScript roman(0);
  StLegacyIntlSettings settings(q7test::DateSettings(DO_MONTH_DAY_YEAR));
  q7test::StTimeZone utc("UTC");
  const unsigned char date[] = {8, '1', '2', '/', '2', '5', '/', '9', '9'};
  const unsigned char time[] = {5, '1', '0', ':', '3', '0'};
  datum d;
  int seconds;
  evaldate(date, &d);
  EXPECT_EQ(Show(d), "25/12/1999");
  EXPECT_TRUE(evaltime(time, &seconds));
  EXPECT_EQ(seconds, 37800);
}
