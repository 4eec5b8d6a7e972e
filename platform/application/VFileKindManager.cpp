#include "platform/application/VFileKindManager.h"

namespace vkit {

VFileKindManager& VFileKindManager::Get() {
  static VFileKindManager sManager;
  return sManager;
}

void VFileKindManager::RegisterFileKind(const VString& kindID, const VString& description,
                                        const std::vector<VString>& extensions,
                                        const std::vector<VString>& conformsTo) {
  VFileKindTable::RegisterKind(kindID, extensions, conformsTo);
  std::lock_guard lock(fMutex);
  fDescriptions[kindID] = description;
}

void VFileKindManager::UnregisterFileKind(const VString& kindID) {
  VFileKindTable::UnregisterKind(kindID);
  std::lock_guard lock(fMutex);
  fDescriptions.erase(kindID);
}

VString VFileKindManager::GetDescription(const VString& kindID) const {
  std::lock_guard lock(fMutex);
  auto it = fDescriptions.find(kindID);
  return it == fDescriptions.end() || it->second.IsEmpty() ? kindID : it->second;
}

}  // namespace vkit
