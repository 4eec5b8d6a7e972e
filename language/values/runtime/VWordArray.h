// An array of signed 16-bit values ordered by value.
#pragma once

#include "language/values/runtime/VArray.h"

namespace q7 {

class VWordArray : public VArray {
 public:
  explicit VWordArray(bool sorted = false) : VArray(2, 1, sorted ? kSorted : 0) {}
  int32_t AddWord(int16_t v) { return oAddElem(&v); }
  int16_t GetWord(int32_t index) {
    int16_t v = 0;
    oGetElem(index, &v);
    return v;
  }
  int32_t FindWord(int16_t v) { return oFindElem(&v); }

 protected:
  int _oCompare(const void* a, const void* b) override;
};

}  // namespace q7
