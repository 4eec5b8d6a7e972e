#include "language/values/conversions/LegacyTextBridge.h"

#include <algorithm>

#include "language/values/runtime/MacHandles.h"
#include "platform/bedrock/text/VTextConverters.h"

namespace q7::legacytext {

using namespace vkit;

bool BytesToString(const void* bytes, sLONG count, VString& out) {
  out.Clear();
  if (count <= 0) return true;
  VError err = VTextConverters::ConvertToVString(bytes, VSize(count), VTC_MacOSAnsi, out);
  return err == VE_OK;
}

bool StringToBytes(const VString& text, std::string& out) {
  out.clear();
  VError err = VTextConverters::ConvertFromVString(text, VTC_MacOSAnsi, out);
  // Characters without a Mac Roman form are replaced, which still gives a text.
  return err == VE_OK || err == VE_STRING_CONVERSION;
}

bool StringToPString(const VString& text, uint8_t* p, sLONG size) {
  size = std::clamp<sLONG>(size, 1, 256);
  p[0] = 0;
  std::string bytes;
  if (!StringToBytes(text, bytes)) return false;
  sLONG n = sLONG(bytes.size());
  bool cut = n > size - 1;
  if (cut) n = TruncateToWholeChars(reinterpret_cast<const uint8_t*>(bytes.data()), size - 1);
  p[0] = uint8_t(n);
  std::memcpy(p + 1, bytes.data(), size_t(n));
  return !cut;
}

char** StringToTextHandle(const VString& text) {
  std::string bytes;
  if (!StringToBytes(text, bytes)) return nullptr;
  sLONG n = std::min<sLONG>(sLONG(bytes.size()), kMaxLegacyTextBytes);
  n = TruncateToWholeChars(reinterpret_cast<const uint8_t*>(bytes.data()), n);
  char** h = nouvhandle(n);
  if (h && n > 0) std::memcpy(*h, bytes.data(), size_t(n));
  return h;
}

}  // namespace q7::legacytext
