#include "language/values/algorithms/VBooleanArrayHandler.h"

#include "language/values/arrays/ArrayLayout.h"

namespace q7 {

bool VBooleanArrayHandler::FindInArray(const champvar& key, sLONG start, sLONG& foundIndex, sLONG* count) {
  const bool k = key.GetBool();
  const char* bits = reinterpret_cast<const char*>(fElements);
  foundIndex = -1;
  for (sLONG i = start; i <= fCount; ++i) {
    if (GetBit(bits, i) != k) continue;
    if (foundIndex < 0) {
      foundIndex = i;
      if (!count) break;
    }
    if (count) ++*count;
  }
  return foundIndex >= 0;
}

}  // namespace q7
