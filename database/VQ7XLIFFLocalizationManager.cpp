#include "database/VQ7XLIFFLocalizationManager.h"

namespace q7 {

VQ7XLIFFLocalizationManager* VQ7XLIFFLocalizationManager::Create(vkit::DialectCode dialect,
                                                                 const vkit::VFolder& folder) {
  auto manager = vkit::AdoptRef(new vkit::VLocalizationManager(dialect));
  if (manager->LoadDefaultLocalizationFolders(folder) == vkit::VE_FOLDER_NOT_FOUND) return nullptr;
  return new VQ7XLIFFLocalizationManager(manager.Get());
}

bool VQ7XLIFFLocalizationManager::LocalizeStrSharpCode(vkit::sLONG list, vkit::sLONG item,
                                                       vkit::VString& outText) const {
  return fManager->LocalizeStrSharpCode(list, item, outText);
}

bool VQ7XLIFFLocalizationManager::LocalizeStringWithKey(const vkit::VString& key, vkit::VString& outText) const {
  return fManager->LocalizeStringWithKey(key, outText);
}

}  // namespace q7
