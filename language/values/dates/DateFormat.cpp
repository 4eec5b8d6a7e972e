#include "language/values/dates/DateFormat.h"

#include <cstdio>

#include "language/values/legacy/LocalizedTexts.h"
#include "language/values/text/LegacyIntlSettings.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

using namespace vkit;

namespace {

void AppendNumber(VString& out, sLONG v, int width) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%0*d", width, int(v));
  out.AppendCString(buf);
}

// Day, month and year in the system order with the system separator; the year as given.
void Numeric(const LegacyIntlSettings& intl, const VString& day, const VString& month, const VString& year,
             VString& out) {
  const VString* parts[3];
  switch (intl.fDateOrder) {
    case DO_DAY_MONTH_YEAR: parts[0] = &day, parts[1] = &month, parts[2] = &year; break;
    case DO_YEAR_MONTH_DAY: parts[0] = &year, parts[1] = &month, parts[2] = &day; break;
    case DO_MONTH_YEAR_DAY: parts[0] = &month, parts[1] = &year, parts[2] = &day; break;
    case DO_DAY_YEAR_MONTH: parts[0] = &day, parts[1] = &year, parts[2] = &month; break;
    case DO_YEAR_DAY_MONTH: parts[0] = &year, parts[1] = &day, parts[2] = &month; break;
    default: parts[0] = &month, parts[1] = &day, parts[2] = &year; break;
  }
  out = *parts[0];
  out += intl.fDateSeparator;
  out += *parts[1];
  out += intl.fDateSeparator;
  out += *parts[2];
}

VString Padded(sLONG v, int width) {
  VString s;
  AppendNumber(s, v, width);
  return s;
}

// A pattern with its month field (a run of "M" or "L") replaced by a localized month name
// quoted as literal text; the pattern unchanged when there is no such name.
VString WithMonthName(const VString& pattern, const VString& monthName) {
  if (monthName.IsEmpty()) return pattern;
  const std::u16string& p = pattern.Std();
  size_t at = p.find_first_of(u"ML");
  if (at == std::u16string::npos) return pattern;
  size_t end = at;
  while (end < p.size() && p[end] == p[at]) ++end;
  std::u16string quoted = u"'";
  for (UniChar c : monthName.Std()) {
    if (c == '\'') quoted += u'\'';  // a quote inside a literal is doubled
    quoted += c;
  }
  quoted += u'\'';
  return VString(p.substr(0, at) + quoted + p.substr(end));
}

void Pattern(const VTime& time, bool local, const char* patternKey, const char* defaultPattern,
             const char* monthKey, VString& out) {
  sWORD y, mo, d;
  if (local)
    time.GetLocalDate(y, mo, d);
  else
    time.GetUTCDate(y, mo, d);
  VString pattern = gs(patternKey, defaultPattern);
  char key[32];
  std::snprintf(key, sizeof key, "%s%d", monthKey, int(mo));
  VString month = gs(key, nullptr);
  LegacyIntlSettings::Current().GetMgr()->FormatDateTimeWithPattern(time, WithMonthName(pattern, month), out,
                                                                    !local);
}

void Iso(const VTime& time, bool utcFields, bool withZ, VString& out) {
  sWORD y, mo, d, h, mi, s, ms;
  if (utcFields)
    time.GetUTCTime(y, mo, d, h, mi, s, ms);
  else
    time.GetLocalTime(y, mo, d, h, mi, s, ms);
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02dT%02d:%02d:%02d%s", y, mo, d, h, mi, s, withZ ? "Z" : "");
  out = VString(buf);
}

void NullForm(sLONG format, const LegacyIntlSettings& intl, VString& out) {
  switch (format) {
    case 0: case 1: case 2: case 3: case 4: case 5: case 6:
      Numeric(intl, VString("00"), VString("00"), VString("00"), out);
      break;
    case 7: case 15: Numeric(intl, VString("00"), VString("00"), VString("0000"), out); break;
    case 8: out = "0000-00-00T00:00:00"; break;
    case 9: out = "0000-00-00T00:00:00Z"; break;
    case 10: out = "Sun, 00 0000 00:00:00 GMT"; break;
    default: break;
  }
}

}  // namespace

void FormatVTime(const VTime& time, sLONG format, VString& outText, bool local) {
  outText.Clear();
  bool emptyWhenNull = false;
  if (format >= 100) {
    format -= 100;
    emptyWhenNull = true;
  }
  const LegacyIntlSettings& intl = LegacyIntlSettings::Current();
  if (time.IsNull()) {
    if (!emptyWhenNull) NullForm(format, intl, outText);
    return;
  }
  sWORD y, mo, d;
  if (local)
    time.GetLocalDate(y, mo, d);
  else
    time.GetUTCDate(y, mo, d);
  switch (format) {
    case 0:
    case 4: {
      sLONG base, pivot;
      GetCenturyBaseAndPivot(base, pivot);
      bool shortYear = y >= base + pivot && y < base + 100 + pivot;
      Numeric(intl, Padded(d, 2), Padded(mo, 2), shortYear ? Padded(y % 100, 2) : Padded(y, 1), outText);
      break;
    }
    case 1: intl.GetMgr()->FormatDate(time, outText, DTF_SHORT, !local); break;
    case 2: intl.GetMgr()->FormatDate(time, outText, DTF_MEDIUM, !local); break;
    case 3: intl.GetMgr()->FormatDate(time, outText, DTF_LONG, !local); break;
    case 5: Pattern(time, local, "DateFormatLong", "MMMM d,y", "Month", outText); break;
    case 6: Pattern(time, local, "DateFormatAbbreviated", "MMM d,y", "MonthAbbreviated", outText); break;
    case 7:
    case 15: Numeric(intl, Padded(d, 2), Padded(mo, 2), Padded(y, 1), outText); break;
    case 8: Iso(time, !local, false, outText); break;
    case 9: Iso(time, true, true, outText); break;
    case 10: time.GetRfc822String(outText); break;
    default: break;
  }
}

void FormatQ7Date(const datum& date, int seconds, int format, VString& outText) {
  VTime time;
  bool local = true;
  if (date.day != 0 && date.month != 0) {
    if (seconds == 0) {
      if (format == 8 || format == 9 || format == 10) {
        time.FromLocalTime(date.year, date.month, date.day);
      } else {
        // A date alone is shown as it stands, without any zone shift.
        time.FromUTCTime(date.year, date.month, date.day);
        local = false;
      }
    } else if (seconds >= 1 && seconds < 86400) {
      time.FromLocalTime(date.year, date.month, date.day, seconds / 3600, (seconds / 60) % 60, seconds % 60);
    } else if (time.FromLocalTime(date.year, date.month, date.day)) {
      time.AddSeconds(seconds);
    }
  }
  FormatVTime(time, format, outText, local);
}

void mystrdate(const datum* date, unsigned char* pascalText, short format) {
  VString text;
  FormatQ7Date(*date, 0, format, text);
  VStringToMacPString(text, pascalText, 81);
}

}  // namespace q7
