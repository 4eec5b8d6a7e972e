// Durations and times of day as text, by the language's time format numbers.
#pragma once

#include "platform/bedrock/text/VString.h"
#include "platform/bedrock/time/VDuration.h"

namespace q7 {

// Formats: 0, 1, 13 and above hh:mm:ss with the total hours; 2 hh:mm; 3 and 4 with unit
// words; 5 a 12-hour clock; 6 mm:ss with the total minutes; 7 minutes and seconds in
// words; 8 an ISO time of day; 9 to 11 the system's short, medium and long time; 12 the
// shortest of s, m:ss and h:mm:ss. 100 more: the same, but empty for a zero duration.
void FormatVDuration(const vkit::VDuration& duration, vkit::sLONG format, vkit::VString& outText);
// FormatVDuration of a count of seconds, as a Pascal string of at most 80 characters.
void strtime(int seconds, unsigned char* pascalText, short format);

}  // namespace q7
