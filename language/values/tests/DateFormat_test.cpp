#include "language/values/dates/DateFormat.h"

#include <gtest/gtest.h>

#include "DateTestSupport.h"
#include "LegacyTestSupport.h"

using namespace vkit;
using namespace q7;

namespace {

std::string Format(const datum& d, int format, int seconds = 0) {
  VString text("old");
  FormatQ7Date(d, seconds, format, text);
  return text.ToUTF8();
}

}  // namespace

TEST(DateFormat, NumericFormatsInEveryOrder) {
  ResetDefaultCentury();
  const datum date{5, 3, 2024}, old{5, 3, 1925}, null{0, 0, 0};
  struct Case {
    sLONG order;
    const char* format0;   // two-digit year inside the century window
    const char* format0Old;
    const char* format7;
    const char* null0;
    const char* null7;
  } cases[] = {
      {DO_MONTH_DAY_YEAR, "03/05/24", "03/05/1925", "03/05/2024", "00/00/00", "00/00/0000"},
      {DO_DAY_MONTH_YEAR, "05/03/24", "05/03/1925", "05/03/2024", "00/00/00", "00/00/0000"},
      {DO_YEAR_MONTH_DAY, "24/03/05", "1925/03/05", "2024/03/05", "00/00/00", "0000/00/00"},
      {DO_MONTH_YEAR_DAY, "03/24/05", "03/1925/05", "03/2024/05", "00/00/00", "00/0000/00"},
      {DO_DAY_YEAR_MONTH, "05/24/03", "05/1925/03", "05/2024/03", "00/00/00", "00/0000/00"},
      {DO_YEAR_DAY_MONTH, "24/05/03", "1925/05/03", "2024/05/03", "00/00/00", "0000/00/00"},
  };
  for (const Case& k : cases) {
    StLegacyIntlSettings settings(q7test::DateSettings(k.order));
    EXPECT_EQ(Format(date, 0), k.format0) << k.order;
    EXPECT_EQ(Format(date, 4), k.format0) << k.order;
    EXPECT_EQ(Format(old, 0), k.format0Old) << k.order;
    EXPECT_EQ(Format(date, 7), k.format7) << k.order;
    EXPECT_EQ(Format(date, 15), k.format7) << k.order;
    EXPECT_EQ(Format(date, 107), k.format7) << k.order;
    for (int f : {0, 1, 2, 3, 4, 5, 6}) EXPECT_EQ(Format(null, f), k.null0) << k.order << " format " << f;
    EXPECT_EQ(Format(null, 7), k.null7) << k.order;
    EXPECT_EQ(Format(null, 15), k.null7) << k.order;
    for (int f : {100, 101, 103, 107, 108, 109, 110}) EXPECT_EQ(Format(null, f), "") << f;
  }
  StLegacyIntlSettings dots(q7test::DateSettings(DO_DAY_MONTH_YEAR, "."));
  EXPECT_EQ(Format(datum{5, 3, 2008}, 0), "05.03.08");  // a year below 10 keeps its "0"
  EXPECT_EQ(Format(datum{5, 3, 2030}, 0), "05.03.2030");  // just outside [1930, 2030)
  EXPECT_EQ(Format(datum{5, 3, 1930}, 0), "05.03.30");
  sLONG pivot = 50;
  SetDefaultCentury(20, &pivot);
  EXPECT_EQ(Format(datum{5, 3, 2149}, 0), "05.03.49");
  EXPECT_EQ(Format(datum{5, 3, 2049}, 0), "05.03.2049");
  ResetDefaultCentury();
}

TEST(DateFormat, SystemAndPatternFormats) {
  ResetDefaultCentury();
  StLegacyIntlSettings settings(q7test::DateSettings(DO_MONTH_DAY_YEAR));
  const datum date{5, 3, 2024};
  EXPECT_EQ(Format(date, 1), "3/5/24");
  EXPECT_EQ(Format(date, 2), "Mar 5, 2024");
  EXPECT_EQ(Format(date, 3), "March 5, 2024");
  EXPECT_EQ(Format(date, 5), "March 5,2024");  // default pattern, the system's month name
  EXPECT_EQ(Format(date, 6), "Mar 5,2024");
  for (int f : {11, 12, 13, 14, 16, 99, 111}) EXPECT_EQ(Format(date, f), "") << f;

  auto* localization = new q7test::TableLocalization;
  localization->fKeys["DateFormatLong"] = "d MMMM y";
  localization->fKeys["Month3"] = "mars";
  localization->fKeys["MonthAbbreviated3"] = "m'rs";
  q7test::StLocalization installed(localization);
  EXPECT_EQ(Format(date, 5), "5 mars 2024");
  EXPECT_EQ(Format(date, 6), "m'rs 5,2024");  // a quote in a month name stays text
}

TEST(DateFormat, IsoAndInternetFormats) {
  q7test::StTimeZone paris("CET-1CEST,M3.5.0,M10.5.0/3");
  const datum winter{15, 1, 2024}, summer{1, 7, 2024}, null{0, 0, 0};
  struct Case {
    datum date;
    int seconds, format;
    const char* text;
  } cases[] = {
      {winter, 0, 8, "2024-01-15T00:00:00"},
      {winter, 0, 9, "2024-01-14T23:00:00Z"},  // local midnight in UTC
      {summer, 0, 9, "2024-06-30T22:00:00Z"},
      {winter, 0, 10, "Sun, 14 Jan 2024 23:00:00 GMT"},
      {winter, 3600, 8, "2024-01-15T01:00:00"},
      {winter, 3600, 9, "2024-01-15T00:00:00Z"},
      {winter, 90000, 8, "2024-01-16T01:00:00"},   // beyond a day: midnight plus the seconds
      {winter, -3600, 8, "2024-01-14T23:00:00"},
      {winter, 0, 108, "2024-01-15T00:00:00"},     // UTC midnight shown in UTC
      {winter, 0, 109, "2024-01-15T00:00:00Z"},
      {winter, 0, 110, "Mon, 15 Jan 2024 00:00:00 GMT"},
      {null, 0, 8, "0000-00-00T00:00:00"},
      {null, 0, 9, "0000-00-00T00:00:00Z"},
      {null, 0, 10, "Sun, 00 0000 00:00:00 GMT"},
      {datum{31, 4, 2024}, 0, 8, "0000-00-00T00:00:00"},  // no such day: the null forms
  };
  for (const Case& k : cases)
    EXPECT_EQ(Format(k.date, k.format, k.seconds), k.text) << k.date.day << "/" << k.date.month << " " << k.seconds
                                                           << " format " << k.format;
}

TEST(DateFormat, ToolboxTimesAndPascalForm) {
  q7test::StTimeZone paris("CET-1CEST,M3.5.0,M10.5.0/3");
  StLegacyIntlSettings settings(q7test::DateSettings(DO_DAY_MONTH_YEAR));
  VTime t;
  t.FromUTCTime(2024, 7, 1, 23, 30);
  VString text;
  FormatVTime(t, 7, text, true);
  EXPECT_EQ(text.ToUTF8(), "02/07/2024");
  FormatVTime(t, 7, text, false);
  EXPECT_EQ(text.ToUTF8(), "01/07/2024");
  FormatVTime(VTime(), 1, text, true);
  EXPECT_EQ(text.ToUTF8(), "00/00/00");
  FormatVTime(VTime(), 101, text, true);
  EXPECT_EQ(text.ToUTF8(), "");
  q7test::StDefaultScript roman(0);
  unsigned char p[256];
  const datum date{5, 3, 2024};
  mystrdate(&date, p, 7);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "05/03/2024");
}
