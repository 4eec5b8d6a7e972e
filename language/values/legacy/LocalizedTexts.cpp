#include "language/values/legacy/LocalizedTexts.h"

#include "database/VQ7LocalizationManager.h"
#include "platform/bedrock/text/VTextConverters.h"

namespace q7 {

using namespace vkit;

void gs(VString& outText, int list, int item) {
  if (VQ7LocalizationManager* manager = VQ7LocalizationManager::GetApplicationManager())
    manager->LocalizeStrSharpCode(list, item, outText);
}

VString gs(const char* key, const char* fallback) {
  VString text;
  VQ7LocalizationManager* manager = VQ7LocalizationManager::GetApplicationManager();
  if (!manager || !manager->LocalizeStringWithKey(VString(key), text)) text = VString(fallback ? fallback : "");
  return text;
}

void gs(unsigned char* pascalText, short list, short item) {
  pascalText[0] = 0;
  VString text;
  if (!VQ7LocalizationManager::GetApplicationManager()) return;
  gs(text, list, item);
  std::string bytes;
  VTextConverters::ConvertFromVString(text, VTC_MacOSAnsi, bytes);
  size_t n = std::min<size_t>(bytes.size(), 255);
  pascalText[0] = static_cast<unsigned char>(n);
  for (size_t i = 0; i < n; ++i) pascalText[i + 1] = static_cast<unsigned char>(bytes[i]);
}

}  // namespace q7
