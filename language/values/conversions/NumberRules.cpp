#include "language/values/conversions/NumberRules.h"

#include <cstdint>

namespace q7 {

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

}  // namespace q7
