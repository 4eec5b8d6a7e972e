// A moment in time (value kind VK_TIME): milliseconds since 0001-01-01T00:00:00.000 UTC
// in the proleptic Gregorian calendar, as a 64-bit integer (the stamp). Valid moments run
// from 0001-01-01 to 9999-12-31T23:59:59.999 UTC; anything that would leave that range
// gives the null time, whose fields read as zeros (the "0000-00-00" date).
// Local time follows the C library's zone rules (TZ, tzset). A local time skipped by a
// daylight-saving change is read with the offset of before the change (02:30 on a spring
// night becomes 03:30); a local time that happens twice gives the earlier moment.
// Stream form: the stamp as a 64-bit integer, the smallest 64-bit integer for null.
#pragma once

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/values/VValue.h"

namespace vkit {

// Options of VTime::GetRfc3339String (flags).
enum : sLONG {
  kRfc3339_Default = 0,       // UTC, "Z", whole seconds: "2024-02-29T23:59:59Z"
  kRfc3339_LocalOffset = 1,   // local time with its offset: "2024-03-01T00:59:59+01:00"
  kRfc3339_Milliseconds = 2,  // three digits of fraction: "...59.250Z"
};

// Options of VTime::GetXMLString and GetJSONString (flags). Without a zone flag the text
// is the local time with its offset ("+01:00"); milliseconds are written when not zero.
enum : sLONG {
  XSO_Default = 0,
  XSO_Time_UTC = 1,              // UTC, ending in "Z"
  XSO_Time_NoTimezone = 2,       // local (or UTC with XSO_Time_UTC) fields, no zone suffix
  XSO_Time_WithMilliseconds = 4, // always three digits of milliseconds
  XSO_Date_Only = 8,             // "2024-03-05" (with its zone suffix when one is asked)
  XSO_Time_Only = 16,            // "13:45:00" (with its zone suffix when one is asked)
  XSO_Time_NoMilliseconds = 32,  // never milliseconds
};

enum VTimeInit { eInitWithNull = 0, eInitWithCurrentTime = 1 };

class VTime : public VValueSingle {
 public:
  static constexpr sLONG8 kMaxStamp = 315537897599999LL;  // 9999-12-31T23:59:59.999Z

  VTime() { fIsNull = true; }
  explicit VTime(VTimeInit init);
  VTime(const VTime&) = default;
  VTime& operator=(const VTime&) = default;

  // --- value
  ValueKind GetValueKind() const override { return VK_TIME; }
  VTime* Clone() const override { return new VTime(*this); }
  void SetNull(bool isNull = true) override;
  sLONG8 GetLong8() const override { return GetStamp(); }
  Real GetReal() const override { return Real(GetStamp()); }
  // The JSON form: "2024-03-05T12:00:00.000Z"; the empty text for null.
  void GetString(VString& out) const override;
  void GetTime(VTime& out) const override { out = *this; }
  void FromLong8(sLONG8 v) override { FromStamp(v); }
  void FromReal(Real v) override;
  // Any text FromXMLString takes; anything else gives the null time.
  void FromString(const VString& s) override { FromXMLString(s); }
  void FromTime(const VTime& t) override { *this = t; }
  void FromValue(const VValueSingle& other) override;
  int CompareToSameKind(const VValueSingle& other, bool diacritical = false) const override;
  VError ReadFromStream(VStream* stream, sLONG param = 0) override;
  VError WriteToStream(VStream* stream, sLONG param = 0) const override;

  // --- now
  static VTime Now() { return VTime(eInitWithCurrentTime); }
  static void Now(VTime& out) { out.FromSystemTime(); }
  void FromSystemTime();
  // Today (local date) at local midnight plus ms milliseconds.
  void FromToday(sLONG8 ms);

  // --- the stamp (0 for null; out-of-range stamps give null and false)
  sLONG8 GetStamp() const { return IsNull() ? 0 : fStamp; }
  bool FromStamp(sLONG8 stamp);
  // Milliseconds since 1970-01-01T00:00:00Z (negative before; 0 for null).
  sLONG8 GetUnixMilliseconds() const;
  bool FromUnixMilliseconds(sLONG8 ms);

  // --- fields: year 1-9999, month 1-12, day 1-31, hour 0-23, minute 0-59, second 0-59,
  // millisecond 0-999. Fields out of range (31 April, hour 24...) give null and false.
  bool FromUTCTime(sLONG year, sLONG month, sLONG day, sLONG hour = 0, sLONG minute = 0, sLONG second = 0,
                   sLONG millisecond = 0);
  bool FromLocalTime(sLONG year, sLONG month, sLONG day, sLONG hour = 0, sLONG minute = 0, sLONG second = 0,
                     sLONG millisecond = 0);
  void GetUTCTime(sWORD& year, sWORD& month, sWORD& day, sWORD& hour, sWORD& minute, sWORD& second,
                  sWORD& millisecond) const;
  void GetLocalTime(sWORD& year, sWORD& month, sWORD& day, sWORD& hour, sWORD& minute, sWORD& second,
                    sWORD& millisecond) const;
  void GetUTCDate(sWORD& year, sWORD& month, sWORD& day) const;
  void GetLocalDate(sWORD& year, sWORD& month, sWORD& day) const;
  // Day of the week, 0 = Sunday ... 6 = Saturday (0 for null).
  sWORD GetUTCWeekDay() const;
  sWORD GetLocalWeekDay() const;
  // The millisecond field, 0-999.
  sWORD GetMilliseconds() const;
  // Offset of local time from UTC at this moment, in seconds east of Greenwich.
  sLONG GetLocalOffset() const;

  // --- arithmetic; a result outside the valid range gives null. Days, months and years
  // count on the UTC calendar, or on the local one (wall-clock time kept across
  // daylight-saving changes) when inLocalTime is true. Adding months keeps the day,
  // clamped to the length of the target month (31 January + 1 month = 29 February).
  VTime& AddMilliseconds(sLONG8 ms);
  VTime& AddSeconds(sLONG8 s) { return AddMilliseconds(VDuration::SatMul(s, 1000)); }
  VTime& AddMinutes(sLONG8 m) { return AddMilliseconds(VDuration::SatMul(m, 60000)); }
  VTime& AddHours(sLONG8 h) { return AddMilliseconds(VDuration::SatMul(h, 3600000)); }
  VTime& AddDays(sLONG8 days, bool inLocalTime = false);
  VTime& AddMonths(sLONG8 months, bool inLocalTime = false);
  VTime& AddYears(sLONG8 years, bool inLocalTime = false) { return AddMonths(VDuration::SatMul(years, 12), inLocalTime); }
  VTime& Add(const VDuration& d) { return AddMilliseconds(d.GetLong8()); }
  VTime& Substract(const VDuration& d) { return AddMilliseconds(VDuration::SatSub(0, d.GetLong8())); }
  // this - other; a null duration when either is null.
  void Substract(const VTime& other, VDuration& out) const;
  VTime& operator+=(const VDuration& d) { return Add(d); }
  VTime& operator-=(const VDuration& d) { return Substract(d); }
  friend VTime operator+(VTime t, const VDuration& d) { return t.Add(d); }
  friend VTime operator-(VTime t, const VDuration& d) { return t.Substract(d); }
  friend VDuration operator-(const VTime& a, const VTime& b) {
    VDuration d;
    a.Substract(b, d);
    return d;
  }

  // --- comparison (null sorts first)
  bool operator==(const VTime& o) const { return IsNull() == o.IsNull() && GetStamp() == o.GetStamp(); }
  bool operator<(const VTime& o) const { return CompareToSameKind(o) < 0; }
  bool operator>(const VTime& o) const { return CompareToSameKind(o) > 0; }
  bool operator<=(const VTime& o) const { return CompareToSameKind(o) <= 0; }
  bool operator>=(const VTime& o) const { return CompareToSameKind(o) >= 0; }

  // --- texts. Each From... answers false (and leaves the null time) on a text it does
  // not take; the Get... of a null time give the empty text.
  // RFC 3339 date-time: "YYYY-MM-DDThh:mm:ss[.fraction](Z|+hh:mm|-hh:mm)", "T" or a
  // space, any number of fraction digits (milliseconds kept, the rest truncated).
  void GetRfc3339String(VString& out, sLONG options = kRfc3339_Default) const;
  bool FromRfc3339String(const VString& text);
  // Internet message / HTTP date: "Sun, 06 Nov 1994 08:49:37 GMT". Reading also takes
  // numeric zones ("+0200"), the US zone names, two-digit years, a missing weekday or
  // seconds, and the two older HTTP forms ("Sunday, 06-Nov-94 08:49:37 GMT" and
  // "Sun Nov  6 08:49:37 1994").
  void GetRfc822String(VString& out) const;
  bool FromRfc822String(const VString& text);
  // XML Schema date-time, date or time of day (see the XSO_ options). Reading takes any
  // of them: without a zone the text is local time; a time of day alone is today's; the
  // null forms "0000-00-00T00:00:00Z" and "0000-00-00" give the null time and true.
  void GetXMLString(VString& out, sLONG options = XSO_Default) const;
  bool FromXMLString(const VString& text);
  // JSON: as the XML form, UTC with milliseconds by default ("2024-03-05T12:00:00.000Z").
  void GetJSONString(VString& out, sLONG options = 0) const;
  bool FromJSONString(const VString& text) { return FromXMLString(text); }
  // Local time for people: "2024-03-05 13:00:00".
  void GetStringLocalTime(VString& out) const;

 private:
  void _SetStampOrNull(sLONG8 stamp);
  VTime& _AddCalendar(sLONG8 months, sLONG8 days, bool inLocalTime);

  sLONG8 fStamp = 0;
};

}  // namespace vkit
