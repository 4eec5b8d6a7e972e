// The 80-bit extended real of real constants: a word holding the sign (top bit) and the
// 15-bit exponent (bias 16383), then the 64-bit mantissa with its explicit integer bit as
// four words, most significant first; each word in machine byte order.
#pragma once

#include <cstdint>

namespace q7 {

// The 10 bytes as a 64-bit real (rounded to nearest; overflow gives an infinity).
void Convert10To8(const uint8_t* extended, double* out);
// The real as 10 bytes; exact for every 64-bit real.
void Convert8To10(double value, uint8_t* extended);

}  // namespace q7
