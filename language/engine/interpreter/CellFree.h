// Freeing a cell on the interpreter's hot path: a number, date, boolean or undefined
// cell owns nothing, so only its kind is reset; every other kind goes through effcv.
#pragma once

#include <cstring>

#include "language/values/cell/ValueCell.h"

namespace q7 {

[[gnu::always_inline]] inline void FreeCell(champvar& cv) {
  if (InKinds(cv.fKind, kOwnsNothingKinds)) {
    cv.fKind = kCV_Undefined;
    return;
  }
  effcv(cv);
}

// The bytes of a cell after a number's 8-byte payload (10 to 15) copied from another cell.
// A cell's 16 bytes are copied field by field on the hot paths (its kind, mark, first 8
// bytes of payload and these), not in one load: a cell written field by field and read
// back at once in a load of 16 bytes would make the load wait for the stores to land.
inline void CopyCellTail(void* to, const void* from) {
  uint32_t a;
  uint16_t b;
  std::memcpy(&a, static_cast<const uint8_t*>(from) + 10, 4);
  std::memcpy(&b, static_cast<const uint8_t*>(from) + 14, 2);
  std::memcpy(static_cast<uint8_t*>(to) + 10, &a, 4);
  std::memcpy(static_cast<uint8_t*>(to) + 14, &b, 2);
}

// A called method's result cell taken by the caller's cell: a plain value's 16 bytes (the
// mark cleared), any other moved (copy2cv); the callee's mark stays behind.
inline void TakeCallResult(const champvar& source, champvar& dest) {
  if (IsPlainKind(source.fKind)) {
    dest.fKind = source.fKind;
    dest.fFlag = 0;
    std::memcpy(dest.fPayload, source.fPayload, 8);
    CopyCellTail(&dest, &source);
  } else {
    copy2cv(source, dest);
  }
}

}  // namespace q7
