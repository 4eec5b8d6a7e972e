// A sorted array of legacy rectangles, ordered by top, then left.
#pragma once

#include "language/values/runtime/QDRects.h"
#include "language/values/runtime/VArray.h"

namespace q7 {

class VRectArray : public VArray {
 public:
  VRectArray() : VArray(sizeof(Rect), 1, kSorted) {}
  int32_t AddRect(const Rect& r) { return oAddElem(&r); }
  Rect GetRect(int32_t index) {
    Rect r{};
    oGetElem(index, &r);
    return r;
  }

 protected:
  int _oCompare(const void* a, const void* b) override;
};

}  // namespace q7
