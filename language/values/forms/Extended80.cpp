#include "language/values/forms/Extended80.h"

#include <bit>

namespace q7 {

namespace {

void StoreWords(uint8_t* out, uint16_t exponentWord, uint64_t significand) {
  StorePacked(out, exponentWord);
  for (int i = 0; i < 4; ++i) StorePacked(out + 2 + 2 * i, uint16_t(significand >> (48 - 16 * i)));
}

}  // namespace

void Convert8To10(Real value, uint8_t* out10) {
  uint64_t bits = std::bit_cast<uint64_t>(value);
  uint16_t sign = uint16_t((bits >> 63) << 15);
  int exponent = int((bits >> 52) & 0x7FF);
  uint64_t mantissa = bits & ((uint64_t(1) << 52) - 1);
  uint16_t e80;
  uint64_t sig;
  if (exponent == 0x7FF) {
    e80 = 0x7FFF;
    sig = mantissa == 0 ? uint64_t(1) << 63 : (uint64_t(3) << 62) | (mantissa << 11);
  } else if (exponent == 0) {
    if (mantissa == 0) {
      e80 = 0;
      sig = 0;
    } else {  // subnormal: normalise
      int shift = std::countl_zero(mantissa);
      sig = mantissa << shift;
      e80 = uint16_t(16383 - 1074 + 63 - shift);
    }
  } else {
    e80 = uint16_t(exponent - 1023 + 16383);
    sig = (uint64_t(1) << 63) | (mantissa << 11);
  }
  StoreWords(out10, uint16_t(sign | e80), sig);
}

Real Convert10To8(const uint8_t* in10) {
  uint16_t head = LoadPacked<uint16_t>(in10);
  uint64_t sig = 0;
  for (int i = 0; i < 4; ++i) sig = (sig << 16) | LoadPacked<uint16_t>(in10 + 2 + 2 * i);
  uint64_t sign = uint64_t(head >> 15) << 63;
  int e80 = head & 0x7FFF;
  if (e80 == 0x7FFF) {
    if ((sig << 1) == 0) return std::bit_cast<Real>(sign | (uint64_t(0x7FF) << 52));
    return std::bit_cast<Real>(sign | (uint64_t(0x7FF) << 52) | (uint64_t(1) << 51) | ((sig << 1) >> 12));
  }
  if (sig == 0) return std::bit_cast<Real>(sign);
  int shift = std::countl_zero(sig);  // unnormal or pseudo-denormal forms
  sig <<= shift;
  int e = e80 - 16383 - shift;
  if (e > 1023) return std::bit_cast<Real>(sign | (uint64_t(0x7FF) << 52));
  int drop = 11;                      // bits of the 64-bit significand that a double has no room for
  if (e < -1022) drop += -1022 - e;   // subnormal: fewer bits still
  if (drop > 64) return std::bit_cast<Real>(sign);
  unsigned __int128 wide = sig;
  uint64_t m = uint64_t(wide >> drop);
  unsigned __int128 rest = wide & ((static_cast<unsigned __int128>(1) << drop) - 1);
  unsigned __int128 half = static_cast<unsigned __int128>(1) << (drop - 1);
  if (rest > half || (rest == half && (m & 1))) ++m;
  if (e >= -1022) {
    if (m == (uint64_t(1) << 53)) {
      m >>= 1;
      ++e;
      if (e > 1023) return std::bit_cast<Real>(sign | (uint64_t(0x7FF) << 52));
    }
    return std::bit_cast<Real>(sign | (uint64_t(e + 1023) << 52) | (m & ((uint64_t(1) << 52) - 1)));
  }
  // Subnormal: a carry into bit 52 makes the smallest normal number, which the same bits spell.
  return std::bit_cast<Real>(sign | m);
}

}  // namespace q7
