#include "language/values/arrays/RuntimeTokenCopy.h"

#include <algorithm>
#include <cstring>

#include "language/values/cell/ChampVar.h"

namespace q7 {

namespace {

constexpr uint8_t kTokenOperator = 0;
constexpr uint8_t kTokenField = 3;
constexpr uint8_t kTokenParameter = 13;

// Field token: table @2, field @4, path count @6, path steps from @8.
constexpr int kFieldPathOffset = 8;
constexpr int kFieldPathMax = (champoper_runtime::kSize - kFieldPathOffset) / 2;

// kind 9: name @2 (length byte and 31 bytes), index @34, scope @38, owner @40.
constexpr int kRuntimeNameOffset = 2;
constexpr int kRuntimeIndexOffset = 34;
constexpr int kRuntimeScopeOffset = 38;
constexpr int kRuntimeOwnerOffset = 40;
// kind 42: scope @2, indexes @4 and @8, owner @12, name @16.
constexpr int kPointerNameOffset = 16;

void CopyBytes(const champoper_runtime* from, champoper_runtime* to, int offset, int count) {
  std::memcpy(to->fBytes + offset, from->fBytes + offset, size_t(count));
}

}  // namespace

void CopyChampOper(const champoper_runtime* from, champoper_runtime* to) {
  if (!from || !to || from == to) return;
  to->fBytes[0] = from->fBytes[0];
  to->fBytes[1] = from->fBytes[1];
  switch (from->GetKind()) {
    case kTokenOperator: to->fBytes[2] = from->fBytes[2]; break;
    case kTokenParameter: CopyBytes(from, to, 2, 2); break;
    case kTokenField: {
      CopyBytes(from, to, 2, 6);
      sWORD count = LoadPacked<sWORD>(from->fBytes + 6);
      if (count > 0 && count <= kFieldPathMax) CopyBytes(from, to, kFieldPathOffset, 2 * count);
      break;
    }
    case kTokenRuntimeVariable: {
      uint8_t length = std::min<uint8_t>(from->fBytes[kRuntimeNameOffset], kRuntimeVariableNameMax);
      to->fBytes[kRuntimeNameOffset] = length;
      CopyBytes(from, to, kRuntimeNameOffset + 1, length);
      CopyBytes(from, to, kRuntimeIndexOffset, 4);
      to->fBytes[kRuntimeScopeOffset] = from->fBytes[kRuntimeScopeOffset];
      CopyBytes(from, to, kRuntimeOwnerOffset, 4);
      break;
    }
    case kTokenVariable: {
      // The name's length byte cannot carry it past the record: 16 + 1 + 255 = 272.
      CopyBytes(from, to, 2, kPointerNameOffset - 2);
      CopyBytes(from, to, kPointerNameOffset, 1 + from->fBytes[kPointerNameOffset]);
      break;
    }
    default: break;
  }
}

}  // namespace q7
