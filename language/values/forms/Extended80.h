// The 80-bit extended real of the plug-in interface and of the binary value forms: a
// sign and 15-bit exponent word (bias 16383), then four 16-bit significand words with
// an explicit integer bit, most significant first, each word in the machine's byte order.
#pragma once

#include "language/values/cell/ChampVar.h"

namespace q7 {

constexpr int kExtended80Size = 10;

// Exact (every double has an extended form).
void Convert8To10(Real value, uint8_t* out10);
// Rounded to nearest, ties to even; too large gives an infinity, too small zero or a
// subnormal; NaNs stay NaNs.
Real Convert10To8(const uint8_t* in10);

}  // namespace q7
