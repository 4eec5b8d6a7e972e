// The statistics of a run of numbers, in double precision: sum, average, maximum, minimum,
// sum of squares, variance of a sample, (n × squares − sum²) / ((n − 1) × n), and its
// square root. With no number the sums and extremes are 0 and the average and the variance
// divide by zero (not a number), as does the variance of one number.
#pragma once

#include <algorithm>
#include <cmath>

#include "data/language/VDBTableContext.h"

namespace q7 {

struct StatisticsAccumulator {
  void Add(double v) {
    fLow = fCount == 0 ? v : std::min(fLow, v);
    fHigh = fCount == 0 ? v : std::max(fHigh, v);
    fSum += v;
    fSquares += v * v;
    ++fCount;
  }
  // False for a function without a real result here (the count).
  bool Result(EStatisticalFunction function, double& out) const {
    const double n = double(fCount);
    const double variance = (n * fSquares - fSum * fSum) / ((n - 1) * n);
    switch (function) {
      case kStatSum: out = fSum; return true;
      case kStatAverage: out = fSum / n; return true;
      case kStatMax: out = fHigh; return true;
      case kStatMin: out = fLow; return true;
      case kStatSumSquares: out = fSquares; return true;
      case kStatVariance: out = variance; return true;
      case kStatStdDev: out = std::pow(variance, 0.5); return true;
      default: return false;
    }
  }

  long fCount = 0;
  double fSum = 0, fSquares = 0, fLow = 0, fHigh = 0;
};

}  // namespace q7
