#include "platform/bedrock/time/VTime.h"

#include <gtest/gtest.h>

#include <chrono>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "platform/bedrock/streams/VPtrStream.h"

using namespace vkit;

namespace {

// Sets TZ for a scope and restores the previous value.
class ScopedTimeZone {
 public:
  explicit ScopedTimeZone(const char* tz) {
    if (const char* old = std::getenv("TZ")) fOld = old;
    setenv("TZ", tz, 1);
    tzset();
  }
  ~ScopedTimeZone() {
    if (fOld) setenv("TZ", fOld->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

 private:
  std::optional<std::string> fOld;
};

std::string Rfc3339(const VTime& t, sLONG options = kRfc3339_Milliseconds) {
  VString s;
  t.GetRfc3339String(s, options);
  return s.ToUTF8();
}

std::string Xml(const VTime& t, sLONG options) {
  VString s;
  t.GetXMLString(s, options);
  return s.ToUTF8();
}

VTime Utc(sLONG y, sLONG mo, sLONG d, sLONG h = 0, sLONG mi = 0, sLONG s = 0, sLONG ms = 0) {
  VTime t;
  EXPECT_TRUE(t.FromUTCTime(y, mo, d, h, mi, s, ms));
  return t;
}

VTime Local(sLONG y, sLONG mo, sLONG d, sLONG h = 0, sLONG mi = 0, sLONG s = 0) {
  VTime t;
  EXPECT_TRUE(t.FromLocalTime(y, mo, d, h, mi, s, 0));
  return t;
}

std::string LocalFields(const VTime& t) {
  sWORD y, mo, d, h, mi, s, ms;
  t.GetLocalTime(y, mo, d, h, mi, s, ms);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return buf;
}

}  // namespace

TEST(VTime, Rfc3339ParsesValidTexts) {
  struct Case { const char* text; const char* utc; } cases[] = {
      {"2024-02-29T23:59:59Z", "2024-02-29T23:59:59.000Z"},            // leap day
      {"2023-12-31T23:59:59.999Z", "2023-12-31T23:59:59.999Z"},        // end of year
      {"2024-01-01T00:30:00+01:00", "2023-12-31T23:30:00.000Z"},       // offset crosses the year
      {"2023-12-31T20:00:00-05:30", "2024-01-01T01:30:00.000Z"},       // negative offset
      {"1999-12-31t23:59:59.1239z", "1999-12-31T23:59:59.123Z"},       // lower case, long fraction
      {"1600-03-01 12:00:00.5+00:00", "1600-03-01T12:00:00.500Z"},     // space, old date
      {"2000-02-29T00:00:00-00:00", "2000-02-29T00:00:00.000Z"},       // 400-year leap
      {"0001-01-01T00:00:00Z", "0001-01-01T00:00:00.000Z"},            // first moment
      {"9999-12-31T23:59:59.999Z", "9999-12-31T23:59:59.999Z"},        // last moment
      {"0001-01-01T01:00:00+01:00", "0001-01-01T00:00:00.000Z"},
  };
  for (const auto& c : cases) {
    VTime t;
    EXPECT_TRUE(t.FromRfc3339String(VString(c.text))) << c.text;
    EXPECT_EQ(Rfc3339(t), c.utc) << c.text;
  }
  VTime first, last;
  first.FromRfc3339String(VString("0001-01-01T00:00:00Z"));
  last.FromRfc3339String(VString("9999-12-31T23:59:59.999Z"));
  EXPECT_EQ(first.GetStamp(), 0);
  EXPECT_EQ(last.GetStamp(), VTime::kMaxStamp);
}

TEST(VTime, Rfc3339RejectsBadTexts) {
  const char* bad[] = {"",
                       "2023-02-29T00:00:00Z",        // not a leap year
                       "1900-02-29T00:00:00Z",        // century, not a leap year
                       "2024-13-01T00:00:00Z",        // month
                       "2024-04-31T00:00:00Z",        // day
                       "2024-01-01T24:00:00Z",        // hour
                       "2024-01-01T23:60:00Z",        // minute
                       "2024-01-01T23:59:60Z",        // leap second: not representable
                       "2024-01-01T00:00:00",         // zone missing
                       "2024-01-01T00:00Z",           // seconds missing
                       "2024-01-01",                  // date alone
                       "2024-01-01T00:00:00+0100",    // offset without colon
                       "2024-01-01T00:00:00+24:00",   // offset hour
                       "2024-01-01T00:00:00.Z",       // empty fraction
                       "2024-1-01T00:00:00Z",         // short month
                       "2024-01-01T00:00:00Z junk",   // trailing text
                       " 2024-01-01T00:00:00Z",       // leading space
                       "0000-01-01T00:00:00Z",        // year 0
                       "0001-01-01T00:00:00+00:01",   // before the first moment
                       "9999-12-31T23:59:59-00:01",   // after the last
                       "２０２４-01-01T00:00:00Z"};   // non-ASCII digits
  for (const char* text : bad) {
    VTime t(eInitWithCurrentTime);
    EXPECT_FALSE(t.FromRfc3339String(VString(text))) << text;
    EXPECT_TRUE(t.IsNull()) << text;
  }
}

TEST(VTime, Rfc3339Options) {
  ScopedTimeZone tz("Europe/Paris");
  const VTime winter = Utc(2024, 1, 15, 11, 0, 5, 250);
  const VTime summer = Utc(2024, 7, 15, 11, 0, 5, 0);
  EXPECT_EQ(Rfc3339(winter, kRfc3339_Default), "2024-01-15T11:00:05Z");
  EXPECT_EQ(Rfc3339(winter, kRfc3339_LocalOffset), "2024-01-15T12:00:05+01:00");
  EXPECT_EQ(Rfc3339(summer, kRfc3339_LocalOffset | kRfc3339_Milliseconds), "2024-07-15T13:00:05.000+02:00");
  // Every form reads back to the same moment (whole seconds when they are dropped).
  for (sLONG options : {0, 1, 2, 3}) {
    VTime back;
    VString text;
    winter.GetRfc3339String(text, options);
    ASSERT_TRUE(back.FromRfc3339String(text)) << text.ToUTF8();
    EXPECT_EQ(back.GetStamp() / 1000, winter.GetStamp() / 1000);
  }
  EXPECT_EQ(Rfc3339(VTime()), "");
}

TEST(VTime, Rfc822FormatsAndReadsHttpDates) {
  VString text;
  Utc(1994, 11, 6, 8, 49, 37).GetRfc822String(text);
  EXPECT_EQ(text.ToUTF8(), "Sun, 06 Nov 1994 08:49:37 GMT");
  Utc(2024, 2, 29).GetRfc822String(text);
  EXPECT_EQ(text.ToUTF8(), "Thu, 29 Feb 2024 00:00:00 GMT");

  struct Case { const char* text; const char* utc; } cases[] = {
      {"Sun, 06 Nov 1994 08:49:37 GMT", "1994-11-06T08:49:37.000Z"},
      {"Sunday, 06-Nov-94 08:49:37 GMT", "1994-11-06T08:49:37.000Z"},     // RFC 850
      {"Sun Nov  6 08:49:37 1994", "1994-11-06T08:49:37.000Z"},           // asctime
      {"6 Nov 1994 10:49 +0200", "1994-11-06T08:49:00.000Z"},             // no weekday, no seconds
      {"Mon, 31 Dec 2001 23:00:00 -0130", "2002-01-01T00:30:00.000Z"},
      {"tue, 01 jan 02 00:00:00 est", "2002-01-01T05:00:00.000Z"},        // case, 2-digit year, US zone
      {"Fri, 31 Dec 1999 23:59:59 UT", "1999-12-31T23:59:59.000Z"},
  };
  for (const auto& c : cases) {
    VTime t;
    EXPECT_TRUE(t.FromRfc822String(VString(c.text))) << c.text;
    EXPECT_EQ(Rfc3339(t), c.utc) << c.text;
  }
  const char* bad[] = {"", "Sun, 06 Nov 1994", "Sun, 31 Nov 1994 08:49:37 GMT", "Sun, 06 Nox 1994 08:49:37 GMT",
                       "Sun, 06 Nov 1994 25:49:37 GMT", "Sun, 06 Nov 1994 08:49:37 GMTX",
                       "Sun, 06 Nov 1994 08:49:37 +2500", "Sux, 06 Nov 1994 08:49:37 GMT"};
  for (const char* b : bad) {
    VTime t;
    EXPECT_FALSE(t.FromRfc822String(VString(b))) << b;
    EXPECT_TRUE(t.IsNull());
  }
  // Round trip over the range, to the second.
  for (sLONG8 stamp : {sLONG8(0), sLONG8(62135596800000), sLONG8(63839999999000), VTime::kMaxStamp - 999}) {
    VTime t, back;
    t.FromStamp(stamp);
    t.GetRfc822String(text);
    ASSERT_TRUE(back.FromRfc822String(text)) << text.ToUTF8();
    EXPECT_EQ(back, t) << text.ToUTF8();
  }
}

TEST(VTime, LocalTimeAcrossParisDaylightSavingChanges) {
  ScopedTimeZone tz("Europe/Paris");
  struct Case { sLONG mo, d, h, mi; const char* utc; } cases[] = {
      {3, 31, 1, 59, "2024-03-31T00:59:00.000Z"},   // last minute of winter time
      {3, 31, 2, 30, "2024-03-31T01:30:00.000Z"},   // skipped: read with the winter offset
      {3, 31, 3, 0, "2024-03-31T01:00:00.000Z"},    // first minute of summer time
      {10, 27, 1, 59, "2024-10-26T23:59:00.000Z"},
      {10, 27, 2, 30, "2024-10-27T00:30:00.000Z"},  // happens twice: the earlier one
      {10, 27, 3, 0, "2024-10-27T02:00:00.000Z"},
  };
  for (const auto& c : cases) EXPECT_EQ(Rfc3339(Local(2024, c.mo, c.d, c.h, c.mi)), c.utc) << c.mo << "/" << c.d << " " << c.h << ":" << c.mi;
  // UTC to local on both sides of each change.
  EXPECT_EQ(LocalFields(Utc(2024, 3, 31, 0, 59, 59)), "2024-03-31 01:59:59");
  EXPECT_EQ(LocalFields(Utc(2024, 3, 31, 1, 0, 0)), "2024-03-31 03:00:00");
  EXPECT_EQ(LocalFields(Utc(2024, 10, 27, 0, 30)), "2024-10-27 02:30:00");
  EXPECT_EQ(LocalFields(Utc(2024, 10, 27, 1, 30)), "2024-10-27 02:30:00");
  EXPECT_EQ(Utc(2024, 1, 1).GetLocalOffset(), 3600);
  EXPECT_EQ(Utc(2024, 7, 1).GetLocalOffset(), 7200);
  // A day on the local calendar keeps the wall clock; 24 hours do not.
  VTime noon = Local(2024, 3, 30, 12);
  VTime localDay = noon, utcDay = noon;
  localDay.AddDays(1, true);
  utcDay.AddDays(1);
  EXPECT_EQ(LocalFields(localDay), "2024-03-31 12:00:00");
  EXPECT_EQ(LocalFields(utcDay), "2024-03-31 13:00:00");
  EXPECT_EQ((localDay - noon).ConvertToHours(), 23);
  // Local date of a late-evening UTC time is the next day.
  sWORD y, m, d;
  Utc(2023, 12, 31, 23, 30).GetLocalDate(y, m, d);
  EXPECT_EQ(y * 10000 + m * 100 + d, 20240101);
  EXPECT_EQ(Utc(2023, 12, 31, 23, 30).GetLocalWeekDay(), 1);  // Monday there, Sunday in UTC
  EXPECT_EQ(Utc(2023, 12, 31, 23, 30).GetUTCWeekDay(), 0);
}

TEST(VTime, XmlForms) {
  ScopedTimeZone tz("America/New_York");
  const VTime t = Local(2024, 3, 5, 13, 45, 7);  // 18:45:07Z
  struct Case { sLONG options; const char* text; } cases[] = {
      {XSO_Default, "2024-03-05T13:45:07-05:00"},
      {XSO_Time_UTC, "2024-03-05T18:45:07Z"},
      {XSO_Time_NoTimezone | XSO_Date_Only | 32, "2024-03-05"},   // 42
      {XSO_Date_Only | 32, "2024-03-05-05:00"},                   // 40
      {32, "2024-03-05T13:45:07-05:00"},
      {XSO_Time_UTC | XSO_Date_Only | 32, "2024-03-05Z"},         // 41
      {XSO_Time_UTC | 32, "2024-03-05T18:45:07Z"},                // 33
      {XSO_Time_Only | 32, "13:45:07-05:00"},                     // 48
      {XSO_Time_UTC | XSO_Time_Only | 32, "18:45:07Z"},           // 49
      {XSO_Time_NoTimezone | XSO_Time_Only | 32, "13:45:07"},     // 50
      {XSO_Time_NoTimezone | XSO_Time_Only, "13:45:07"},          // 18
      {XSO_Time_UTC | XSO_Time_WithMilliseconds, "2024-03-05T18:45:07.000Z"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Xml(t, c.options), c.text) << c.options;
    VTime back;
    EXPECT_TRUE(back.FromXMLString(VString(c.text))) << c.text;  // every form we write reads back
    if (!(c.options & (XSO_Date_Only | XSO_Time_Only))) {
      EXPECT_EQ(back, t) << c.text;
    }
  }

  struct Read { const char* text; const char* utc; } reads[] = {
      {"2024-03-05T13:45:07-05:00", "2024-03-05T18:45:07.000Z"},
      {"2024-03-05T13:45:07", "2024-03-05T18:45:07.000Z"},    // no zone: local
      {"2024-03-05T13:45", "2024-03-05T18:45:00.000Z"},
      {" 2024-03-05T18:45:07.5Z ", "2024-03-05T18:45:07.500Z"},
      {"2024-03-05", "2024-03-05T05:00:00.000Z"},             // local midnight
      {"2024-03-05Z", "2024-03-05T00:00:00.000Z"},
      {"2024-03-05T13:45:07+0100", "2024-03-05T12:45:07.000Z"},
  };
  for (const auto& r : reads) {
    VTime back;
    EXPECT_TRUE(back.FromXMLString(VString(r.text))) << r.text;
    EXPECT_EQ(Rfc3339(back), r.utc) << r.text;
  }
  // Time of day alone: today's local date.
  VTime timeOfDay;
  ASSERT_TRUE(timeOfDay.FromXMLString(VString("13:45:07")));
  EXPECT_EQ(LocalFields(timeOfDay).substr(11), "13:45:07");
  // The system's null forms.
  for (const char* n : {"0000-00-00T00:00:00Z", "0000-00-00"}) {
    VTime v(eInitWithCurrentTime);
    EXPECT_TRUE(v.FromXMLString(VString(n)));
    EXPECT_TRUE(v.IsNull());
  }
  for (const char* b : {"2024-03-05T", "2024-02-30", "13:60:00", "2024-03-05T13:45:07+", "abc", "0000-01-01"}) {
    VTime v;
    EXPECT_FALSE(v.FromXMLString(VString(b))) << b;
  }
}

TEST(VTime, CalendarArithmetic) {
  struct Case { VTime start; sLONG8 months; const char* result; } cases[] = {
      {Utc(2024, 1, 31), 1, "2024-02-29T00:00:00.000Z"},
      {Utc(2023, 1, 31), 1, "2023-02-28T00:00:00.000Z"},
      {Utc(2024, 2, 29), 12, "2025-02-28T00:00:00.000Z"},
      {Utc(2024, 3, 31, 10), -1, "2024-02-29T10:00:00.000Z"},
      {Utc(2024, 1, 15), -13, "2022-12-15T00:00:00.000Z"},
      {Utc(2023, 12, 31, 23, 59, 59, 999), 1, "2024-01-31T23:59:59.999Z"},
  };
  for (auto& c : cases) EXPECT_EQ(Rfc3339(c.start.AddMonths(c.months)), c.result);

  VTime t = Utc(2023, 12, 31, 23, 59, 59, 999);
  t.AddMilliseconds(1);
  EXPECT_EQ(Rfc3339(t), "2024-01-01T00:00:00.000Z");
  t.AddDays(59);
  EXPECT_EQ(Rfc3339(t), "2024-02-29T00:00:00.000Z");
  t += VDuration::Seconds(-1);
  EXPECT_EQ(Rfc3339(t), "2024-02-28T23:59:59.000Z");
  EXPECT_EQ((Utc(2024, 3, 1) - Utc(2024, 2, 28)).ConvertToDays(), 2);
  EXPECT_EQ((Utc(2023, 3, 1) - Utc(2024, 3, 1)).ConvertToDays(), -366);

  // Leaving the range gives null, as does any operation on null.
  VTime edge = Utc(9999, 12, 31, 23, 59, 59, 999);
  EXPECT_TRUE(edge.AddMilliseconds(1).IsNull());
  EXPECT_TRUE(Utc(1, 1, 1).AddMilliseconds(-1).IsNull());
  EXPECT_TRUE(Utc(9999, 12, 1).AddMonths(1).IsNull());
  EXPECT_TRUE(Utc(2000, 1, 1).AddYears(INT64_MAX).IsNull());
  EXPECT_TRUE(Utc(2000, 1, 1).AddDays(INT64_MIN).IsNull());
  EXPECT_TRUE(VTime().AddDays(1).IsNull());
  EXPECT_TRUE((VTime() - Utc(2000, 1, 1)).IsNull());
  EXPECT_FALSE(VTime().FromUTCTime(2024, 2, 30, 0, 0, 0, 0));
  EXPECT_FALSE(VTime().FromUTCTime(2024, 1, 1, 0, 0, 0, 1000));
  EXPECT_FALSE(VTime().FromStamp(-1));
}

TEST(VTime, WeekDaysAndFields) {
  struct Case { VTime t; sWORD weekDay; } cases[] = {
      {Utc(1970, 1, 1), 4}, {Utc(1969, 12, 28), 0}, {Utc(1, 1, 1), 1},
      {Utc(2024, 2, 29), 4}, {Utc(9999, 12, 31), 5}, {Utc(1600, 3, 1), 3}};
  for (auto& c : cases) EXPECT_EQ(c.t.GetUTCWeekDay(), c.weekDay) << Rfc3339(c.t);
  sWORD y, mo, d, h, mi, s, ms;
  Utc(1, 2, 3, 4, 5, 6, 7).GetUTCTime(y, mo, d, h, mi, s, ms);
  EXPECT_EQ((std::vector<sWORD>{y, mo, d, h, mi, s, ms}), (std::vector<sWORD>{1, 2, 3, 4, 5, 6, 7}));
  VTime().GetUTCTime(y, mo, d, h, mi, s, ms);  // null: the 0000-00-00 date
  EXPECT_EQ(y + mo + d + h + mi + s + ms, 0);
  EXPECT_EQ(Utc(2024, 1, 1, 0, 0, 0, 250).GetMilliseconds(), 250);
  EXPECT_EQ(Utc(1970, 1, 1).GetUnixMilliseconds(), 0);
  VTime unix;
  unix.FromUnixMilliseconds(-1);
  EXPECT_EQ(Rfc3339(unix), "1969-12-31T23:59:59.999Z");
}

TEST(VTime, NowFollowsTheSystemClock) {
  // std::time may read a coarse clock a few milliseconds behind: compare with the precise one.
  auto unixMs = [] {
    return sLONG8(std::chrono::duration_cast<std::chrono::milliseconds>(
                      std::chrono::system_clock::now().time_since_epoch())
                      .count());
  };
  const sLONG8 before = unixMs();
  const VTime now = VTime::Now();
  const sLONG8 after = unixMs();
  EXPECT_GE(now.GetUnixMilliseconds(), before);
  EXPECT_LE(now.GetUnixMilliseconds(), after);
  EXPECT_TRUE(VTime().IsNull());
  EXPECT_FALSE(VTime(eInitWithCurrentTime).IsNull());
}

TEST(VTime, StreamFormInBothByteOrders) {
  const VTime values[] = {Utc(2024, 2, 29, 12, 34, 56, 789), Utc(1, 1, 1), VTime()};
  for (bool swap : {false, true}) {
    VPtrStream out;
    out.SetNeedSwap(swap);
    out.OpenWriting();
    for (const auto& v : values) EXPECT_EQ(v.WriteToStream(&out), VE_OK);
    out.CloseWriting();
    ASSERT_EQ(out.GetDataSize(), 24u);
    // The first stamp's low byte sits first in little-endian order.
    const uint8_t low = uint8_t(values[0].GetStamp() & 0xFF);
    EXPECT_EQ(out.GetDataPtr()[(swap == kIsLittleEndian) ? 7 : 0], low);
    VPtrStream in(out.GetDataPtr(), out.GetDataSize());
    in.SetNeedSwap(swap);
    in.OpenReading();
    for (const auto& v : values) {
      VTime back(eInitWithCurrentTime);
      EXPECT_EQ(back.ReadFromStream(&in), VE_OK);
      EXPECT_EQ(back, v);
    }
    in.CloseReading();
  }
  // A stamp outside the range, and a short stream, are errors.
  const sLONG8 bad = VTime::kMaxStamp + 1;
  VPtrStream in(&bad, sizeof bad);
  in.OpenReading();
  VTime t;
  EXPECT_EQ(t.ReadFromStream(&in), VE_STREAM_BAD_DATA);
  EXPECT_TRUE(t.IsNull());
  VPtrStream shortIn(&bad, 5);
  shortIn.OpenReading();
  EXPECT_EQ(t.ReadFromStream(&shortIn), VE_STREAM_EOF);
}

TEST(VTime, ValueConversions) {
  const VTime t = Utc(2024, 3, 5, 12, 0, 0, 5);
  VString s;
  t.GetString(s);
  EXPECT_EQ(s.ToUTF8(), "2024-03-05T12:00:00.005Z");
  VTime back;
  back.FromValue(s);
  EXPECT_EQ(back, t);
  back.FromLong8(t.GetLong8());
  EXPECT_EQ(back, t);
  back.FromString(VString("not a time"));
  EXPECT_TRUE(back.IsNull());
  back.FromReal(-1);
  EXPECT_TRUE(back.IsNull());
  std::unique_ptr<VTime> clone(t.Clone());
  EXPECT_EQ(clone->CompareToSameKind(t), 0);
  EXPECT_LT(VTime().CompareToSameKind(t), 0);
  EXPECT_LT(Utc(2024, 1, 1), t);
  EXPECT_EQ(t.GetValueKind(), VK_TIME);
}
