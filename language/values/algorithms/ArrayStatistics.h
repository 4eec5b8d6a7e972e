// Statistics over the elements 1 to n of an array (element 0 never counts).
#pragma once

#include "language/values/cell/ChampVar.h"

namespace vkit {
class VCollator;
class VValueSingle;
}

namespace q7 {

enum EStatisticalFunction : sLONG {
  kStat_Sum = 1,
  kStat_Average = 2,
  kStat_Max = 3,
  kStat_Min = 4,
  kStat_SumSquares = 5,
  kStat_StdDeviation = 6,
  kStat_Variance = 7,
  kStat_Count = 8,
};

// result receives a new toolbox value that the caller owns, or none; 0 or -2 for a
// function that makes no sense for the kind. The collator is not used.
int ComputeArrayStatistics(const champvar& array, sLONG function, const vkit::VCollator* collator,
                           vkit::VValueSingle** result);

}  // namespace q7
