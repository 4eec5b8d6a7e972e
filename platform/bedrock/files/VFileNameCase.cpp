#include "platform/bedrock/files/VFileNameCase.h"

#include <unicode/unistr.h>

namespace vkit {

VString FoldFileNameCase(const VString& text) {
  icu::UnicodeString s(reinterpret_cast<const UChar*>(text.GetCPointer()), text.GetLength());
  s.foldCase();
  return VString(reinterpret_cast<const UniChar*>(s.getBuffer()), s.length());
}

}  // namespace vkit
