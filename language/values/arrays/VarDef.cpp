#include "language/values/arrays/VarDef.h"

#include <algorithm>
#include <cstring>

namespace q7 {

namespace {
template <class T>
T _Load(const uint8_t* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// A name from the token, its length clamped to what the token's slot holds.
void _CopyName(const uint8_t* name, int max, uint8_t* out) {
  int n = std::min<int>(name[0], max);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, name + 1, size_t(n));
}
}  // namespace

bool GetVarDef(const champoper_runtime* operand, vardef& reference, uint32_t* owner) {
  if (!operand) return false;
  const uint8_t* b = operand->fBytes;
  switch (operand->GetKind()) {
    case kTokenRuntimeVariable:
      _CopyName(b + 2, kRuntimeVariableNameMax, reference.fName);
      reference.fIndex = _Load<int32_t>(b + 34);
      reference.fIndex2 = -1;
      reference.fScope = b[38];
      if (owner) *owner = _Load<uint32_t>(b + 40);
      return true;
    case kTokenVariable:
      reference.fScope = b[2];
      reference.fIndex = _Load<int32_t>(b + 4);
      reference.fIndex2 = _Load<int32_t>(b + 8);
      _CopyName(b + 16, champoper_runtime::kSize - 17, reference.fName);
      if (owner) *owner = _Load<uint32_t>(b + 12);
      return true;
    default:
      return false;
  }
}

void copy_vardef(const vardef& from, vardef& to) {
  to.fIndex = from.fIndex;
  to.fIndex2 = from.fIndex2;
  to.fScope = from.fScope;
  to.fAttribute = from.fAttribute;
  std::memcpy(to.fName, from.fName, size_t(from.fName[0]) + 1);
}

}  // namespace q7
