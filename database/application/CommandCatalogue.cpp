#include "database/application/CommandCatalogue.h"

#include <cstdio>

#include "commands/CommandsLibrary.h"
#include "data/commands/DataCommandsLibrary.h"
#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/code/tokens/ILanguageCatalogue.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/values/constants/VQ7ConstantList.h"
#include "language/values/constants/VQ7ConstantsManager.h"
#include "platform/application/VProcess.h"
#include "platform/application/VProcessFolders.h"
#include "platform/bedrock/files/VFile.h"
#include "platform/bedrock/files/VFolder.h"
#include "platform/application/VLocalizationManager.h"
#include "xml/XMLLibrary.h"

namespace q7 {

using namespace vkit;

bool LoadCommandCatalogue(const VString& resourcesFolder) {
  // The libraries register their handlers by name; the program's declarations bind them
  // to the catalogue's commands as it is read.
  RegisterCommandsLibrary();
  RegisterXMLLibrary();
  RegisterDataCommandsLibrary();
  if (!VLegacyLanguage::Get()->Init(resourcesFolder, {}, true, &DeclareBuiltInCommands)) return false;
  // Text read while methods run (EXECUTE FORMULA, formulas given as text) finds the
  // commands by name in this catalogue.
  SetLanguageCatalogue(VLegacyLanguage::Get());
  return LoadLanguageConstants(resourcesFolder);
}

bool LoadLanguageConstants(const VString& resourcesFolder) {
  // Registered once for the program: method text of every process names the same constants.
  static bool sRegistered = false;
  if (sRegistered) return true;
  VString path = resourcesFolder;
  path += "/en.lproj/Q7Constants.xlf";
  VRefPtr<VLocalizationManager> texts = AdoptRef(new VLocalizationManager(DC_ENGLISH_US));
  if (texts->LoadFile(VFile(path)) != VE_OK) return false;
  VRefPtr<VQ7ConstantList> constants = AdoptRef(VQ7ConstantList::Create(texts.Get(), nullptr, nullptr));
  if (!constants) return false;
  VQ7ConstantsManager::Get()->Register(constants.Get());
  sRegistered = true;
  return true;
}

bool LoadApplicationCommandCatalogue() {
  VRefPtr<VFolder> resources = AdoptRef(VProcess::RetainProcessFolder(kFolderResources));
  if (!resources) {
    std::fprintf(stderr, "q7: the application has no resources folder: the command catalogue cannot be read\n");
    return false;
  }
  const VString path = resources->GetPath().GetPosixPath();
  if (LoadCommandCatalogue(path)) return true;
  std::fprintf(stderr, "q7: cannot read the command catalogue in %s\n", path.ToUTF8().c_str());
  return false;
}

}  // namespace q7
