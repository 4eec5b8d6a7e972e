#include "language/code/tokens/ExtendedReal.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace q7 {

namespace {

uint16_t _Word(const uint8_t* p) {
  uint16_t w;
  std::memcpy(&w, p, 2);
  return w;
}

}  // namespace

void Convert10To8(const uint8_t* extended, double* out) {
  const uint16_t signExp = _Word(extended);
  uint64_t mantissa = 0;
  for (int i = 0; i < 4; ++i) mantissa = (mantissa << 16) | _Word(extended + 2 + 2 * i);
  const bool negative = (signExp & 0x8000) != 0;
  const int exponent = signExp & 0x7FFF;
  double value;
  if (exponent == 0x7FFF) {
    value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                 : std::numeric_limits<double>::quiet_NaN();
  } else if (mantissa == 0) {
    value = 0.0;
  } else {
    // An exponent field of 0 (a denormal) scales like 1.
    const int scale = (exponent == 0 ? 1 : exponent) - 16383 - 63;
    // Take the top 53 significant bits with round-to-nearest-even before scaling, so
    // that values exactly representable in 64 bits come back unchanged.
    const int lead = std::countl_zero(mantissa);
    uint64_t m = mantissa << lead;
    int e = scale - lead;
    uint64_t top = m >> 11;
    const uint64_t rest = m & 0x7FF;
    if (rest > 0x400 || (rest == 0x400 && (top & 1))) {
      ++top;
      if (top >> 53) {
        top >>= 1;
        ++e;
      }
    }
    value = std::ldexp(double(top), e + 11);
  }
  *out = negative ? -value : value;
}

// Convert8To10 is the value layer's (forms/Extended80): the same layout, and one
// definition per program.

}  // namespace q7
