#include "language/values/keys/SuperGlobal.h"

#include <cstring>

#include "language/values/text/LegacyText.h"

namespace q7 {

using namespace vkit;

VString sSuperGlobalSymbol_vkit("<>");

namespace {
constexpr unsigned char kLegacyLozenge = 215;
}

void InitSuperGlobalSymbol(const unsigned char* pascalText) { sSuperGlobalSymbol_vkit = MacPStringToVString(pascalText); }

void InsertSuperGlobalSymbol(VString& name) { name.Insert(sSuperGlobalSymbol_vkit, 1); }

bool IsSuperGlobal(const VString& name) {
  VIndex n = sSuperGlobalSymbol_vkit.GetLength();
  if (n < 1 || n > 2) return false;
  return name.GetLength() > n && name.BeginsWithRaw(sSuperGlobalSymbol_vkit);
}

void ReformatSuperGlobal(VString& name) {
  if (name.GetLength() >= 2 && name[0] == kLozenge) name.Replace(sSuperGlobalSymbol_vkit, 1, 1);
}

void ReformatSuperGlobal(unsigned char* pascalName) {
  if (pascalName[0] < 1 || pascalName[1] != kLegacyLozenge) return;
  unsigned char prefix[256];
  VStringToMacPString(sSuperGlobalSymbol_vkit, prefix, 256);
  int rest = pascalName[0] - 1;
  if (prefix[0] + rest > 255) rest = 255 - prefix[0];
  std::memmove(pascalName + 1 + prefix[0], pascalName + 2, size_t(rest));
  std::memcpy(pascalName + 1, prefix + 1, prefix[0]);
  pascalName[0] = uint8_t(prefix[0] + rest);
}

bool RemoveLozengeFromVariableName(VString& name) {
  if (name.GetLength() >= 2 && name[0] == kLozenge) {
    name.Remove(1, 1);
    return true;
  }
  if (name.GetLength() >= 3 && name[0] == '<' && name[1] == '>') {
    name.Remove(1, 2);
    return true;
  }
  return false;
}

}  // namespace q7
