// The hash of token names shared by the variable tables and the token-text cache: the
// length, then every byte (names of up to 16 bytes) or the first and last eight bytes.
#pragma once

#include <cstdint>

namespace q7 {

inline uint64_t ComputeConstStringPtrHash(const uint8_t* s) {
  uint64_t length = s[0];
  uint64_t h = length;
  if (length < 17) {
    for (uint64_t i = 1; i <= length; ++i) h = h * 257 + s[i];
  } else {
    for (uint64_t i = 1; i <= 8; ++i) h = h * 257 + s[i];
    for (uint64_t i = length - 7; i <= length; ++i) h = h * 257 + s[i];
  }
  return (h << (length % 32)) + h;
}

}  // namespace q7
