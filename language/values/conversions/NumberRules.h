// The fixed number rules of value conversions, defined for every input:
// - rounding (reals to 32/16-bit integers): to nearest in the current rounding mode
//   (halves to even by default), keeping the low 32 or 16 bits of the rounded integer;
//   NaN and infinities give 0;
// - truncation (reals to 64-bit integers): toward zero; NaN gives 0, reals beyond the
//   64-bit range saturate at its bounds;
// - truncation to 32 bits for array reads: toward zero; NaN and reals beyond the 32-bit
//   range give -2147483648;
// - narrowing (wider integers into narrower ones): the low bits (wraps).
#pragma once

#include <cmath>

#include "language/values/cell/ChampVar.h"

namespace q7 {

sLONG RoundRealToLong(Real r);
inline sWORD RoundRealToShort(Real r) { return sWORD(uint16_t(uint32_t(RoundRealToLong(r)))); }
sLONG8 TruncRealToLong8(Real r);
sLONG TruncRealToLong(Real r);
inline sWORD NarrowToShort(sLONG8 v) { return sWORD(uint16_t(uint64_t(v))); }
inline sLONG NarrowToLong(sLONG8 v) { return sLONG(uint32_t(uint64_t(v))); }
// Whether a real rounds to a non-zero integer.
inline bool RealRoundsToNonZero(Real r) { return std::isfinite(r) ? std::nearbyint(r) != 0 : !std::isnan(r); }

// Day numbers counted from 1 January 1904 (day 0); the empty date is 0.
sLONG DateToDayNumber(const datum& d);

}  // namespace q7
