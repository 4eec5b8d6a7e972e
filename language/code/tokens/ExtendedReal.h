// The 80-bit extended real of real constants is the one of the value forms
// (language/values/forms/Extended80); this adds the out-parameter form the token code uses.
#pragma once

#include "language/values/forms/Extended80.h"

namespace q7 {

// The 10 bytes as a 64-bit real (rounded to nearest; overflow gives an infinity).
inline void Convert10To8(const uint8_t* extended, double* out) { *out = Convert10To8(extended); }

}  // namespace q7
