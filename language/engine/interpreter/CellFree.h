// Freeing a cell on the interpreter's hot path: a number, date, boolean or undefined
// cell owns nothing, so only its kind is reset; every other kind goes through effcv.
#pragma once

#include "language/values/cell/ValueCell.h"

namespace q7 {

[[gnu::always_inline]] inline void FreeCell(champvar& cv) {
  constexpr uint32_t kOwnsNothing = (1u << kCV_Real) | (1u << kCV_Date) | (1u << kCV_Undefined) |
                                    (1u << kCV_Boolean) | (1u << kCV_Short) | (1u << kCV_Long) |
                                    (1u << kCV_Time) | (1u << kCV_Long8);
  if (cv.fKind < 32 && ((kOwnsNothing >> cv.fKind) & 1u) != 0) {
    cv.fKind = kCV_Undefined;
    return;
  }
  effcv(cv);
}

}  // namespace q7
