// The entry a component library (a shared object in a components folder) exports.
//
// The library is loaded with RTLD_NOW | RTLD_LOCAL and must export, with C linkage:
//
//     extern "C" int q7_component_main(const Q7ComponentHost* inHost);
//
// The entry checks inHost->fVersion (it must be at least the version the library was built
// against), registers a creator for each component type it provides through
// inHost->fRegisterCreator, and returns 0; any other value means the library refused to load
// and whatever it registered stays registered. The entry must not throw. Component libraries
// are never unloaded: their creators and objects stay valid until the process ends.
//
// A library links nothing of the program: it builds against the headers only (CComponent is
// header-only) and reaches the program through the host table alone.
#pragma once

#include <cstdint>

#include "platform/components/CComponent.h"

extern "C" {

// Bumped whenever the host table grows; fields are only ever appended.
constexpr uint32_t kQ7ComponentHostVersion = 1;

struct Q7ComponentHost {
  uint32_t fVersion;
  // Registers a creator for a type and group (group 0: any group). Returns 0, or -1 when
  // the arguments are invalid.
  int (*fRegisterCreator)(uint32_t inType, uint32_t inGroup, vkit::CreateComponentProc inCreator);
};

using Q7ComponentMainProc = int (*)(const Q7ComponentHost* inHost);

}  // extern "C"

namespace vkit {
// The name under which a component library exports its entry.
constexpr const char* kComponentEntryName = "q7_component_main";
}  // namespace vkit
