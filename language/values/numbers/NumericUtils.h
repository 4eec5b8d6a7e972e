// Small numeric services of the legacy layer: rounding to integers in the current
// rounding mode, powers, NaN-aware minimum and maximum, and the safe real-to-integer
// conversion every legacy conversion uses.
#pragma once

#include "platform/bedrock/kernel/VTypes.h"

namespace q7 {

// Real to 32-bit integer by truncation, defined for every real: NaN gives 0, values
// beyond the 32-bit range give the nearest bound (the processor would give the smallest
// integer, or undefined behaviour in C++).
vkit::sLONG RealToLong(double v);
// Rounds in the current rounding mode (to nearest, ties to even, by default) and keeps the
// low 32 bits of the rounded integer (it wraps, like every narrowing of the value
// conversions); NaN and infinities give 0. Num2Integer keeps the low 16 bits of that.
short Num2Integer(const double* v);
vkit::sLONG Num2Longint(const double* v);
// Rounds to an integral real in the current rounding mode.
double Rint(double* v);
double XpwrY(double* x, double* y);
// Sets the rounding mode: 0 to nearest, 1 upward, 2 downward, 3 toward zero; other
// values are ignored.
void SetRound(short mode);
bool bonreel(const double* v);     // finite
bool isundefreal(const double* v);  // NaN
// The greater (lesser) value; when one is NaN, the other.
double maxr(const double* a, const double* b);
double minr(const double* a, const double* b);

}  // namespace q7
