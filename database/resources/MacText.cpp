#include "database/resources/MacText.h"

#include "platform/bedrock/text/VTextConverters.h"

namespace q7 {

using namespace vkit;

VString MacRomanToVString(const uint8_t* bytes, size_t count) {
  VString out;
  if (VTextConverters::ConvertToVString(bytes, count, VTC_MacOSAnsi, out) != VE_OK) out.Clear();
  return out;
}

std::string VStringToMacRoman(const VString& text, size_t maxChars) {
  std::string out;
  if (VTextConverters::ConvertFromVString(text, VTC_MacOSAnsi, out) != VE_OK) out.clear();
  if (out.size() > maxChars) out.resize(maxChars);
  return out;
}

}  // namespace q7
