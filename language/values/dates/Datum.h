// Legacy dates: the date record (day, month, year without time zone), day serials counted
// from 1 January 1904 (day 0), comparisons and validation, and the process-wide default
// century and pivot year that complete two-digit years.
#pragma once

#include <type_traits>

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

struct datum {
  short day = 0;
  short month = 0;
  short year = 0;

  bool IsNull() const { return day == 0 && month == 0 && year == 0; }
  bool operator==(const datum&) const = default;
};
// Value cells and date arrays store the record as its three packed 16-bit fields.
static_assert(sizeof(datum) == 6 && std::is_trivially_copyable_v<datum>);

// The day serial of a date (days from 1904-01-01; earlier dates are negative). Days and
// months beyond their range carry into the next month or year.
double ConvertDateToDays(const datum& date);
// The date of a day serial (truncated to a 32-bit integer); returns the year. A date
// before the year 1 gives day 0 and month 0, with a negative year stored as 0.
short ConvertDaysToDate(double days, datum* outDate);
// The null date stays null; otherwise the date days later.
void AddDaysToDate(const datum& date, double days, datum* outDate);

bool egald(const datum* a, const datum* b);
bool infd(const datum* a, const datum* b);
bool supd(const datum* a, const datum* b);
bool infstrictd(const datum* a, const datum* b);
bool supstrictd(const datum* a, const datum* b);
// Day, month and year all non-zero.
bool bonnedate(const datum* date);
// The null date, or a real calendar date with a year below 22001.
bool datevalide(const datum* date);

// The century settings: 0 is "not set" (base 1900, pivot 30).
extern short DefaultCentury;
extern short PivotYear;
// The language's century command: the century (negative values become 0) and, when a
// pivot is given, the pivot modulo 100 (results not above 0 become 0).
void SetDefaultCentury(vkit::sLONG century, const vkit::sLONG* pivot);
// Closing the database forgets both.
void ResetDefaultCentury();
// The base (1900, or DefaultCentury * 100) and pivot (30, or PivotYear) in force.
void GetCenturyBaseAndPivot(vkit::sLONG& outBase, vkit::sLONG& outPivot);

}  // namespace q7
