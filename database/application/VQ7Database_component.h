// A component of the application database: a structure opened read-only beside the host,
// with its own resource manager, parameters, settings, security and localization. The host
// owns its components and finds their shared methods and forms through them.
#pragma once

#include <memory>

#include "database/CPseudoResManager.h"
#include "database/language/VQ7LanguageDatabase.h"
#include "platform/bedrock/values/VValueBag.h"

namespace q7 {

class CPseudoResDBQ7;
class VSecurityManager;

class VQ7Database_component : public VQ7LanguageDatabase {
 public:
  // Opens the structure file as component number index of the host, loaded from the folder
  // of that kind; null (with the open's errors) when its open sequence failed.
  static vkit::VRefPtr<VQ7Database_component> Open(VQ7StructureDatabase* host, vkit::sLONG folderKind,
                                                     const vkit::VFilePath& structureFile, vkit::sLONG index);
  ~VQ7Database_component() override;

  vkit::sLONG GetFolderKind() const { return fFolderKind; }
  vkit::sLONG GetIndex() const { return fIndex; }

 private:
  VQ7Database_component(const vkit::VFilePath& structureFile, vkit::sLONG folderKind, vkit::sLONG index);
  bool _Open(VQ7StructureDatabase* host);

  vkit::sLONG fFolderKind;
  vkit::sLONG fIndex;
  CPseudoResManager fResources;
  std::unique_ptr<CPseudoResDBQ7> fStructureContainer;
  vkit::VRefPtr<vkit::VValueBag> fSettings;
  vkit::VRefPtr<VSecurityManager> fSecurity;
};

}  // namespace q7
