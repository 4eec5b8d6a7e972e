// The language's command catalogue and text converters, set up once per test program for
// tests that run methods of a database (needs Q7_LANGUAGE_SUPPORT_DIR and Q7_RESOURCES_DIR).
#pragma once

#include <string>
#include <vector>

#include "language/engine/catalogue/CoreRuntimeCommands.h"
#include "language/engine/catalogue/VLegacyLanguage.h"
#include "language/values/text/VConverterData.h"

namespace q7::test {

inline bool SetUpLanguageCatalogue() {
  static const bool sReady = [] {
    const std::string support = Q7_LANGUAGE_SUPPORT_DIR;
    VConverterData::SetResourcesFolder(support.substr(0, support.rfind('/')));
    std::vector<vkit::VString> themes;
    for (int i = 1; i <= 80; ++i) themes.push_back(vkit::VString(("Theme " + std::to_string(i)).c_str()));
    return VLegacyLanguage::Get()->Init(vkit::VString(Q7_RESOURCES_DIR), themes, true, &DeclareBuiltInCommands);
  }();
  return sReady;
}

}  // namespace q7::test
