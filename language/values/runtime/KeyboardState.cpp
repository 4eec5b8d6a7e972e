#include "language/values/runtime/KeyboardState.h"

#include <atomic>

namespace q7 {

namespace {
std::atomic<CurrentModifiersProvider> sProvider{nullptr};
}

void InstallCurrentModifiersProvider(CurrentModifiersProvider provider) { sProvider.store(provider); }

uint32_t GetCurrentModifiers() {
  CurrentModifiersProvider provider = sProvider.load();
  return provider ? provider() : 0;
}

bool optionenfoncee() { return (GetCurrentModifiers() & kModifierOption) != 0; }
bool shiftenfoncee() { return (GetCurrentModifiers() & kModifierShift) != 0; }
bool controlenfoncee() { return (GetCurrentModifiers() & kModifierControl) != 0; }

}  // namespace q7
