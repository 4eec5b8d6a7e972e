#include "commands/ArraySortShortcut.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "language/values/arrays/ArrayLayout.h"

namespace q7 {

namespace {

template <class T>
bool _Sort(champvar& array, bool ascending, bool stable) {
  char** block = array.GetBlock();
  const sLONG n = array.GetCount();
  if (n < 2) return true;
  const sLONG size = ArrayElementSize(array.GetKind(), block);
  if (!block || size != sLONG(sizeof(T)) || GetHandleSize(block) < (sLONG8(n) + 1) * size) return false;
  uint8_t* first = ArrayElementPtr(block, array.GetKind(), size, 1);
  std::vector<T> values(static_cast<size_t>(n));
  std::memcpy(values.data(), first, values.size() * sizeof(T));
  if constexpr (std::is_floating_point_v<T>) {
    // NaN orders nothing; the general sort knows how to leave it alone.
    if (std::any_of(values.begin(), values.end(), [](T v) { return std::isnan(v); })) return false;
  }
  if (stable) {
    if (ascending) std::stable_sort(values.begin(), values.end());
    else std::stable_sort(values.begin(), values.end(), std::greater<T>());
  } else {
    if (ascending) std::sort(values.begin(), values.end());
    else std::sort(values.begin(), values.end(), std::greater<T>());
  }
  std::memcpy(first, values.data(), values.size() * sizeof(T));
  return true;
}

}  // namespace

bool SortNumberArrayInPlace(champvar& array, bool ascending) {
  switch (array.GetKind()) {
    case kCV_ArrayShort: return _Sort<sWORD>(array, ascending, false);
    case kCV_ArrayLong:
    case kCV_ArrayTime:
      return _Sort<sLONG>(array, ascending, false);
    case kCV_ArrayLong8: return _Sort<sLONG8>(array, ascending, false);
    case kCV_ArrayReal: return _Sort<Real>(array, ascending, true);
    default: return false;
  }
}

}  // namespace q7
