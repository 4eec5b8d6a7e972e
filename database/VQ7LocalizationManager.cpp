#include "database/VQ7LocalizationManager.h"

#include <mutex>

namespace q7 {

using namespace vkit;

namespace {
std::mutex gManagerMutex;
VRefPtr<VQ7LocalizationManager> gApplicationManager;
}  // namespace

VQ7LocalizationManager* VQ7LocalizationManager::GetApplicationManager() {
  std::lock_guard lock(gManagerMutex);
  return gApplicationManager.Get();
}

void VQ7LocalizationManager::SetApplicationManager(VQ7LocalizationManager* manager) {
  std::lock_guard lock(gManagerMutex);
  gApplicationManager.Set(manager);
}

void LocalizeQ7String(sLONG list, sLONG index, VString& outText) {
  VQ7LocalizationManager* manager = VQ7LocalizationManager::GetApplicationManager();
  if ((!manager || !manager->LocalizeStrSharpCode(list, index, outText)) && outText.IsEmpty())
    outText.Printf("STR# %d,%d", int(list), int(index));
}

void LocalizeQ7String(const VString& key, VString& outText) {
  VQ7LocalizationManager* manager = VQ7LocalizationManager::GetApplicationManager();
  if (manager && manager->LocalizeStringWithKey(key, outText)) return;
  outText = VString(":xliff:");
  outText.AppendString(key);
}

}  // namespace q7
