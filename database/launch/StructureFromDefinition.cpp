#include "database/launch/StructureFromDefinition.h"

#include "app/settings/Q7FileNames.h"
#include "app/settings/Q7Folders.h"
#include "database/CPseudoResManager.h"
#include "database/VDBSettingsDelegate.h"
#include "database/launch/NewBasePrefs.h"
#include "database/resources/CPseudoResDBQ7.h"
#include "database/startup/StartupDialogs.h"
#include "platform/application/VFilePreferencesDelegate.h"
#include "platform/bedrock/errors/VErrorContext.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/bedrock/values/VBagArray.h"
#include "platform/dbq7/CDBQ7Manager.h"
#include "platform/dbq7/DBQ7BagKeys.h"
#include "platform/dbq7/DBQ7DefinitionBag.h"
#include "platform/markup/VBagXML.h"

namespace q7 {

using namespace vkit;

namespace {

// Entities whose system id begins with this are read from the application's DTD folder.
const VString kDTDBaseURI("http://www.q7project.org/dtd/2007/");

void Say(const char* key, const VFilePath& file) {
  GetStartupDialogs().Alert(VString(key) + VString(": ") + file.GetPath());
}

// Every field's extra properties name no enumeration.
void ClearEnumerations(VValueBag& base) {
  const VBagArray* tables = base.GetElements(VString("table"));
  for (VIndex t = 1; tables && t <= tables->GetCount(); ++t) {
    const VBagArray* fields = tables->GetNth(t)->GetElements(VString("field"));
    for (VIndex f = 1; fields && f <= fields->GetCount(); ++f)
      if (VValueBag* extra = fields->GetNth(f)->GetUniqueElement(VString("field_extra")))
        extra->SetLong(VString("enumeration_id"), -1);
  }
}

// The settings or resources of the third file into the new structure's container.
bool FillResources(CPseudoResDBQ7& container, const VFilePath& third) {
  if (!third.IsFile()) return SetNewBasePrefs(&container);
  if (third.MatchExtension(kQ7SettingsExtension)) {
    VValueBag settings;
    if (VFilePreferencesDelegate::ReadFile(VFile(third), settings) != VE_OK) return false;
    if (container.CountRes() <= 1 && !SetNewBasePrefs(&container)) return false;
    return VDBSettingsDelegate::WritePreferences(&container, settings);
  }
  return container.Import(third.GetNativeUTF8());
}

}  // namespace

bool ReadStructureDefinition(const VFilePath& definition, VValueBag& outBag) {
  if (!definition.IsFile() || !VFile(definition).Exists()) {
    Say("XmlStruct_FailedToParseDefinition", definition);
    return false;
  }
  VRefPtr<VFolder> dtds = AdoptRef(RetainQ7Folder(kQ7Folder_DTDs, false, nullptr));
  StErrorContextInstaller silent(false, true);
  if (LoadBagFromXML(VFile(definition), VString("base"), outBag, XML_Default, kDTDBaseURI,
                     dtds && dtds->Exists() ? dtds.Get() : nullptr) != VE_OK) {
    Say("XmlStruct_FailedToParseDefinition", definition);
    return false;
  }
  return true;
}

bool CreateDatabaseStructureFromDefinition(const VFilePath& structure, const VFilePath& definition,
                                           const VFilePath& third) {
  if (!structure.IsFile() || VFile(structure).Exists()) return false;
  VValueBag bag;
  DBQ7StructureDef def;
  const VBagLoader loader(true, third.IsFile());
  if (definition.IsFile()) {
    if (!ReadStructureDefinition(definition, bag)) return false;
    ClearEnumerations(bag);
    StErrorContextInstaller silent(false, true);
    DBQ7DefinitionCheck check;
    if (DBQ7DefinitionFromBag(bag, loader, def, &check) != VE_OK) {
      Say("XmlStruct_FailedToCreateElements", definition);
      return false;
    }
  }
  VRefPtr<CDBQ7Manager> manager = AdoptRef(CDBQ7Manager::RetainManager());
  VError err = VE_OK;
  VRefPtr<CDBQ7Base> base = AdoptRef(manager->CreateBase(structure.GetNativeUTF8(), 0, nullptr, &err));
  if (!base) return false;
  bool ok = true;
  if (definition.IsFile()) {
    // The elements, with the base's own identifier.
    StErrorContextInstaller silent(false, true);
    ok = base->CreateElements(bag, loader) == VE_OK;
    if (!ok) Say("XmlStruct_FailedToCreateElements", definition);
  }
  if (ok && !def.fCollationLocale.IsEmpty()) {
    // The base's language for sorting and comparing, kept with the structure.
    VRefPtr<VValueBag> properties = AdoptRef(base->RetainExtraProperties());
    if (!properties) properties = AdoptRef(new VValueBag());
    properties->SetString(DBQ7BagKeys::collation_locale, def.fCollationLocale);
    ok = base->SetExtraProperties(properties.Get()) == VE_OK;
  }
  std::unique_ptr<CPseudoResDBQ7> container =
      ok ? CPseudoResManager::Global().OpenDBQ7(structure.GetNativeUTF8(), base.Get(), false) : nullptr;
  ok = container && FillResources(*container, third);
  if (container) container->Close(true);
  container.reset();
  base->Close();
  base.Clear();
  // A structure left half made would be taken for a database at the next open.
  if (!ok) VFile(structure).Delete();
  return ok;
}

bool CreateStructureFromStartupParameters(const VDatabaseStartupParameters& params) {
  return CreateDatabaseStructureFromDefinition(params.fStructureFile, params.fDefinitionImportFile,
                                               params.fResourcesImportFile);
}

}  // namespace q7
