#include "language/values/numbers/NumericUtils.h"

#include <cfenv>
#include <climits>
#include <cmath>
#include <cstdint>

namespace q7 {

using namespace vkit;

sLONG RealToLong(double v) {
  if (std::isnan(v)) return 0;
  if (v >= 2147483647.0) return INT32_MAX;
  if (v <= -2147483648.0) return INT32_MIN;
  return sLONG(v);
}

short Num2Integer(const double* v) { return short(uint16_t(uint32_t(Num2Longint(v)))); }

sLONG Num2Longint(const double* v) {
  double r = std::nearbyint(*v);
  if (r >= -2147483648.0 && r <= 2147483647.0) return sLONG(r);
  if (!std::isfinite(r)) return 0;
  // Beyond 32 bits, the low 32 bits of the rounded integer: fmod of an integral double is
  // exact whatever its magnitude.
  double m = std::fmod(r, 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return sLONG(uint32_t(m));
}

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
