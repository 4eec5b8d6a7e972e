#include "language/values/numbers/NumericUtils.h"

#include <cfenv>
#include <climits>
#include <cmath>

namespace q7 {

using namespace vkit;

sLONG RealToLong(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return sLONG(v);
}

short Num2Integer(const double* v) { return short(uint16_t(uint32_t(Num2Longint(v)))); }

sLONG Num2Longint(const double* v) { return RealToLong(std::nearbyint(*v)); }

double Rint(double* v) { return std::nearbyint(*v); }

double XpwrY(double* x, double* y) { return std::pow(*x, *y); }

void SetRound(short mode) {
  static const int kModes[4] = {FE_TONEAREST, FE_UPWARD, FE_DOWNWARD, FE_TOWARDZERO};
  if (mode >= 0 && mode < 4) std::fesetround(kModes[mode]);
}

bool bonreel(const double* v) { return std::isfinite(*v); }

bool isundefreal(const double* v) { return std::isnan(*v); }

double maxr(const double* a, const double* b) {
  if (std::isnan(*a)) return *b;
  if (std::isnan(*b)) return *a;
  return *a > *b ? *a : *b;
}

double minr(const double* a, const double* b) {
  if (std::isnan(*a)) return *b;
  if (std::isnan(*b)) return *a;
  return *a < *b ? *a : *b;
}

}  // namespace q7
