// Texts to dates and times: ISO date-times, dates in the system date order with two-digit
// years completed by the century settings, and times with morning and afternoon markers.
#pragma once

#include "language/values/dates/Datum.h"
#include "platform/bedrock/text/VString.h"

namespace q7 {

// "YYYY-MM-DDThh:mm:ss" read field by field (no range checks), or a longer RFC 3339
// date-time read back in local time. Outputs are cleared first; false when the text is
// neither.
bool EvalTimeDateT(const vkit::VString& text, datum* outDate, int* outSeconds);
// Always fills the record: the null date when the text is not a date.
void EvalDate(const vkit::VString& text, datum* outDate);
// Whether the text is a valid time; the seconds are always written (0 when they would not
// fit a 32-bit integer).
bool EvalTime(const vkit::VString& text, int* outSeconds);
// Pascal-string forms (legacy code page).
void evaldate(const unsigned char* pascalText, datum* outDate);
bool evaltime(const unsigned char* pascalText, int* outSeconds);

}  // namespace q7
