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
void _PutWord(uint8_t* p, uint16_t w) { std::memcpy(p, &w, 2); }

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

void Convert8To10(double value, uint8_t* extended) {
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const uint16_t sign = uint16_t((bits >> 63) << 15);
  const int exponent = int((bits >> 52) & 0x7FF);
  const uint64_t fraction = bits & ((uint64_t(1) << 52) - 1);
  uint16_t exp80 = 0;
  uint64_t mantissa = 0;
  if (exponent == 0x7FF) {
    exp80 = 0x7FFF;
    mantissa = (uint64_t(1) << 63) | (fraction << 11);
  } else if (exponent == 0) {
    if (fraction != 0) {  // a denormal becomes a normal extended value
      const int top = 63 - std::countl_zero(fraction);
      exp80 = uint16_t(top - 1074 + 16383);
      mantissa = fraction << (63 - top);
    }
  } else {
    exp80 = uint16_t(exponent - 1023 + 16383);
    mantissa = (uint64_t(1) << 63) | (fraction << 11);
  }
  _PutWord(extended, uint16_t(sign | exp80));
  for (int i = 0; i < 4; ++i) _PutWord(extended + 2 + 2 * i, uint16_t(mantissa >> (48 - 16 * i)));
}

}  // namespace q7
