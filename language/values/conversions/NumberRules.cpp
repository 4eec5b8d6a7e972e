#include "language/values/conversions/NumberRules.h"

#include <cstdint>

namespace q7 {

sLONG RoundRealToLong(Real r) {
  if (!std::isfinite(r)) return 0;
  // fmod of an integer-valued double is exact, so the low 32 bits come out exactly
  // whatever the magnitude.
  Real m = std::fmod(std::nearbyint(r), 4294967296.0);
  if (m < 0) m += 4294967296.0;
  return sLONG(uint32_t(m));
}

sLONG8 TruncRealToLong8(Real r) {
  if (std::isnan(r)) return 0;
  if (r >= 9223372036854775808.0) return INT64_MAX;
  if (r < -9223372036854775808.0) return INT64_MIN;
  return sLONG8(r);
}

sLONG TruncRealToLong(Real r) {
  if (std::isnan(r) || r >= 2147483648.0 || r <= -2147483649.0) return INT32_MIN;
  return sLONG(r);
}

sLONG DateToDayNumber(const datum& d) {
  if (d.day == 0 && d.month == 0 && d.year == 0) return 0;
  // Days from the civil calendar (proleptic Gregorian), months outside 1 to 12 carried
  // into the year.
  sLONG8 y = d.year, m = d.month - 1;
  y += m >= 0 ? m / 12 : (m - 11) / 12;
  m = ((m % 12) + 12) % 12 + 1;
  auto days = [](sLONG8 yy, sLONG8 mm, sLONG8 dd) {
    yy -= mm <= 2;
    sLONG8 era = (yy >= 0 ? yy : yy - 399) / 400;
    sLONG8 yoe = yy - era * 400;
    sLONG8 doy = (153 * (mm + (mm > 2 ? -3 : 9)) + 2) / 5 + dd - 1;
    sLONG8 doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe;
  };
  return sLONG(days(y, m, d.day) - days(1904, 1, 1));
}

}  // namespace q7
