#include "database/application/VQ7Database_component.h"

#include "database/VDBSettingsDelegate.h"
#include "database/VQ7XLIFFLocalizationManager.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/security/VSecurityManager.h"
#include "language/engine/context/VDBLanguageRoot.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/dbq7/CDBQ7Base.h"
#include "platform/dbq7/CDBQ7Manager.h"

namespace q7 {

using namespace vkit;

namespace {
VString FileNameOf(const VFilePath& file) {
  VString name;
  file.GetFileName(name, true);
  return name;
}
}  // namespace

VQ7Database_component::VQ7Database_component(const VFilePath& structureFile, sLONG folderKind, sLONG index)
    : VQ7LanguageDatabase(EDatabaseKind::Component, FileNameOf(structureFile), nullptr, nullptr),
      fFolderKind(folderKind),
      fIndex(index) {
  SetStructureFile(structureFile);
  SetStructureWritable(false);
}

vkit::VRefPtr<VQ7Database_component> VQ7Database_component::Open(VQ7StructureDatabase* host, sLONG folderKind,
                                                                   const VFilePath& structureFile, sLONG index) {
  vkit::VRefPtr<VQ7Database_component> component = vkit::AdoptRef(new VQ7Database_component(structureFile, folderKind, index));
  if (!component->_Open(host)) return {};
  return component;
}

bool VQ7Database_component::_Open(VQ7StructureDatabase* host) {
  VRefPtr<CDBQ7Manager> engine = AdoptRef(CDBQ7Manager::RetainManager());
  const std::string path = fStructureFile.GetNativeUTF8();
  // Components are only read.
  fBase = AdoptRef(engine->OpenBase(path, 2));
  if (!fBase) return false;
  fStructureContainer = fResources.OpenDBQ7(path, fBase.Get(), true);
  if (!fStructureContainer) return false;
  fContainer = fStructureContainer.get();
  fResources.AddResFile(fContainer);
  fResources.SetDBResFalse(fContainer);
  if (!_Init_Param()) return false;
  fSettings = AdoptRef(new VValueBag());
  if (!VDBSettingsDelegate::ReadPreferences(fContainer, *fSettings)) fSettings = AdoptRef(new VValueBag());
  fSecurity = AdoptRef(new VSecurityManager(fContainer));
  fSecurity->BaseOpened();
  {
    // The component's language: the host's when its resources have it.
    StErrorContextInstaller quiet(false, true);
    VFilePath resources;
    if (GetStructureFolder(resources)) {
      resources.ToSubFolder(VString("Resources"));
      VFolder folder(resources);
      DialectCode dialect = DC_NONE;
      const DialectCode requested = host ? host->GetDefaultDialectCode() : DC_NONE;
      if (VQ7XLIFFLocalizationManager::DetectDatabaseLanguage(&folder, requested, &dialect)) {
        VRefPtr<VQ7XLIFFLocalizationManager> manager = AdoptRef(VQ7XLIFFLocalizationManager::Create(dialect, folder));
        if (manager) SetLocalizationManager(manager.Get());
      }
    }
  }
  return _Init_MethodList() && _Init_FormLists() && _Init_DatabaseMethods();
}

VQ7Database_component::~VQ7Database_component() {
  if (fSecurity) fSecurity->BaseClosed();
  fSecurity.Clear();
  if (fStructureContainer) {
    fResources.RemoveFile(fStructureContainer.get());
    fStructureContainer->Close(false);
    fContainer = nullptr;
    fStructureContainer.reset();
  }
  if (fBase) fBase->Close();
  fBase.Clear();
}

}  // namespace q7
