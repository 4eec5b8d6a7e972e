// Dates and date-times as text, by the language's date format numbers.
#pragma once

#include "language/values/dates/Datum.h"
#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/time/VTime.h"

namespace q7 {

// Formats: 0 and 4 numeric in the system order (two-digit year inside the century
// window); 1, 2, 3 the system short, medium and long dates; 5 and 6 the long and
// abbreviated patterns with localized month names; 7 and 15 numeric with the full year;
// 8 ISO local date-time; 9 ISO UTC; 10 RFC 1123. 100 more: the same, but empty for the
// null date. A null time is the null date. local: show the local fields (else UTC).
void FormatVTime(const vkit::VTime& time, vkit::sLONG format, vkit::VString& outText, bool local);
// A date with an optional time of day (seconds) by date format number.
void FormatQ7Date(const datum& date, int seconds, int format, vkit::VString& outText);
// FormatQ7Date with no time, as a Pascal string of at most 80 characters.
void mystrdate(const datum* date, unsigned char* pascalText, short format);

}  // namespace q7
