// Errors of shared libraries and components ('vkit' codes).
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

// The shared object exists but cannot be loaded (not an ELF object, missing dependency...);
// the loader's text is the error's "reason" parameter.
constexpr VError VE_LIBRARY_CANNOT_LOAD = VKIT_ERROR(1410);
// The library has no entry of that name; the entry is the "name" parameter.
constexpr VError VE_LIBRARY_ENTRY_NOT_FOUND = VKIT_ERROR(1411);
// A component library's entry refused to load (non-zero answer) or is too old.
constexpr VError VE_COMPONENT_LIBRARY_REFUSED = VKIT_ERROR(1412);

}  // namespace vkit
