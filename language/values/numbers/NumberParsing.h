// Text to numbers, tolerant of what people type around a number: currency signs,
// thousands separators, spaces and letters are skipped.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// The real a text holds. separator: the decimal separator (0: the first character of the
// system one). Numbers of up to 15 significant digits without a real fraction are
// computed exactly; others go through the C library's correctly rounded conversion.
double EvalReal(const vkit::VString& text, vkit::UniChar separator = 0);
// Pascal-string forms (legacy code page): "." as separator when flag is non-zero.
void evalreel(const unsigned char* pascalText, double* result, short flag);
// Every digit accumulates (32-bit wrap-around), each "-" anywhere toggles the sign, any
// other character is ignored.
vkit::sLONG evalint(const unsigned char* pascalText);
void evalllong(const unsigned char* pascalText, long long* result);

}  // namespace q7
