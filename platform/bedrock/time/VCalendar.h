// Proleptic Gregorian calendar arithmetic on day numbers, and the host's local-time
// offsets. Shared by the time classes; not part of their interface.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {
namespace calendar {

constexpr sLONG8 kMsPerSecond = 1000;
constexpr sLONG8 kMsPerMinute = 60 * kMsPerSecond;
constexpr sLONG8 kMsPerHour = 60 * kMsPerMinute;
constexpr sLONG8 kMsPerDay = 24 * kMsPerHour;

// Days from 1970-01-01 to the given date (any year; month 1-12, day 1-31).
constexpr sLONG8 DaysFromCivil(sLONG8 y, sLONG m, sLONG d) {
  y -= m <= 2;
  const sLONG8 era = (y >= 0 ? y : y - 399) / 400;
  const sLONG8 yoe = y - era * 400;
  const sLONG8 doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const sLONG8 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// The date of a day number counted from 1970-01-01.
constexpr void CivilFromDays(sLONG8 z, sLONG8& y, sLONG& m, sLONG& d) {
  z += 719468;
  const sLONG8 era = (z >= 0 ? z : z - 146096) / 146097;
  const sLONG8 doe = z - era * 146097;
  const sLONG8 yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const sLONG8 doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const sLONG8 mp = (5 * doy + 2) / 153;
  d = sLONG(doy - (153 * mp + 2) / 5 + 1);
  m = sLONG(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

constexpr bool IsLeapYear(sLONG8 y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

constexpr sLONG DaysInMonth(sLONG8 y, sLONG m) {
  constexpr sLONG kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return (m == 2 && IsLeapYear(y)) ? 29 : kDays[m - 1];
}

// Day of week of a day number from 1970-01-01 (a Thursday): 0 = Sunday ... 6 = Saturday.
constexpr sLONG WeekDayFromDays(sLONG8 z) { return sLONG(z >= -4 ? (z + 4) % 7 : (z + 5) % 7 + 6); }

// Floor division and modulo for negative millisecond counts.
constexpr sLONG8 FloorDiv(sLONG8 a, sLONG8 b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }
constexpr sLONG8 FloorMod(sLONG8 a, sLONG8 b) { return a - FloorDiv(a, b) * b; }

// Offset of local time from UTC, in seconds east, at an instant given in seconds since
// 1970-01-01 UTC (the C library's zone rules, as set by TZ and tzset).
sLONG LocalOffsetAt(sLONG8 unixSeconds);

// The instant (seconds since 1970-01-01 UTC) of a local wall-clock time given as seconds
// since 1970-01-01 as if it were UTC. A time skipped by a forward change (spring) is read
// with the offset in force before the change, so it lands as far after the change as it
// was written after its start; a time repeated by a backward change (autumn) gives the
// earlier of its two instants.
sLONG8 UnixSecondsFromLocal(sLONG8 localSeconds);

}  // namespace calendar
}  // namespace vkit
