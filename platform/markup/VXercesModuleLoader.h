// Finds and loads the XML library module on first need: next to the running program
// first, then in the build tree where it was built. Loaded once and never unloaded.
#pragma once

#include <string>

#include "platform/markup/xerces/VXercesModuleAPI.h"

namespace vkit {

class VXercesModuleLoader {
 public:
  // The module, or null with the reason (naming every file tried) when it cannot be loaded.
  // The first call decides; later calls answer the same.
  static const VXercesModule* Get(std::string& outError);

  // Tests only: searches this program folder and this built file instead of the real ones
  // (empty strings restore them) and forgets the previous outcome. Must not be called while
  // the library is started.
  static void SetSearchForTesting(const std::string& programFolder, const std::string& builtPath);
};

}  // namespace vkit
