// Errors of the application services (localization, preferences, process folders).
#pragma once

#include "platform/bedrock/errors/VError.h"

namespace vkit {

// An XLIFF file that is well-formed XML but not a usable localization file (wrong root,
// no file or body, a string list or item that is not a number).
constexpr VError VE_LOCALIZATION_BAD_XLIFF = VKIT_ERROR(1340);

}  // namespace vkit
