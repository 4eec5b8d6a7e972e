#include "commands/ModeText.h"

#include <cstring>

#include "commands/CommandArguments.h"
#include "language/engine/arguments/ArgumentReaders.h"
#include "language/engine/arguments/CommandResults.h"
#include "language/values/runtime/MacHandles.h"
#include "language/values/text/LegacyText.h"

namespace q7 {

VModeText::VModeText(runtimeq7Link* link, sLONG n) : fLink(link), fUnicode(IsUnicodeMode(link)) {
  fRead = GetStringParam(link, n, fText);
}

uint8_t VModeText::GetFirstByte() const {
  if (fText.IsEmpty()) return 0;
  uint8_t pascal[4] = {0};
  VStringToMacPString(fText.GetSubString(1, 1), pascal, sizeof pascal);
  return pascal[0] > 0 ? pascal[1] : 0;
}

void VModeText::Return(const vkit::VString& text) const { ReturnModeText(fLink, text, fUnicode); }

void ReturnModeText(runtimeq7Link* link, const vkit::VString& text) {
  ReturnModeText(link, text, IsUnicodeMode(link));
}

void ReturnModeText(runtimeq7Link* link, const vkit::VString& text, bool unicode) {
  if (unicode) {
    returnString(link, text);
    return;
  }
  char** block = nullptr;
  if (!text.IsEmpty() && VStringToQ7TextHandle(text, &block) != 0) {
    ReportNotEnoughMemory(link);
    return;
  }
  returnMacTextHandle(link, block, true);
}

void SetResultMacBytes(runtimeq7Link* link, const void* bytes, sLONG length) {
  char** block = nullptr;
  if (length > 0) {
    block = nouvhandle(int(length));
    if (!block) {
      ReportNotEnoughMemory(link);
      return;
    }
    std::memcpy(*block, bytes, size_t(length));
  }
  returnMacTextHandle(link, block, true);
}

}  // namespace q7
