#include "language/values/runtime/VRectArray.h"

#include <cstring>

namespace q7 {

int VRectArray::_oCompare(const void* a, const void* b) {
  int16_t x[2], y[2];
  std::memcpy(x, a, sizeof x);
  std::memcpy(y, b, sizeof y);
  if (x[0] != y[0]) return x[0] < y[0] ? -1 : 1;
  if (x[1] != y[1]) return x[1] < y[1] ? -1 : 1;
  return 0;
}

}  // namespace q7
