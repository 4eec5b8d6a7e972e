// Whether a modifier key is down now. The event layer installs the source of the
// current modifiers; without one (no keyboard, as in headless runs) no key is down.
#pragma once

#include <cstdint>

namespace q7 {

enum : uint32_t {
  kModifierShift = 1u << 0,
  kModifierControl = 1u << 1,
  kModifierOption = 1u << 2,  // alternate
  kModifierCommand = 1u << 3,
};

using CurrentModifiersProvider = uint32_t (*)();
void InstallCurrentModifiersProvider(CurrentModifiersProvider provider);
uint32_t GetCurrentModifiers();

bool optionenfoncee();
bool shiftenfoncee();
bool controlenfoncee();

}  // namespace q7
