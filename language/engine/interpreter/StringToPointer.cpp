#include "language/engine/interpreter/StringToPointer.h"

#include <cstdint>

#include "language/values/pointers/ILanguageContext.h"
#include "language/values/variables/TokenNames.h"

namespace q7 {

int stringtoptr(ILanguageContext* context, const vkit::VString& text, VQ7Pointer** outPointer) {
  *outPointer = nullptr;
  const std::u16string_view all = text.View();
  size_t pos = 0;
  uint8_t scope = kScopeProcess;
  if (!all.empty() && all[0] == u'$') {
    scope = kScopeLocal;
    pos = 1;
  } else if (all.substr(0, 2) == u"<>") {
    scope = kScopeInterprocess;
    pos = 2;
  } else if (!all.empty() && all[0] == u'\u25CA') {
    scope = kScopeInterprocess;
    pos = 1;
  }
  const size_t brace = all.find(u'{', pos);
  const std::u16string_view name = all.substr(pos, brace == std::u16string_view::npos ? all.size() - pos : brace - pos);

  sLONG index = -1;
  if (brace != std::u16string_view::npos) {
    size_t i = brace + 1;
    int64_t value = 0;
    const size_t firstDigit = i;
    while (i < all.size() && all[i] >= u'0' && all[i] <= u'9') {
      value = value * 10 + (all[i] - u'0');
      if (value > INT32_MAX) return kStringToPointerBadIndex;
      ++i;
    }
    if (i == firstDigit || i >= all.size() || all[i] != u'}') return kStringToPointerBadIndex;
    index = sLONG(value);
  }

  if (name.empty() || !context) return 0;
  // The token name holds 255 bytes: a longer name names no variable rather than another one.
  uint8_t token[256];
  if (!VStringToTokenName(vkit::VString(name), token, sizeof(token))) return 0;
  *outPointer = context->CreateVariablePointer(scope, token, index, -1);
  return 0;
}

}  // namespace q7
