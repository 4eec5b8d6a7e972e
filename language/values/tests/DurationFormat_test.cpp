#include "language/values/dates/DurationFormat.h"

#include <gtest/gtest.h>

#include "DateTestSupport.h"
#include "LegacyTestSupport.h"

using namespace vkit;
using namespace q7;

namespace {

std::string Format(sLONG8 seconds, sLONG format) {
  VString text("old");
  FormatVDuration(VDuration::Seconds(seconds), format, text);
  return text.ToUTF8();
}

}  // namespace

TEST(DurationFormat, TheFormatTable) {
  auto* localization = new q7test::TableLocalization;
  localization->fLists = {{{149, 1}, " hour "},   {{149, 2}, " minute "}, {{149, 3}, " second"},
                          {{149, 4}, " hours "},  {{149, 5}, " minutes "}, {{149, 6}, " seconds"},
                          {{149, 8}, " AM"},      {{149, 9}, " PM"}};
  q7test::StLocalization installed(localization);
  const sLONG8 day = 86400;
  struct Case {
    sLONG8 seconds;
    sLONG format;
    const char* text;
  } cases[] = {
      {3725, 0, "01:02:05"},
      {3725, 1, "01:02:05"},
      {3725, 13, "01:02:05"},
      {3725, 2, "01:02"},
      {3725, 6, "62:05"},
      {3725, 12, "1:02:05"},
      {45, 12, "45"},
      {125, 12, "2:05"},
      {-3725, 0, "-01:02:05"},
      {-3725, 12, "-1:02:05"},
      {0, 101, ""},
      {0, 0, "00:00:00"},
      {3725, 100, "01:02:05"},
      {day + 3725, 0, "25:02:05"},   // total hours
      {3725, 3, "1 hour 2 minutes 5 seconds"},
      {7200, 3, "2 hours 0 minute 0 second"},
      {3725, 4, "1 hour 2 minutes "},
      {125, 7, "2 minutes 5 seconds"},
      {0, 5, "12:00 AM"},
      {12 * 3600 + 5 * 60, 5, "12:05 PM"},
      {13 * 3600 + 5 * 60, 5, "1:05 PM"},
      {11 * 3600 + 59 * 60, 5, "11:59 AM"},
      {day + 3600, 5, "1:00 AM"},    // days are ignored
      {day + 3725, 8, "0000-00-00T01:02:05"},
      {0, 9, "00:00:00"},
      {0, 10, "00:00:00"},
  };
  for (const Case& k : cases) EXPECT_EQ(Format(k.seconds, k.format), k.text) << k.seconds << " format " << k.format;
}

TEST(DurationFormat, SystemTimeFormats) {
  StLegacyIntlSettings settings(q7test::DateSettings(DO_MONTH_DAY_YEAR));
  EXPECT_EQ(Format(13 * 3600 + 5 * 60, 9), "1:05\xE2\x80\xAFPM");  // ICU's narrow no-break space
  EXPECT_EQ(Format(13 * 3600 + 5 * 60 + 7, 10), "1:05:07\xE2\x80\xAFPM");
  EXPECT_EQ(Format(0, 109), "");
  q7test::StDefaultScript roman(0);
  unsigned char p[256];
  strtime(3725, p, 2);
  EXPECT_EQ(std::string(reinterpret_cast<char*>(p + 1), p[0]), "01:02");
}
