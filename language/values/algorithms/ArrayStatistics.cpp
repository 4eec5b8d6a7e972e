#include "language/values/algorithms/ArrayStatistics.h"

#include <cmath>

#include "language/values/arrays/ArrayLayout.h"
#include "language/values/cell/DataSourceError.h"
#include "language/values/cell/ValueCell.h"
#include "platform/bedrock/time/VDuration.h"
#include "platform/bedrock/time/VTime.h"
#include "platform/bedrock/values/VLong.h"
#include "platform/bedrock/values/VReal.h"

namespace q7 {

namespace {

// The numeric statistic of n values read by at(i), accumulated in 64-bit reals.
template <class At>
Real NumericStatistic(sLONG n, sLONG function, At at) {
  Real sum = 0, squares = 0, first = n > 0 ? at(1) : 0, max = first, min = first;
  for (sLONG i = 1; i <= n; ++i) {
    const Real x = at(i);
    sum += x;
    squares += x * x;
    if (x > max) max = x;
    if (x < min) min = x;
  }
  const Real rn = Real(n);
  const Real variance = (rn * squares - sum * sum) / (rn * (rn - 1));
  switch (function) {
    case kStat_Sum: return sum;
    case kStat_Average: return sum / rn;
    case kStat_Max: return max;
    case kStat_Min: return min;
    case kStat_SumSquares: return squares;
    case kStat_StdDeviation: return std::sqrt(variance);
    case kStat_Variance: return variance;
    case kStat_Count: return rn;
    default: return 0;
  }
}

template <class T>
Real ElementAt(char** block, uint8_t kind, sLONG i) {
  return Real(LoadPacked<T>(ArrayElementPtr(block, kind, sLONG(sizeof(T)), i)));
}

sLONG DateOrder(const datum& d) { return sLONG(d.year) * 10000 + sLONG(d.month) * 100 + d.day; }

}  // namespace

int ComputeArrayStatistics(const champvar& array, sLONG function, const vkit::VCollator*,
                           vkit::VValueSingle** result) {
  *result = nullptr;
  const uint8_t kind = array.GetKind();
  if (!IsArrayKind(kind)) return kDS_WrongKind;
  char** block = array.GetBlock();
  const sLONG n = block ? std::max<sLONG>(0, array.GetCount()) : 0;
  switch (kind) {
    case kCV_ArrayReal:
      *result = new vkit::VReal(NumericStatistic(n, function, [&](sLONG i) { return ElementAt<Real>(block, kind, i); }));
      return kDS_OK;
    case kCV_ArrayShort:
      *result = new vkit::VReal(NumericStatistic(n, function, [&](sLONG i) { return ElementAt<sWORD>(block, kind, i); }));
      return kDS_OK;
    case kCV_ArrayLong:
      *result = new vkit::VReal(NumericStatistic(n, function, [&](sLONG i) { return ElementAt<sLONG>(block, kind, i); }));
      return kDS_OK;
    case kCV_ArrayTime: {
      const Real r = NumericStatistic(n, function, [&](sLONG i) { return ElementAt<sLONG>(block, kind, i); });
      if (function == kStat_SumSquares || function == kStat_Variance || function == kStat_Count)
        *result = new vkit::VReal(r);
      else
        *result = new vkit::VDuration(std::isfinite(r * 1000) ? sLONG8(std::trunc(r * 1000)) : 0);
      return kDS_OK;
    }
    case kCV_ArrayDate: {
      if (function == kStat_Count) {
        *result = new vkit::VReal(Real(n));
        return kDS_OK;
      }
      if (function != kStat_Max && function != kStat_Min) return kDS_WrongKind;
      datum best;
      for (sLONG i = 1; i <= n; ++i) {
        datum d = LoadPacked<datum>(ArrayElementPtr(block, kind, 6, i));
        if (i == 1 || (function == kStat_Max ? DateOrder(d) > DateOrder(best) : DateOrder(d) < DateOrder(best)))
          best = d;
      }
      auto* t = new vkit::VTime();
      if (!best.IsNull()) t->FromUTCTime(best.year, best.month, best.day);
      *result = t;
      return kDS_OK;
    }
    case kCV_ArrayBoolean: {
      sLONG trues = 0;
      for (sLONG i = 1; i <= n; ++i) trues += GetBit(*block, i) ? 1 : 0;
      Real r = 0;
      switch (function) {
        case kStat_Sum: r = trues; break;
        case kStat_Max: r = trues > 0 ? 1 : 0; break;
        case kStat_Min: r = n > 0 && trues == n ? 1 : 0; break;
        case kStat_Count: r = n; break;
        default: *result = new vkit::VReal(0); return kDS_WrongKind;
      }
      *result = new vkit::VReal(r);
      return kDS_OK;
    }
    case kCV_ArrayText:
    case kCV_ArrayStrFix:
    case kCV_ArrayUnicode:
      if (function == kStat_Count) *result = new vkit::VReal(Real(n));
      return kDS_OK;
    default:
      if (function != kStat_Count) return kDS_WrongKind;
      *result = new vkit::VLong(n);
      return kDS_OK;
  }
}

}  // namespace q7
