#include "platform/bedrock/text/VTextConverter.h"

#include "platform/bedrock/text/VString.h"

namespace vkit {

VError VTextConverter::FromUnicode(const VString& text, std::string& out) const {
  return FromUnicode(text.GetCPointer(), text.GetLength(), out);
}

}  // namespace vkit
