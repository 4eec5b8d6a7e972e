#include "language/values/dates/DateParsing.h"

#include "language/values/legacy/LocalizedTexts.h"
#include "language/values/text/LegacyIntlSettings.h"
#include "language/values/text/LegacyText.h"
#include "platform/bedrock/time/VTime.h"

namespace q7 {

using namespace vkit;

namespace {

// Run values above this cannot be any field; they are kept from overflowing.
constexpr sLONG8 kRunCap = sLONG8(1) << 40;

// Reads up to three runs of digits separated by runs of non-digits. Digits of every script
// count, valued by the international settings.
int ReadRuns(const VString& text, sLONG8 (&runs)[3]) {
  const UniChar* p = text.GetCPointer();
  VIndex n = text.GetLength(), i = 0;
  int count = 0;
  while (count < 3) {
    while (i < n && VIntlMgr::CharDigitValue(p[i]) < 0) ++i;
    if (i >= n) break;
    sLONG8 v = 0;
    for (sLONG d; i < n && (d = VIntlMgr::CharDigitValue(p[i])) >= 0; ++i)
      if (v < kRunCap) v = v * 10 + d;
    runs[count++] = v;
  }
  return count;
}

bool AsciiDigits(const UniChar* p, int n, int& out) {
  out = 0;
  for (int i = 0; i < n; ++i) {
    if (p[i] < '0' || p[i] > '9') return false;
    out = out * 10 + (p[i] - '0');
  }
  return true;
}

}  // namespace

bool EvalTimeDateT(const VString& text, datum* outDate, int* outSeconds) {
  *outDate = datum();
  *outSeconds = 0;
  const UniChar* p = text.GetCPointer();
  VIndex n = text.GetLength();
  if (n < 19 || p[4] != '-' || p[7] != '-' || p[10] != 'T' || p[13] != ':' || p[16] != ':') return false;
  if (n == 19) {
    int y, mo, d, h, mi, s;
    if (!AsciiDigits(p, 4, y) || !AsciiDigits(p + 5, 2, mo) || !AsciiDigits(p + 8, 2, d) ||
        !AsciiDigits(p + 11, 2, h) || !AsciiDigits(p + 14, 2, mi) || !AsciiDigits(p + 17, 2, s))
      return false;
    outDate->year = short(y);
    outDate->month = short(mo);
    outDate->day = short(d);
    *outSeconds = h * 3600 + mi * 60 + s;
    return true;
  }
  VTime time;
  if (!time.FromRfc3339String(text)) return false;
  sWORD y, mo, d, h, mi, s, ms;
  time.GetLocalTime(y, mo, d, h, mi, s, ms);
  outDate->year = y;
  outDate->month = mo;
  outDate->day = d;
  *outSeconds = h * 3600 + mi * 60 + s;
  return true;
}

void EvalDate(const VString& text, datum* outDate) {
  int seconds;
  if (EvalTimeDateT(text, outDate, &seconds)) return;
  *outDate = datum();
  sLONG base, pivot;
  GetCenturyBaseAndPivot(base, pivot);
  sLONG8 runs[3];
  if (ReadRuns(text, runs) < 3) return;
  sLONG8 day, month, year;
  switch (LegacyIntlSettings::Current().fDateOrder) {
    case DO_DAY_MONTH_YEAR: day = runs[0], month = runs[1], year = runs[2]; break;
    case DO_YEAR_MONTH_DAY: year = runs[0], month = runs[1], day = runs[2]; break;
    case DO_MONTH_YEAR_DAY: month = runs[0], year = runs[1], day = runs[2]; break;
    case DO_DAY_YEAR_MONTH: day = runs[0], year = runs[1], month = runs[2]; break;
    case DO_YEAR_DAY_MONTH: year = runs[0], day = runs[1], month = runs[2]; break;
    default: month = runs[0], day = runs[1], year = runs[2]; break;
  }
  if (year < 100) {
    if (day == 0 && month == 0 && year == 0) return;
    year += year < pivot ? base + 100 : base;
  }
  // Fields that a 16-bit record cannot hold make no date.
  if (day <= 0 || month <= 0 || day > 32767 || month > 32767 || year > 32767) return;
  outDate->day = short(day);
  outDate->month = short(month);
  outDate->year = short(year);
}

bool EvalTime(const VString& text, int* outSeconds) {
  datum date;
  if (EvalTimeDateT(text, &date, outSeconds)) return true;
  VString afternoon;
  gs(afternoon, 149, 10);
  bool pm = (!afternoon.IsEmpty() && text.FindRaw(afternoon) > 0) || text.FindUniChar('p') > 0;
  bool am = text.FindUniChar('a') > 0 || text.FindUniChar('A') > 0;
  sLONG8 runs[3] = {0, 0, 0};
  ReadRuns(text, runs);
  sLONG8 hours = runs[0], minutes = runs[1], seconds = runs[2];
  if (hours == 12)
    hours = am ? 0 : 12;
  else if (hours < 12 && pm)
    hours += 12;
  sLONG8 total = hours * 3600 + minutes * 60 + seconds;
  bool fits = total >= INT32_MIN && total <= INT32_MAX;
  *outSeconds = fits ? int(total) : 0;
  return fits && minutes < 60 && seconds < 60;
}

void evaldate(const unsigned char* pascalText, datum* outDate) { EvalDate(MacPStringToVString(pascalText), outDate); }

bool evaltime(const unsigned char* pascalText, int* outSeconds) {
  return EvalTime(MacPStringToVString(pascalText), outSeconds);
}

}  // namespace q7
