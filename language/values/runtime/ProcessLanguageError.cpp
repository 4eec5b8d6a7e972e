#include "language/values/runtime/ProcessLanguageError.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<ProcessLanguageErrorSetter> sSetter{nullptr};
}

void InstallProcessLanguageErrorSetter(ProcessLanguageErrorSetter setter) { sSetter.store(setter); }

bool SetCurrentProcessLanguageError(int16_t error) {
  ProcessLanguageErrorSetter setter = sSetter.load();
  return setter && setter(error);
}

}  // namespace q7
