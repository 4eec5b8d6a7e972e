#include "language/values/runtime/CommandNames.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<CommandNameSource> gCommandNames{nullptr};
}

void SetCommandNameSource(CommandNameSource source) { gCommandNames.store(source); }

void GetLanguageCommandName(vkit::sLONG command, vkit::VString& outName) {
  outName.Clear();
  if (CommandNameSource source = gCommandNames.load()) source(command, outName);
}

}  // namespace q7
