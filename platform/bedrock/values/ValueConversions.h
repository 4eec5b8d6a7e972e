// Conversions between the number kinds of the values. A real or a wider integer that
// does not fit the target saturates at the target's bounds; NaN becomes 0. Reals are
// truncated toward zero, as a C cast does for values in range.
#pragma once

#include <cmath>
#include <limits>

#include "platform/bedrock/kernel/VTypes.h"

namespace vkit {

template <class T>
constexpr T SaturateInteger(sLONG8 v) {
  if (v < sLONG8(std::numeric_limits<T>::min())) return std::numeric_limits<T>::min();
  if (v > sLONG8(std::numeric_limits<T>::max())) return std::numeric_limits<T>::max();
  return T(v);
}

template <class T>
inline T SaturateReal(Real v) {
  if (std::isnan(v)) return 0;
  // The bounds as reals: min is exact (a power of two); max + 1 is exact too, so compare
  // against it to stay clear of the rounding of max itself.
  constexpr Real kMin = Real(std::numeric_limits<T>::min());
  constexpr Real kMaxPlusOne = Real(std::numeric_limits<T>::max() / 2 + 1) * 2.0;
  if (v < kMin) return std::numeric_limits<T>::min();
  if (v >= kMaxPlusOne) return std::numeric_limits<T>::max();
  return T(v);
}

}  // namespace vkit
