// Freeing a cell on the interpreter's hot path: a number, date, boolean or undefined
// cell owns nothing, so only its kind is reset; every other kind goes through effcv.
#pragma once

#include "language/values/cell/ValueCell.h"

namespace q7 {

inline void FreeCell(champvar& cv) {
  switch (cv.fKind) {
    case kCV_Real: case kCV_Date: case kCV_Undefined: case kCV_Boolean: case kCV_Short:
    case kCV_Long: case kCV_Time: case kCV_Long8:
      cv.fKind = kCV_Undefined;
      return;
    default:
      effcv(cv);
  }
}

}  // namespace q7
