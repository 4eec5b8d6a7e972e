// The rules of number operations, written once: the operators (do_oper) and the
// interpreter's numbers in registers (FastNumbers.h) both compute through these, so the
// two can never disagree. Everything here is inline: the interpreter's hot loops call it.
#pragma once

#include <cmath>
#include <cstdint>

#include "language/code/tokens/TokenKinds.h"
#include "language/values/cell/ChampVar.h"

namespace q7 {

// 32-bit and 64-bit integer arithmetic that wraps instead of trapping.
[[gnu::always_inline]] inline sLONG WrapLong(int64_t v) { return sLONG(uint32_t(uint64_t(v))); }
[[gnu::always_inline]] inline sLONG8 WrapLong8(uint64_t v) { return sLONG8(v); }
[[gnu::always_inline]] inline sLONG WrapNegate(sLONG v) { return WrapLong(-int64_t(v)); }
[[gnu::always_inline]] inline sLONG8 WrapNegate(sLONG8 v) { return sLONG8(0 - uint64_t(v)); }

// Integer division and remainder: 0 for a zero divisor; the smallest integer divided by -1
// wraps to itself, and any remainder by -1 is 0.
template <class T>
[[gnu::always_inline]] inline T IntDivide(T l, T r) {
  return r == 0 ? 0 : (r == -1 ? WrapNegate(l) : l / r);
}
template <class T>
[[gnu::always_inline]] inline T IntModulo(T l, T r) {
  return (r == 0 || r == -1) ? 0 : l % r;
}

// l op r for op a comparison, exactly (integers, times); false for another operator.
template <class T>
[[gnu::always_inline]] inline bool CompareExact(T l, T r, uint8_t op, bool& out) {
  switch (op) {
    case kOpLess: out = l < r; return true;
    case kOpGreater: out = l > r; return true;
    case kOpEqual: out = l == r; return true;
    case kOpNotEqual: out = l != r; return true;
    case kOpLessEqual: out = l <= r; return true;
    case kOpGreaterEqual: out = l >= r; return true;
    default: return false;
  }
}

// l op r for two reals, op a comparison: equal within eps (the context's tolerance), ordered
// only beyond it. False for another operator.
[[gnu::always_inline]] inline bool CompareReals(Real l, Real r, uint8_t op, Real eps, bool& out) {
  const Real d = l - r;
  switch (op) {
    case kOpLess: out = (r - l) > eps; return true;
    case kOpGreater: out = d > eps; return true;
    case kOpEqual: out = std::fabs(d) <= eps; return true;
    case kOpNotEqual: out = std::fabs(d) > eps; return true;
    case kOpLessEqual: out = std::fabs(d) <= eps || (r - l) > eps; return true;
    case kOpGreaterEqual: out = std::fabs(d) <= eps || d > eps; return true;
    default: return false;
  }
}

// The tolerance of a For loop's end test: a counter ends the loop once it is beyond the end
// by more than this (below it, counting down).
constexpr Real kForEndTolerance = 0.000001;
[[gnu::always_inline]] inline bool ForCounterPastEnd(Real value, Real end, Real step) {
  return step < 0 ? (end - kForEndTolerance > value) : (value > end + kForEndTolerance);
}

}  // namespace q7
