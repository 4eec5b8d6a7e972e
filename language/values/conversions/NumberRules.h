// The fixed number rules of value conversions, defined for every input:
// - rounding (reals to 32/16-bit integers) is Num2Longint / Num2Integer of numbers/;
// - truncation (reals to 64-bit integers): toward zero; NaN gives 0, reals beyond the
//   64-bit range saturate at its bounds;
// - truncation to 32 bits for array reads: toward zero; NaN and reals beyond the 32-bit
//   range give -2147483648;
// - narrowing (wider integers into narrower ones): the low bits (wraps).
#pragma once

#include <cmath>

#include "language/values/cell/ChampVar.h"
#include "language/values/numbers/NumericUtils.h"

namespace q7 {

inline sLONG RoundRealToLong(Real r) { return Num2Longint(&r); }
inline sWORD RoundRealToShort(Real r) { return Num2Integer(&r); }

sLONG8 TruncRealToLong8(Real r);
sLONG TruncRealToLong(Real r);
inline sWORD NarrowToShort(sLONG8 v) { return sWORD(uint16_t(uint64_t(v))); }
inline sLONG NarrowToLong(sLONG8 v) { return sLONG(uint32_t(uint64_t(v))); }
// Whether a real rounds to a non-zero integer.
inline bool RealRoundsToNonZero(Real r) { return std::isfinite(r) ? std::nearbyint(r) != 0 : !std::isnan(r); }

}  // namespace q7
