#include "database/application/CommandCatalogue.h"

#include <cstdio>

#include "commands/CommandsLibrary.h"
#include "data/commands/DataCommandsLibrary.h"
#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "platform/application/VProcess.h"
#include "platform/application/VProcessFolders.h"
#include "platform/bedrock/files/VFolder.h"
#include "xml/XMLLibrary.h"

namespace q7 {

using namespace vkit;

bool LoadCommandCatalogue(const VString& resourcesFolder) {
  // The libraries register their handlers by name; the program's declarations bind them
  // to the catalogue's commands as it is read.
  RegisterCommandsLibrary();
  RegisterXMLLibrary();
  RegisterDataCommandsLibrary();
  return VLegacyLanguage::Get()->Init(resourcesFolder, {}, true, &DeclareBuiltInCommands);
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
