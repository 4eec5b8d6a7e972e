// Variable references (`vardef`) and the runtime token records (`champoper_runtime`)
// that name variables: the runtime variable token (kind 9) and the variable pointer
// token (kind '*', 42).
#pragma once

#include <cstdint>

#include "language/values/arrays/RuntimeTokenKinds.h"

namespace q7 {

struct vardef {
  int32_t fIndex = -1;   // element index, -1 none
  int32_t fIndex2 = -1;  // second element index, -1 none
  uint8_t fScope = 0;    // 0 local, 1 process, 2 interprocess
  uint8_t fAttribute = 0;
  uint8_t fName[256] = {0};  // token name: length byte, bytes
};

// A runtime token: kind byte, flag byte, payload laid out by kind.
//   kind 9:   name @2 (length byte and at most 31 bytes), int32 element index @34,
//             scope byte @38, uint32 owner identifier @40;
//   kind 42:  scope byte @2, int32 first index @4, int32 second index @8,
//             uint32 owner identifier @12, name @16 (length byte and bytes).
struct champoper_runtime {
  static constexpr int kSize = 272;
  uint8_t fBytes[kSize] = {0};
  uint8_t GetKind() const { return fBytes[0]; }
};

constexpr uint8_t kTokenVariable = 42;  // '*'
constexpr int kRuntimeVariableNameMax = 31;

// Fills the reference from a kind 9 or kind 42 token (the attribute byte is left as it
// was) and, when asked, the owner identifier; false for any other token or none.
bool GetVarDef(const champoper_runtime* operand, vardef& reference, uint32_t* owner = nullptr);
void copy_vardef(const vardef& from, vardef& to);

}  // namespace q7
