#include "language/values/runtime/VWordArray.h"

#include <cstring>

namespace q7 {

int VWordArray::_oCompare(const void* a, const void* b) {
  int16_t x, y;
  std::memcpy(&x, a, 2);
  std::memcpy(&y, b, 2);
  return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace q7
