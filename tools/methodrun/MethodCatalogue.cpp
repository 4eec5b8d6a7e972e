#include "tools/methodrun/MethodCatalogue.h"

#include "commands/CommandsLibrary.h"
#include "data/commands/DataCommandsLibrary.h"
#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "xml/XMLLibrary.h"

namespace q7::methodrun {

bool LoadCatalogue(const std::string& resourcesFolder) {
  // The handlers are those the command libraries register by name, bound by the program's
  // declarations; the runner binds none of its own, so that methods run the product's commands.
  RegisterCommandsLibrary();
  RegisterXMLLibrary();
  RegisterDataCommandsLibrary();
  return VLegacyLanguage::Get()->Init(vkit::VString(resourcesFolder.c_str()), {}, true, &DeclareBuiltInCommands);
}

std::vector<std::string> CommandsNotAvailable(const std::vector<std::string>& names) {
  std::vector<std::string> missing;
  const VLegacyLanguage* catalogue = VLegacyLanguage::Get();
  for (const std::string& name : names) {
    const sLONG n = catalogue->FindCommandByName(vkit::VString(name.c_str()));
    const VQ7LanguageCommand* command = n > 0 ? catalogue->GetCommand(n) : nullptr;
    if (!command || !command->GetHandler()) missing.push_back(name);
  }
  return missing;
}

}  // namespace q7::methodrun
