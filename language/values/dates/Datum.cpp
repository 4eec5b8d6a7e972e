#include "language/values/dates/Datum.h"

#include "language/values/numbers/NumericUtils.h"

namespace q7 {

using namespace vkit;

short DefaultCentury = 0;
short PivotYear = 0;

namespace {

// Days from 1970-01-01 of a proleptic Gregorian date (month 1-12).
sLONG8 DaysFromCivil(sLONG8 y, sLONG8 m, sLONG8 d) {
  y -= m <= 2;
  const sLONG8 era = (y >= 0 ? y : y - 399) / 400;
  const sLONG8 yoe = y - era * 400;
  const sLONG8 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const sLONG8 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(sLONG8 z, sLONG8& y, sLONG8& m, sLONG8& d) {
  z += 719468;
  const sLONG8 era = (z >= 0 ? z : z - 146096) / 146097;
  const sLONG8 doe = z - era * 146097;
  const sLONG8 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const sLONG8 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const sLONG8 mp = (5 * doy + 2) / 153;
  d = doy - (153 * mp + 2) / 5 + 1;
  m = mp < 10 ? mp + 3 : mp - 9;
  y = yoe + era * 400 + (m <= 2);
}

const sLONG8 kEpoch = DaysFromCivil(1904, 1, 1);

sLONG Key(const datum* d) { return sLONG(d->day) + 100 * sLONG(d->month) + 10000 * sLONG(d->year); }

bool IsLeap(sLONG y) { return y % 4 == 0 && (y % 100 != 0 || y % 400 == 0); }

}  // namespace

double ConvertDateToDays(const datum& date) {
  // Months beyond 1-12 carry into the year, days beyond the month into the next months.
  sLONG8 months = sLONG8(date.year) * 12 + (date.month - 1);
  sLONG8 y = months >= 0 ? months / 12 : (months - 11) / 12;
  sLONG8 m = months - y * 12 + 1;
  return double(DaysFromCivil(y, m, 1) + (date.day - 1) - kEpoch);
}

short ConvertDaysToDate(double days, datum* outDate) {
  sLONG8 y, m, d;
  CivilFromDays(kEpoch + RealToLong(days), y, m, d);
  if (y < 1) {
    outDate->day = 0;
    outDate->month = 0;
    outDate->year = short(y < 0 ? 0 : y);
  } else {
    outDate->day = short(d);
    outDate->month = short(m);
    outDate->year = short(y);
  }
  return outDate->year;
}

void AddDaysToDate(const datum& date, double days, datum* outDate) {
  if (date.IsNull()) {
    *outDate = date;
    return;
  }
  ConvertDaysToDate(ConvertDateToDays(date) + days, outDate);
}

bool egald(const datum* a, const datum* b) { return a->day == b->day && a->month == b->month && a->year == b->year; }
bool infd(const datum* a, const datum* b) { return Key(a) <= Key(b); }
bool supd(const datum* a, const datum* b) { return Key(a) >= Key(b); }
bool infstrictd(const datum* a, const datum* b) { return Key(a) < Key(b); }
bool supstrictd(const datum* a, const datum* b) { return Key(a) > Key(b); }

bool bonnedate(const datum* date) { return date->day != 0 && date->month != 0 && date->year != 0; }

bool datevalide(const datum* date) {
  if (date->IsNull()) return true;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  sLONG year = uint16_t(date->year);
  if (date->month < 1 || date->month > 12 || year >= 22001) return false;
  int length = (date->month == 2 && IsLeap(year)) ? 29 : kDays[date->month - 1];
  return date->day >= 1 && date->day <= length;
}

void SetDefaultCentury(sLONG century, const sLONG* pivot) {
  DefaultCentury = short(century < 0 ? 0 : century);
  if (pivot) {
    sLONG p = *pivot % 100;
    PivotYear = short(p <= 0 ? 0 : p);
  }
}

void ResetDefaultCentury() {
  DefaultCentury = 0;
  PivotYear = 0;
}

void GetCenturyBaseAndPivot(sLONG& outBase, sLONG& outPivot) {
  if (DefaultCentury != 0) {
    outBase = sLONG(DefaultCentury) * 100;
    outPivot = PivotYear;
  } else {
    outBase = 1900;
    outPivot = 30;
  }
}

}  // namespace q7
