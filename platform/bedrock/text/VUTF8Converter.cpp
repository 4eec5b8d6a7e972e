#include "platform/bedrock/text/VUTF8Converter.h"

#include "platform/bedrock/text/VString.h"

namespace vkit {

VError VUTF8Converter::ToUnicode(const void* bytes, VSize size, VString& out) const {
  bool valid = true;
  out.FromUTF8(std::string_view(static_cast<const char*>(bytes), size), &valid);
  return valid ? VE_OK : VE_STRING_CONVERSION;
}

VError VUTF8Converter::FromUnicode(const UniChar* text, VIndex length, std::string& out) const {
  VString s(text, length);
  s.ToUTF8(out);  // unpaired surrogates are written as U+FFFD
  return s.Validate() ? VE_OK : VE_STRING_CONVERSION;
}

}  // namespace vkit
