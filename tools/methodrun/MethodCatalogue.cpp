#include "tools/methodrun/MethodCatalogue.h"

#include "database/application/CommandCatalogue.h"
#include "language/engine/catalogue/VLegacyLanguage.h"

namespace q7::methodrun {

bool LoadCatalogue(const std::string& resourcesFolder) {
  // The program's own catalogue: the runner binds no handler of its own, so that methods run
  // the product's commands.
  return LoadCommandCatalogue(vkit::VString(resourcesFolder.c_str()));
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
