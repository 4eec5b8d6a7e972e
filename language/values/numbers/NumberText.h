// Numbers to their canonical texts: reals with 13 significant digits, integers, and fixed
// width hexadecimal.
#pragma once

#include "platform/bedrock/text/VString.h"

namespace q7 {

// The canonical text of a real: an integral value within 32 bits as an integer ("12"),
// NaN as the empty text, infinities as "INF" and "-INF", others with 13 significant
// digits (exponent form for large or tiny magnitudes). The decimal separator is the
// system one, or "." when dot is true. (The database argument of the legacy signature
// was never used and is left out.)
void strreel(double value, vkit::VString& outText, bool dot = false);
// strreel into a Pascal string (legacy code page) of at most 80 characters; flag: dot.
void strreel2(const double* value, unsigned char* pascalText, short flag);
// A 32-bit integer in decimal, as a Pascal string.
void strint(vkit::sLONG value, unsigned char* pascalText);
// The low 32 bits of the value through strint.
void strlong8(const long long* value, unsigned char* pascalText);
// Exactly 2, 4 or 8 upper-case hexadecimal digits and a terminating zero byte.
void CharToHex(unsigned char value, char* out);
void ShortToHex(uint16_t value, char* out);
void LongToHex(uint32_t value, char* out);

}  // namespace q7
