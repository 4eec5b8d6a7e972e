// Byte reversal of integers and of runs of 16-bit units.
#pragma once

#include <cstdint>
#include <cstring>
#include <type_traits>

namespace q7 {

template <class T>
inline T ReverseBytes(T v) {
  static_assert(std::is_integral_v<T>);
  using U = std::make_unsigned_t<T>;
  U u = U(v);
  if constexpr (sizeof(T) == 2) u = U(__builtin_bswap16(u));
  else if constexpr (sizeof(T) == 4) u = U(__builtin_bswap32(u));
  else if constexpr (sizeof(T) == 8) u = U(__builtin_bswap64(u));
  return T(u);
}

// Reverses each of count 16-bit units in place.
inline void ReverseUnits16(void* bytes, size_t count) {
  auto* p = static_cast<uint8_t*>(bytes);
  for (size_t i = 0; i < count; ++i) {
    uint8_t t = p[2 * i];
    p[2 * i] = p[2 * i + 1];
    p[2 * i + 1] = t;
  }
}

}  // namespace q7
