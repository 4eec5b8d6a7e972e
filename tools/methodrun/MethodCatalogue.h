// The command catalogue the method runner (and the language benchmark) use: read from a
// resources folder, with the handlers this program has bound.
#pragma once

#include <string>
#include <vector>

namespace q7::methodrun {

// Loads "gram.q7syntax" and the smart constants from the folder; false when it cannot.
bool LoadCatalogue(const std::string& resourcesFolder);

// Of the named commands, those the loaded catalogue does not know or has no handler for.
std::vector<std::string> CommandsNotAvailable(const std::vector<std::string>& names);

}  // namespace q7::methodrun
