#include "platform/bedrock/time/VTime.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>

#include "platform/bedrock/streams/VStream.h"
#include "platform/bedrock/time/TimeValueForms.h"
#include "platform/bedrock/time/VCalendar.h"
#include "platform/bedrock/time/VTimeTextCursor.h"

namespace vkit {

using namespace calendar;

namespace {

constexpr sLONG8 kEpochDays = DaysFromCivil(1, 1, 1);     // 0001-01-01, counted from 1970
constexpr sLONG8 kUnixEpochStamp = -kEpochDays * kMsPerDay;  // the stamp of 1970-01-01
static_assert(VTime::kMaxStamp == (DaysFromCivil(10000, 1, 1) - kEpochDays) * kMsPerDay - 1);

const char* const kDayNames[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
const char* const kLongDayNames[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char* const kMonthNames[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
const char* const kLongMonthNames[12] = {"January", "February", "March",     "April",   "May",      "June",
                                         "July",    "August",   "September", "October", "November", "December"};

struct Fields {
  sLONG8 year = 0;
  sLONG month = 0, day = 0, hour = 0, minute = 0, second = 0, ms = 0;
  sLONG weekDay = 0;
};

// The calendar fields of a stamp, which may lie a little outside the valid range when a
// zone offset was added to it.
Fields FieldsFromStamp(sLONG8 stamp) {
  Fields f;
  const sLONG8 days = FloorDiv(stamp, kMsPerDay) + kEpochDays;
  sLONG8 inDay = FloorMod(stamp, kMsPerDay);
  CivilFromDays(days, f.year, f.month, f.day);
  f.weekDay = WeekDayFromDays(days);
  f.ms = sLONG(inDay % 1000);
  inDay /= 1000;
  f.second = sLONG(inDay % 60);
  inDay /= 60;
  f.minute = sLONG(inDay % 60);
  f.hour = sLONG(inDay / 60);
  return f;
}

bool FieldsAreValid(sLONG8 year, sLONG month, sLONG day, sLONG hour, sLONG minute, sLONG second, sLONG ms) {
  return year >= 1 && year <= 9999 && month >= 1 && month <= 12 && day >= 1 && day <= DaysInMonth(year, month) &&
         hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && ms >= 0 &&
         ms <= 999;
}

// The stamp of valid fields read as UTC.
sLONG8 StampFromFields(sLONG8 year, sLONG month, sLONG day, sLONG hour, sLONG minute, sLONG second, sLONG ms) {
  return (DaysFromCivil(year, month, day) - kEpochDays) * kMsPerDay + hour * kMsPerHour + minute * kMsPerMinute +
         second * kMsPerSecond + ms;
}

// The stamp of a local wall-clock time given as a stamp read as UTC.
sLONG8 StampFromLocalWall(sLONG8 wall) {
  const sLONG8 unixMs = wall - kUnixEpochStamp;
  const sLONG8 seconds = UnixSecondsFromLocal(FloorDiv(unixMs, 1000));
  return seconds * 1000 + FloorMod(unixMs, 1000) + kUnixEpochStamp;
}

sLONG OffsetAtStamp(sLONG8 stamp) { return LocalOffsetAt(FloorDiv(stamp - kUnixEpochStamp, 1000)); }

void AppendDate(std::string& out, const Fields& f) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", int(f.year), int(f.month), int(f.day));
  out += buf;
}

// msMode: 0 never, 1 when not zero, 2 always.
void AppendTime(std::string& out, const Fields& f, int msMode) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", int(f.hour), int(f.minute), int(f.second));
  out += buf;
  if (msMode == 2 || (msMode == 1 && f.ms != 0)) {
    std::snprintf(buf, sizeof buf, ".%03d", int(f.ms));
    out += buf;
  }
}

void AppendOffset(std::string& out, sLONG offsetMinutes) {
  char buf[16];
  const sLONG a = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
  std::snprintf(buf, sizeof buf, "%c%02d:%02d", offsetMinutes < 0 ? '-' : '+', int(a / 60), int(a % 60));
  out += buf;
}

// A zone suffix: "Z", or "+hh:mm" / "-hh:mm"; with lenient, also "+hhmm" and "+hh".
bool ParseZone(VTimeTextCursor& c, bool lenient, sLONG& outSeconds) {
  if (c.Take(u'Z', u'z')) {
    outSeconds = 0;
    return true;
  }
  const bool minus = c.Peek() == u'-';
  if (!c.Take(u'+') && !c.Take(u'-')) return false;
  sLONG8 h = 0, m = 0;
  if (!c.Digits(2, h)) return false;
  if (c.Take(u':')) {
    if (!c.Digits(2, m)) return false;
  } else if (!lenient || (!c.AtEnd() && !c.Digits(2, m))) {
    return false;
  }
  if (h > 23 || m > 59) return false;
  outSeconds = sLONG((h * 60 + m) * 60) * (minus ? -1 : 1);
  return true;
}

struct IsoText {
  bool hasDate = false, hasTime = false, hasZone = false, isNullDate = false;
  sLONG8 year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
  sLONG ms = 0;
  sLONG zoneSeconds = 0;
};

bool ParseTimeOfDay(VTimeTextCursor& c, bool strict, IsoText& t) {
  if (!c.Digits(2, t.hour) || !c.Take(u':') || !c.Digits(2, t.minute)) return false;
  if (c.Take(u':')) {
    if (!c.Digits(2, t.second)) return false;
    if (c.Take(u'.') && !c.Fraction(t.ms)) return false;
  } else if (strict) {
    return false;
  }
  t.hasTime = true;
  return true;
}

// strict: RFC 3339 date-time (date, time with seconds and zone all required).
// Otherwise: XML Schema date-time, date or time of day, zone optional.
bool ParseIso(const VString& text, bool strict, IsoText& t) {
  VTimeTextCursor c(text.View());
  if (!strict) c.SkipSpaces();
  const bool startsWithDate = c.Remaining() >= 5 && text.View()[c.GetPos() + 4] == u'-';
  if (startsWithDate || strict) {
    if (!c.Digits(4, t.year) || !c.Take(u'-') || !c.Digits(2, t.month) || !c.Take(u'-') || !c.Digits(2, t.day))
      return false;
    t.hasDate = true;
    if (c.Take(u'T', u't') || (c.Remaining() > 1 && c.Take(u' '))) {
      if (!ParseTimeOfDay(c, strict, t)) return false;
    } else if (strict) {
      return false;
    }
  } else if (!ParseTimeOfDay(c, false, t)) {
    return false;
  }
  if (!c.AtEnd() && !(c.Peek() == u' ' && !strict)) {
    if (!ParseZone(c, !strict, t.zoneSeconds)) return false;
    t.hasZone = true;
  } else if (strict) {
    return false;
  }
  if (!strict) c.SkipSpaces();
  if (!c.AtEnd()) return false;
  t.isNullDate = t.hasDate && t.year == 0 && t.month == 0 && t.day == 0 && t.hour == 0 && t.minute == 0 &&
                 t.second == 0 && t.ms == 0;
  return true;
}

int FindName(VTimeTextCursor& c, const char* const* longNames, const char* const* shortNames, int count) {
  for (int i = 0; i < count; ++i)
    if (c.TakeWordNoCase(longNames[i])) return i;
  for (int i = 0; i < count; ++i)
    if (c.TakeWordNoCase(shortNames[i])) return i;
  return -1;
}

bool ParseRfc822Zone(VTimeTextCursor& c, sLONG& outSeconds) {
  static constexpr struct { const char* name; sLONG hours; } kZones[] = {
      {"GMT", 0},  {"UTC", 0},  {"UT", 0},   {"EST", -5}, {"EDT", -4}, {"CST", -6},
      {"CDT", -5}, {"MST", -7}, {"MDT", -6}, {"PST", -8}, {"PDT", -7}, {"Z", 0}};
  for (const auto& z : kZones) {
    if (c.TakeWordNoCase(z.name)) {
      outSeconds = z.hours * 3600;
      return true;
    }
  }
  const bool minus = c.Peek() == u'-';
  if (!c.Take(u'+') && !c.Take(u'-')) return false;
  sLONG8 h = 0, m = 0;
  if (!c.Digits(2, h) || !c.Digits(2, m) || h > 23 || m > 59) return false;
  outSeconds = sLONG((h * 60 + m) * 60) * (minus ? -1 : 1);
  return true;
}

bool ParseClock(VTimeTextCursor& c, sLONG8& h, sLONG8& m, sLONG8& s) {
  s = 0;
  if (!c.Digits(2, h) || !c.Take(u':') || !c.Digits(2, m)) return false;
  return !c.Take(u':') || c.Digits(2, s);
}

sLONG8 FullYear(sLONG8 year, int digits) {
  if (digits == 2) return year < 50 ? 2000 + year : 1900 + year;
  if (digits == 3) return 1900 + year;
  return year;
}

}  // namespace

// ---------------------------------------------------------------------------------------------

VTime::VTime(VTimeInit init) {
  if (init == eInitWithCurrentTime) FromSystemTime();
  else fIsNull = true;
}

void VTime::SetNull(bool isNull) {
  fIsNull = isNull;
  fStamp = 0;
}

void VTime::_SetStampOrNull(sLONG8 stamp) {
  if (stamp < 0 || stamp > kMaxStamp) {
    SetNull(true);
  } else {
    fStamp = stamp;
    fIsNull = false;
  }
}

bool VTime::FromStamp(sLONG8 stamp) {
  _SetStampOrNull(stamp);
  return !IsNull();
}

sLONG8 VTime::GetUnixMilliseconds() const { return IsNull() ? 0 : fStamp - kUnixEpochStamp; }

bool VTime::FromUnixMilliseconds(sLONG8 ms) {
  return FromStamp(ms > INT64_MAX - kUnixEpochStamp ? -1 : ms + kUnixEpochStamp);
}

void VTime::FromSystemTime() {
  const auto now = std::chrono::system_clock::now().time_since_epoch();
  FromUnixMilliseconds(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void VTime::FromToday(sLONG8 ms) {
  sWORD y, m, d;
  VTime now(eInitWithCurrentTime);
  now.GetLocalDate(y, m, d);
  if (ms >= 0 && ms < kMsPerDay) {
    // A time of day is a wall-clock time, also on the days of a daylight-saving change.
    FromLocalTime(y, m, d, sLONG(ms / kMsPerHour), sLONG(ms / kMsPerMinute % 60), sLONG(ms / 1000 % 60),
                  sLONG(ms % 1000));
  } else {
    FromLocalTime(y, m, d);
    AddMilliseconds(ms);
  }
}

void VTime::FromReal(Real v) {
  if (std::isnan(v) || v < 0 || v > Real(kMaxStamp)) SetNull(true);
  else FromStamp(sLONG8(v));
}

bool VTime::FromUTCTime(sLONG year, sLONG month, sLONG day, sLONG hour, sLONG minute, sLONG second,
                        sLONG millisecond) {
  if (!FieldsAreValid(year, month, day, hour, minute, second, millisecond)) {
    SetNull(true);
    return false;
  }
  return FromStamp(StampFromFields(year, month, day, hour, minute, second, millisecond));
}

bool VTime::FromLocalTime(sLONG year, sLONG month, sLONG day, sLONG hour, sLONG minute, sLONG second,
                          sLONG millisecond) {
  if (!FieldsAreValid(year, month, day, hour, minute, second, millisecond)) {
    SetNull(true);
    return false;
  }
  return FromStamp(StampFromLocalWall(StampFromFields(year, month, day, hour, minute, second, millisecond)));
}

sLONG VTime::GetLocalOffset() const { return OffsetAtStamp(GetStamp()); }

void VTime::GetUTCTime(sWORD& year, sWORD& month, sWORD& day, sWORD& hour, sWORD& minute, sWORD& second,
                       sWORD& millisecond) const {
  Fields f;
  if (!IsNull()) f = FieldsFromStamp(fStamp);
  year = sWORD(f.year), month = sWORD(f.month), day = sWORD(f.day);
  hour = sWORD(f.hour), minute = sWORD(f.minute), second = sWORD(f.second), millisecond = sWORD(f.ms);
}

void VTime::GetLocalTime(sWORD& year, sWORD& month, sWORD& day, sWORD& hour, sWORD& minute, sWORD& second,
                         sWORD& millisecond) const {
  Fields f;
  if (!IsNull()) f = FieldsFromStamp(fStamp + sLONG8(GetLocalOffset()) * 1000);
  year = sWORD(f.year), month = sWORD(f.month), day = sWORD(f.day);
  hour = sWORD(f.hour), minute = sWORD(f.minute), second = sWORD(f.second), millisecond = sWORD(f.ms);
}

void VTime::GetUTCDate(sWORD& year, sWORD& month, sWORD& day) const {
  sWORD h, m, s, ms;
  GetUTCTime(year, month, day, h, m, s, ms);
}

void VTime::GetLocalDate(sWORD& year, sWORD& month, sWORD& day) const {
  sWORD h, m, s, ms;
  GetLocalTime(year, month, day, h, m, s, ms);
}

sWORD VTime::GetUTCWeekDay() const { return IsNull() ? 0 : sWORD(FieldsFromStamp(fStamp).weekDay); }

sWORD VTime::GetLocalWeekDay() const {
  return IsNull() ? 0 : sWORD(FieldsFromStamp(fStamp + sLONG8(GetLocalOffset()) * 1000).weekDay);
}

sWORD VTime::GetMilliseconds() const { return sWORD(GetStamp() % 1000); }

VTime& VTime::AddMilliseconds(sLONG8 ms) {
  if (!IsNull()) _SetStampOrNull(VDuration::SatAdd(fStamp, ms));
  return *this;
}

VTime& VTime::AddDays(sLONG8 days, bool inLocalTime) {
  if (!inLocalTime) return AddMilliseconds(VDuration::SatMul(days, kMsPerDay));
  return _AddCalendar(0, days, true);
}

VTime& VTime::AddMonths(sLONG8 months, bool inLocalTime) { return _AddCalendar(months, 0, inLocalTime); }

VTime& VTime::_AddCalendar(sLONG8 months, sLONG8 days, bool inLocalTime) {
  if (IsNull()) return *this;
  Fields f = FieldsFromStamp(inLocalTime ? fStamp + sLONG8(GetLocalOffset()) * 1000 : fStamp);
  if (months != 0) {
    const sLONG8 total = VDuration::SatAdd(f.year * 12 + (f.month - 1), months);
    f.year = FloorDiv(total, 12);
    f.month = sLONG(FloorMod(total, 12)) + 1;
    if (f.year < 1 || f.year > 9999) {
      SetNull(true);
      return *this;
    }
    if (f.day > DaysInMonth(f.year, f.month)) f.day = DaysInMonth(f.year, f.month);
  }
  if (days != 0) {
    const sLONG8 dayNumber = VDuration::SatAdd(DaysFromCivil(f.year, f.month, f.day), days);
    if (dayNumber < kEpochDays || dayNumber > DaysFromCivil(9999, 12, 31)) {
      SetNull(true);
      return *this;
    }
    CivilFromDays(dayNumber, f.year, f.month, f.day);
  }
  if (inLocalTime) FromLocalTime(sLONG(f.year), f.month, f.day, f.hour, f.minute, f.second, f.ms);
  else FromUTCTime(sLONG(f.year), f.month, f.day, f.hour, f.minute, f.second, f.ms);
  return *this;
}

void VTime::Substract(const VTime& other, VDuration& out) const {
  if (IsNull() || other.IsNull()) out.SetNull(true);
  else out.FromNbMilliseconds(fStamp - other.fStamp);
}

void VTime::FromValue(const VValueSingle& other) {
  FromValueOfTimeKind(*this, other, VK_TIME, &VValueSingle::GetTime);
}

int VTime::CompareToSameKind(const VValueSingle& other, bool) const {
  const auto& o = static_cast<const VTime&>(other);
  return CompareNullableLong8(IsNull(), fStamp, o.IsNull(), o.fStamp);
}

VError VTime::WriteToStream(VStream* stream, sLONG) const {
  return stream->PutLong8(IsNull() ? kTimeNullStreamValue : fStamp);
}

VError VTime::ReadFromStream(VStream* stream, sLONG) {
  sLONG8 v = 0;
  VError err = stream->GetLong8(v);
  if (err != VE_OK) return err;
  if (v == kTimeNullStreamValue) {
    SetNull(true);
    return VE_OK;
  }
  if (v < 0 || v > kMaxStamp) {
    SetNull(true);
    return stream->SetError(VE_STREAM_BAD_DATA);
  }
  FromStamp(v);
  return VE_OK;
}

// --- texts ------------------------------------------------------------------------------------

void VTime::GetString(VString& out) const { GetJSONString(out); }

void VTime::GetRfc3339String(VString& out, sLONG options) const {
  if (IsNull()) {
    out.Clear();
    return;
  }
  std::string text;
  const int msMode = (options & kRfc3339_Milliseconds) ? 2 : 0;
  if (options & kRfc3339_LocalOffset) {
    // The offset is written in whole minutes; the fields follow the offset written.
    const sLONG offsetMinutes = GetLocalOffset() / 60;
    const Fields f = FieldsFromStamp(fStamp + sLONG8(offsetMinutes) * kMsPerMinute);
    AppendDate(text, f);
    text += 'T';
    AppendTime(text, f, msMode);
    AppendOffset(text, offsetMinutes);
  } else {
    const Fields f = FieldsFromStamp(fStamp);
    AppendDate(text, f);
    text += 'T';
    AppendTime(text, f, msMode);
    text += 'Z';
  }
  out = VString(text);
}

bool VTime::FromRfc3339String(const VString& text) {
  IsoText t;
  if (!ParseIso(text, true, t) || !FieldsAreValid(t.year, sLONG(t.month), sLONG(t.day), sLONG(t.hour),
                                                  sLONG(t.minute), sLONG(t.second), t.ms)) {
    SetNull(true);
    return false;
  }
  return FromStamp(StampFromFields(t.year, sLONG(t.month), sLONG(t.day), sLONG(t.hour), sLONG(t.minute),
                                   sLONG(t.second), t.ms) -
                   sLONG8(t.zoneSeconds) * 1000);
}

void VTime::GetXMLString(VString& out, sLONG options) const {
  if (IsNull()) {
    out.Clear();
    return;
  }
  const bool utc = (options & XSO_Time_UTC) != 0;
  const bool noZone = (options & XSO_Time_NoTimezone) != 0;
  const sLONG offsetMinutes = utc ? 0 : GetLocalOffset() / 60;
  const Fields f = FieldsFromStamp(fStamp + sLONG8(offsetMinutes) * kMsPerMinute);
  const int msMode = (options & XSO_Time_NoMilliseconds) ? 0 : (options & XSO_Time_WithMilliseconds) ? 2 : 1;
  std::string text;
  if (!(options & XSO_Time_Only)) AppendDate(text, f);
  if (!(options & XSO_Date_Only)) {
    if (!text.empty()) text += 'T';
    AppendTime(text, f, msMode);
  }
  if (!noZone) {
    if (utc) text += 'Z';
    else AppendOffset(text, offsetMinutes);
  }
  out = VString(text);
}

bool VTime::FromXMLString(const VString& text) {
  IsoText t;
  if (!ParseIso(text, false, t)) {
    SetNull(true);
    return false;
  }
  if (t.isNullDate) {
    SetNull(true);
    return true;
  }
  if (!t.hasDate) {
    // A time of day alone is taken on today's local date.
    sWORD y, m, d;
    Now().GetLocalDate(y, m, d);
    t.year = y, t.month = m, t.day = d;
  }
  if (!FieldsAreValid(t.year, sLONG(t.month), sLONG(t.day), sLONG(t.hour), sLONG(t.minute), sLONG(t.second),
                      t.ms)) {
    SetNull(true);
    return false;
  }
  const sLONG8 wall = StampFromFields(t.year, sLONG(t.month), sLONG(t.day), sLONG(t.hour), sLONG(t.minute),
                                     sLONG(t.second), t.ms);
  return FromStamp(t.hasZone ? wall - sLONG8(t.zoneSeconds) * 1000 : StampFromLocalWall(wall));
}

void VTime::GetJSONString(VString& out, sLONG options) const {
  GetXMLString(out, options == 0 ? (XSO_Time_UTC | XSO_Time_WithMilliseconds) : options);
}

void VTime::GetRfc822String(VString& out) const {
  if (IsNull()) {
    out.Clear();
    return;
  }
  const Fields f = FieldsFromStamp(fStamp);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s, %02d %s %04d %02d:%02d:%02d GMT", kDayNames[f.weekDay], int(f.day),
                kMonthNames[f.month - 1], int(f.year), int(f.hour), int(f.minute), int(f.second));
  out = VString(buf);
}

bool VTime::FromRfc822String(const VString& text) {
  VTimeTextCursor c(text.View());
  sLONG8 day = 0, year = 0, h = 0, m = 0, s = 0;
  int month = -1, yearDigits = 0;
  sLONG zone = 0;
  bool ok = true;
  c.SkipSpaces();
  const bool hasWeekDay = FindName(c, kLongDayNames, kDayNames, 7) >= 0;
  if (hasWeekDay && !c.Take(u',')) {
    // asctime form: "Sun Nov  6 08:49:37 1994", always GMT.
    c.SkipSpaces();
    month = FindName(c, kLongMonthNames, kMonthNames, 12);
    c.SkipSpaces();
    ok = month >= 0 && c.DigitRun(2, day) > 0 && c.Take(u' ') && ParseClock(c, h, m, s) && c.Take(u' ') &&
         (yearDigits = c.DigitRun(4, year)) == 4;
  } else {
    // "[Sun,] 06 Nov 1994 08:49:37 GMT" or "Sunday, 06-Nov-94 08:49:37 GMT".
    c.SkipSpaces();
    ok = c.DigitRun(2, day) > 0;
    const bool dashes = ok && c.Peek() == u'-';
    ok = ok && c.Take(dashes ? u'-' : u' ');
    if (ok && !dashes) c.SkipSpaces();
    month = ok ? FindName(c, kLongMonthNames, kMonthNames, 12) : -1;
    ok = ok && month >= 0 && c.Take(dashes ? u'-' : u' ');
    if (ok && !dashes) c.SkipSpaces();
    ok = ok && (yearDigits = c.DigitRun(4, year)) >= 2 && c.Take(u' ');
    c.SkipSpaces();
    ok = ok && ParseClock(c, h, m, s);
    c.SkipSpaces();
    if (ok && !c.AtEnd()) ok = ParseRfc822Zone(c, zone);
  }
  c.SkipSpaces();
  year = FullYear(year, yearDigits);
  if (!ok || !c.AtEnd() || !FieldsAreValid(year, month + 1, sLONG(day), sLONG(h), sLONG(m), sLONG(s), 0)) {
    SetNull(true);
    return false;
  }
  return FromStamp(StampFromFields(year, month + 1, sLONG(day), sLONG(h), sLONG(m), sLONG(s), 0) -
                   sLONG8(zone) * 1000);
}

void VTime::GetStringLocalTime(VString& out) const {
  if (IsNull()) {
    out.Clear();
    return;
  }
  const Fields f = FieldsFromStamp(fStamp + sLONG8(GetLocalOffset()) * 1000);
  std::string text;
  AppendDate(text, f);
  text += ' ';
  AppendTime(text, f, 0);
  out = VString(text);
}

}  // namespace vkit
