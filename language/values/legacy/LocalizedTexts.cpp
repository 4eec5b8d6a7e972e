#include "language/values/legacy/LocalizedTexts.h"

#include "database/VQ7LocalizationManager.h"
#include "language/values/text/LegacyText.h"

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
  VStringToMacPString(text, pascalText, 256);
}

}  // namespace q7
