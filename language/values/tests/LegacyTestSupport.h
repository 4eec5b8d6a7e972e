// Shared set-up of the legacy text tests: the generated "Language Support" tables and a
// guard that makes a script's converter the default for one test.
#pragma once

#include <string>

#include "language/values/text/LegacyScript.h"
#include "language/values/text/VConverterData.h"

namespace q7test {

inline void UseGeneratedTables() {
  std::string dir = Q7_LANGUAGE_SUPPORT_DIR;
  q7::VConverterData::SetResourcesFolder(dir.substr(0, dir.rfind('/')));
}

inline q7::VUniToMacConverter* Converter(vkit::sLONG script) {
  UseGeneratedTables();
  return q7::GetUniToMacConverter(script);
}

// Makes the converter of a script the default one (and sets scriptmanager) for a scope.
class StDefaultScript {
 public:
  explicit StDefaultScript(vkit::sLONG script) { q7::SetDefaultUniToMacConverter(Converter(script)); }
  ~StDefaultScript() { q7::SetDefaultUniToMacConverter(Converter(0)); }
};

}  // namespace q7test
